// What the computer players need to see of a running match, as two small
// interfaces: AIGamePort for the match (players, events, stations, walls,
// the one change the AI may make), AIPlayerView for one player.
//
// The AI module keeps the game as an untyped pointer and the players as a
// list of untyped pointers; throughout ai/ those pointers are an AIGamePort*
// and AIPlayerView*s. The game's adapter (game/links/AIGameAdapter.h) answers
// from the game's records; the AI tests implement both over plain data.
//
// This seam alone is not installed with a static Install / Installed pair:
// each AI module is handed its game by GameToAI::InitAI_SetGamePointer and
// keeps it as that untyped pointer, which every AITalkToGame function takes
// as its first argument, so one process can run several modules over
// different games (the AI tests do) and a null game gives the neutral
// answers of ai/AITalkToGame.h. Everything is read on the main thread while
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

class AIGamePort
{
public:
    virtual ~AIGamePort() = default;

    // The players of the match in ascending id (id 0 to 7, player); one
    // who has left the running match is not among them.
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
    // Item stations with their colours (ItemColor Red to Orange), gag stations and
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
