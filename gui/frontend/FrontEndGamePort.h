// FrontEnd::FrontEndGamePort: what the lobby and the front-end pages ask of the game
// object, and nothing more. The game's adapter (game/links/FrontEndGameAdapter.h)
// is installed with FrontEndGamePort::Install when the game starts; tests install a
// stand-in. Installed() answers the installed game, or while there is none a
// null game that does nothing and answers as a game without a match would:
// a list size of 10, no players or statistics, local player -1, state 0,
// the "Main" menu page and an empty message list.
//
// Contract:
// - SetupServerGame / SetupClientGame / SetupSoloGame pick the role of the
//   next match (host, client, single player with computer players).
// - SetPorchlarkListSize sets the item count of every list; the game
//   ignores values outside 5 to 30.
// - AddPlayerOption appends one player of the next match.
// - EnterCountdownState makes the countdown (entry 2 of the state table)
//   the current state.
// - The match figures: LocalPlayerId; NumPlayerStats (entries of the
//   statistics map); PlayerStats(id), which adds an all-zero entry for an
//   id without one; Players, the players' ids and names in ascending id
//   order; LocalPlayerName, empty when there is no local player; WinnerId,
//   the id of the player who won the match just played, -1 when nobody did
//   (the null game and stand-ins that do not say answer -1); HasLeft, whether
//   player `id` left the match before its end (stand-ins that do not say
//   answer false).
// - TogglePauseOfTheGame, CurrentState (7 is the attract-mode menu),
//   DemoFlag / SetDemoFlag, MenuPageName and RestartThemeMusic serve the
//   pause and statistics pages.
// - NetworkMessages is the game's list of received network messages, which
//   the lobby reads without removing anything.
// Main thread only.
#pragma once

#include "game/model/GameState.h"
#include "game/model/InGamePlayerStats.h"
#include "network/NetworkMessage.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

namespace FrontEnd
{

// One player of the next match, as the lobby hands it to the game.
struct PlayerOption
{
    enum Control
    {
        Local = 0,
        Computer = 1,
        Network = 2
    };
    int character = 0;
    int palette = 0;
    int control = Local;
    std::string name;
    int playerId = 0;
    int aiParameter = 0;
};

class FrontEndGamePort
{
public:
    // Not owned; null takes the installed game out again.
    static void Install(FrontEndGamePort* game);
    static FrontEndGamePort& Installed();

    virtual ~FrontEndGamePort() = default;
    virtual void SetupServerGame() = 0;
    virtual void SetupClientGame() = 0;
    virtual void SetupSoloGame() = 0;
    virtual void SetPorchlarkListSize(int size) = 0;
    virtual int PorchlarkListSize() const = 0;
    virtual void AddPlayerOption(PlayerOption const& option) = 0;
    virtual void EnterCountdownState() = 0;
    virtual std::list<network::NetworkMessage>& NetworkMessages() = 0;

    virtual int LocalPlayerId() const = 0;
    virtual int NumPlayerStats() const = 0;
    virtual InGamePlayerStats PlayerStats(int id) = 0;
    virtual std::vector<std::pair<int, std::string>> Players() const = 0;
    virtual std::string LocalPlayerName() const = 0;
    virtual int WinnerId() const { return -1; }
    virtual bool HasLeft(int) const { return false; }
    virtual void TogglePauseOfTheGame() = 0;
    virtual int CurrentState() const = 0;
    virtual bool DemoFlag() const = 0;
    virtual void SetDemoFlag(bool demo) = 0;
    virtual std::string MenuPageName() const = 0;
    virtual void RestartThemeMusic() = 0;
    // Releases the game and throws the game-over exception that ends the
    // program; nothing on the way to the main loop catches it. The null game
    // returns.
    virtual void GameCleanup() = 0;
};

} // namespace FrontEnd
