/*
 * Reads the authored waypoint links and turns them, with the level's nodes, into a highway where
 * each waypoint holds its connections and its routes. ReadLinks only parses and checks the text;
 * Build compares the result with the nodes, refills the module's highway, joins the links both
 * ways and then computes the routes. The route searches come last because they need the finished
 * connections and the routes stored before them.
 */
#include "ai/RouteBuilder.h"

#include "ai/AITalkToGame.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <sstream>

namespace RouteBuilder
{

bool ReadLinks(std::istream& in, Links* out, std::string* error)
{
    auto fail = [error](std::string const& text)
    {
        if (error)
            *error = text;
        return false;
    };
    if (!out)
        return fail("no output");
    std::string word;
    unsigned n = 0;
    if (!(in >> word >> n) || word != "waypoints" || n > AI_MAX_WAYPOINTS)
        return fail("expected \"waypoints N\" with N at most " + std::to_string(AI_MAX_WAYPOINTS));
    // Parsed into a local and moved to *out at the end, so a failed read leaves the caller's Links
    // as it was.
    Links read;
    for (unsigned i = 0; i < n; ++i)
    {
        unsigned index = 0;
        double x = 0.0;
        double y = 0.0;
        // Indices must run 0, 1, 2 and so on, since links and nodes refer to a waypoint by its
        // place in the list.
        if (!(in >> index >> x >> y) || index != i || !std::isfinite(x) || !std::isfinite(y))
            return fail("waypoint " + std::to_string(i) + " is missing or out of order");
        read.positions.push_back(math::vector<double, 2>(x, y));
    }
    unsigned m = 0;
    if (!(in >> word >> m) || word != "links" || m > n * n)
        return fail("expected \"links M\"");
    for (unsigned i = 0; i < m; ++i)
    {
        unsigned a = 0;
        unsigned b = 0;
        if (!(in >> a >> b) || a >= n || b >= n || a == b)
            return fail("link " + std::to_string(i) + " is missing or names no two waypoints");
        read.links.emplace_back(a, b);
    }
    *out = std::move(read);
    return true;
}

bool Build(c_AIMODULE& module, std::vector<math::vector<double, 2>> const& nodes,
           Links const& links, std::string* error)
{
    auto fail = [error](std::string const& text)
    {
        if (error)
            *error = text;
        return false;
    };
    if (nodes.size() != links.positions.size())
        return fail("the level has " + std::to_string(nodes.size()) + " AI nodes, the links file " +
                    std::to_string(links.positions.size()));
    // A node at 1.2344 matches 1.234 in the file (0.0004 apart), while 1.236 is 0.002 off and
    // fails. Both checks come before the clear, so a mismatch leaves the old highway in place.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (std::fabs(nodes[i][0] - links.positions[i][0]) > 0.0015 ||
            std::fabs(nodes[i][1] - links.positions[i][1]) > 0.0015)
            return fail("waypoint " + std::to_string(i) + " lies elsewhere in the links file");

    std::vector<s_AIMAPWAYPOINTS>& highway = module.m_KB.highway;
    highway.clear();
    for (math::vector<double, 2> const& p : nodes)
        module.KB_AddHighwayNode(p[0], p[1]);
    unsigned const n = static_cast<unsigned>(highway.size());
    // Adds one direction only and skips a target already present, so "2 5" followed by "5 2" still
    // gives a single connection each way.
    auto connect = [&](unsigned a, unsigned b)
    {
        for (s_AIWPCONNECTION const& c : highway[a].connections)
            if (c.target == b)
                return;
        s_AIWPCONNECTION c;
        c.target = b;
        c.distance =
            AITalkToGame::FindDistance(highway[a].x, highway[a].y, highway[b].x, highway[b].y);
        highway[a].connections.push_back(c);
    };
    for (std::pair<unsigned, unsigned> const& l : links.links)
    {
        if (l.first >= n || l.second >= n)
            return fail("a link names a waypoint past the last");
        connect(l.first, l.second);
        connect(l.second, l.first);
    }
    for (s_AIMAPWAYPOINTS& w : highway)
    {
        // Sorting by target makes the order of the links in the file irrelevant to the rings and
        // searches below.
        std::sort(w.connections.begin(), w.connections.end(),
                  [](s_AIWPCONNECTION const& a, s_AIWPCONNECTION const& b)
                  { return a.target < b.target; });
        // One slot per destination; a waypoint that cannot be reached keeps its empty route.
        w.paths.assign(n, s_AIWPPATHS());
    }

    for (unsigned t = 0; t < n; ++t)
    {
        s_AIWPPATHS self;
        self.waypoints.push_back(t);
        highway[t].paths[t] = self;
        // Rings of growing link count round t.
        std::vector<unsigned> order;
        std::vector<bool> seen(n, false);
        order.push_back(t);
        seen[t] = true;
        // The list grows while it is walked, hence the index instead of an iterator. Marking on
        // entry keeps a waypoint from being queued twice.
        for (std::size_t head = 0; head < order.size(); ++head)
            for (s_AIWPCONNECTION const& c : highway[order[head]].connections)
                if (!seen[c.target])
                {
                    seen[c.target] = true;
                    order.push_back(c.target);
                }
        // Starts at 1 because t's own route is already stored. In a chain 0-1-2 with t = 2 the
        // order is 2, 1, 0, so the route from 1 is in place when 0 is searched.
        for (std::size_t i = 1; i < order.size(); ++i)
        {
            unsigned const w = order[i];
            s_AIWPPATHS best;
            module.KB_GetOptimalPath(SearchDepth, std::vector<unsigned>{w}, t, &best, 0.0);
            highway[w].paths[t] = best;
        }
    }
    return true;
}

} // namespace RouteBuilder
