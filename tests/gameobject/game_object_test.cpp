// The game object's defaults, its frame-rate text, list size, options and
// cameras.
#include "game_support.h"

#include "game/links/ProfileGameAdapter.h"

#include <cmath>
#include <cstring>

namespace
{
using game_test::GameTest;

// A game is built by the fixture and read before anything has run, so these values come from
// construction alone. Later tests lean on some of them, such as list size 12 and network rate 60,
// to tell a refused value from an accepted one.
TEST_F(GameTest, AFreshGameStartsAtTheSplashWithTheDefaults)
{
    Game const& g = *m_game;
    EXPECT_EQ(0, g.m_state);
    EXPECT_EQ(1, g.m_mainMenuState);
    EXPECT_EQ("Main", g.m_menuPage);
    EXPECT_EQ(12, g.m_listSize);
    EXPECT_EQ(60, g.m_networkUpdateRate);
    EXPECT_EQ(-1, g.m_winnerId);
    EXPECT_EQ(-1, g.m_goldCountdown);
    EXPECT_EQ(0, g.m_followedPlayerId);
    EXPECT_TRUE(g.m_countdownSetup);
    EXPECT_TRUE(g.m_showSplash);
    EXPECT_TRUE(g.m_showFrameRate);
    EXPECT_FALSE(g.m_paused);
    for (Game::StateFunction entry :
         {g.m_roleInitializations, g.m_roleCountDone, g.m_roleMakeCorrections, g.m_roleGetAllInput,
          g.m_roleUpdatePlayerData, g.m_roleHandleGameMessages, g.m_roleSendInfo, g.m_rolePause})
        EXPECT_EQ(nullptr, entry);
    EXPECT_EQ(nullptr, g.m_aiUpdate);
    // The comparison works both ways: it fails if entry 4 gains a function and also if another
    // entry loses its own. The frame tests further down rely on a state without a function to run
    // the frame's steps alone.
    for (int state = 0; state < Game::StateCount; ++state)
        EXPECT_EQ(state == 4, g.m_stateTable[state] == nullptr) << "state " << state;
}

TEST(GameFrameRate, TheTextNamesFramesSecondsOrMinutesPerUnit)
{
    struct Case
    {
        int frames;
        unsigned int ms;
        // 31 frames in 1033 ms are 31 * 1000 / 1033 = 30.0097 per second. One frame in 2000 ms is
        // less than one per second, so the text turns to seconds per frame, 2. One frame in 90000
        // ms takes 90 seconds, which is given as 1.5 minutes.
        char const* text;
    } const cases[] = {{31, 1033, "FPS: 30.0097"}, {1, 2000, "SPF: 2"}, {1, 90000, "MPF: 1.5"}};
    for (Case const& c : cases)
        EXPECT_EQ(c.text, Game::FrameRateText(c.frames, c.ms)) << c.frames << " in " << c.ms;
}

TEST_F(GameTest, TheListSizeTakesFiveToThirtyOnly)
{
    struct Case
    {
        int asked;
        // Sizes 4 and 31 lie just outside the range and leave the old 12 standing instead of being
        // moved to the nearest limit; 5 and 30 are the limits themselves and are taken.
        int kept;
    } const cases[] = {{4, 12}, {31, 12}, {5, 5}, {30, 30}};
    for (Case const& c : cases)
    {
        // Set back before the call, so that a refused size shows as 12 and not as whatever the
        // case before it left.
        m_game->m_listSize = 12;
        m_game->SetPorchlarkListSize(c.asked);
        EXPECT_EQ(c.kept, m_game->m_listSize) << c.asked;
    }
}

// Runs HandleArguments on the words after a program name.
void Apply(Game& game, std::vector<std::string> words)
{
    // The words are taken by value because a program name has to go in front: HandleArguments
    // skips the first entry. The insertion must come before the pointers are gathered, since it
    // moves the strings and would leave earlier pointers dangling.
    words.insert(words.begin(), "porchlark.exe");
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    game.HandleArguments(static_cast<int>(argv.size()), argv.data());
}

TEST_F(GameTest, TheBuiltInListOnlyTurnsTheFrameRateTextOff)
{
    Apply(*m_game, {"-srand", "-noframerate"});
    EXPECT_FALSE(m_game->m_showFrameRate);
    EXPECT_TRUE(m_game->m_showSplash);
    EXPECT_FALSE(m_game->m_skipCountdown);
    EXPECT_FALSE(m_game->m_debug);
    EXPECT_EQ(1, m_game->m_mainMenuState);
    EXPECT_EQ(60, m_game->m_networkUpdateRate);
    // The fake window records each resize it is asked for, so an empty record shows that neither
    // word was taken for a size.
    EXPECT_TRUE(m_window.sizes.empty());
}

TEST_F(GameTest, WidthAndHeightResizeOnlyWithAGluedOnNumber)
{
    using Sizes = std::vector<std::pair<int, int>>;
    // An option changes one side and takes the other from the window as it is then: from 800 by
    // 600, -w1024 gives 1024 by 600 and the following -h768 gives 1024 by 768. Reading stops at
    // the first character that is no digit, so -w1024x counts as 1024. A number in a separate
    // word, no number, zero and a negative number cause no resize.
    struct Case
    {
        std::vector<std::string> words;
        Sizes sizes;
    } const cases[] = {
        {{"-h480"}, {{800, 480}}},    {{"-w1024", "-h768"}, {{1024, 600}, {1024, 768}}},
        {{"-w", "1024"}, {}},         {{"-wabc"}, {}},
        {{"-w1024x"}, {{1024, 600}}}, {{"-w800", "-w640"}, {{800, 600}, {640, 600}}},
        {{"-w0", "-h-5"}, {}},
    };
    for (Case const& c : cases)
    {
        // The fake window keeps its size and its record from one case to the next, so both go back
        // to the 800 by 600 start that the expected sizes are worked out from.
        m_window.sizes.clear();
        m_window.m_width = 800;
        m_window.m_height = 600;
        Apply(*m_game, c.words);
        EXPECT_EQ(c.sizes, m_window.sizes) << c.words[0];
    }
}

TEST_F(GameTest, TheNetworkRateTakesAGluedOnPositiveNumber)
{
    struct Case
    {
        char const* word;
        int rate;
    } const cases[] = {{"-netspeed30", 30},
                       {"-netspeed", 60},
                       {"-netspeedabc", 60},
                       {"-netspeed0", 60},
                       {"-netspeed-4", 60}};
    for (Case const& c : cases)
    {
        // Back to 60 first, so that the four refused words can be told from -netspeed30, which ran
        // before them.
        m_game->m_networkUpdateRate = 60;
        Apply(*m_game, {c.word});
        EXPECT_EQ(c.rate, m_game->m_networkUpdateRate) << c.word;
    }
}

TEST_F(GameTest, PrefixOptionsTakeAnyEndingAndExactOnesNone)
{
    // The words -nosplashX and -gdcdemoplease still act with letters added, while -debugX and
    // -nocountdown2 do nothing, because those two options must match the whole word.
    Apply(*m_game, {"-nosplashX", "-gdcdemoplease", "-noplayerlimits", "-debugX", "-nocountdown2"});
    EXPECT_FALSE(m_game->m_showSplash);
    EXPECT_EQ(7, m_game->m_mainMenuState);
    EXPECT_EQ("Main", m_game->m_menuPage);
    EXPECT_EQ(0, m_frontEnd.playerLimit);
    EXPECT_FALSE(m_game->m_debug);
    EXPECT_FALSE(m_game->m_skipCountdown);

    Game other;
    char name[] = "-nosplash";
    char* only[] = {name};
    other.HandleArguments(1, only);
    EXPECT_TRUE(other.m_showSplash) << "the program's own name is never an option";
}

TEST_F(GameTest, TheMenuCameraStartsAtItsFixedView)
{
    SetTime(3000);
    m_game->InitalizeMenuCamera();
    EXPECT_EQ((math::vector<double, 3>(9.5, 3.0, -4.2)), m_game->m_camera.eye);
    EXPECT_EQ((math::vector<double, 3>(0.0, 3.0, 0.0)), m_game->m_camera.center);
    EXPECT_EQ((math::vector<double, 3>(0.0, 1.0, 0.0)), m_game->m_camera.up);
    // The state time is set 1500 ms behind the clock, 3000 - 1500 = 1500, so that 500 ms later
    // 2000 ms have passed since it.
    EXPECT_EQ(1500, m_game->m_stateTime) << "the first star burst comes 500 ms later";
}

TEST_F(GameTest, SwitchingTheCameraFollowsTheNextPlayerInIdOrder)
{
    // The ids have gaps on purpose: the next player must be found in the map's order, not by
    // adding one to the id. From 2 the switch goes to 5, wraps round to 0 and comes back to 2.
    for (int id : {0, 2, 5})
        m_game->m_players[id] = new game_test::IdlePlayer();
    m_game->m_state = InGameState;
    m_game->m_localPlayerId = 2;
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i)
    {
        m_game->SwitchCamera();
        seen.push_back(m_game->m_localPlayerId);
    }
    EXPECT_EQ((std::vector<int>{5, 0, 2}), seen);
    EXPECT_EQ(seen, m_hud.followed);

    // Id 3 is not in the map. The switch then starts again at the first player, 0, and does not go
    // on to 5, the next higher id.
    m_game->m_localPlayerId = 3;
    m_game->SwitchCamera();
    EXPECT_EQ(0, m_game->m_localPlayerId) << "an id without a player goes to the first";

    // In these states the switch must leave the id alone even though there are players to go to.
    for (int state : {0, 1, 2, 6, 7})
    {
        m_game->m_state = state;
        m_game->m_localPlayerId = 2;
        m_game->SwitchCamera();
        EXPECT_EQ(2, m_game->m_localPlayerId) << "state " << state;
    }
}

TEST_F(GameTest, SwitchingTheCameraWithoutPlayersChangesNothing)
{
    m_game->m_state = DemoMatchState;
    m_game->m_localPlayerId = 1;
    m_game->SwitchCamera();
    EXPECT_EQ(1, m_game->m_localPlayerId);
    // An empty map has no first player to wrap to, and the look-up must not create an entry with a
    // null player either.
    EXPECT_TRUE(m_game->m_players.empty());
}

TEST_F(GameTest, TheProfilesReachTheGameThroughItsLink)
{
    m_game->m_playerStats[3].gagHits = 7;
    Profiles::ProfileGamePort* const link = m_game->ProfileView();
    InGamePlayerStats figures;
    EXPECT_TRUE(link->FindMatchFigures(3, figures));
    EXPECT_EQ(7, figures.gagHits);
    EXPECT_FALSE(link->FindMatchFigures(4, figures));
    EXPECT_EQ(1u, m_game->m_playerStats.size()) << "a look-up adds no record";
    // Comparing addresses shows that the link hands out the game's own signal and not a copy,
    // which would miss what the game emits.
    EXPECT_EQ(&m_game->m_boostSignal, &link->ActionSignal(Profiles::ProfileGamePort::Boost));
    link->SetNetworkUpdateRate(25);
    EXPECT_EQ(25, m_game->m_networkUpdateRate);
}
} // namespace

namespace
{
// The frame goes on without the widgets and the level part it would dress:
// no "frames per second" label on the loaded pages, no world part in the
// scene file.
TEST_F(GameTest, AFrameWithoutTheFrameRateLabelStillCountsAndDraws)
{
    Menu()->MakeMenu("resources/gui/ingame.xml");
    ASSERT_EQ(nullptr, Menu()->widget<GUI::ZBLabel>("frames per second"));
    m_game->m_state = UnusedState; // no state function: only the frame's own steps
    m_game->m_showFrameRate = true;
    m_game->GameUpdate();
    SetTime(1500);
    // The second frame, at 1500 ms, closes the measuring period: the count returns to 0 and the
    // new period starts at 1500, although there is no label to show the result on.
    m_game->GameUpdate();
    EXPECT_EQ(0, m_game->m_frameCount);
    EXPECT_EQ(1500u, m_game->m_frameRateTime);
}

// The drawn camera is the followed player's follow camera, derived vectors
// included, so the listener faces where that player looks and not where the
// menu camera last looked.
TEST_F(GameTest, AFrameLooksAndListensTheWayTheFollowedPlayerLooks)
{
    Menu()->MakeMenu("resources/gui/ingame.xml");
    m_game->InitalizeMenuCamera();
    // Gives the menu camera derived vectors of its own first, so that a frame copying just eye,
    // center and up would leave stale ones and fail below.
    m_game->m_camera.ComputeNewVectors();
    BasicPlayer* const p = new game_test::IdlePlayer();
    m_game->m_players[2] = p;
    m_game->m_followedPlayerId = 2;
    p->m_Circle.center = BasicPlayer::vec2(3.0, 4.0);
    p->mCamera.eye = math::vector<double, 3>(3.0, 0.0, 4.0 - GameCamera::FollowDistance);
    p->mCamera.center = math::vector<double, 3>(3.0, 0.0, 4.0);
    p->mCamera.up = math::vector<double, 3>(0.0, 1.0, 0.0);
    p->mCamera.ComputeNewVectors();
    p->mCamera.CircleHorizontal(1.0);
    // The follow camera first looks along +z, which is the angle pi/2, or acos(0), and is then
    // turned by 1 radian.
    double const heading = std::acos(0.0) + 1.0;
    m_game->m_state = UnusedState; // no state function: only the frame's own steps
    m_game->GameUpdate();

    GameCamera const& seen = m_game->m_camera;
    GameCamera const& followed = p->mCamera;
    EXPECT_EQ(followed.eye, seen.eye);
    EXPECT_EQ(followed.center, seen.center);
    EXPECT_EQ(followed.up, seen.up);
    EXPECT_EQ(followed.mSide, seen.mSide);
    EXPECT_EQ(followed.mView, seen.mView);
    EXPECT_EQ(followed.mForward, seen.mForward);
    // The test put the eye at height 0, so this height comes from the camera code.
    EXPECT_NEAR(1.27, seen.eye[1], 1e-12);
    EXPECT_NEAR(heading, seen.ComputeAngle(), 1e-12);

    ASSERT_EQ(1, m_sound.listenerPlacements);
    float const eye[3] = {float(seen.eye[0]), float(seen.eye[1]), float(seen.eye[2])};
    // The listener is given the reverse of the view direction and of the up vector, hence the
    // minus signs and the -1.
    float const forward[3] = {float(-std::cos(heading)), 0.0f, float(-std::sin(heading))};
    float const up[3] = {0.0f, -1.0f, 0.0f};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(eye[i], m_sound.listenerEye[i]) << i;
        EXPECT_NEAR(forward[i], m_sound.listenerForward[i], 1e-6) << i;
        EXPECT_NEAR(up[i], m_sound.listenerUp[i], 1e-6) << i;
    }
}

TEST_F(GameTest, ALevelWithoutItsWorldPartSaysSoAndTheGameGoesOn)
{
    std::string const root = TestTempPath("no-world-level");
    std::string const folder = root + "/resources/levels/suburbs";
    // The parents come first because mkdir makes a single level at a time. A folder left by an
    // earlier run makes the call fail without harm, so its result is not looked at.
    for (std::string const& part : {root, root + "/resources", root + "/resources/levels", folder})
        mkdir(part.c_str(), 0755);
    // An empty scene file can be opened but names no parts, which sets this case apart from a
    // missing file.
    std::FILE* const scene = std::fopen((folder + "/suburbs.scn").c_str(), "w");
    ASSERT_NE(nullptr, scene);
    std::fclose(scene);
    // The menu's path is relative to the source folder, so it has to be loaded before the working
    // directory changes. The directory is set back before the checks, as other tests use relative
    // paths too.
    Menu()->MakeMenu("resources/gui/frontend.xml");
    ASSERT_EQ(0, chdir(root.c_str()));
    testing::internal::CaptureStderr();
    m_game->LoadLevel();
    std::string const said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
    EXPECT_EQ(nullptr, m_game->m_level.m_WorldObject);
    EXPECT_NE(std::string::npos, said.find("has no world part")) << said;
}
} // namespace

namespace
{
// What the frame asks of the network: one poll at its very end, after the
// last frame's network messages are gone.
struct CountingNetwork : GameNetworkPort
{
    void Create(std::list<GameMessage>*, std::list<network::NetworkMessage>* messages,
                void (*)(network::UpdateMessage const&)) override
    {
        net = messages;
    }
    void UpdateNetwork() override
    {
        ++polls;
        // Adds up what is still in the game's list when the poll comes. The list is reached
        // through the pointer kept by Create, so before that call there is nothing to count.
        leftOver += net ? net->size() : 0;
    }
    void ShutDown() override {}
    bool Running() override { return false; }
    int ID() override { return 0; }
    void SendMessage(network::NetworkMessage const&) override {}
    std::list<network::NetworkMessage>* net = nullptr;
    int polls = 0;
    std::size_t leftOver = 0;
};

TEST_F(GameTest, EachFramePollsTheNetworkOnceAfterEmptyingItsMessages)
{
    CountingNetwork network;
    GameNetworkPort::Install(&network);
    network.Create(&m_game->m_gameMessages, &m_game->m_networkMessages, &Game::UpdateCallback);
    Menu()->MakeMenu("resources/gui/frontend.xml");
    m_game->m_state = UnusedState;
    // A message waiting before the first frame must be gone by that frame's poll; if the poll came
    // first, leftOver would be 1.
    m_game->m_networkMessages.emplace_back();
    m_game->GameUpdate();
    EXPECT_EQ(1, network.polls);
    m_game->GameUpdate();
    EXPECT_EQ(2, network.polls);
    EXPECT_EQ(0u, network.leftOver);
    // The port is a local object, so the game must let go of it before the test returns.
    GameNetworkPort::Install(nullptr);
}
} // namespace
