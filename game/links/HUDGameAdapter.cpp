/*
 * Lets the HUD read the match out of the game object. Players and messages are returned as
 * references to the game's own containers, while station and door positions are built into a new
 * vector on each call. The game must outlive both this view and any reference taken from it.
 */
#include "game/links/HUDGameAdapter.h"

#include "game/GagStation.h"
#include "game/Game.h"
#include "game/Station.h"

namespace Links
{

namespace
{
// Works for any element type with an m_Circle. Null entries are skipped, so three pointers with
// the second null give two spots, and an index in the result need not match one in the source.
template <class T> std::vector<HUDGamePort::vec2> Centres(std::vector<T*> const& objects)
{
    std::vector<HUDGamePort::vec2> spots;
    spots.reserve(objects.size());
    for (T const* object : objects)
        if (object)
            spots.push_back(object->m_Circle.center);
    return spots;
}
} // namespace

HUDGameAdapter::~HUDGameAdapter()
{
    // Compares addresses so that an old view, destroyed after a newer one was installed, does not
    // remove the newer one.
    if (&HUDGamePort::Installed() == this)
        HUDGamePort::Install(nullptr);
}

void HUDGameAdapter::Install() const
{
    HUDGamePort::Install(this);
}

std::map<int, BasicPlayer*> const& HUDGameAdapter::Players() const
{
    return m_game.m_players;
}

std::list<GameMessage> const& HUDGameAdapter::GameMessages() const
{
    return m_game.m_gameMessages;
}

std::vector<HUDGamePort::vec2> HUDGameAdapter::ItemStationSpots() const
{
    return Centres(m_game.m_stations);
}

std::vector<HUDGamePort::vec2> HUDGameAdapter::DoorSpots() const
{
    return Centres(m_game.m_doors);
}

std::vector<HUDGamePort::vec2> HUDGameAdapter::GagStationSpots() const
{
    return Centres(m_game.m_gagStations);
}

double HUDGameAdapter::CalcHeight(vec2 const& point) const
{
    return m_game.m_level.CalcHeight(point);
}

int HUDGameAdapter::TimeLeft() const
{
    return m_game.m_timeLeft;
}

bool HUDGameAdapter::IsUnderTotalEclipse(int playerId) const
{
    return m_game.IsUnderTotalEclipse(playerId);
}

bool HUDGameAdapter::HasLeft(int playerId) const
{
    return m_game.HasLeft(playerId);
}

// Const here does not protect the game: the pointer lets the HUD change the timers.
Util::TimerObject* HUDGameAdapter::EffectTimers() const
{
    return &m_game.m_effectTimer;
}

} // namespace Links
