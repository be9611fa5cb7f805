// FrontEndGameAdapter: the game object as the lobby and the front-end pages see
// it (FrontEnd::FrontEndGamePort), every call answered by the game at that moment.
//
// The link holds the game by reference and owns nothing of it. The game
// makes its one link on first use (Game::FrontEndView) and installs it with
// FrontEnd::FrontEndGamePort::Install in GameInitialize; the game takes it out again
// in its clean-up and its destructor. Main thread only.
#pragma once

#include "gui/frontend/FrontEndGamePort.h"

class Game;

namespace Links
{

class FrontEndGameAdapter : public FrontEnd::FrontEndGamePort
{
public:
    explicit FrontEndGameAdapter(Game& game) : m_game(game) {}
    FrontEndGameAdapter(FrontEndGameAdapter const&) = delete;
    FrontEndGameAdapter& operator=(FrontEndGameAdapter const&) = delete;

    void SetupServerGame() override;
    void SetupClientGame() override;
    void SetupSoloGame() override;
    void SetPorchlarkListSize(int size) override;
    int PorchlarkListSize() const override;
    void AddPlayerOption(FrontEnd::PlayerOption const& option) override;
    void EnterCountdownState() override;
    std::list<network::NetworkMessage>& NetworkMessages() override;
    int LocalPlayerId() const override;
    int NumPlayerStats() const override;
    InGamePlayerStats PlayerStats(int id) override;
    std::vector<std::pair<int, std::string>> Players() const override;
    std::string LocalPlayerName() const override;
    int WinnerId() const override;
    bool HasLeft(int id) const override;
    void TogglePauseOfTheGame() override;
    int CurrentState() const override;
    bool DemoFlag() const override;
    void SetDemoFlag(bool demo) override;
    std::string MenuPageName() const override;
    void RestartThemeMusic() override;
    [[noreturn]] void GameCleanup() override;

private:
    Game& m_game;
};

} // namespace Links
