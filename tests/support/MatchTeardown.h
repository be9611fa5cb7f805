// The end of a test or tool that ran the game object itself, without the
// program around it: what a match leaves that the game frees only at a
// match's end or in its clean-up, and the subsystems the game used.
//
// FreeMatch(game) deletes the players, stations, doors, whoopie stations,
// gag stations and drop box the game holds, and frees the level's scene;
// the game object may then be destroyed. CloseGameSubsystems(), after the
// game object is gone, uninstalls the game's front-end, sound and HUD links,
// closes the menu and the input manager, the profiles, the textures the
// stations share, the renderer and the timer, and goes back to the real
// clock. Each part may already be gone.
#pragma once

class Game;

namespace match_teardown
{
void FreeMatch(Game& game);
void CloseGameSubsystems();
} // namespace match_teardown
