// LocalPlayer: the player at this machine's keyboard, mouse and joystick.
//
// Each frame it reads its nine controls from its ControlSource and runs the
// search sequence, unless the game is paused (mInputSuspended: every control
// reads 0) or the chat line is open: then the frame's key presses edit
// mChatText (the prompt ">" and the text) and Enter queues the line as a
// chat message in mMessages. The chat line holds at most MaxChatText
// characters after the prompt; further keys are dropped.
#pragma once

#include "game/BasicPlayer.h"

class ControlSource;

class LocalPlayer : public BasicPlayer
{
public:
    static constexpr std::size_t MaxChatText = 255;

    LocalPlayer();
    ~LocalPlayer() override;

    void GetInputInternal() override;
    // The countdown's input: the camera turns and the boost step runs.
    void HandleLookingInput();

    std::string mChatText;
    bool mInputSuspended;
    // Not owned; without a source every control reads 0 and nothing is
    // typed.
    ControlSource* mControlSource;

private:
    void EditChatLine();
};
