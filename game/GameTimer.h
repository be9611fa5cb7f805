// GameTimer: a timer object of one game whose alarms reach that game.
//
// The effect and periodic timers used to call static callbacks, which could
// only find the program's one game; a second game (a test's own, or a copy
// hosting and another joining in one test) had its alarms applied to the
// wrong one. A callback set in m_Callback still comes first, so code that
// installs its own keeps working; otherwise the owner's handler runs.
#pragma once

#include "platform/TimerManager.h"

class Game;

class GameTimer : public Util::TimerObject
{
public:
    typedef void (Game::*Handler)(Util::TimerEvent*);

    GameTimer(Game* owner, Handler handler) : m_owner(owner), m_handler(handler) {}
    void TimerEventCallback(Util::TimerEvent* event) override;

private:
    Game* m_owner;
    Handler m_handler;
};
