// The end of a match, the wait for its start message, and pausing.
#include "game_support.h"

#include "game/ControlSource.h"
#include "game/links/HUDGameAdapter.h"
#include "profiles/Profile.h"

namespace
{
using game_test::GameTest;

// Matches are built by writing the game's fields directly, with no countdown or setup run first. A
// test then queues messages with Message, calls one step of the game (StartGameMatch, InGameUpdate
// or EndCurrentGame) and reads the state, the pages and the recording ports back. RunningMatch
// appends a station and overwrites the player pointers, so a test that loops over cases has to
// empty the match or rebuild the fixture before it calls it again.
class MatchTest : public GameTest
{
protected:
    // A running match: players 0 to n-1 (0 the local player), a station,
    // a drop box and a full role table.
    void RunningMatch(int state, int players = 2)
    {
        Menu()->MakeMenu("resources/gui/ingame.xml");
        m_game->m_state = state;
        for (int id = 0; id < players; ++id)
            m_game->m_players[id] = id == 0 ? static_cast<BasicPlayer*>(new LocalPlayer())
                                            : new game_test::IdlePlayer();
        m_game->m_localPlayerId = 0;
        m_game->m_stations.push_back(new Station());
        m_game->m_dropBox = new Station();
        // False here, so that a later true shows that the end of the match set it again.
        m_game->m_countdownSetup = false;
        // These roles only need to be set and harmless to call; the end of a match is checked by
        // their turning null. Tests that need the real input pass put it in afterwards.
        m_game->m_roleGetAllInput = &Game::UpdatePlayerModels;
        m_game->m_roleSendInfo = &Game::UpdatePlayerModels;
        m_game->m_rolePause = &Game::SinglePlayerPause;
    }

    // Queues a message as if `from` had sent it; 0 is the host. Only type 33 gets a payload, so
    // for the other types the game has just the type and the sender to go by.
    void Message(int type, int from)
    {
        network::NetworkMessage message;
        message.Type = type;
        message.From = from;
        if (type == 33)
        {
            // A client's layout: its one item station on hot spot 1.
            std::vector<int> stations{1}, none;
            network::PrepareStationPeriodicUpdate(&message, stations, none, none);
            // Set again after the packing, so that the sender is `from` whatever the packing call
            // wrote there.
            message.From = from;
            // Hot spot 1 is (4, -3), so an applied layout moves the station's x from 0 to 4, which
            // is what StationX tells apart.
            m_game->m_level.m_NormalHotspots = {{0.0, 0.0}, {4.0, -3.0}};
            m_game->m_roleInitializations = &Game::ClientInitializations;
        }
        m_game->m_networkMessages.push_back(message);
    }

    double StationX() const { return m_game->m_stations[0]->m_Circle.center[0]; }

    // The types still waiting, in queue order; a message the game has taken or dropped is missing
    // here.
    std::vector<int> Queued() const
    {
        std::vector<int> types;
        for (network::NetworkMessage const& m : m_game->m_networkMessages)
            types.push_back(m.Type);
        return types;
    }
};

// EndCurrentGame has to leave everything alone in these states: the players, the station, the
// roles and the countdown flag stay as RunningMatch set them.
TEST_F(MatchTest, EndingAMatchOutsideAMatchChangesNothing)
{
    for (int state : {0, 1, 6, 7})
    {
        RunningMatch(state);
        m_game->EndCurrentGame();
        EXPECT_EQ(state, m_game->m_state);
        EXPECT_EQ(2u, m_game->m_players.size()) << "state " << state;
        EXPECT_EQ(1u, m_game->m_stations.size()) << "state " << state;
        EXPECT_NE(nullptr, m_game->m_rolePause) << "state " << state;
        EXPECT_FALSE(m_game->m_countdownSetup);
        // The call under test freed nothing, so the match is taken down by hand. Otherwise the
        // next RunningMatch would lose the old players and the station count would be 2.
        for (auto& entry : m_game->m_players)
            delete entry.second;
        m_game->m_players.clear();
        for (Station* s : m_game->m_stations)
            delete s;
        m_game->m_stations.clear();
        delete m_game->m_dropBox;
        m_game->m_dropBox = nullptr;
    }
}

TEST_F(MatchTest, TheEndOfAMatchShowsTheStatisticsAndWritesTheProfiles)
{
    RunningMatch(3);
    m_game->EndCurrentGame();
    EXPECT_EQ(1, m_game->m_state);
    EXPECT_TRUE(OnPage("Stats"));
    // Exactly one each: the end of a match must not run its front end steps twice.
    EXPECT_EQ(1, m_frontEnd.statsPages);
    EXPECT_EQ(1, m_frontEnd.restores);
    EXPECT_TRUE(m_game->m_players.empty());
    EXPECT_TRUE(m_game->m_stations.empty());
    EXPECT_EQ(nullptr, m_game->m_dropBox);
    EXPECT_EQ(nullptr, m_game->m_roleGetAllInput);
    EXPECT_EQ(nullptr, m_game->m_roleSendInfo);
    EXPECT_EQ(nullptr, m_game->m_rolePause);
    EXPECT_TRUE(m_game->m_countdownSetup);
    EXPECT_TRUE(Exists(SaveFile()));
    EXPECT_EQ(std::vector<std::string>{"resources/audio/music/UnderTheSea.ogg"}, m_sound.music);
    EXPECT_EQ((math::vector<double, 3>(9.5, 3.0, -4.2)), m_game->m_camera.eye);
}

TEST_F(MatchTest, AMatchEndsUnpausedWithItsClockRunning)
{
    // State 3 with the solo pause role, so the toggle stops the shared clock as well as setting
    // the flag. Both must be undone, or the clock would stay stopped after the match.
    RunningMatch(3);
    SetTime(1000);
    m_game->TogglePauseOfTheGame();
    ASSERT_TRUE(m_game->m_paused);
    m_game->EndCurrentGame();
    EXPECT_FALSE(m_game->m_paused);
    EXPECT_FALSE(cTimer::GetTimer()->IsPaused());
}

TEST_F(MatchTest, TheStartWaitTakesTheHostsMessagesAndLeavesOthers)
{
    RunningMatch(6);
    // The layout comes ahead of the start, with a type between them that this wait does not
    // handle. One call must apply the layout, step over 99 without removing it, and still reach
    // the start behind it.
    Message(33, 0);
    Message(99, 0);
    Message(29, 0);
    m_game->StartGameMatch();
    EXPECT_EQ(std::vector<int>{99}, Queued());
    EXPECT_EQ(3, m_game->m_state);
    EXPECT_EQ(4.0, StationX());
    EXPECT_TRUE(OnPage("In-Game"));
    EXPECT_TRUE(m_hud.leaderBoard);
}

TEST_F(MatchTest, StartMessagesFromAClientAreDropped)
{
    RunningMatch(6);
    // The layout packed for type 33 is the one that moves the station when the host sends it, so
    // an x of 0 below is down to the sender, not to a bad payload. The messages leave the queue
    // all the same.
    for (int type : {29, 33, 34, 35})
        Message(type, 2);
    m_game->StartGameMatch();
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(6, m_game->m_state);
    EXPECT_EQ(0.0, StationX());
}

// The outcome rests on the sender: a quit from the local slot in the countdown, or from the host
// in the wait, leads to state 1, while one from slot 3 leaves the state as it was.
TEST_F(MatchTest, QuitMessagesDuringTheStart)
{
    struct Case
    {
        int state;
        int localId;
        int from;
        int after;
    } const cases[] = {
        {2, 1, 1, 1}, // our own quit back during the countdown
        {2, 1, 3, 2}, // another client's quit
        {6, 1, 0, 1}, // the host quit while we wait for the start
        {6, 1, 3, 6},
    };
    for (Case const& c : cases)
    {
        RunningMatch(c.state);
        m_game->m_localPlayerId = c.localId;
        Message(27, c.from);
        m_game->StartGameMatch();
        EXPECT_EQ(c.after, m_game->m_state) << "state " << c.state << " from " << c.from;
        TearDown();
        SetUp();
    }
}

// Only a key press counts, not its release, and only in states 2 and 3. Each row differs from a
// working one in the state, the key or the press.
TEST_F(MatchTest, EscapeAndF1PressesToggleThePauseInTheCountdownAndMatchOnly)
{
    struct Case
    {
        int state;
        SDLKey key;
        bool press;
        bool paused;
    } const cases[] = {{3, SDLK_ESCAPE, true, true},   {2, SDLK_F1, true, true},
                       {3, SDLK_ESCAPE, false, false}, {1, SDLK_ESCAPE, true, false},
                       {8, SDLK_ESCAPE, true, false},  {3, SDLK_a, true, false}};
    for (Case const& c : cases)
    {
        RunningMatch(c.state);
        Input::cKeyButtonEvent const key(c.key, c.press);
        m_game->rawinputhandler(&key);
        EXPECT_EQ(c.paused, m_game->m_paused) << "state " << c.state << " key " << c.key;
        TearDown();
        SetUp();
    }
}

TEST_F(MatchTest, ASoloPauseFreezesTheClockUntilTheResume)
{
    RunningMatch(3);
    SetTime(1000);
    Input::cKeyButtonEvent const escape(SDLK_ESCAPE, true);
    m_game->rawinputhandler(&escape);
    unsigned int const frozen = cTimer::GetTimer()->GetTime();
    EXPECT_TRUE(OnPage("Pause"));
    EXPECT_EQ("Game Paused", LabelText("pause - paused lbl"));
    EXPECT_TRUE(m_game->GetLocalPlayer()->mInputSuspended);
    // The time underneath moves on by 3000 ms while the game's clock holds its reading.
    SetTime(4000);
    EXPECT_EQ(frozen, cTimer::GetTimer()->GetTime());
    m_game->rawinputhandler(&escape);
    // After the resume the clock goes on from the frozen reading; the 3000 ms spent paused are
    // left out and do not arrive as a jump.
    EXPECT_EQ(frozen, cTimer::GetTimer()->GetTime());
    EXPECT_TRUE(OnPage("In-Game"));
    EXPECT_FALSE(m_game->m_paused);
    EXPECT_TRUE(m_hud.extra);
}

TEST_F(MatchTest, TheTimeBoxCountsTheSecondsSinceTheStartOnTheHostAndOnAClient)
{
    // The host sees its own start message come back; a client (slot 2)
    // counts from the moment the host's start reached it.
    for (int local : {0, 2})
    {
        SCOPED_TRACE(local == 0 ? "host" : "client");
        // Three players, so that slot 2 exists when the client case makes it the local one.
        RunningMatch(6, 3);
        m_game->m_localPlayerId = local;
        m_game->m_networkSlot = local;
        Links::HUDGameAdapter const seen(*m_game);
        // Set before the start message is handled, so the match counts from 2300 ms.
        SetTime(2300);
        Message(29, 0);
        m_game->StartGameMatch();
        ASSERT_EQ(3, m_game->m_state);
        struct Case
        {
            int ms;
            int seconds;
        };
        // Whole seconds, rounded down: 3299 - 2300 = 999 ms gives 0, 3300 gives 1, 12299 gives 9
        // from 9999 ms, and 67300 gives 65, with no wrap at a minute. TimeLeft counts up.
        for (Case const c :
             {Case{2300, 0}, Case{3299, 0}, Case{3300, 1}, Case{12299, 9}, Case{67300, 65}})
        {
            SetTime(c.ms);
            int const updates = m_hud.updates;
            m_game->InGameUpdate();
            EXPECT_EQ(updates + 1, m_hud.updates);
            EXPECT_EQ(c.seconds, seen.TimeLeft()) << "at " << c.ms << " ms";
        }
        TearDown();
        SetUp();
    }
}

// The page to return to depends on the state: the same two toggles in state 3 lead to the In-Game
// page.
TEST_F(MatchTest, ResumingInTheCountdownBringsTheCountdownPageBack)
{
    RunningMatch(2);
    m_game->TogglePauseOfTheGame();
    m_game->TogglePauseOfTheGame();
    EXPECT_TRUE(OnPage("Countdown"));
    EXPECT_TRUE(m_hud.listPage);
}

// The list page follows the drop box across a solo pause: the player who
// still stands there when the match resumes sees the list again.
TEST_F(MatchTest, TheListPageShowsAgainAfterASoloPauseAtTheDropBox)
{
    RunningMatch(3);
    // Replaces the role RunningMatch set, so that InGameUpdate runs the host's input pass with the
    // player standing at the drop box.
    m_game->m_roleGetAllInput = &Game::ServerGetAllInput;
    m_game->m_dropBox->m_Circle.radius = 3.0;
    BasicPlayer* const local = m_game->GetLocalPlayer();
    local->m_Circle.radius = 0.5;
    // The drop box lies at the origin with radius 3, so x = 1 is well inside it; x = 10 further
    // down is outside even with the player's own radius of 0.5 added.
    local->m_Circle.center = BasicPlayer::vec2(1.0, 0.0);
    SetTime(1000);
    m_game->InGameUpdate();
    ASSERT_TRUE(m_hud.listPage);
    m_game->TogglePauseOfTheGame();
    EXPECT_FALSE(m_hud.listPage);
    // The player still stands at the box, so an update during the pause must not open the list
    // again over the pause page.
    m_game->InGameUpdate();
    EXPECT_FALSE(m_hud.listPage) << "the pause page stands alone";
    m_game->TogglePauseOfTheGame();
    m_game->InGameUpdate();
    EXPECT_TRUE(m_hud.listPage) << "back at the drop box after the resume";
    local->m_Circle.center = BasicPlayer::vec2(10.0, 0.0);
    m_game->InGameUpdate();
    EXPECT_FALSE(m_hud.listPage);
}

// A solo match left from the pause page is credited as the end of any
// match credits a quit: a round lost, with its time and figures; a match of
// fewer than four players counts nowhere.
TEST_F(MatchTest, ASoloQuitFromThePausePageCountsALostRound)
{
    // One count on each side of the limit: 4 players are credited, 2 are not.
    for (int players : {4, 2})
    {
        RunningMatch(3, players);
        m_game->m_roleGetAllInput = &Game::ServerGetAllInput;
        m_game->m_roleHandleGameMessages = &Game::HandleGameMessagesServer;
        cProfile const* const profile = cProfileManager::GetProfileManager()->GetSelectedProfile();
        m_game->m_playerStats[0].itemsFound = 4;
        m_game->m_playerStats[0].treats = 2;
        SetTime(1000);
        m_game->m_matchStartTime = 1000;
        // 17 minutes after the start at 1000 ms, which the profile must show as 17 * 60 = 1020
        // seconds of play.
        SetTime(1000 + 17 * 60 * 1000);
        m_game->TogglePauseOfTheGame();
        // The pause page's quit, handed back by the network.
        Message(27, 0);
        // The game is paused here, so this also shows that messages are still handled during a
        // solo pause; otherwise the quit would never end the match.
        m_game->InGameUpdate();
        ASSERT_EQ(1, m_game->m_state) << players << " players";
        EXPECT_TRUE(OnPage("Stats"));
        bool const counted = players > 3;
        EXPECT_EQ(counted ? 1u : 0u, profile->GetStat(cProfile::RoundsPlayed)) << players;
        EXPECT_EQ(counted ? 1u : 0u, profile->GetStat(cProfile::RoundsLost)) << players;
        EXPECT_EQ(0u, profile->GetStat(cProfile::RoundsWon)) << players;
        EXPECT_EQ(counted ? 17u * 60 : 0u, profile->GetStat(cProfile::PlayTime)) << players;
        EXPECT_EQ(counted ? 4u : 0u, profile->GetStat(cProfile::ItemsObtained)) << players;
        EXPECT_EQ(counted ? 2u : 0u, profile->GetStat(cProfile::Treats)) << players;
        // The second pass expects zeros in the profile after the first has counted a round, so it
        // needs a fresh fixture.
        TearDown();
        SetUp();
    }
}

// Every control pressed.
struct AllPressed : ControlSource
{
    float Amount(int) override { return 1.0f; }
    float ChatAmount() override { return 0.0f; }
    std::list<Input::cInputEvent const*> Events() override { return {}; }
};

// Others play on during a networked pause, so the clock runs from 1000 to 3000 ms. Only the local
// player is held: its controls read 0 although the source reports each one pressed, and read 1
// again after the resume.
TEST_F(MatchTest, ANetworkedPauseKeepsTheClockAndStillsTheLocalPlayer)
{
    RunningMatch(3);
    m_game->m_rolePause = &Game::MultiplayerPause;
    AllPressed keys;
    LocalPlayer* const local = m_game->GetLocalPlayer();
    local->mControlSource = &keys;
    SetTime(1000);
    m_game->TogglePauseOfTheGame();
    EXPECT_EQ("Game Still Running", LabelText("pause - paused lbl"));
    SetTime(3000);
    EXPECT_EQ(3000u, cTimer::GetTimer()->GetTime());
    local->GetInputInternal();
    for (float control : local->mControls)
        EXPECT_EQ(0.0f, control);
    m_game->TogglePauseOfTheGame();
    local->GetInputInternal();
    EXPECT_EQ(1.0f, local->mControls[0]);
    // The source is a local of this test and the player outlives it, so the pointer is cleared
    // before `keys` goes.
    local->mControlSource = nullptr;
}

// RunningMatch is not called, so the state alone says that a match is on; there is no local player
// to suspend, and the toggle must leave the flag and the clock as they are.
TEST_F(MatchTest, AToggleWithoutAMatchDoesNothing)
{
    m_game->m_state = InGameState;
    m_game->TogglePauseOfTheGame();
    EXPECT_FALSE(m_game->m_paused);
    EXPECT_FALSE(cTimer::GetTimer()->IsPaused());
}
} // namespace
