#include "ai/AIMapWaypoints.h"

#include "platform/RegularFile.h"

#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>

std::string AI_NODE_HIGHWAY_FILE = "resources/levels/suburbs/node_highway.txt";

namespace
{

// A count above this cannot belong to a network the reader accepts (a route
// lists at most every waypoint and its destination once more).
constexpr unsigned MaxCount = AI_MAX_WAYPOINTS + 1;

// Reads one count; a value past the cap fails the stream so that nothing is
// sized from it.
bool ReadCount(std::istream& in, unsigned& count)
{
    count = 0;
    if (!(in >> count))
    {
        count = 0;
        return false;
    }
    if (count > MaxCount)
    {
        count = 0;
        in.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

} // namespace

std::ostream& operator<<(std::ostream& out, s_AIWPCONNECTION const& c)
{
    return out << c.target << '\n' << c.distance << '\n';
}

std::ostream& operator<<(std::ostream& out, s_AIWPPATHS const& p)
{
    out << p.totalDistance << '\n' << p.nodeCount << '\n' << p.waypoints.size() << '\n';
    for (unsigned w : p.waypoints)
        out << w << '\n';
    return out;
}

std::ostream& operator<<(std::ostream& out, s_AIMAPWAYPOINTS const& w)
{
    out << w.x << '\n' << w.y << '\n' << w.connections.size() << '\n';
    for (s_AIWPCONNECTION const& c : w.connections)
        out << c << '\n';
    out << w.paths.size() << '\n';
    for (s_AIWPPATHS const& p : w.paths)
        out << p << '\n';
    return out;
}

std::istream& operator>>(std::istream& in, s_AIWPCONNECTION& c)
{
    return in >> c.target >> c.distance;
}

// The lists grow entry by entry as values arrive, so what a reader holds is
// never more than the input carried, and the first failed read ends it.
std::istream& operator>>(std::istream& in, s_AIWPPATHS& p)
{
    in >> p.totalDistance >> p.nodeCount;
    p.waypoints.clear();
    unsigned count = 0;
    if (!ReadCount(in, count))
        return in;
    for (unsigned i = 0; i < count; ++i)
    {
        unsigned w = 0;
        if (!(in >> w))
            break;
        p.waypoints.push_back(w);
    }
    return in;
}

std::istream& operator>>(std::istream& in, s_AIMAPWAYPOINTS& w)
{
    in >> w.x >> w.y;
    w.connections.clear();
    w.paths.clear();
    unsigned count = 0;
    if (!ReadCount(in, count))
        return in;
    for (unsigned i = 0; i < count && in; ++i)
    {
        s_AIWPCONNECTION c;
        if (!(in >> c))
            return in;
        w.connections.push_back(c);
    }
    if (!ReadCount(in, count))
        return in;
    for (unsigned i = 0; i < count && in; ++i)
    {
        s_AIWPPATHS p;
        if (!(in >> p))
            return in;
        w.paths.push_back(std::move(p));
    }
    return in;
}

bool SaveAIMapWayPoints(std::ostream& out, std::vector<s_AIMAPWAYPOINTS> const& list)
{
    out << list.size() << '\n';
    for (s_AIMAPWAYPOINTS const& w : list)
        out << w << '\n';
    return !out.fail();
}

bool SaveAIMapWayPoints(std::string const& path, std::vector<s_AIMAPWAYPOINTS> const& list)
{
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!out)
        return false;
    bool const ok = SaveAIMapWayPoints(out, list);
    out.close();
    return ok && !out.fail();
}

bool CheckAIMapWayPoints(std::vector<s_AIMAPWAYPOINTS> const& list)
{
    std::size_t const n = list.size();
    if (n > AI_MAX_WAYPOINTS)
        return false;
    for (std::size_t owner = 0; owner < n; ++owner)
    {
        s_AIMAPWAYPOINTS const& w = list[owner];
        if (w.connections.size() > n || w.paths.size() != n)
            return false;
        for (s_AIWPCONNECTION const& c : w.connections)
            if (c.target >= n)
                return false;
        for (std::size_t dest = 0; dest < n; ++dest)
        {
            s_AIWPPATHS const& p = w.paths[dest];
            if (p.waypoints.empty())
            {
                if (p.nodeCount != 0)
                    return false;
                continue;
            }
            if (p.waypoints.size() > n + 1 || p.nodeCount != p.waypoints.size() - 1)
                return false;
            if (p.waypoints.front() != owner || p.waypoints.back() != dest)
                return false;
            for (unsigned e : p.waypoints)
                if (e >= n)
                    return false;
        }
    }
    return true;
}

bool LoadAIMapWayPoints(std::istream& in, std::vector<s_AIMAPWAYPOINTS>* list)
{
    if (!list)
        return false;
    unsigned count = 0;
    if (!(in >> count) || count > AI_MAX_WAYPOINTS)
        return false;
    std::vector<s_AIMAPWAYPOINTS> read;
    for (unsigned i = 0; i < count; ++i)
    {
        s_AIMAPWAYPOINTS w;
        if (!(in >> w))
            return false;
        read.push_back(std::move(w));
    }
    // The last value must be followed by white space: a file cut inside its
    // last number reads to the end and is refused.
    if (in.fail() || in.eof() || !CheckAIMapWayPoints(read))
        return false;
    *list = std::move(read);
    return true;
}

bool LoadAIMapWayPoints(std::string const& path, std::vector<s_AIMAPWAYPOINTS>* list)
{
    if (!list)
        return false;
    std::ifstream in;
    if (!Platform::OpenRegularFile(path, in, std::ios::in))
    {
        // A missing file is the level's choice; something else in its place is damage.
        if (Platform::IsThereButNotRegular(path))
            std::fprintf(stderr,
                         "The waypoint file %s cannot be read (%s); the computer players keep "
                         "the level's nodes\n",
                         path.c_str(), Platform::WhyNotReadable(path).c_str());
        return false;
    }
    if (LoadAIMapWayPoints(in, list))
        return true;
    std::fprintf(stderr,
                 "The waypoint file %s is damaged; the computer players keep the level's nodes\n",
                 path.c_str());
    return false;
}
