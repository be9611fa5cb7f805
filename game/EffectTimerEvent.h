// The timed effects of treats, gag hits and the eclipse, and the timer event
// that carries the event which started one until it runs out.
//
// The host's rules create an EffectTimerEvent on the heap and hand it to the
// game's effect timer object, which owns it from then on: it alarms once, the
// game's callback undoes the effect from the carried mMessage, and the timer
// object deletes the record. For a gag hit the carried event holds only the
// ids of the players hit.
#pragma once

#include "game/model/GameMessage.h"
#include "platform/TimerManager.h"

// An index into EffectEventTimes.
enum EffectEvent
{
    EffectBottleOPop = 0,
    EffectPeppermint = 1,
    EffectSmores = 2,
    EffectLollipop = 3,
    EffectCreamPie = 4,
    EffectEclipse = 5,
    EffectWhipper = 6
};

// How long each EffectEvent lasts, in milliseconds of game time. The bag of
// coal and the snake can have no entry: their timers last 30000 ms.
extern int const EffectEventTimes[7];

class EffectTimerEvent : public Util::TimerEvent
{
public:
    // One alarm after interval milliseconds; type tag 0, no user data.
    EffectTimerEvent(int interval, GameMessage const& message);
    ~EffectTimerEvent() override;

    GameMessage mMessage;
};
