#include "ai/GameToAI.h"

#include "ai/AIModule.h"

namespace GameToAI
{

bool CreateANewAIPlayer(c_AIMODULE* module, unsigned int id, unsigned short character,
                        unsigned short parameter)
{
    (void)module;
    (void)id;
    (void)character;
    (void)parameter;
    return true;
}

void QueryPlayerInput(c_AIMODULE* module, unsigned int id, s_AIINPUT* out)
{
    (void)module;
    (void)id;
    if (!out)
        return;
    // No computer player has any input pending yet.
    *out = s_AIINPUT{false, 0.0, 0.0, false, false, false, false, false, false};
}

} // namespace GameToAI
