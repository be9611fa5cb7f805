// The authored suburb as a FakeGame: its walls, start locations, item
// stations on the item spots (colours 1 to 6 in turn), trick-or-treat doors,
// gag stations and the drop box at the centre, plus a small stand-in for the
// rules a computer player meets (items handed out at stations, delivered at
// the drop box), so that whole walks can run frame by frame without a window.
#pragma once

#include "support/ai/FakeGame.h"

#include "ai/GameToAI.h"
#include "game/Level.h"
#include "platform/Ticks.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string SuburbDir(std::string const& root)
{
    return root + "/resources/levels/suburbs/";
}

// A point of a scene file's spot lists, with the "<Section>" line it
// stands under; lines that do not start with two numbers are skipped.
struct SceneSpot
{
    std::string section;
    math::vector<double, 2> at;
};

inline std::vector<SceneSpot> ReadSceneSpots(std::string const& path)
{
    std::vector<SceneSpot> spots;
    std::ifstream scene(path);
    std::string line;
    std::string section;
    while (std::getline(scene, line))
    {
        if (!line.empty() && line[0] == '<')
        {
            section = line;
            continue;
        }
        std::istringstream in(line);
        double x = 0.0;
        double y = 0.0;
        if (in >> x >> y)
            spots.push_back({section, math::vector<double, 2>(x, y)});
    }
    return spots;
}

// False when a file of the level cannot be read.
inline bool LoadSuburb(std::string const& root, FakeGame& game, Level& level)
{
    std::string const dir = SuburbDir(root);
    if (!level.CreateAIWaypoints(dir + "ai_nodes.txt") ||
        !level.CreateHotspots(dir + "item_spots.txt"))
        return false;
    for (char const* f : {"walls_edge.txt", "walls_houses.txt", "walls_props.txt"})
        if (!level.CreateBoundingBoxes(dir + f))
            return false;
    game.walls = level.m_BoundingBoxes;
    for (std::size_t i = 0; i < level.m_NormalHotspots.size(); ++i)
        game.stations.push_back({level.m_NormalHotspots[i], static_cast<int>(i % 6) + 1});
    for (SceneSpot const& spot : ReadSceneSpots(dir + "suburbs.scn"))
    {
        if (spot.section == "<Tot_Hotspots>")
            game.doors.push_back(spot.at);
        else if (spot.section == "<Gag_Hotspots>")
            game.gagStations.push_back(spot.at);
        else if (spot.section == "<Start_Locations>")
            level.m_StartLocations.push_back(spot.at);
    }
    game.start = level.m_StartLocations.empty() ? math::vector<double, 2>(0.0, 0.0)
                                                : level.m_StartLocations.front();
    game.dropBox = math::vector<double, 2>(0.0, 0.0);
    return !game.doors.empty() && !game.gagStations.empty();
}

// The stand-in rules: the search key next to an item station hands out an
// item of its kind (when the inventory has room) and reports it, next to a
// gag station a gag, next to a door a move of the door; next to the drop box it delivers every
// carried item the list still wants. The gag key uses up the gag held.
struct SuburbRules
{
    FakeGame& game;
    std::vector<std::list<int>> inventories = std::vector<std::list<int>>(8);

    static constexpr double Reach = 2.0;
    static constexpr double WalkPerFrame = 2.014 * 0.016;
    static constexpr double BoostPerFrame = 4.857 * 0.016;

    void Frame(int id, s_AIINPUT const& in)
    {
        game.Step(id, in, in.boost ? BoostPerFrame : WalkPerFrame);
        FakePlayer& p = game.Player(id);
        if (in.useGag)
            p.gag = NoGag;
        if (!in.search)
            return;
        std::list<int>& inventory = inventories[static_cast<std::size_t>(id)];
        auto near = [&](math::vector<double, 2> const& s)
        { return std::hypot(s[0] - p.pos[0], s[1] - p.pos[1]) <= Reach + 1.0; };
        if (near(game.dropBox))
        {
            for (Item& item : p.plark)
                for (auto it = inventory.begin(); it != inventory.end(); ++it)
                    if (!item.delivered && *it == item.element.kind)
                    {
                        item.delivered = true;
                        inventory.erase(it);
                        break;
                    }
            inventory.clear();
            p.inventory = 0;
            return;
        }
        // A knock plays the door's trick or treat and the door moves on,
        // reported at the position it had.
        for (math::vector<double, 2>& d : game.doors)
            if (std::hypot(d[0] - p.pos[0], d[1] - p.pos[1]) <= Reach)
            {
                game.messages.push_back(GameMessage(DoorMoved, id, 0, 0, d[0], d[1]));
                d = math::vector<double, 2>(d[1], -d[0]);
                return;
            }
        for (math::vector<double, 2> const& g : game.gagStations)
            if (p.gag == NoGag && std::hypot(g[0] - p.pos[0], g[1] - p.pos[1]) <= Reach)
            {
                p.gag = static_cast<int>(inventory.size() % 5);
                game.messages.push_back(GameMessage(GagPickedUp, id, p.gag, 0, g[0], g[1]));
                return;
            }
        for (FakeStation const& s : game.stations)
            if (std::hypot(s.pos[0] - p.pos[0], s.pos[1] - p.pos[1]) <= Reach &&
                static_cast<int>(inventory.size()) < p.capacity)
            {
                int const kind = s.colour - 1;
                inventory.push_back(kind);
                p.inventory = inventory.size();
                game.messages.push_back(ItemMessage(id, kind, s.pos));
                return;
            }
    }

    // One 16 ms frame of a match between computer players only: each asks
    // the module for its controls and meets the rules, then the AI ticks.
    void FrameAll(c_AIMODULE* module, std::vector<int> const& ids)
    {
        for (int id : ids)
        {
            s_AIINPUT in;
            GameToAI::QueryPlayerInput(module, static_cast<unsigned>(id), &in);
            Frame(id, in);
        }
        GameToAI::UpdateAI(module);
        game.messages.clear();
        Platform::AdvanceFixedTicks(16);
    }

    static GameMessage ItemMessage(int id, int kind, math::vector<double, 2> const& at)
    {
        GameMessage m(ItemCollected, id, kind * 16, static_cast<char>(kind), at[0], at[1]);
        return m;
    }

    static bool AllDelivered(FakePlayer const& p)
    {
        for (Item const& item : p.plark)
            if (!item.delivered)
                return false;
        return true;
    }
};
