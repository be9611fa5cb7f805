#include "game/SceneText.h"

#include "platform/RegularFile.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace
{

double const InchesPerUnit = 39.37;
double const SmallHalfAxis = 0.0001;

bool IsFinite(SceneText::vec2 const& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]);
}

SceneText::vec2 DropSmallComponents(SceneText::vec2 v)
{
    for (std::size_t i = 0; i < 2; ++i)
        if (std::fabs(v[i]) < SmallHalfAxis)
            v[i] = 0.0;
    return v;
}

// One stream double; 0 when it cannot be read or is not finite (libstdc++
// stores DBL_MAX for "1e999", which must not reach the walls).
bool ReadModelNumber(std::istream& in, double& out)
{
    double value = 0.0;
    if (!(in >> value) || !std::isfinite(value))
    {
        out = 0.0;
        return false;
    }
    out = value;
    return true;
}

} // namespace

SceneText::WordClass SceneText::Classify(std::string const& word)
{
    if (word.empty())
        return SkippedWord;
    char const c = word[0];
    if (c == '<')
        return TagWord;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return NameWord;
    if ((c >= '0' && c <= '9') || c == '.' || c == '-')
        return NumberWord;
    return SkippedWord;
}

double SceneText::ToReal(std::string const& word, std::string const& file)
{
    double const value = std::strtod(word.c_str(), nullptr);
    if (std::isfinite(value))
        return value;
    std::cerr << "level: " << file << ": the number \"" << word << "\" is not finite; 0 is used"
              << std::endl;
    return 0.0;
}

int SceneText::ToInteger(std::string const& word)
{
    long const value = std::strtol(word.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool SceneText::OpenTextFile(std::string const& path, std::ifstream& in)
{
    // Only regular files: a device or a pipe named by mistake would never
    // end (or never start) a line.
    return Platform::OpenRegularFile(path, in);
}

namespace
{
// Printable ASCII, blanks and tabs: what a position file is made of. A
// carriage return of a file written elsewhere counts as a blank.
bool IsText(std::string const& line)
{
    for (char const c : line)
    {
        unsigned char const u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\r') || u > 0x7E)
            return false;
    }
    return true;
}

// A word of digits only, as the level's files number their entries.
bool IsEntryNumber(std::string const& word)
{
    return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}
} // namespace

SceneText::vec2 SceneText::ModelToLevel(double a, double b)
{
    return vec2(a / InchesPerUnit, -b / InchesPerUnit);
}

void SceneText::ReadPositions(std::istream& in, std::string const& file, std::vector<vec2>& out)
{
    bool reported = false;
    int lineNumber = 0;
    std::string dropped;
    std::size_t const before = out.size();
    ForEachLine(
        in,
        [&](std::string const& line)
        {
            ++lineNumber;
            // A garbled line could put a point anywhere: it is left out.
            if (!IsText(line))
            {
                if (!reported)
                    std::cerr << "level: " << file << ": line " << lineNumber
                              << " is not text; the file is read in part" << std::endl;
                reported = true;
                return;
            }
            std::istringstream words(line);
            std::string word, previous;
            for (; words >> word; previous = word)
            {
                // The last word of a line counts only when blanks follow it.
                if (words.eof())
                    break;
                if (word != "Position:")
                    continue;
                // The entry's number ("Node 7 Position:") only labels it: the
                // points are taken in file order. One that is not that order
                // (a garbled or absurd number) is damage worth a line.
                std::size_t const due = out.size() - before;
                if (!reported && IsEntryNumber(previous) && previous != std::to_string(due))
                {
                    std::cerr << "level: " << file << ": line " << lineNumber << ": entry number "
                              << previous << " where " << due
                              << " was due; the positions are taken in file order" << std::endl;
                    reported = true;
                }
                double a = 0, b = 0, c = 0;
                bool const ok = ReadModelNumber(words, a) && ReadModelNumber(words, b) &&
                                ReadModelNumber(words, c);
                // A failed read leaves the stream failed, so the coordinates
                // after it stay 0 and the line ends here.
                out.push_back(ModelToLevel(a, b));
                if (!ok)
                {
                    if (!reported)
                        std::cerr << "level: " << file << ": line " << lineNumber
                                  << ": unreadable position number, 0 used" << std::endl;
                    reported = true;
                    break;
                }
            }
        },
        &dropped);
    if (!reported && dropped.find_first_not_of(" \t\r") != std::string::npos)
    {
        std::cerr << "level: " << file << ": line " << lineNumber + 1
                  << " ends without a line break (the file is cut short?); the file is read in "
                     "part"
                  << std::endl;
        reported = true;
    }
    if (!reported && out.size() == before)
        std::cerr << "level: " << file << ": holds no positions; the level goes on without them"
                  << std::endl;
}

void SceneText::ReadBoxes(std::istream& in, std::string const& file,
                          std::vector<collision::Box>& out)
{
    int entry = 0;
    std::string line;
    while (std::getline(in, line) && !in.eof())
    {
        if (line != "Vertices:")
            continue;
        ++entry;
        vec2 points[4];
        bool ok = true;
        for (vec2& p : points)
        {
            double a = 0, b = 0, c = 0;
            ok = ReadModelNumber(in, a) && ok;
            ok = ReadModelNumber(in, b) && ok;
            ok = ReadModelNumber(in, c) && ok;
            p = ModelToLevel(a, b);
        }
        collision::Box box{vec2(), vec2()};
        bool const made = MakeWallBox(points, box);
        if (made)
            out.push_back(box);
        if (!ok)
        {
            std::cerr << "level: " << file << ": wall box " << entry
                      << ": unreadable vertex number; the rest of the file is not read"
                      << std::endl;
            return;
        }
        if (!made)
            std::cerr << "level: " << file << ": wall box " << entry
                      << " has a zero or non-finite side and is dropped" << std::endl;
    }
    if (entry == 0)
        std::cerr << "level: " << file << ": holds no wall boxes; the level goes on without them"
                  << std::endl;
}

bool SceneText::MakeWallBox(vec2 const p[4], collision::Box& box)
{
    vec2 centre;
    for (int i = 0; i < 4; ++i)
        centre = centre + p[i];
    centre = centre * 0.25;
    vec2 const u = DropSmallComponents((p[1] - p[3]) * 0.5);
    vec2 const v = DropSmallComponents((p[1] - p[0]) * 0.5);
    if (!IsFinite(centre) || !IsFinite(u) || !IsFinite(v) || u.is_zero() || v.is_zero())
        return false;
    collision::Box const made(centre, u, v);
    // The wall tests normalise every edge. Far from the origin a short half
    // axis can vanish in rounding, leaving an edge of length 0 after all.
    for (unsigned i = 0; i < 4; ++i)
    {
        vec2 const edge = made.GetCorner(i + 1) - made.GetCorner(i);
        if (edge.is_zero() || !IsFinite(edge))
            return false;
    }
    if (!std::isfinite(made.m_BoundingCircle.radius))
        return false;
    box = made;
    return true;
}
