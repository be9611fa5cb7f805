// A player whose controls nobody reads: each frame it keeps the controls
// the test wrote into it, so tests and benchmarks place, move and equip it
// by hand.
#pragma once

#include "game/BasicPlayer.h"

namespace idle_player
{

class IdlePlayer : public BasicPlayer
{
public:
    void GetInputInternal() override {}
};

} // namespace idle_player
