// GameState: the numbers of the game's states. Game::m_state holds one of
// them and indexes the game's state table (Game.cpp), which has a row per
// state; the front end reads the number through its game interface. The
// values never change. A new state is a new enumerator before
// GameStateCount and a new row in the state table, whose static_assert
// refuses a table that does not match.
#pragma once

enum GameState : int
{
    SplashState = 0,
    MainMenuState = 1,
    CountdownState = 2,
    InGameState = 3,
    // Never entered: no function, and nothing sets it.
    UnusedState = 4,
    // Never set either: its function (the level load) is called directly.
    LoadLevelState = 5,
    // The countdown is over; waiting for the host's start message.
    MatchStartState = 6,
    // The main menu in attract mode.
    AttractMenuState = 7,
    // The demo match of the attract mode.
    DemoMatchState = 8,
    GameStateCount
};

// The states in which the front end's pages show (splash and menus).
constexpr bool IsMenuState(int state)
{
    return state == SplashState || state == MainMenuState || state == AttractMenuState;
}
