#include "profiles/ProfileGame.h"

#include "platform/InstalledSlot.h"

namespace Profiles
{

namespace
{
using Slot = utility::InstalledSlot<cProfileGame>;
} // namespace

void cProfileGame::Install(cProfileGame* game)
{
    Slot::Install(game);
}

cProfileGame* cProfileGame::Installed()
{
    return Slot::Get();
}

} // namespace Profiles
