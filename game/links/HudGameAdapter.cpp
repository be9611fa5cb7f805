/*
 * Gives the HUD its view of the match, read from the game object on each call. The player map and
 * message list are the live containers, so a caller must not hold iterators across changes to
 * them; the position lists are separate copies made on request.
 */
#include "game/links/HudGameAdapter.h"

#include "game/GagStation.h"
#include "game/Game.h"
#include "game/Station.h"

namespace Links
{

namespace
{
// Copies the circle centres in source order. Space is reserved for every pointer, but nulls add
// nothing: four entries with one null give three centres, so positions cannot be matched back by
// index.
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

HudGameAdapter::~HudGameAdapter()
{
    // Uninstalls only itself. If another view has taken the place since, that one stays.
    if (&HUDGamePort::Installed() == this)
        HUDGamePort::Install(nullptr);
}

void HudGameAdapter::Install() const
{
    HUDGamePort::Install(this);
}

std::map<int, BasicPlayer*> const& HudGameAdapter::Players() const
{
    return m_game.m_players;
}

std::list<GameMessage> const& HudGameAdapter::GameMessages() const
{
    return m_game.m_gameMessages;
}

std::vector<HUDGamePort::vec2> HudGameAdapter::ItemStationSpots() const
{
    return Centres(m_game.m_stations);
}

std::vector<HUDGamePort::vec2> HudGameAdapter::DoorSpots() const
{
    return Centres(m_game.m_doors);
}

std::vector<HUDGamePort::vec2> HudGameAdapter::GagStationSpots() const
{
    return Centres(m_game.m_gagStations);
}

double HudGameAdapter::CalcHeight(vec2 const& point) const
{
    return m_game.m_level.CalcHeight(point);
}

int HudGameAdapter::TimeLeft() const
{
    return m_game.m_timeLeft;
}

bool HudGameAdapter::IsUnderTotalEclipse(int playerId) const
{
    return m_game.IsUnderTotalEclipse(playerId);
}

bool HudGameAdapter::HasLeft(int playerId) const
{
    return m_game.HasLeft(playerId);
}

// Points at the game's own timer object, so changes made through it take effect in the game.
Util::TimerObject* HudGameAdapter::EffectTimers() const
{
    return &m_game.m_effectTimer;
}

} // namespace Links
