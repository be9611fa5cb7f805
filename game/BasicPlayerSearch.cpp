// The search key sequence: matching this frame's key presses against the
// symbols the host chose, and queueing the outcome for the game.
#include "game/BasicPlayer.h"

#include <iostream>

namespace
{

// Amounts up to this value count as released.
float const Pressed = 0.0001f;

// The control that types each symbol 0 to 4.
int const SymbolControls[5] = {BasicPlayer::MoveForward, BasicPlayer::MoveBackward,
                               BasicPlayer::MoveLeft, BasicPlayer::MoveRight, BasicPlayer::Boost};

enum SearchOutcome
{
    Completed = 0,
    WrongKey = 1,
    Cancelled = 2
};

} // namespace

void BasicPlayer::SetSearchSequence(std::vector<char>& sequence)
{
    // An empty sequence could never be typed and would leave the player
    // busy for good; a symbol without a key could never be typed either.
    bool usable = !sequence.empty() && sequence.size() <= MaxSequenceLength;
    for (char const symbol : sequence)
        usable = usable && symbol >= 0 && symbol <= 4;
    // A refused sequence changes nothing, so a search already under way goes on.
    if (!usable)
    {
        std::cerr << "Search sequence of " << sequence.size()
                  << " symbols refused (1 to 9 symbols from 0 to 4)\n";
        return;
    }
    mSearchSequence = sequence;
    mSequencePosition = 0;
    mBusy = true;
    SetAnimationState(AnimSearch);
}

// Ends the search and queues its result. The position given is a negative end mark (-2 completed,
// -3 wrong key, -1 cancelled), which keeps HandleSearchSequence from matching further keys until
// SetSearchSequence puts it back to 0.
void BasicPlayer::EndSequence(int position, int result, bool keepSequence)
{
    GameMessage message(SearchResult, -1, result);
    if (keepSequence)
        message.mData = mSearchSequence;
    else
        mSearchSequence.clear();
    mMessages.push_back(message);
    mSequencePosition = position;
    mBusy = false;
    mSwallowKey = true;
}

void BasicPlayer::HandleSearchSequence()
{
    // A key counts when it goes down, not while it is held. This compares with mSequenceControls,
    // which must still hold the earlier amounts when this method runs.
    auto newlyPressed = [this](int control)
    { return mControls[control] > Pressed && !(mSequenceControls[control] > Pressed); };

    if (mSequencePosition >= 0 &&
        static_cast<std::size_t>(mSequencePosition) < mSearchSequence.size())
    {
        signed char const expected = static_cast<signed char>(mSearchSequence[mSequencePosition]);
        bool right = false;
        bool wrong = false;
        // All five controls are looked at before judging, so the right key pressed together with
        // another symbol key is a wrong answer.
        for (int symbol = 0; symbol < 5; ++symbol)
        {
            if (!newlyPressed(SymbolControls[symbol]))
                continue;
            if (symbol == expected)
                right = true;
            else
                wrong = true;
        }
        if (right && !wrong)
        {
            // For the sequence 0, 3 a press of MoveForward moves the position to 1, then MoveRight
            // moves it to 2, which equals the size and completes the search.
            ++mSequencePosition;
            if (static_cast<std::size_t>(mSequencePosition) == mSearchSequence.size())
                EndSequence(-2, Completed, true);
        }
        else if (wrong)
            EndSequence(-3, WrongKey, false);
        if (newlyPressed(UseGag))
            EndSequence(-1, Cancelled, false);
    }

    // This runs in the same call that ended the sequence, so the key that ended it is zeroed at
    // once and does not also act as a gag or a boost. Zeroing goes on in later calls until the key
    // is let go.
    if (!mSwallowKey)
        return;
    bool const gagHeld = mControls[UseGag] > Pressed;
    bool const boostHeld = mControls[Boost] > Pressed;
    if (!mControlsMessed)
    {
        if (gagHeld)
            mControls[UseGag] = 0.0f;
        else
            mSwallowKey = false;
    }
    else if (mMessKind == 0 || mMessKind == 1)
    {
        if (boostHeld)
            mControls[Boost] = 0.0f;
        else
            mSwallowKey = false;
    }
    else
    {
        if (boostHeld)
            mControls[Boost] = 0.0f;
        if (gagHeld)
            mControls[UseGag] = 0.0f;
        else
            mSwallowKey = false;
    }
}
