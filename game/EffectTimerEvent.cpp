/*
 * Hands the interval to the base timer and keeps the message.
 */
#include "game/EffectTimerEvent.h"

EffectTimerEvent::EffectTimerEvent(int interval, GameMessage const& message)
    : Util::TimerEvent(interval, 0, 1, nullptr), mMessage(message)
{
}

EffectTimerEvent::~EffectTimerEvent() {}
