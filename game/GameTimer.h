// GameTimer: a timer object of one game whose alarms reach that game.
//
// The effect and periodic timers of a game are GameTimers, so an alarm runs
// the handler of the game that set it, however many games a program holds (a
// test's own, or a copy hosting and another joining in one test). A callback
// set in m_Callback comes first; otherwise the owner's handler runs.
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
