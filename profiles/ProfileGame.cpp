/*
 * Keeps the installed GamePort in one slot, shared by the installer and the lookup.
 */
#include "profiles/ProfileGame.h"

#include "platform/InstalledSlot.h"

namespace Profiles
{

namespace
{
using Slot = utility::InstalledSlot<GamePort>;
} // namespace

void GamePort::Install(GamePort* game)
{
    Slot::Install(game);
}

GamePort* GamePort::InstalledOrNull()
{
    return Slot::Get();
}

} // namespace Profiles
