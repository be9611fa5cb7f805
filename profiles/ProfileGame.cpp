#include "profiles/ProfileGame.h"

namespace Profiles
{

namespace
{
cProfileGame* s_game = nullptr;
} // namespace

void cProfileGame::Install(cProfileGame* game)
{
    s_game = game;
}

cProfileGame* cProfileGame::Installed()
{
    return s_game;
}

} // namespace Profiles
