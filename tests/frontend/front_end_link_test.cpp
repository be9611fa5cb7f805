// The game's front-end link: the quit button asks the game to end at its
// next frame instead of tearing it down inside the click, and the lobby
// calls reach the one lobby or skip while there is none.
#include "LobbyFixture.h"

#include "game/Game.h"
#include "game/links/GameFrontEndAdapter.h"
#include "gui/HooksPort.h"
#include "gui/frontend/MenuHandlers.h"

namespace
{

using lobby_test::LobbyTest;

TEST_F(LobbyTest, TheQuitButtonAsksForTheEndAndLeavesTheCleanUpToTheGame)
{
    int requests = 0;
    // The fixture wires the pages itself; the link's hooks must not stay.
    GUI::HooksPort* const hooks = &GUI::HooksPort::Installed();
    {
        Links::GameFrontEndAdapter link;
        link.Install([&requests] { ++requests; });
        GUI::SetGameStateToQuit();
        EXPECT_EQ(1, requests);
        EXPECT_EQ(0, m_game.cleanups);
        EXPECT_NE(hooks, &GUI::HooksPort::Installed());
    }
    GUI::HooksPort::Install(hooks);
    // Without the link the game's own clean-up is what is left.
    GUI::SetGameStateToQuit();
    EXPECT_EQ(1, requests);
    EXPECT_EQ(1, m_game.cleanups);
}

TEST_F(LobbyTest, TheLobbyCallsReachTheOneLobbyAndSkipWithoutOne)
{
    Links::GameFrontEndAdapter link;
    cLobby::DestroyLobby();
    link.SetPlayerLimit(2);
    link.UpdateLobby();
    link.FreeLobbyPage();
    link.RestoreLastState();
    EXPECT_EQ(nullptr, cLobby::mInstance);
    link.CreateLobby();
    cLobby* const lobby = cLobby::mInstance;
    ASSERT_NE(nullptr, lobby);
    link.CreateLobby();
    EXPECT_EQ(lobby, cLobby::mInstance);
    link.SetPlayerLimit(2);
    EXPECT_EQ(2, lobby->PlayerLimit());
    link.DestroyLobby();
    EXPECT_EQ(nullptr, cLobby::mInstance);
}

TEST_F(LobbyTest, NoPlayerLimitGivenBeforeTheLobbyExistsReachesTheLobby)
{
    // The game reads its options before it makes the lobby.
    cLobby::DestroyLobby();
    Links::GameFrontEndAdapter link;
    GameFrontEndPort::Install(&link);
    {
        Game game;
        char program[] = "porchlark.exe";
        char option[] = "-noplayerlimit";
        char* argv[] = {program, option};
        game.HandleArguments(2, argv);
    }
    link.CreateLobby(); // the game's own making of the lobby comes next
    GameFrontEndPort::Install(nullptr);
    ASSERT_NE(nullptr, cLobby::mInstance);
    EXPECT_EQ(0, cLobby::mInstance->PlayerLimit());
    EXPECT_TRUE(cLobby::mInstance->PageBuilt());
}

} // namespace
