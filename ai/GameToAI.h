// GameToAI: the one door from the game into the computer players. The game
// holds a c_AIMODULE by value and passes its address to these free
// functions; it never calls the module or an AI player itself.
//
// Per match, as a host or solo game drives it:
//   role set-up     InitAI_SetGamePointer (and UpdateAI becomes the AI step)
//   match set-up    ConstructTheNodeHighway, CreateANewAIPlayer per AIPlayer,
//                   InitAI_SetupForGameStart
//   every frame     QueryPlayerInput per AI player (input step), UpdateAI
//   match end/quit  ClearEverything
// Input left by a tick is handed out at the next input step and cleared, so
// a second query before the next tick yields an empty record.
//
// The game is seen through AIGamePort: the game hands over its adapter
// (Game::AIView, game/links/AIGameAdapter.h), which answers AIModule() with the
// game's module member. That call is how the AI's seam is installed, one
// game per module.
#pragma once

#include "ai/AIModule.h"
#include "ai/AIPlayerData.h"
#include "platform/Vector.h"

#include <vector>

class AIGamePort;
struct s_APPSTUFF
{
};

// One AI player's input for one frame. At most one turn is non-zero, and that
// one is positive.
struct s_AIINPUT
{
    bool boost = false;
    double turnLeft = 0.0;
    double turnRight = 0.0;
    bool search = false;
    bool useGag = false;
    bool moveForward = false;
    bool moveBackward = false;
    bool moveLeft = false;
    bool moveRight = false;
};

namespace GameToAI
{

// Nothing for a null game or a game without a module.
void InitAI_SetGamePointer(AIGamePort* game);
// The level's AI nodes, then the waypoint file (AI_NODE_HIGHWAY_FILE): when
// that cannot be read the highway keeps the nodes, and the match goes on.
void ConstructTheNodeHighway(c_AIMODULE* module, std::vector<math::vector<double, 2>>* nodes);
// Reads the waypoint file ahead (the start-up, behind the splash), so that a
// match's ConstructTheNodeHighway only copies it. Nothing for a null module.
void ReadTheNodeHighwayAhead(c_AIMODULE* module);
bool CreateANewAIPlayer(c_AIMODULE* module, unsigned id, unsigned short character,
                        unsigned short aiParameter);
void InitAI_SetupForGameStart(c_AIMODULE* module);
// Every field of *out is written.
void QueryPlayerInput(c_AIMODULE* module, unsigned id, s_AIINPUT* out);
void UpdateAI(c_AIMODULE* module);
void ClearEverything(c_AIMODULE* module);

// The creation data every computer player gets.
s_CREATEAIDATA DefaultCreationData();

// Inspection, by AI index; nothing in the game calls them.
void GetHighwayNodes(s_APPSTUFF* stuff);
void GetSelectedPlayerDesireInfo(c_AIMODULE* module, unsigned aiIndex, s_AIPDESIRES* out);
void GetSelectedPlayerItemInfo(c_AIMODULE* module, unsigned aiIndex,
                               std::vector<unsigned short>* needed,
                               std::vector<unsigned short>* collected);
void GetSelectedPlayerMemoryInfo(c_AIMODULE* module, unsigned aiIndex, int kind, bool* seen,
                                 double* x, double* y, double* distance);
void GetSelectedPlayerPersonalityInfo(c_AIMODULE* module, unsigned aiIndex, s_AIPATTRIBUTES* out);
void GetSelectedPlayerPlanInfo(c_AIMODULE* module, unsigned aiIndex, int* plan, int* desire,
                               int* step);

} // namespace GameToAI
