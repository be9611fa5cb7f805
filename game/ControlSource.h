// ControlSource: where a local player's controls and typed keys come from.
//
// The game binds its action signals to keys, buttons and axes; a
// LocalPlayer asks its source for the amount of each of its nine controls
// (in control order), for the chat signal, and for this frame's input
// events (for typing the chat line). SignalControlSource reads the input
// manager through the game's signals; tests give a player a scripted
// source. Sources are not owned by the player.
#pragma once

#include "platform/InputEvent.h"
#include "platform/ZBSignal.h"

#include <list>

class ControlSource
{
public:
    virtual ~ControlSource() {}
    // Control 0..8 in control order: 0 released, above 0 pressed.
    virtual float Amount(int control) = 0;
    virtual float ChatAmount() = 0;
    // This frame's events in the order they came.
    virtual std::list<Input::cInputEvent const*> Events() = 0;
};

// The game's action signals, read through Input::cInputMgr.
class SignalControlSource : public ControlSource
{
public:
    // The nine signals in control order (turn left is the rotate-left
    // signal) and the chat signal; none is owned, all must outlive this.
    SignalControlSource(GUI::ZBSignal<float> const* const controls[9],
                        GUI::ZBSignal<float> const& chat);

    float Amount(int control) override;
    float ChatAmount() override;
    std::list<Input::cInputEvent const*> Events() override;

private:
    GUI::ZBSignal<float> const* mControls[9];
    GUI::ZBSignal<float> const& mChat;
};
