// porchlark-routes: builds the suburb's waypoint network with its routes.
//
//   porchlark-routes [--listing]
//
// Run from the source tree. Reads the level's AI nodes
// ("resources/levels/suburbs/ai_nodes.txt", the file the scene names) and the
// authored links ("resources/levels/suburbs/waypoint_links.txt") and writes
// "resources/levels/suburbs/node_highway.txt"; with --listing it also writes
// the readable "TEST_Waypoint_Output.txt" into the working directory.
#include "ai/AIMapWaypoints.h"
#include "ai/AIModule.h"
#include "ai/RouteBuilder.h"
#include "game/Level.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::string(argv[i]) == "--listing")
            listing = true;
        else
        {
            std::cerr << "usage: porchlark-routes [--listing]\n";
            return 2;
        }
    }
    std::string const dir = "resources/levels/suburbs/";
    Level level;
    if (!level.CreateAIWaypoints(dir + "ai_nodes.txt"))
    {
        std::cerr << "porchlark-routes: cannot read " << dir << "ai_nodes.txt\n";
        return 1;
    }
    std::ifstream in(dir + "waypoint_links.txt");
    RouteBuilder::Links links;
    std::string error;
    if (!in || !RouteBuilder::ReadLinks(in, &links, &error))
    {
        std::cerr << "porchlark-routes: " << dir << "waypoint_links.txt: " << error << "\n";
        return 1;
    }
    c_AIMODULE module;
    if (!RouteBuilder::Build(module, level.m_AINodes, links, &error))
    {
        std::cerr << "porchlark-routes: " << error << "\n";
        return 1;
    }
    if (!SaveAIMapWayPoints(AI_NODE_HIGHWAY_FILE, module.m_KB.highway))
    {
        std::cerr << "porchlark-routes: cannot write " << AI_NODE_HIGHWAY_FILE << "\n";
        return 1;
    }
    if (listing)
        module.MakeRouteFile();
    std::cout << "porchlark-routes: " << module.m_KB.highway.size() << " waypoints, "
              << links.links.size() << " links\n";
    return 0;
}
