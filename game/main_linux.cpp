// Program entry of the Linux build: one game object, started once, then one
// frame after another until the game's clean-up ends it. SDL turns SIGTERM
// and SIGINT into the same quit event as closing the window.
#include "game/Game.h"
#include "platform/GameWindow.h"

#include <SDL.h>

#include <cstdio>

int main(int argc, char** argv)
{
    Game& game = Game::GameGet();
    try
    {
        game.GameInitialize(argc, argv);
        for (;;)
            game.GameUpdate();
    }
    catch (Game::GameOverException const&)
    {
        return 0;
    }
    catch (Window::GameWindow::SetUpFailure const&)
    {
        std::fprintf(stderr, "Porchlark: could not open the game window: %s\n", SDL_GetError());
        return 1;
    }
}
