// Controls a test holds and keys it types, read by a local player in place
// of the input manager.
//
// Amount(control) answers amounts[control] (nine controls in control order,
// all released at first), ChatAmount() answers chat, and Events() answers
// the typed keys in the order they were typed, every frame until the test
// clears them. The source is not owned by the player it is given to.
#pragma once

#include "game/ControlSource.h"
#include "platform/InputEvent.h"

#include <list>
#include <memory>
#include <vector>

namespace scripted_controls
{

class ScriptedControls : public ControlSource
{
public:
    float Amount(int control) override { return amounts[control]; }
    float ChatAmount() override { return chat; }
    std::list<Input::cInputEvent const*> Events() override
    {
        std::list<Input::cInputEvent const*> out;
        for (auto const& key : keys)
            out.push_back(key.get());
        return out;
    }

    // A key going down that types `c` (0 for keys without a character).
    void Type(char c, SDLKey key = SDLK_a, bool pressed = true)
    {
        auto event = std::make_unique<Input::cKeyButtonEvent>(key, pressed);
        event->mKeysym.unicode = static_cast<unsigned char>(c);
        keys.push_back(std::move(event));
    }

    float amounts[9] = {};
    float chat = 0.0f;
    std::vector<std::unique_ptr<Input::cKeyButtonEvent>> keys;
};

} // namespace scripted_controls
