/*
 * Turns a frame's input into control amounts or into edits of the chat line, never both. The chat
 * control opens the line, EditChatLine takes the key presses from the next call on, and Enter
 * hands the input back to the controls.
 */
#include "game/LocalPlayer.h"

#include "game/ControlSource.h"

#include <algorithm>
#include <iostream>

namespace
{

char const Backspace = 8;
char const Enter = 13;

} // namespace

LocalPlayer::LocalPlayer() : mInputSuspended(false), mControlSource(nullptr) {}

LocalPlayer::~LocalPlayer() {}

void LocalPlayer::GetInputInternal()
{
    // Tested before the chat, so a pause keeps an open line's text but ignores its keys.
    if (mInputSuspended)
    {
        std::fill(mControls, mControls + ControlCount, 0.0f);
        return;
    }
    if (mChatting)
    {
        EditChatLine();
        return;
    }
    for (int control = 0; control < ControlCount; ++control)
        mControls[control] = mControlSource ? mControlSource->Amount(control) : 0.0f;
    HandleSearchSequence();
    if (mControlSource && mControlSource->ChatAmount() != 0.0f)
    {
        // The prompt keeps the text non-empty while the line is open, so EditChatLine can take an
        // empty text as already sent.
        mChatText = ">";
        mChatting = !mChatting;
    }
}

void LocalPlayer::EditChatLine()
{
    if (!mControlSource)
        return;
    bool dropped = false;
    for (Input::cInputEvent const* event : mControlSource->Events())
    {
        auto const* key = dynamic_cast<Input::cKeyButtonEvent const*>(event);
        if (!key || !key->mPressed)
            continue;
        char const c = key->GetCharacter();
        if (c == Backspace)
        {
            // Size 1 is the prompt alone, which stays.
            if (mChatText.size() > 1)
                mChatText.pop_back();
        }
        else if (c == Enter)
        {
            // A second Enter in the same frame finds the line already sent.
            if (mChatText.empty())
                continue;
            GameMessage message(ChatText, -1, -1);
            message.CreateChatText(-1, mChatText.substr(1));
            mMessages.push_back(message);
            mChatText.clear();
            mChatting = false;
        }
        else if (c >= 32 && c <= 126)
        {
            // The 1 is the prompt: 255 characters make size 256, and the next key is dropped.
            if (mChatText.size() < MaxChatText + 1)
                mChatText.push_back(c);
            else
                dropped = true;
        }
    }
    if (dropped)
        std::cerr << "Chat line full at " << MaxChatText << " characters; keys dropped\n";
}

void LocalPlayer::HandleLookingInput()
{
    HandleTurnLeft();
    HandleTurnRight();
    HandleBoost();
}
