// GameToAI: the game's one door into the computer players: free functions
// that take the AI module by address. s_AIINPUT is what one computer player
// presses in one frame.
#pragma once

class c_AIMODULE;

// Fields in this order: a filled record has at most one non-zero turn
// amount, and that one is positive.
struct s_AIINPUT
{
    bool boost;
    double turnLeft;
    double turnRight;
    bool search;
    bool useGag;
    bool moveForward;
    bool moveBackward;
    bool moveLeft;
    bool moveRight;
};

namespace GameToAI
{

// Adds a computer player with that id to the module. The character and the
// AI parameter do not change it. Always true.
bool CreateANewAIPlayer(c_AIMODULE* module, unsigned int id, unsigned short character,
                        unsigned short parameter);

// Takes the player's pending input of this frame into `out`; every field is
// written, with zeros and false for an id the module has no player for.
void QueryPlayerInput(c_AIMODULE* module, unsigned int id, s_AIINPUT* out);

} // namespace GameToAI
