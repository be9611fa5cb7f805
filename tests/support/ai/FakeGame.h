// A match the AI tests can fill by hand: players, stations, doors, the drop
// box, walls, a start location and the frame's events, seen by the AI
// through the same view the game object gives it. Moving a player is up to
// the test (or to Step, a plain walker that applies an AI input the way the
// game's controls do: turn, then walk forward unless a wall is in the way).
#pragma once

#include "ai/AIGamePort.h"
#include "ai/GameToAI.h"
#include "game/model/WallMovement.h"

#include <cmath>
#include <list>
#include <memory>
#include <vector>

struct FakePlayer : AIPlayerView
{
    math::vector<double, 2> pos{0.0, 0.0};
    double radius = 0.45;
    double gagRadius = 4.0;
    double boost = 100.0;
    std::size_t inventory = 0;
    int capacity = 10;
    int gag = NoGag;
    std::list<Item> plark;
    // The heading on the ground plane (the camera's x and z).
    double fx = 1.0;
    double fz = 0.0;
    std::vector<char> sequence;
    unsigned searchPos = static_cast<unsigned>(-1);

    math::vector<double, 2> Position() const override { return pos; }
    double CollisionRadius() const override { return radius; }
    double GagRadius() const override { return gagRadius; }
    double BoostMeter() const override { return boost; }
    std::size_t InventorySize() const override { return inventory; }
    int InventoryCapacity() const override { return capacity; }
    int CurrentGag() const override { return gag; }
    std::list<Item> const& PlarkList() const override { return plark; }
    math::vector<double, 3> CameraForward() const override { return {fx, 0.0, fz}; }
    std::vector<char> const& SearchSequence() const override { return sequence; }
    unsigned SearchPosition() const override { return searchPos; }
};

struct FakeStation
{
    math::vector<double, 2> pos;
    int colour;
};

struct FakeGame : AIGamePort
{
    c_AIMODULE module;
    std::vector<std::pair<int, std::unique_ptr<FakePlayer>>> players; // kept in ascending id
    std::list<GameMessage> messages;
    math::vector<double, 2> dropBox{0.0, 0.0};
    std::vector<FakeStation> stations;
    std::vector<math::vector<double, 2>> gagStations;
    std::vector<math::vector<double, 2>> doors;
    std::vector<collision::Box> walls;
    math::vector<double, 2> start{0.0, 0.0};
    int resets = 0;

    FakePlayer& AddPlayer(int id, double x = 0.0, double y = 0.0)
    {
        auto p = std::make_unique<FakePlayer>();
        p->pos = math::vector<double, 2>(x, y);
        FakePlayer& ref = *p;
        auto at = players.begin();
        while (at != players.end() && at->first < id)
            ++at;
        players.insert(at, std::make_pair(id, std::move(p)));
        return ref;
    }
    FakePlayer& Player(int id)
    {
        for (auto& e : players)
            if (e.first == id)
                return *e.second;
        return *players.front().second;
    }

    std::vector<PlayerEntry> Players() const override
    {
        std::vector<PlayerEntry> out;
        for (auto const& e : players)
            out.push_back({e.first, e.second.get()});
        return out;
    }
    c_AIMODULE* AIModule() override { return &module; }
    std::list<GameMessage> const& Messages() const override { return messages; }
    math::vector<double, 2> DropBoxPosition() const override { return dropBox; }
    std::size_t ItemStationCount() const override { return stations.size(); }
    math::vector<double, 2> ItemStationPosition(std::size_t i) const override
    {
        return stations[i].pos;
    }
    int ItemStationColour(std::size_t i) const override { return stations[i].colour; }
    std::size_t GagStationCount() const override { return gagStations.size(); }
    math::vector<double, 2> GagStationPosition(std::size_t i) const override
    {
        return gagStations[i];
    }
    std::size_t DoorCount() const override { return doors.size(); }
    math::vector<double, 2> DoorPosition(std::size_t i) const override { return doors[i]; }
    std::vector<collision::Box> const& WallBoxes() const override { return walls; }
    bool ResetPlayerPos(int id) override
    {
        for (auto& e : players)
            if (e.first == id)
            {
                e.second->pos = start;
                ++resets;
                return true;
            }
        return false;
    }

    // Applies one frame of an AI input to a player: a turn of v is v * pi
    // radians (positive turns right, clockwise seen from above), then a walk
    // of `step` along the heading, stopped short of any wall.
    void Step(int id, s_AIINPUT const& in, double step)
    {
        FakePlayer& p = Player(id);
        double turn = 0.0;
        if (in.turnRight != 0.0)
            turn = -in.turnRight * M_PI;
        else if (in.turnLeft != 0.0)
            turn = in.turnLeft * M_PI;
        double const c = std::cos(turn);
        double const s = std::sin(turn);
        double const nx = p.fx * c - p.fz * s;
        double const nz = p.fx * s + p.fz * c;
        p.fx = nx;
        p.fz = nz;
        if (in.moveForward)
        {
            math::vector<double, 2> const to(p.pos[0] + p.fx * step, p.pos[1] + p.fz * step);
            math::vector<double, 2> reached = to;
            walls::CheckMovement(walls, p.pos, to, p.radius, &reached, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
            p.pos = reached;
        }
    }
};

// A wall box centred on (cx, cy) with those half sizes, corners anticlockwise.
inline collision::Box WallBox(double cx, double cy, double halfX, double halfY)
{
    return collision::Box(math::vector<double, 2>(cx, cy), math::vector<double, 2>(0.0, halfY),
                          math::vector<double, 2>(halfX, 0.0));
}
