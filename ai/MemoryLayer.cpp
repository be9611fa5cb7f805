/*
 * Keeps what a player remembers: its running plan with the plan's timers, and one last-seen spot
 * for each of the nine kinds, 0 to 8.
 */
#include "ai/Player.h"

// Code 255 means no plan, the only state in which AdjustPlans picks one. The three timers restart
// here as well.
void c_PLAYER::c_MEMORY::InitializePlan()
{
    m_PlanCode = 255;
    m_PlanDesire = 0;
    m_PlanStep = 0;
    m_SearchKeyTimer.m_interval = 250;
    m_SearchKeyTimer.m_last = SDL::SDL_timer_func()();
    m_PathRecheckTimer.m_interval = 6000;
    m_PathRecheckTimer.m_last = SDL::SDL_timer_func()();
    m_ChaseTimer.m_interval = 30000;
    m_ChaseTimer.m_last = SDL::SDL_timer_func()();
}

void c_PLAYER::c_MEMORY::ResetLastSpotsSeen()
{
    m_LastSeenSpots.assign(9, s_AIM_LASTSEENSPOT());
}

// Plan codes without a spot, such as 100 and 255, give null, so callers can pass the plan code
// straight in.
c_PLAYER::s_AIM_LASTSEENSPOT* c_PLAYER::c_MEMORY::Spot(int kind)
{
    if (kind < 0 || static_cast<std::size_t>(kind) >= m_LastSeenSpots.size())
        return nullptr;
    return &m_LastSeenSpots[static_cast<std::size_t>(kind)];
}

void c_PLAYER::c_MEMORY::UpdateLastSpotSeen(int kind, double x, double y, double distance)
{
    s_AIM_LASTSEENSPOT* spot = Spot(kind);
    if (!spot)
        return;
    // A remembered spot gives way only to a strictly nearer one of its kind;
    // the same spot is refreshed whatever its distance now.
    if (spot->seen && !(distance < spot->distance) && (x != spot->x || y != spot->y))
        return;
    spot->distance = distance;
    spot->x = x;
    spot->y = y;
    spot->seen = true;
}

// A bad kind leaves *out as it was.
void c_PLAYER::c_MEMORY::GetMemorizedSpotInfo(int kind, s_AIM_LASTSEENSPOT* out) const
{
    if (!out || kind < 0 || static_cast<std::size_t>(kind) >= m_LastSeenSpots.size())
        return;
    *out = m_LastSeenSpots[static_cast<std::size_t>(kind)];
}
