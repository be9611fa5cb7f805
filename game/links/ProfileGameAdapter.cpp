/*
 * Gives the profiles access to the game's input signals, match figures and network rate. Most
 * answers come from the game's fields, but the clock comes from the global timer.
 */
#include "game/links/ProfileGameAdapter.h"

#include "game/Game.h"
#include "platform/GameClock.h"

namespace Links
{

GUI::ZBSignal<float>& ProfileGameAdapter::ActionSignal(Action action)
{
    switch (action)
    {
    case MoveForward:
        return mGame.m_moveForwardSignal;
    case MoveLeft:
        return mGame.m_moveLeftSignal;
    case MoveRight:
        return mGame.m_moveRightSignal;
    case MoveBackward:
        return mGame.m_moveBackwardSignal;
    case Search:
        return mGame.m_searchSignal;
    case UseGag:
        return mGame.m_gagSignal;
    case Boost:
        return mGame.m_boostSignal;
    case Chat:
        return mGame.m_chatSignal;
    case TurnRight:
        return mGame.m_rotateRightSignal;
    case TurnLeft:
    // Shares its result with every value not listed above, because a reference must be returned;
    // an Action added without its own case would bind to turning left.
    default:
        return mGame.m_rotateLeftSignal;
    }
}

void ProfileGameAdapter::SetNetworkUpdateRate(int perSecond)
{
    // Zero and negative rates are ignored, leaving the previous rate in force.
    if (perSecond >= 1)
        mGame.m_networkUpdateRate = perSecond;
}

unsigned int ProfileGameAdapter::GameTime() const
{
    return cTimer::GetTimer()->GetTime();
}

unsigned int ProfileGameAdapter::MatchStartTime() const
{
    // Cast to the type GameTime returns, so the two can be compared or subtracted.
    return static_cast<unsigned int>(mGame.m_matchStartTime);
}

int ProfileGameAdapter::WinnerId() const
{
    return mGame.m_winnerId;
}

int ProfileGameAdapter::LocalPlayerId() const
{
    return mGame.m_localPlayerId;
}

bool ProfileGameAdapter::FindMatchFigures(int playerId, InGamePlayerStats& out) const
{
    // Uses find, since indexing the map would insert an entry for an unknown id. On false, out is
    // left untouched.
    auto const found = mGame.m_playerStats.find(playerId);
    if (found == mGame.m_playerStats.end())
        return false;
    out = found->second;
    return true;
}

} // namespace Links
