// AIPlayer: a computer player. It registers itself with the game's AI module
// when made and asks the module for its input every frame; it types its
// search keys through the same controls as everyone else. The module is the
// game's and outlives the player; the computer player stays in the module
// until the game clears it.
#pragma once

#include "ai/GameToAI.h"
#include "game/BasicPlayer.h"

class c_AIMODULE;

class AIPlayer : public BasicPlayer
{
public:
    AIPlayer(c_AIMODULE* module, unsigned int id, CharacterTypes character,
             unsigned short parameter);
    ~AIPlayer() override;

    void GetInputInternal() override;

    unsigned int mAIPlayerId;
    c_AIMODULE* mAIModule;
    s_AIINPUT mAIInput;
};
