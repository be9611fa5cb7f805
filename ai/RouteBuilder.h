// The route builder: turns the level's AI nodes and the authored list of
// links between them into the waypoint network the game ships, every
// waypoint knowing its best route to every other one.
//
// The links file ("waypoint_links.txt" beside the level) reads
//   waypoints N, then N lines "index x y" (level units),
//   links M, then M lines "a b", each link joining a and b both ways.
// The level's nodes give the positions; the file's own positions must agree
// with them (to its three decimals), so that a moved node is noticed.
//
// Routes come from c_AIMODULE::KB_GetOptimalPath: for each destination the
// origins are taken in rings of growing link count round it, so every search
// finds its nearer neighbours' routes already stored. The result depends on
// nothing but its inputs: the same files give the same bytes.
#pragma once

#include "ai/AIModule.h"
#include "platform/Vector.h"

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace RouteBuilder
{

struct Links
{
    std::vector<math::vector<double, 2>> positions;
    std::vector<std::pair<unsigned, unsigned>> links;
};

// How many waypoints a search may add by recursion beyond the stored routes.
constexpr unsigned SearchDepth = 6;

// False, with one line in *error, for a file that does not follow the form.
bool ReadLinks(std::istream& in, Links* out, std::string* error);

// Fills the module's highway from the nodes and links and computes every
// route. False, with *error, when the two disagree or a link is out of range.
bool Build(c_AIMODULE& module, std::vector<math::vector<double, 2>> const& nodes,
           Links const& links, std::string* error);

} // namespace RouteBuilder
