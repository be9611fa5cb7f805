// ProfileGamePort: what the profiles need of the running game, reached through
// one installed object so that profiles, the profile file and the settings
// build and run without the game core.
//
// The game installs its link once at start-up with Install() and removes it
// (Install(nullptr)) before it goes away; the link is not owned. While no
// link is installed, applying a profile binds no keys, applying the
// settings sets no network rate and adding a match changes nothing.
// InstalledOrNull() answers null then, unlike the other seams' null links: a
// stand-in game would make applying a profile unbind every key, and without
// a game the key bindings must stay as they are. Main thread only.
#pragma once

#include "game/model/InGamePlayerStats.h"
#include "platform/ZBSignal.h"

namespace Profiles
{

class ProfileGamePort
{
public:
    // The ten actions a profile binds, in the order of its bindings.
    enum Action
    {
        MoveForward,
        MoveLeft,
        MoveRight,
        MoveBackward,
        Search,
        UseGag,
        Boost,
        Chat,
        TurnRight,
        TurnLeft,
        ActionCount
    };

    virtual ~ProfileGamePort() {}

    virtual GUI::ZBSignal<float>& ActionSignal(Action action) = 0;
    // Position messages per second the host sends.
    virtual void SetNetworkUpdateRate(int perSecond) = 0;
    // Game clock, milliseconds.
    virtual unsigned int GameTime() const = 0;
    virtual unsigned int MatchStartTime() const = 0;
    // -1 until a round has been won.
    virtual int WinnerId() const = 0;
    // Below 0 when no player of this copy takes part.
    virtual int LocalPlayerId() const = 0;
    // The player's figures; false, and `out` untouched, when the game
    // holds none for that id. Must not add an entry to the game's records.
    virtual bool FindMatchFigures(int playerId, InGamePlayerStats& out) const = 0;

    static void Install(ProfileGamePort* game);
    static ProfileGamePort* InstalledOrNull();
};

} // namespace Profiles
