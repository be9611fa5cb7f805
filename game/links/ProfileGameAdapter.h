// ProfileGameAdapter: the profiles' view of the running game. It hands the
// profiles the game's action signals to bind, takes the network rate the
// settings choose, and answers the clock, the match start, the winner, the
// local player and a player's match figures from the game object. Not
// owned by the profiles: each game object owns its one (Game::ProfileView),
// which Game::GameInitialize installs with Profiles::ProfileGamePort::Install
// and the game's clean-up and destructor take out again.
#pragma once

#include "profiles/ProfileGamePort.h"

class Game;

namespace Links
{

class ProfileGameAdapter : public Profiles::ProfileGamePort
{
public:
    explicit ProfileGameAdapter(Game& game) : mGame(game) {}

    GUI::ZBSignal<float>& ActionSignal(Action action) override;
    void SetNetworkUpdateRate(int perSecond) override;
    unsigned int GameTime() const override;
    unsigned int MatchStartTime() const override;
    int WinnerId() const override;
    int LocalPlayerId() const override;
    bool FindMatchFigures(int playerId, InGamePlayerStats& out) const override;

private:
    Game& mGame;
};

} // namespace Links
