// What the game object's tests share: a game on the null renderer run from
// the source tree, a game clock held at exact values, scripted SDL input
// with the game's raw-input slot hooked, a window that records its resizes,
// a profile file in the test's own folder, and recorders standing in for
// the HUD, the sound and the front end.
#pragma once

#include "support/TestTemp.h"
#include "support/GuiTeardown.h"
#include "support/IdlePlayer.h"
#include "support/MatchTeardown.h"
#include "support/FakeInput.h"
#include "support/SizedWindow.h"

#include "game/Game.h"
#include "game/GagStation.h"
#include "game/Hotspot.h"
#include "game/LocalPlayer.h"
#include "game/NetPlayer.h"
#include "game/Station.h"
#include "graphics/null/NullGraphics.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBText.h"
#include "platform/GameClock.h"
#include "platform/InputMgr.h"
#include "platform/ReportCap.h"
#include "platform/Ticks.h"
#include "profiles/ProfileManager.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace game_test
{

unsigned int const ClockStart = 5000;

// Bytes as upper-case hex digits, two a byte, as the wire-form checks
// write them.
inline std::string Hex(std::vector<char> const& bytes)
{
    static char const digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes)
    {
        unsigned char const b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

class ResizeWindow : public sized_window::SizedWindow
{
public:
    ResizeWindow() : SizedWindow(800, 600) {}
    bool SetWindowSize(int width, int height) override
    {
        sizes.emplace_back(width, height);
        m_width = width;
        m_height = height;
        return true;
    }
    std::vector<std::pair<int, int>> sizes;
};

struct RecordingHud : GameHUDPort
{
    void Update(int, bool) override { ++updates; }
    void ShowExtraHUD(bool show) override { extra = show; }
    void ShowLeaderBoard(bool show) override { leaderBoard = show; }
    void ShowPlarkListPage(bool show) override { listPage = show; }
    void SetPlayer(BasicPlayer*, int id, bool) override { followed.push_back(id); }
    void AddPressAnyKey() override { ++prompts; }
    void SetMiniMap(std::string const&, double, double) override {}
    void SetupLeaderBoard() override {}
    void Delete() override { ++deletes; }
    int updates = 0, prompts = 0, deletes = 0;
    bool extra = false, leaderBoard = false, listPage = false;
    std::vector<int> followed;
};

struct RecordingSound : GameSoundPort
{
    bool Available() override { return available; }
    void PlayMusic(std::string const& file, bool looping) override
    {
        music.push_back(file);
        loopingSet.push_back(looping);
    }
    void RestartMusic(std::string const& file) override { restarted.push_back(file); }
    void PrepareMusic(std::string const& file) override { prepared.push_back(file); }
    void PrepareMusicAhead(std::string const& file) override { preparedAhead.push_back(file); }
    void PrepareEffects() override { ++effectsPrepared; }
    void StopMusic() override {}
    bool MusicStopped() override { return stopped; }
    bool UpdateStreams() override { return available; }
    void PlayEffect(std::string const& name, float, float, float) override
    {
        effects.push_back(name);
    }
    void PlaceListener(float const eye[3], float const forward[3], float const up[3]) override
    {
        for (int i = 0; i < 3; ++i)
        {
            listenerEye[i] = eye[i];
            listenerForward[i] = forward[i];
            listenerUp[i] = up[i];
        }
        ++listenerPlacements;
    }
    void Shutdown() override {}
    bool available = true;
    // What MusicStopped answers: false, the theme loops on.
    bool stopped = false;
    std::vector<std::string> music, effects, prepared, preparedAhead, restarted;
    // The looping flag of each PlayMusic, in order.
    std::vector<bool> loopingSet;
    // Where the last frame put the listener.
    float listenerEye[3] = {}, listenerForward[3] = {}, listenerUp[3] = {};
    int listenerPlacements = 0;
    int effectsPrepared = 0;
};

struct RecordingFrontEnd : GameFrontEndPort
{
    void CreateLobby() override {}
    void UpdateLobby() override {}
    void FreeLobbyPage() override {}
    void RestoreLastState() override { ++restores; }
    void SetPlayerLimit(int limit) override { playerLimit = limit; }
    void UpdateStatsPage() override { ++statsPages; }
    void UpdatePausePage() override {}
    void DestroyLobby() override {}
    int restores = 0, statsPages = 0, playerLimit = 4;
};

using idle_player::IdlePlayer;

class GameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
        UseHomeOfThisProcess();
        std::remove(SaveFile().c_str());
        Platform::SetFixedTicks(ClockStart);
        Platform::ForgetReportedLines();
        cTimer::DestroyTimer();
        cTimer::GetTimer();
        m_graphics = Render::NullGraphics::Create();
        m_game.reset(new Game());
        GameHUDPort::Install(&m_hud);
        GameSoundPort::Install(&m_sound);
        GameFrontEndPort::Install(&m_frontEnd);
        Input::cInputMgr::GetInputMgr()->mInputSignal.hook(m_game.get(), &Game::rawinputhandler);
        cProfileManager::GetProfileManager();
    }

    void TearDown() override
    {
        // What a match made: the game deletes it at the end of a match and
        // in its clean-up, never in its destructor.
        match_teardown::FreeMatch(*m_game);
        m_game.reset();
        match_teardown::CloseGameSubsystems();
    }

    // Game clock at `ms`.
    static void SetTime(int ms) { Platform::SetFixedTicks(ClockStart + ms); }
    // Where the profiles write: a HOME of this test process's own, made
    // before the profiles first look for their file. The tests run in
    // parallel processes, and one removing its file must not take
    // another's.
    static void UseHomeOfThisProcess()
    {
        static temporary_folder::TemporaryFolder const home("porchlark-gameobject");
        if (!home.Path().empty())
            setenv("HOME", home.Path().c_str(), 1);
    }
    static std::string SaveFile() { return cProfileManager::SaveFile(); }
    static bool Exists(std::string const& path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }

    static GUI::ZBMenu* Menu() { return GUI::ZBMenu::GetMenu(); }
    static bool OnPage(char const* name)
    {
        return Menu()->current() != nullptr && Menu()->current() == Menu()->page(name);
    }
    static std::string LabelText(char const* name)
    {
        GUI::ZBLabel* const label = Menu()->widget<GUI::ZBLabel>(name);
        return label && label->text() ? label->text()->text() : std::string("<none>");
    }

    void PushKey(SDLKey key, bool press) { m_input.Push(KeyEvent(key, press)); }

    // A running match of players 0 .. n-1: 0 this machine's and followed,
    // the others another machine's, `spacing` apart along x from the origin,
    // each with a character's body radius.
    void MatchOfPlayers(int n, double spacing)
    {
        m_game->m_state = InGameState;
        for (int id = 0; id < n; ++id)
        {
            BasicPlayer* const p =
                id == 0 ? static_cast<BasicPlayer*>(new LocalPlayer()) : new NetPlayer();
            p->m_Circle.radius = 0.45;
            p->m_Circle.center = BasicPlayer::vec2(spacing * id, 0.0);
            m_game->m_players[id] = p;
        }
        m_game->m_localPlayerId = 0;
        m_game->m_followedPlayerId = 0;
    }

    FakeInput m_input;
    ResizeWindow m_window;
    Render::NullGraphics* m_graphics = nullptr;
    RecordingHud m_hud;
    RecordingSound m_sound;
    RecordingFrontEnd m_frontEnd;
    std::unique_ptr<Game> m_game;
};

} // namespace game_test
