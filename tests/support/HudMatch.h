// What the HUD reads of a match, filled in by the test or benchmark: the
// players by id, this frame's events, the station, door and gag-station
// spots, the ground height, the time left, who is under the eclipse, who
// has left and the timed effects' timer.
//
// Install it with HUDGamePort::Install(&match) before the HUD first reads it
// and remove it (Install(nullptr)) before it goes. The players are not
// owned. The ground height is `height` everywhere unless `ground` is set,
// and then it is what `ground` answers.
#pragma once

#include "game/model/GameMessage.h"
#include "game/hud/HUDGamePort.h"

#include <functional>
#include <list>
#include <map>
#include <set>
#include <vector>

class BasicPlayer;

namespace hud_match
{

class HudMatch : public HUDGamePort
{
public:
    std::map<int, BasicPlayer*> const& Players() const override { return players; }
    std::list<GameMessage> const& GameMessages() const override { return messages; }
    std::vector<vec2> ItemStationSpots() const override { return stations; }
    std::vector<vec2> DoorSpots() const override { return doors; }
    std::vector<vec2> GagStationSpots() const override { return gagStations; }
    double CalcHeight(vec2 const& at) const override { return ground ? ground(at) : height; }
    int TimeLeft() const override { return timeLeft; }
    bool IsUnderTotalEclipse(int id) const override { return eclipsed == id; }
    bool HasLeft(int id) const override { return gone.count(id) != 0; }
    Util::TimerObject* EffectTimers() const override { return timers; }

    std::map<int, BasicPlayer*> players;
    std::list<GameMessage> messages;
    std::vector<vec2> stations;
    std::vector<vec2> doors;
    std::vector<vec2> gagStations;
    double height = 0.0;
    std::function<double(vec2 const&)> ground;
    int timeLeft = 0;
    // The id of the player under the eclipse; none while it is no player's.
    int eclipsed = NoPlayer;
    Util::TimerObject* timers = nullptr;
    // The ids of the players who have left the match.
    std::set<int> gone;

    static constexpr int NoPlayer = -100;
};

} // namespace hud_match
