// HUDGamePort: what the in-game HUD reads of the running match, reached through
// one installed object so that the HUD builds and runs without the game
// object.
//
// The game's adapter (game/links/HUDGameAdapter.h) is installed with Install()
// before the game first asks for the HUD and taken out (Install(nullptr))
// before it goes away; the link is not owned. While none is installed,
// Installed() answers a match without players, events, stations, level or
// timed effects: the time left reads 0 and nobody is under the eclipse.
//
// Everything returned by reference stays valid until the next frame of the
// game. Main thread only.
#pragma once

#include "game/model/GameMessage.h"
#include "platform/Vector.h"

#include <list>
#include <map>
#include <vector>

class BasicPlayer;

namespace Util
{
class TimerObject;
}

class HUDGamePort
{
public:
    typedef math::vector<double, 2> vec2;

    virtual ~HUDGamePort() {}

    // The players of the match by player id (lobby slot), ascending.
    virtual std::map<int, BasicPlayer*> const& Players() const = 0;
    // This frame's events, oldest first; the HUD only reads them.
    virtual std::list<GameMessage> const& GameMessages() const = 0;
    // Ground positions of the item stations in creation order, of the
    // trick-or-treat doors and of the gag stations.
    virtual std::vector<vec2> ItemStationSpots() const = 0;
    virtual std::vector<vec2> DoorSpots() const = 0;
    virtual std::vector<vec2> GagStationSpots() const = 0;
    // The level's ground height at a ground position.
    virtual double CalcHeight(vec2 const& point) const = 0;
    // The game's time-left value, whole seconds.
    virtual int TimeLeft() const = 0;
    virtual bool IsUnderTotalEclipse(int playerId) const = 0;
    // Whether the player has left the running match (it stays among the
    // players, so that what it did is still shown, marked as gone).
    virtual bool HasLeft(int playerId) const = 0;
    // The timer object of the running timed effects; null when there is none.
    virtual Util::TimerObject* EffectTimers() const = 0;

    // The installed link, or a game without anything in it.
    static HUDGamePort const& Installed();
    static void Install(HUDGamePort const* game);
};
