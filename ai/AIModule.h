// c_AIMODULE: the root of the computer players. The game holds one by value
// and reaches it only through the GameToAI functions, passing its address.
//
// This module has no computer players yet: it keeps none, so every query for
// a player's input answers an empty input, and a match with computer
// players sees them stand still.
#pragma once

class c_AIMODULE
{
public:
    c_AIMODULE();

    // While true the AI tick does nothing; a module without players never
    // starts.
    bool m_Stopped;
};
