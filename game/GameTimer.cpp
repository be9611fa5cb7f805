/*
 * Hands each alarm to one receiver, and drops it when none is set.
 */
#include "game/GameTimer.h"

#include "game/Game.h"

void GameTimer::TimerEventCallback(Util::TimerEvent* event)
{
    if (m_Callback)
        m_Callback(event);
    else if (m_owner && m_handler)
        (m_owner->*m_handler)(event);
}
