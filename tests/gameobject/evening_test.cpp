// An evening on one game object: matches in a row on the host and on a
// client, and players who leave a match before its end. Each match runs
// through the whole frame (Game::GameUpdate) on the authored suburb with the
// null renderer and the settable clock; on the host computer players play it
// to a win, on a client the host's messages are handed in as its networker
// would hand them over.
#include "game_support.h"

#include "game/AIPlayer.h"
#include "game/GameEventHelpers.h"
#include "game/NetPlayer.h"
#include "game/links/AIGameAdapter.h"
#include "gui/ZBColor.h"
#include "gui/frontend/FrontEndGamePort.h"
#include "gui/frontend/MatchPages.h"
#include "network/NetworkMessage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using game_test::GameTest;

int const FrameMs = 20;
int const ListSize = 5;
// The longest game time a match of computer players may take here.
int const MatchLimitMs = 10 * 60 * 1000;

// Stands in for the networker: what it is given arrives in the game's
// lists at the end of the next frame, as the networker puts what it read
// there; what the game sends is kept.
struct FeedNetwork : GameNetworkPort
{
    FeedNetwork(Game& game, int slot) : game(game), slot(slot) {}
    void Create(std::list<GameMessage>*, std::list<network::NetworkMessage>*,
                void (*)(network::UpdateMessage const&)) override
    {
    }
    void UpdateNetwork() override
    {
        for (network::NetworkMessage const& m : arriving)
            game.m_networkMessages.push_back(m);
        for (GameMessage const& m : events)
            game.m_gameMessages.push_back(m);
        arriving.clear();
        events.clear();
    }
    void ShutDown() override {}
    bool Running() override { return true; }
    int ID() override { return slot; }
    void RefuseJoinsForTheMatch(bool refuse) override { refusing = refuse; }
    void SendMessage(network::NetworkMessage const& message) override
    {
        sent.push_back(message);
        if (message.To == -2)
            arriving.push_back(message);
    }

    Game& game;
    int slot;
    std::vector<network::NetworkMessage> arriving;
    std::vector<GameMessage> events;
    std::vector<network::NetworkMessage> sent;
    // What the last frame said of joiners.
    bool refusing = false;
};

// The lobby as far as the game feeds it: what was in the game's network
// list each time the lobby read it.
struct LobbyEyes : game_test::RecordingFrontEnd
{
    explicit LobbyEyes(Game& game) : game(game) {}
    void UpdateLobby() override
    {
        for (network::NetworkMessage const& m : game.m_networkMessages)
            read.push_back(m);
    }
    Game& game;
    std::vector<network::NetworkMessage> read;
};

network::NetworkMessage Quit(int slot, int from, int to)
{
    network::NetworkMessage quit;
    network::PreparePlayerQuit(&quit, slot);
    quit.From = from;
    quit.To = to;
    return quit;
}

network::NetworkMessage Input(int id, int from, unsigned char bits, bool position = false,
                              float x = 0.0f, float y = 0.0f)
{
    InputPackage package;
    package.mActionBits = bits;
    package.mHeading = 10000;
    package.mHasPosition = position;
    package.mPosX = x;
    package.mPosY = y;
    network::NetworkMessage message;
    network::PreparePlayerInput(&message, package, id);
    message.From = from;
    return message;
}

GameMessage Event(GameMessagesTypes kind, int a, int b, std::vector<char> data = {})
{
    GameMessage m(kind, a, b);
    m.mData = data;
    return m;
}

class EveningTest : public GameTest
{
protected:
    void TearDown() override
    {
        GameNetworkPort::Install(nullptr);
        GameFrontEndPort::Install(&m_frontEnd);
        FrontEnd::FrontEndGamePort::Install(nullptr);
        GameTest::TearDown();
    }

    struct Seat
    {
        int id;
        int control; // 0 this machine, 1 computer, 2 another machine
    };

    void Options(std::vector<Seat> const& seats)
    {
        m_game->SetPorchlarkListSize(ListSize);
        for (Seat const& seat : seats)
            m_game->m_playerOptions.push_back(
                Game::PlayerOption{static_cast<CharacterTypes>(seat.id % 4), 0, seat.control,
                                   "P" + std::to_string(seat.id), seat.id, 0});
    }

    void Frame()
    {
        m_time += FrameMs;
        SetTime(m_time);
        m_game->GameUpdate();
    }

    // Frames until `done` holds or `ms` of game time have passed.
    template <class Done> bool RunUntil(Done done, int ms)
    {
        int const until = m_time + ms;
        while (!done() && m_time < until)
            Frame();
        return done();
    }

    // The host's match: computer players 3 and 4 play it, 0 is the local
    // player nobody steers, 1 and 2 are clients' players.
    void StartHostMatch()
    {
        m_game->SetupServerGame();
        Options({{0, 0}, {1, 2}, {2, 2}, {3, 1}, {4, 1}});
        m_game->m_state = CountdownState;
        m_game->m_countdownSetup = true;
        Frame();
        ASSERT_EQ(5u, m_game->m_players.size());
        // The countdown's end sends the start to everyone, this machine
        // too: without a networker it comes back at once.
        ASSERT_TRUE(RunUntil([&] { return m_game->m_state == InGameState; }, 6000));
        m_matchStart = m_time;
    }

    // A client's countdown as slot `local`, host 0 and `others` the other
    // people; the host's item list has come.
    void CountDownAsClient(int local, std::vector<int> const& others)
    {
        m_game->SetupClientGame();
        std::vector<Seat> seats{{0, 2}, {local, 0}};
        for (int id : others)
            seats.push_back({id, 2});
        std::sort(seats.begin(), seats.end(),
                  [](Seat const& a, Seat const& b) { return a.id < b.id; });
        Options(seats);
        m_game->m_state = CountdownState;
        m_game->m_countdownSetup = true;
        Frame();
        ASSERT_EQ(seats.size(), m_game->m_players.size());
        std::vector<char> list;
        for (GameListElement const& e : GameListElement::CreateList(ListSize, false))
            list.push_back(e.GetNumberOfElement());
        network::NetworkMessage items;
        network::PreparePlayerPorchlarkList(&items, list);
        items.From = 0;
        items.To = local;
        m_game->m_networkMessages.push_back(items);
        Frame();
        ASSERT_EQ(2, m_game->m_state);
    }

    // The same, and the host's start has come.
    void StartClientMatch(int local, std::vector<int> const& others)
    {
        CountDownAsClient(local, others);
        ASSERT_FALSE(HasFatalFailure());
        network::NetworkMessage start;
        network::PrepareStartGame(&start);
        start.From = 0;
        m_game->m_networkMessages.push_back(start);
        Frame();
        ASSERT_EQ(3, m_game->m_state);
        m_matchStart = m_time;
    }

    // Frames until the round is won and the match has ended after it.
    void PlayToTheEnd()
    {
        ASSERT_TRUE(RunUntil([&] { return m_game->m_roundWon; }, MatchLimitMs))
            << "nobody won in " << MatchLimitMs << " ms";
        ASSERT_TRUE(
            RunUntil([&] { return m_game->m_state == MainMenuState; }, Game::WinShowTime + 500));
    }

    int m_time = 0;
    int m_matchStart = 0;
};

// ---- matches in a row ----

// Match 1 is won, and a client's player leaves it when its link closes.
// Match 2 on the same game object starts as match 1 did: nobody has won, the
// player who left is in it again, steered and placed for the others, and it
// plays to its own win with figures of its own.
TEST_F(EveningTest, TheHostsSecondMatchStartsFromTheSameStateAsItsFirst)
{
    StartHostMatch();
    ASSERT_FALSE(HasFatalFailure());
    RunUntil([] { return false; }, 2000);
    m_game->m_outgoingMessages.clear();
    m_game->m_networkMessages.push_back(Quit(2, 2, 0));
    Frame();
    ASSERT_TRUE(m_game->HasLeft(2));
    PlayToTheEnd();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GE(m_game->m_winnerId, 3);

    StartHostMatch();
    ASSERT_FALSE(HasFatalFailure());
    Frame();
    ASSERT_EQ(3, m_game->m_state) << "the second match ended at once";
    EXPECT_EQ(-1, m_game->FrontEndView()->WinnerId()) << "the last match's winner carried over";
    ASSERT_NE(nullptr, m_game->m_players.at(2)->mModel);
    EXPECT_TRUE(m_game->m_players.at(2)->mModel->m_Visible);
    // Player 2 walks again on its own packages, and is placed for the
    // others again.
    BasicPlayer::vec2 const from = m_game->m_players.at(2)->m_Circle.center;
    m_game->m_outgoingMessages.clear();
    for (int i = 0; i < 50; ++i)
    {
        m_game->m_networkMessages.push_back(Input(2, 2, InputPackage::MoveForward));
        Frame();
    }
    BasicPlayer::vec2 const to = m_game->m_players.at(2)->m_Circle.center;
    EXPECT_GT(std::hypot(to[0] - from[0], to[1] - from[1]), 0.5) << "player 2 stood still";
    bool placed = false;
    for (network::NetworkMessage const& m : m_game->m_outgoingMessages)
    {
        InputPackage package;
        int id = -1;
        if (m.Type == network::PlayerInputType && network::UnpackPlayerInput(m, &package, &id))
            placed = placed || id == 2;
    }
    EXPECT_TRUE(placed) << "the host no longer tells where player 2 is";

    // Ten seconds on the match still runs, and the figures are this match's.
    ASSERT_FALSE(RunUntil([&] { return m_game->m_state != InGameState; }, 10000))
        << "the second match ended " << m_time - m_matchStart << " ms after its start";
    PlayToTheEnd();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ListSize, m_game->m_playerStats[m_game->m_winnerId].itemsDelivered)
        << "winner " << m_game->m_winnerId;
}

// A search that a client's player had open when a match ended (its station
// gone with the match) is answered in no later match: the late result adds
// nothing to the figures and tells the clients nothing.
TEST_F(EveningTest, ASearchOpenAtTheEndOfAMatchIsAnsweredInNoLaterMatch)
{
    StartHostMatch();
    ASSERT_FALSE(HasFatalFailure());
    Game::SearchSequenceData& open = m_game->m_searchSequences[1];
    open.keys = {1, 2, 3};
    open.station = m_game->m_stations.at(0);
    open.type = Game::NormalStation;
    m_game->m_networkMessages.push_back(Quit(0, 0, -2));
    Frame();
    ASSERT_EQ(1, m_game->m_state);

    StartHostMatch();
    ASSERT_FALSE(HasFatalFailure());
    m_game->m_outgoingMessages.clear();
    m_game->m_gameMessages.push_back(Event(SearchResult, 1, 0, {1, 2, 3}));
    Frame();
    InGamePlayerStats const stats = m_game->m_playerStats[1];
    EXPECT_EQ(0, stats.searches);
    EXPECT_EQ(0, stats.searchesDone);
    for (network::NetworkMessage const& m : m_game->m_outgoingMessages)
    {
        GameMessage told;
        if (m.Type == network::GameMessageType && network::UnpackGameMessage(m, &told))
        {
            EXPECT_NE(SearchResult, told.mType)
                << "a search result was told for a search of the last match";
        }
    }
}

// A client that won nothing, lost its host's match, and joined again in
// another row: the events of the host's match that reached it after its own
// had ended (it was back in its lobby) are not played into the next one,
// which runs from its countdown to the host's end with its own figures.
TEST_F(EveningTest, AClientsNextMatchAfterRejoiningRunsToTheHostsEndWithItsOwnFigures)
{
    StartClientMatch(1, {2});
    ASSERT_FALSE(HasFatalFailure());
    GameListElement const thing = GameListElement::ConvertNumberToElement(0x11);
    m_game->m_gameMessages.push_back(Event(ItemCollected, 2, thing.GetNumberOfElement(), {1}));
    m_game->m_gameMessages.push_back(Event(RoundWon, 2, 0));
    Frame();
    ASSERT_TRUE(
        RunUntil([&] { return m_game->m_state == MainMenuState; }, Game::WinShowTime + 500));

    // Back in the lobby, the host's next match still reaches this copy.
    for (int frame = 0; frame < 5; ++frame)
    {
        m_game->m_gameMessages.push_back(Event(ItemCollected, 0, thing.GetNumberOfElement(), {1}));
        m_game->m_gameMessages.push_back(Event(ItemsDelivered, 0, 2, {2, 0}));
        m_game->m_gameMessages.push_back(Event(SearchResult, 0, 0));
        m_game->m_gameMessages.push_back(Event(RoundWon, 0, 0));
        Frame();
    }

    StartClientMatch(2, {1});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(RunUntil([&] { return m_game->m_state != InGameState; }, 10000))
        << "the match ended " << m_time - m_matchStart << " ms after its start";
    EXPECT_EQ(2, m_game->m_localPlayerId);
    for (auto const& entry : m_game->m_playerStats)
    {
        InGamePlayerStats const& s = entry.second;
        EXPECT_EQ(0, s.itemsFound + s.itemsDelivered + s.searches + s.searchTime)
            << "player " << entry.first << " has figures before the match gave it any";
    }
    // The host places both: the other player through its package, this
    // copy's own player by the position alone.
    m_game->m_level.m_FirstDimension = 400;
    m_game->m_level.m_SecondDimension = 400;
    m_game->m_networkMessages.push_back(Input(1, 0, 0, true, 12.0f, -7.0f));
    m_game->m_networkMessages.push_back(Input(2, 0, 0, true, -5.0f, 9.0f));
    Frame();
    EXPECT_NEAR(12.0, m_game->m_players.at(1)->m_Circle.center[0], 0.5);
    EXPECT_NEAR(-5.0, m_game->m_players.at(2)->m_Circle.center[0], 0.5);

    m_game->m_gameMessages.push_back(Event(RoundWon, 1, 0));
    Frame();
    ASSERT_TRUE(
        RunUntil([&] { return m_game->m_state == MainMenuState; }, Game::WinShowTime + 500));
    EXPECT_EQ(1, m_game->FrontEndView()->WinnerId());
}

// ---- what the lobby hears while a match runs ----

// The lobby reads nothing while this copy plays. What the host's lobby says
// meanwhile (it may be back from its match already: a row announced again,
// the item count, a player gone from the game) reaches this copy's lobby
// when its own match has ended, each once and in the order it came; a
// player's quit from its pause page does not (that player is in its lobby).
TEST_F(EveningTest, WhatTheHostsLobbySaysDuringAClientsMatchReachesItsLobbyAfterIt)
{
    FeedNetwork net(*m_game, 1);
    GameNetworkPort::Install(&net);
    LobbyEyes eyes(*m_game);
    GameFrontEndPort::Install(&eyes);
    StartClientMatch(1, {2, 3});
    ASSERT_FALSE(HasFatalFailure());
    m_game->m_gameMessages.push_back(Event(RoundWon, 2, 0));
    Frame();

    network::NetworkMessage row;
    network::PrepareNewPlayer(&row, "Ann", 1, 2, 3, 2);
    row.From = 0;
    row.To = -1;
    network::NetworkMessage items;
    network::PrepareOptionUpdate(&items, 10);
    items.From = 0;
    items.To = -1;
    std::vector<network::NetworkMessage> const said{row, items, Quit(3, 0, -1)};
    for (int frame = 0; frame < 3; ++frame)
    {
        net.arriving.insert(net.arriving.end(), said.begin(), said.end());
        net.arriving.push_back(Quit(2, 2, -2));
        Frame();
    }
    ASSERT_TRUE(eyes.read.empty()) << "the lobby read during the match";
    ASSERT_TRUE(
        RunUntil([&] { return m_game->m_state == MainMenuState; }, Game::WinShowTime + 500));
    ASSERT_EQ(said.size(), eyes.read.size());
    for (std::size_t i = 0; i < said.size(); ++i)
    {
        EXPECT_EQ(said[i].Type, eyes.read[i].Type) << i;
        EXPECT_EQ(said[i].mData, eyes.read[i].mData) << i;
    }
}

// On the host the same: a client back in its lobby from its pause page says
// it is ready and picks another character while the host plays on; the
// host's lobby counts it once the host's match is over.
TEST_F(EveningTest, WhatAClientSaysInItsLobbyDuringTheHostsMatchReachesTheHostsLobbyAfterIt)
{
    FeedNetwork net(*m_game, 0);
    GameNetworkPort::Install(&net);
    LobbyEyes eyes(*m_game);
    GameFrontEndPort::Install(&eyes);
    StartHostMatch();
    ASSERT_FALSE(HasFatalFailure());
    network::NetworkMessage ready;
    network::PreparePlayerReady(&ready);
    ready.From = 1;
    ready.To = 0;
    network::NetworkMessage character;
    network::PrepareCharacterChange(&character, 1, 2, 1);
    character.From = 1;
    character.To = -2;
    net.arriving.push_back(Quit(1, 1, -2));
    Frame();
    net.arriving.push_back(ready);
    net.arriving.push_back(character);
    Frame();
    ASSERT_TRUE(m_game->HasLeft(1));
    net.arriving.push_back(Quit(0, 0, -2));
    ASSERT_TRUE(RunUntil([&] { return m_game->m_state == MainMenuState; }, 200));
    std::vector<int> types;
    for (network::NetworkMessage const& m : eyes.read)
        types.push_back(m.Type);
    EXPECT_EQ((std::vector<int>{network::PlayerReadyType, network::CharacterChangeType}), types);
}

// The host's Quit Match (its quit addressed to everyone) ends a client's
// match and leaves the client joined: its lobby never reads it as the host
// gone. A host that went (its link closed: the networker's quit to all but
// the host) ends the match too, and the lobby hears it once.
TEST_F(EveningTest, TheHostsQuitMatchBringsAClientBackToItsLobbyStillJoined)
{
    struct Case
    {
        char const* what;
        int to;
        int heard;
    } const cases[] = {{"the host's Quit Match", -2, 0}, {"the host's link closed", -1, 1}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        FeedNetwork net(*m_game, 1);
        GameNetworkPort::Install(&net);
        LobbyEyes eyes(*m_game);
        GameFrontEndPort::Install(&eyes);
        StartClientMatch(1, {2});
        ASSERT_FALSE(HasFatalFailure());
        Frame();
        net.arriving.push_back(Quit(0, 0, c.to));
        Frame();
        Frame();
        EXPECT_EQ(MainMenuState, m_game->m_state) << "the match did not end";
        for (int i = 0; i < 5; ++i)
            Frame();
        int heard = 0;
        for (network::NetworkMessage const& m : eyes.read)
        {
            int slot = -1;
            heard += m.Type == network::PlayerQuitType && network::UnpackPlayerQuit(m, &slot) &&
                     slot == 0;
        }
        EXPECT_EQ(c.heard, heard) << "times the lobby read the host's quit";
        GameNetworkPort::Install(nullptr);
        GameFrontEndPort::Install(&m_frontEnd);
        TearDown();
        SetUp();
    }
}

// The host's network refuses joiners (as a game in progress) through the
// countdown and the match, and takes them again once the match is over.
TEST_F(EveningTest, TheHostRefusesJoinersFromTheCountdownToTheEndOfTheMatch)
{
    FeedNetwork net(*m_game, 0);
    GameNetworkPort::Install(&net);
    Frame();
    EXPECT_FALSE(net.refusing) << "in the lobby";
    m_game->SetupServerGame();
    Options({{0, 0}, {1, 2}, {2, 1}});
    m_game->m_state = CountdownState;
    m_game->m_countdownSetup = true;
    Frame();
    EXPECT_TRUE(net.refusing) << "in the countdown";
    ASSERT_TRUE(RunUntil([&] { return m_game->m_state == InGameState; }, 6000));
    Frame();
    EXPECT_TRUE(net.refusing) << "in the match";
    net.arriving.push_back(Quit(0, 0, -2));
    ASSERT_TRUE(RunUntil([&] { return m_game->m_state == MainMenuState; }, 200));
    Frame();
    EXPECT_FALSE(net.refusing) << "after the match";
}

// A client counting down or waiting for the host's start whose host goes
// (the networker says so with the host's quit) leaves the match, and the
// host's quit reaches the lobby, which tells the player the host has gone.
TEST_F(EveningTest, AClientWhoseHostGoesBeforeTheStartLeavesAndItsLobbyHearsOfIt)
{
    for (bool waiting : {false, true})
    {
        SCOPED_TRACE(waiting ? "waiting for the start" : "counting down");
        FeedNetwork net(*m_game, 1);
        GameNetworkPort::Install(&net);
        LobbyEyes eyes(*m_game);
        GameFrontEndPort::Install(&eyes);
        CountDownAsClient(1, {2});
        ASSERT_FALSE(HasFatalFailure());
        if (waiting)
        {
            ASSERT_TRUE(RunUntil([&] { return m_game->m_state == MatchStartState; }, 6000));
        }
        net.arriving.push_back(Quit(0, 0, -1));
        Frame();
        Frame();
        EXPECT_EQ(1, m_game->m_state);
        bool heard = false;
        for (network::NetworkMessage const& m : eyes.read)
        {
            int slot = -1;
            heard = heard || (m.Type == network::PlayerQuitType && m.From == 0 &&
                              network::UnpackPlayerQuit(m, &slot) && slot == 0 && m.To == -1);
        }
        EXPECT_TRUE(heard) << "the lobby never heard that the host has gone";
        GameNetworkPort::Install(nullptr);
        GameFrontEndPort::Install(&m_frontEnd);
        TearDown();
        SetUp();
    }
}

// ---- a player who leaves a match ----

class DepartureTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_game->m_sendMessage = [this](network::NetworkMessage const& m) { m_sent.push_back(m); };
        MatchOfPlayers(4, 1.0);
        for (auto& entry : m_game->m_players)
            entry.second->mInventoryCapacity = 5;
    }

    void TearDown() override
    {
        m_game->m_effectTimer.ClearAllTimers();
        GameTest::TearDown();
    }

    BasicPlayer& P(int id) { return *m_game->m_players.at(id); }

    // Player `id`'s link closes: the networker tells the host alone.
    void LinkCloses(int id)
    {
        m_game->m_networkMessages.push_back(Quit(id, id, 0));
        m_game->HandleGameMessagesServer();
    }

    std::vector<network::NetworkMessage> m_sent;
};

// The host tells its clients in the leaver's own name, the form in which a
// client reads another player's quit (a sender of 0 reads as the host's own
// quit there, which ends the match).
TEST_F(DepartureTest, TheHostTellsItsClientsOfAClosedLinkInTheLeaversName)
{
    LinkCloses(2);
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ(network::PlayerQuitType, m_sent[0].Type);
    EXPECT_EQ(2, m_sent[0].From);
    EXPECT_EQ(-1, m_sent[0].To);
    int slot = -1;
    ASSERT_TRUE(network::UnpackPlayerQuit(m_sent[0], &slot));
    EXPECT_EQ(2, slot);
}

// Players 1 and 2 stand in the reach of player 0's whippersnapper; 2 has
// left. The throw hits 1 alone, the reach spot does not light up for 2, the
// exchange trick passes 2 by, and the computer players no longer see 2.
TEST_F(DepartureTest, APlayerWhoLeftIsNoTargetOfGagsOrTricksNorSeenByTheComputerPlayers)
{
    P(2).AddToInventory(gameevents::JunkItem(TrashJunk));
    LinkCloses(2);
    m_game->m_gameMessages.clear();

    P(0).SetCurGag(WhipperSnapper);
    P(0).mGagArea.center = BasicPlayer::vec2(0.0, 0.0);
    P(0).mGagArea.radius = 2.5;
    P(1).m_Circle.center = BasicPlayer::vec2(40.0, 40.0);
    P(0).mThrowingGag = true;
    P(0).mSpot.SetColor(YellowOrange);
    m_game->ClientGetAllInput();
    EXPECT_EQ(YellowOrange, P(0).mSpot.m_Color) << "the reach lit up for a player who left";

    P(1).m_Circle.center = BasicPlayer::vec2(1.0, 0.0);
    P(0).mThrowingGag = false;
    P(0).mGagThrown = true;
    P(0).mGagThrowTime = 0;
    SetTime(600);
    m_game->GagRule(0);
    ASSERT_EQ(1u, m_game->m_gameMessages.size());
    GameMessage const& hit = m_game->m_gameMessages.front();
    EXPECT_EQ(GagHit, hit.mType);
    ASSERT_FALSE(hit.mData.empty());
    EXPECT_EQ(std::vector<char>{1}, std::vector<char>(hit.mData.begin(), hit.mData.end() - 1))
        << "victims before the value byte";
    EXPECT_FALSE(P(2).mHitByGag);
    EXPECT_EQ(0, m_game->m_playerStats[2].timesHit);
    m_game->m_gameMessages.clear();

    m_game->ActivateTrick(TrickExchange, 1, 0);
    EXPECT_EQ(1u, P(2).mInventory.size()) << "the exchange took the inventory of a player who left";
    for (GameMessage const& m : m_game->m_gameMessages)
        for (char id : m.mData)
            EXPECT_NE(2, id) << "kind " << m.mType << " names the player who left";

    std::vector<int> seen;
    for (AIGamePort::PlayerEntry const& e : m_game->AIView()->Players())
        seen.push_back(e.id);
    EXPECT_EQ((std::vector<int>{0, 1, 3}), seen);
}

// A player who left sets off no trap: a package of its that still comes
// (a search pressed on a planted cushion) is taken by nobody.
TEST_F(DepartureTest, APlayerWhoLeftSetsOffNoTrap)
{
    Station* const cushion = new Station();
    cushion->m_Circle.radius = 1.5;
    cushion->m_Circle.center = P(2).m_Circle.center;
    cushion->m_WhoopieOwner = 0;
    m_game->m_whoopieStations.push_back(cushion);
    P(2).mEffectFlags |= BasicPlayer::NoKeySequence;
    P(2).mBoostMeter = 100.0;
    LinkCloses(2);
    m_game->m_gameMessages.clear();
    for (int frame = 0; frame < 3; ++frame)
    {
        InputPackage search;
        search.mActionBits = frame == 1 ? InputPackage::Search : 0;
        network::NetworkMessage late;
        network::PreparePlayerInput(&late, search, 2);
        late.From = 2;
        m_game->m_networkMessages.push_back(late);
        m_game->HandleGameMessagesServer();
        m_game->ServerGetAllInput();
    }
    EXPECT_EQ(1u, m_game->m_whoopieStations.size()) << "the cushion went off";
    EXPECT_TRUE(P(2).mInventory.empty());
    for (GameMessage const& m : m_game->m_gameMessages)
        EXPECT_NE(GagHit, m.mType) << "a cushion's event";
}

// Its figure goes from the field (model, name, reach spot) on the host and
// on a client; the statistics page still lists what it did, in grey.
TEST_F(DepartureTest, APlayerWhoLeftIsGoneFromTheFieldAndGreyOnTheStatisticsPage)
{
    for (bool host : {true, false})
    {
        SCOPED_TRACE(host ? "host" : "client");
        for (auto& entry : m_game->m_players)
            entry.second->SetPlayerName("P" + std::to_string(entry.first));
        m_game->m_playerStats[2].itemsFound = 3;
        if (host)
            LinkCloses(2);
        else
        {
            m_game->m_localPlayerId = 1;
            m_game->m_networkMessages.push_back(Quit(2, 2, -1));
            m_game->HandleGameMessagesClient();
        }
        m_game->UpdatePlayerModels();
        BasicPlayer& gone = P(2);
        if (gone.mModel)
        {
            EXPECT_FALSE(gone.mModel->m_Visible);
        }
        EXPECT_FALSE(gone.mNameLabel && gone.mNameLabel->isOn()) << "its name still floats there";
        if (P(3).mNameLabel)
        {
            EXPECT_TRUE(P(3).mNameLabel->isOn());
        }

        Menu()->MakeMenu("resources/gui/frontend.xml");
        FrontEnd::FrontEndGamePort::Install(m_game->FrontEndView());
        GUI::UpdateStatsPage();
        GUI::ZBLabel* const name = Menu()->widget<GUI::ZBLabel>("stats - player 2 name lbl");
        GUI::ZBLabel* const other = Menu()->widget<GUI::ZBLabel>("stats - player 3 name lbl");
        ASSERT_NE(nullptr, name);
        ASSERT_NE(nullptr, other);
        EXPECT_EQ("P2", name->text()->text());
        EXPECT_EQ("3", LabelText("stats - player 2 items obtained lbl"));
        EXPECT_FALSE(name->text()->color() == other->text()->color())
            << "the row of the player who left looks like the others";
        FrontEnd::FrontEndGamePort::Install(nullptr);
        TearDown();
        SetUp();
    }
}

} // namespace
