/*
 * Answers a player's control queries by passing the bound signals to the input manager, reading
 * the current amounts and events afresh on each call.
 */
#include "game/ControlSource.h"

#include "platform/InputMgr.h"

#include <algorithm>

SignalControlSource::SignalControlSource(GUI::ZBSignal<float> const* const controls[9],
                                         GUI::ZBSignal<float> const& chat)
    : mChat(chat)
{
    std::copy(controls, controls + 9, mControls);
}

float SignalControlSource::Amount(int control)
{
    // A control number outside 0 to 8, or one with a null signal, reads as released.
    if (control < 0 || control >= 9 || !mControls[control])
        return 0.0f;
    return Input::cInputMgr::GetInputMgr()->GetSignalAmount(*mControls[control]);
}

float SignalControlSource::ChatAmount()
{
    return Input::cInputMgr::GetInputMgr()->GetSignalAmount(mChat);
}

std::list<Input::cInputEvent const*> SignalControlSource::Events()
{
    return Input::cInputMgr::GetInputMgr()->GetCurRawInput();
}
