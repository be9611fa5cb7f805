// EffectTimerEvent: the timer event that carries the event which started a
// timed effect (TrickCatalogue.h) until the effect runs out.
//
// The host's rules create an EffectTimerEvent on the heap and hand it to the
// game's effect timer object, which owns it from then on: it alarms once, the
// game's callback undoes the effect from the carried mMessage, and the timer
// object deletes the record. For a gag hit the carried event holds only the
// ids of the players hit.
#pragma once

#include "game/model/GameMessage.h"
#include "game/model/TrickCatalogue.h"
#include "platform/TimerManager.h"

class EffectTimerEvent : public Util::TimerEvent
{
public:
    // One alarm after interval milliseconds; type tag 0, no user data.
    EffectTimerEvent(int interval, GameMessage const& message);
    ~EffectTimerEvent() override;

    GameMessage mMessage;
};
