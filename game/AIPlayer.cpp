/*
 * Registers a computer player with the AI module on construction, then turns each answer of the
 * module into the control values that the shared player code acts on.
 */
#include "game/AIPlayer.h"

#include <algorithm>

AIPlayer::AIPlayer(c_AIMODULE* module, unsigned int id, CharacterTypes character,
                   unsigned short parameter)
    : mAIPlayerId(id),
      mAIModule(module), mAIInput{false, 0.0, 0.0, false, false, false, false, false, false}
{
    GameToAI::CreateANewAIPlayer(module, id, static_cast<unsigned short>(character), parameter);
}

AIPlayer::~AIPlayer() {}

void AIPlayer::GetInputInternal()
{
    std::fill(mControls, mControls + ControlCount, 0.0f);
    GameToAI::QueryPlayerInput(mAIModule, mAIPlayerId, &mAIInput);
    // Turn amounts keep their size because Turn reads any value but exactly 1 as a share of a half
    // circle; left wins if both are set.
    if (mAIInput.turnLeft != 0.0)
        mControls[TurnLeft] = static_cast<float>(mAIInput.turnLeft);
    else if (mAIInput.turnRight != 0.0)
        mControls[TurnRight] = static_cast<float>(mAIInput.turnRight);
    struct
    {
        bool pressed;
        int control;
    } const flags[] = {
        {mAIInput.moveForward, MoveForward}, {mAIInput.moveBackward, MoveBackward},
        {mAIInput.moveLeft, MoveLeft},       {mAIInput.moveRight, MoveRight},
        {mAIInput.search, Search},           {mAIInput.boost, Boost},
        {mAIInput.useGag, UseGag},
    };
    for (auto const& flag : flags)
        if (flag.pressed)
            mControls[flag.control] = 1.0f;
    // Has to follow the filling above, which would wipe anything written to the controls earlier.
    HandleSearchSequence();
}
