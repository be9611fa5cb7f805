// What the computer players need to see of a running match, as two small
// interfaces: AIGameView for the match (players, events, stations, walls,
// the one change the AI may make), AIPlayerView for one player.
//
// The AI module keeps the game as an untyped pointer and the players as a
// list of untyped pointers; throughout ai/ those pointers are an AIGameView*
// and AIPlayerView*s. The game object is meant to derive from AIGameView (so
// a Game* passes wherever the AI takes the game) and the game's player base
// from AIPlayerView, each answering from its own records; the AI tests
// implement both over plain data. Everything is read on the main thread while
// the game is not changing its records, and every pointer handed out stays
// valid until the match's players are deleted, when the AI module is cleared.
#pragma once

#include "game/model/Collision.h"
#include "game/model/GameMessage.h"
#include "game/model/Item.h"
#include "platform/Vector.h"

#include <cstddef>
#include <list>
#include <vector>

class c_AIMODULE;

class AIPlayerView
{
public:
    virtual ~AIPlayerView() = default;

    // The centre and radius of the player's collision circle.
    virtual math::vector<double, 2> Position() const = 0;
    virtual double CollisionRadius() const = 0;
    virtual double GagRadius() const = 0;
    // 0 to 100.
    virtual double BoostMeter() const = 0;
    // Entries of the inventory (junk included) and its capacity (above 0 once
    // the character is set up).
    virtual std::size_t InventorySize() const = 0;
    virtual int InventoryCapacity() const = 0;
    // The game's Gag number; NoGag (5) when none is held.
    virtual int CurrentGag() const = 0;
    // The items to deliver, each with its delivered flag.
    virtual std::list<Item> const& PlarkList() const = 0;
    // The forward vector of the follow camera: the player's heading is its
    // x and z components.
    virtual math::vector<double, 3> CameraForward() const = 0;
    // The key numbers of the running search sequence and the position in it;
    // the position lies beyond the length while no sequence is in progress.
    virtual std::vector<char> const& SearchSequence() const = 0;
    virtual unsigned SearchPosition() const = 0;
};

class AIGameView
{
public:
    virtual ~AIGameView() = default;

    // The players map in ascending id: (id 0 to 7, player).
    struct PlayerEntry
    {
        int id;
        AIPlayerView* player;
    };
    virtual std::vector<PlayerEntry> Players() const = 0;

    // The AI module the game holds; the event pump reports to it.
    virtual c_AIMODULE* AIModule() = 0;

    // The events of the current in-game frame.
    virtual std::list<GameMessage> const& Messages() const = 0;

    // The drop box (exists from the countdown before the match on).
    virtual math::vector<double, 2> DropBoxPosition() const = 0;
    // Item stations with their colours (ItemColor 1 to 6), gag stations and
    // trick-or-treat doors, each in the game's list order.
    virtual std::size_t ItemStationCount() const = 0;
    virtual math::vector<double, 2> ItemStationPosition(std::size_t i) const = 0;
    virtual int ItemStationColour(std::size_t i) const = 0;
    virtual std::size_t GagStationCount() const = 0;
    virtual math::vector<double, 2> GagStationPosition(std::size_t i) const = 0;
    virtual std::size_t DoorCount() const = 0;
    virtual math::vector<double, 2> DoorPosition(std::size_t i) const = 0;

    // The level's wall boxes; the AI's wall box index is a position here.
    virtual std::vector<collision::Box> const& WallBoxes() const = 0;

    // The one change the AI makes: put the player of that id on the level's
    // first start location, moving its follow camera by the same offset.
    // False when no player has the id.
    virtual bool ResetPlayerPos(int id) = 0;
};
