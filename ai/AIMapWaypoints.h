// The waypoint network of the computer players (the highway): every
// waypoint's position, its direct connections and, for every destination, the
// best route to it, computed ahead of time by the route builder. The game
// never searches for routes while a match runs; it follows the stored ones.
//
// File form: whitespace-separated numbers. N, then N waypoints; a waypoint is
// x y C, C connections (target distance), P, P routes; a route is
// totalDistance nodeCount K and K waypoint numbers. The writers put a newline
// after every value and one more after every connection, route and waypoint;
// doubles go out as a default stream writes them (six significant digits).
//
// Contract of the reader: it never trusts a count or an index. A list that
// it returns true for has every target and route entry below N, exactly N
// routes per waypoint, each route either empty (nodeCount 0, no entries; or
// the one-entry route to itself) or starting at its owner and ending at its
// destination. On any failure it returns false and leaves the list as it
// was, so a highway built from the level's nodes keeps them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

struct s_AIWPCONNECTION
{
    unsigned target = 0;
    double distance = 0.0;
};

struct s_AIWPPATHS
{
    double totalDistance = 0.0;
    unsigned nodeCount = 0;
    std::vector<unsigned> waypoints;
};

struct s_AIMAPWAYPOINTS
{
    double x = 0.0;
    double y = 0.0;
    std::vector<s_AIWPCONNECTION> connections;
    std::vector<s_AIWPPATHS> paths;
};

// The largest network the reader accepts. The suburb has well under a hundred
// waypoints; the cap keeps a forged count from asking for unbounded memory
// (N waypoints hold N routes each).
constexpr unsigned AI_MAX_WAYPOINTS = 1024;

// Where the game reads the network from, relative to the working directory.
extern std::string AI_NODE_HIGHWAY_FILE;

std::ostream& operator<<(std::ostream& out, s_AIWPCONNECTION const& c);
std::ostream& operator<<(std::ostream& out, s_AIWPPATHS const& p);
std::ostream& operator<<(std::ostream& out, s_AIMAPWAYPOINTS const& w);

// Plain record readers: formatted extraction, no checks beyond what the
// stream gives. The counts they read are capped at AI_MAX_WAYPOINTS + 1 so a
// forged count cannot exhaust memory; a count above that fails the stream.
std::istream& operator>>(std::istream& in, s_AIWPCONNECTION& c);
std::istream& operator>>(std::istream& in, s_AIWPPATHS& p);
std::istream& operator>>(std::istream& in, s_AIMAPWAYPOINTS& w);

bool SaveAIMapWayPoints(std::ostream& out, std::vector<s_AIMAPWAYPOINTS> const& list);
bool SaveAIMapWayPoints(std::string const& path, std::vector<s_AIMAPWAYPOINTS> const& list);

// True only for a whole, consistent file (see the contract above) followed by
// white space to its end; false leaves *list untouched.
bool LoadAIMapWayPoints(std::istream& in, std::vector<s_AIMAPWAYPOINTS>* list);
// A file that is missing is false in silence (the level's nodes serve); one
// that opens and is refused says so in one stderr line naming it.
bool LoadAIMapWayPoints(std::string const& path, std::vector<s_AIMAPWAYPOINTS>* list);

// The checks the reader applies to a list it has read, open to the route
// builder and the tests: indices in range, N routes per waypoint, every known
// route from its owner to its destination with nodeCount = entries - 1.
bool CheckAIMapWayPoints(std::vector<s_AIMAPWAYPOINTS> const& list);
