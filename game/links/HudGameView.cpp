/*
 * Serves match data to the HUD through the installed cHUDGame, holding no data of its own beyond
 * m_game. Simple values are read at the call, containers are lent by const reference, and the
 * ground positions are gathered into new vectors.
 */
#include "game/links/HudGameView.h"

#include "game/GagStation.h"
#include "game/Game.h"
#include "game/Station.h"

namespace Links
{

namespace
{
// One template serves stations, doors and gag stations, needing only m_Circle.center. Null
// pointers are left out, so the result can be shorter than the input, and an empty input gives an
// empty vector.
template <class T> std::vector<cHUDGame::vec2> Centres(std::vector<T*> const& objects)
{
    std::vector<cHUDGame::vec2> spots;
    spots.reserve(objects.size());
    for (T const* object : objects)
        if (object)
            spots.push_back(object->m_Circle.center);
    return spots;
}
} // namespace

HudGameView::~HudGameView()
{
    // Without this the HUD would keep reading through a destroyed view; the address test spares a
    // view installed later.
    if (&cHUDGame::Installed() == this)
        cHUDGame::Install(nullptr);
}

void HudGameView::Install() const
{
    cHUDGame::Install(this);
}

// Lent, not copied: players added or removed by the game show up in the map the caller already
// holds.
std::map<int, BasicPlayer*> const& HudGameView::Players() const
{
    return m_game.m_players;
}

std::list<GameMessage> const& HudGameView::GameMessages() const
{
    return m_game.m_gameMessages;
}

std::vector<cHUDGame::vec2> HudGameView::ItemStationSpots() const
{
    return Centres(m_game.m_stations);
}

std::vector<cHUDGame::vec2> HudGameView::DoorSpots() const
{
    return Centres(m_game.m_doors);
}

std::vector<cHUDGame::vec2> HudGameView::GagStationSpots() const
{
    return Centres(m_game.m_gagStations);
}

double HudGameView::CalcHeight(vec2 const& point) const
{
    return m_game.m_level.CalcHeight(point);
}

int HudGameView::TimeLeft() const
{
    return m_game.m_timeLeft;
}

bool HudGameView::IsUnderTotalEclipse(int playerId) const
{
    return m_game.IsUnderTotalEclipse(playerId);
}

bool HudGameView::HasLeft(int playerId) const
{
    return m_game.HasLeft(playerId);
}

Util::TimerObject* HudGameView::EffectTimers() const
{
    return &m_game.m_effectTimer;
}

} // namespace Links
