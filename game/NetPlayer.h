// NetPlayer: a player whose controls come from another machine. The game
// hands it every input package that arrives for it; each frame it plays the
// last one again, so the player keeps its keys and heading until the next
// package. Packages no sender of this game makes are not kept.
#pragma once

#include "game/BasicPlayer.h"

class NetPlayer : public BasicPlayer
{
public:
    NetPlayer();
    ~NetPlayer() override;

    void UseInputPackage(InputPackage const& package) override;
    void GetInputInternal() override;

    InputPackage mLastInput;
};
