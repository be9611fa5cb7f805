#include "game/EffectTimerEvent.h"

int const EffectEventTimes[7] = {60000, 90000, 120000, 90000, 20000, 30000, 30000};

EffectTimerEvent::EffectTimerEvent(int interval, GameMessage const& message)
    : Util::TimerEvent(interval, 0, 1, nullptr), mMessage(message)
{
}

EffectTimerEvent::~EffectTimerEvent() {}
