// The computer players' only window on the running match: free functions
// that read the game (an AIGamePort behind an untyped pointer) and its
// players (AIPlayerView behind the untyped pointers of the knowledge base's
// player list), two geometry helpers, and the pump that turns the frame's
// game events into the AI module's announcements. Only RelocateStuckPlayer
// changes the game.
//
// Index spaces: "index" is a game-player index (position in the player
// list); wall box indices are positions in the level's wall list; corners
// 0 to 3 are those of collision::Box. A null game, an index past the list or
// a bad box give the neutral results noted below; nothing throws and nothing
// is written to any stream.
//
// The AI numbers items, tricks and gags its own way:
//   item kind (game 0..5)  -> AI kind 1, 4, 3, 0, 5, 2 (station colour k+1 alike)
//   trick (game 0..4)      -> AI trick 1, 3, 0, 2, 4
//   gag (game 0..4, else)  -> AI gag 4, 1, 0, 3, 2, else 6
//   search key (0..3, else)-> code 1, 2, 3, 4, else 8; 0 no key due, 255 none running
#pragma once

#include "ai/AIKnowledgeBase.h"
#include "platform/PollTimer.h"

#include <vector>

struct GagRow;

namespace aiplayer
{
// The gag an AI player holds, by the AI's number (used by number only).
enum e_GAGTYPES : int
{
};
} // namespace aiplayer

namespace AITalkToGame
{

// The AI's number for "carries no gag".
constexpr int AINoGag = 6;

typedef utility::timer<unsigned int, SDL::SDL_timer_func, 1000u> Timer;

// The AI kind of a game item kind; -1 for junk and any other kind.
int AIKindOfItemKind(int gameKind);

// 1 when a circle of the largest player radius moving from (x1, y1) to
// (x2, y2) touches a wall box at a time of at most 1; 0 when free or with no game.
int CheckConnection(void* game, double x1, double y1, double x2, double y2);

// The sweep of the local path finding; true when blocked. Outputs may be null.
// Contact data as walls::CheckMovement gives it; cornerBlocked is set to true
// whenever a game is given.
bool CheckPathForCollision(void* game, double startX, double startY, double goalX, double goalY,
                           double radius, double* stopX, double* stopY, unsigned* wallBox,
                           unsigned* cornerA, unsigned* cornerB, unsigned* cornerC,
                           double* wallVec1X, double* wallVec1Y, double* wallVec2X,
                           double* wallVec2Y, bool* cornerBlocked);

aiplayer::e_GAGTYPES CheckPlayerGagInventory(std::vector<void*> const& players, unsigned index);
// The catalogue row of the gag with that AI number; null for AINoGag and
// any number no gag has.
GagRow const* GagRowOfAINumber(int aiGag);

// Boost with hysteresis: starts above 99 (or above 10 when burden > 0.6),
// stops below 50 (below 5 when burden >= 0.6). Returns *boosting afterwards.
int EvaluateBoost(void* game, std::vector<void*> const& players, unsigned index, bool* boosting);

double FindDistance(double x1, double y1, double x2, double y2);
// Unit normal of the edge between two adjacent corners; (0.707107, 0.707107)
// for corners that are not adjacent or a box past the list.
void GetBBWallNormal(void* game, unsigned wallBox, unsigned cornerA, unsigned cornerB, double* nx,
                     double* ny);
// Hot spot `index`: 0 the drop box, then item stations, gag stations, doors.
// 1 when filled (x, y, kind), 0 past the last one.
int GetHotSpotData(void* game, s_AIK_HOTSPOTINFO* info, unsigned index);
// The next key of the player's search at the pace of the timer.
// Whether the player has a key sequence running (a search, a knock, a trap).
bool SearchSequenceRunning(std::vector<void*> const& players, unsigned index);
unsigned GetNextSearchSequenceAction(void* game, std::vector<void*> const& players, unsigned index,
                                     Timer* timer);
double GetPlayerCollisionRadius(std::vector<void*> const& players, unsigned index);
double GetPlayerInventoryBurden(void* game, std::vector<void*> const& players, unsigned index);
void GetAllPlayerWorldPositions(std::vector<void*> const& players, std::vector<double>& xs,
                                std::vector<double>& ys);
int GetNumOfGamePlayers(void* game);
// Appends eight entries: the game-player index of the player of each id, 0
// for an id without a player.
void GetPlayerIndexFromGameMap(void* game, std::vector<unsigned int>* map);
double GetPlayerGagRadius(std::vector<void*> const& players, unsigned index);
void GetPlayerWorldPosition(std::vector<void*> const& players, unsigned index, double& x,
                            double& y);
double GetVector(double x1, double y1, double x2, double y2, double* ux, double* uy);
void GetWallCornerWorldPosition(void* game, unsigned wallBox, unsigned corner, double* x,
                                double* y);
// The turn (-0.033 to 0.033) that points the player at (x2, y2).
double PlayerMove_RotateToFaceGoal(void* game, std::vector<void*> const& players, unsigned index,
                                   double x1, double y1, double x2, double y2, bool* flag);
void PopulatePlayerPointerList(void* game, std::vector<void*>& players);
// Hands the frame's events to the game's AI module.
void ProcessGameMessages(void* game);
// Appends the AI kinds of the undelivered entries of the player's item list.
void ReadPorchlarkList(std::vector<void*> const& players, unsigned index, unsigned short rating,
                       std::vector<unsigned short>* needed);
bool RelocateStuckPlayer(void* game, unsigned int id);

// The largest collision radius of the game's players (0 with none).
double GetMaxPlayerRadius(void* game);

} // namespace AITalkToGame
