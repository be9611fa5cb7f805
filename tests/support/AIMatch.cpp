/*
 * Plays one complete solo match with computer players and measures what happened in it.
 * PlayAIMatch first sets up the surroundings (folder, clock, window, renderer, ports, timers),
 * then seeds the random generators, adds the players and drives the countdown by hand. After that
 * each pass of the loop moves the clock by one frame, calls GameUpdate and samples the players
 * into Figures. At the end the HUD ports and the timers let go of the match before the game is
 * destroyed. The clock, the ports and the timer manager belong to the whole process, so the order
 * of these steps matters.
 */
#include "support/AIMatch.h"

#include "support/MatchTeardown.h"
#include "support/SizedWindow.h"
#include "support/TemporaryFolder.h"

#include "game/GagStation.h"
#include "game/Game.h"
#include "game/GamePorts.h"
#include "game/Hotspot.h"
#include "game/PlayerRandom.h"
#include "game/Station.h"
#include "game/hud/HUDGamePort.h"
#include "game/hud/cHUD.h"
#include "game/links/HUDGameAdapter.h"
#include "game/links/GameHUDAdapter.h"
#include "graphics/null/NullGraphics.h"
#include "platform/GameClock.h"
#include "platform/InputMgr.h"
#include "platform/PresentationRandom.h"
#include "platform/Ticks.h"
#include "platform/TimerManager.h"
#include "gui/ZBMenu.h"
#include "profiles/ProfileManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace ai_match
{
namespace
{

unsigned const ClockStart = 5000;
// Further than any step of a frame the steering allows.
double const LongestStep = 2.0;

// Match time counts from ClockStart, so SetTime(5001) puts the fixed clock at 10001.
void SetTime(int ms)
{
    Platform::SetFixedTicks(ClockStart + static_cast<unsigned>(ms));
}

void TrapEveryGagStation(Game& game)
{
    for (GagStation const* gag : game.m_gagStations)
    {
        Station* const cushion = new Station();
        cushion->m_Circle.radius = 1.5;
        cushion->m_Hotspot.SetSize(1.5);
        cushion->m_WhoopieOwner = 0;
        cushion->m_Circle.center = gag->m_Circle.center;
        game.m_whoopieStations.push_back(cushion);
    }
}

// Blocks of many sizes filled with garbage; every other one is freed at
// once, the rest when the holder goes.
struct HeapNoise
{
    std::vector<std::unique_ptr<char[]>> held;

    void Make()
    {
        for (std::size_t i = 0; i < 4000; ++i)
        {
            // Sizes run from 8 to 707 bytes: block 0 has 8, block 19 has 8 + 703 % 700 = 11.
            std::size_t const size = 8 + (i * 37) % 700;
            std::unique_ptr<char[]> block(new char[size]);
            std::memset(block.get(), 0xA5, size);
            // Odd blocks move into `held`; an even one is freed as the iteration ends, which
            // leaves holes between the held ones.
            if (i % 2)
                held.push_back(std::move(block));
        }
    }
};

} // namespace

Figures PlayAIMatch(Options const& options)
{
    // A failed chdir returns these defaults: no frames, no winner and empty vectors, so a caller
    // must not index them unchecked.
    Figures f;
    if (chdir(PORCHLARK_SOURCE_DIR) != 0)
        return f;
    // One HOME for every match of the process: the profiles keep the path.
    static temporary_folder::TemporaryFolder const home("porchlark-aimatch");
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    std::string const savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    if (!home.Path().empty())
        setenv("HOME", home.Path().c_str(), 1);

    // The clock is fixed before the timer and the game are made, so a tick read during their
    // construction is 5000 too.
    Platform::SetFixedTicks(ClockStart);
    cTimer::DestroyTimer();
    cTimer::GetTimer();
    sized_window::SizedWindow window(800, 600);
    Render::NullGraphics::Create();
    // Declared outside the game's block, so the held blocks outlive the game and keep their places
    // in the heap throughout the match.
    HeapNoise noise;
    if (options.heapNoise)
        noise.Make();
    {
        std::unique_ptr<Game> game(new Game());
        // The game's null links: no sound, no front end, and no HUD unless
        // asked for.
        std::unique_ptr<Links::HUDGameAdapter> hudView;
        std::unique_ptr<Links::GameHUDAdapter> hudLink;
        GameHUDPort::Install(nullptr);
        if (options.hud)
        {
            GUI::ZBMenu::GetMenu()->MakeMenu("resources/gui/ingame.xml");
            hudView = std::make_unique<Links::HUDGameAdapter>(*game);
            hudLink = std::make_unique<Links::GameHUDAdapter>();
            HUDGamePort::Install(hudView.get());
            GameHUDPort::Install(hudLink.get());
        }
        GameSoundPort::Install(nullptr);
        GameFrontEndPort::Install(nullptr);
        cProfileManager::GetProfileManager();
        // The timers the program's start-up makes: every effect ends on one
        // (a whipper-snapper's scramble, a pie, a treat), and without them
        // a hit would last the whole match.
        std::unique_ptr<Util::TimerManager> timers(
            Util::TimerManager::s_TimerManager ? nullptr : Util::TimerManager::Create());
        // Both timers are members of the game, so the manager holds pointers into it until they
        // are unregistered below.
        Util::TimerManager::Instance()->RegisterTimerObject(&game->m_effectTimer);
        Util::TimerManager::Instance()->RegisterTimerObject(&game->m_periodicTimer);

        int const players = options.computers + 1;
        if (options.throughSrandOption)
        {
            unsigned const seed = options.seed;
            // The seed clock is replaced only while HandleArguments runs, so the option takes
            // options.seed instead of a changing value.
            PlayerRandom::UseSeedClock([seed] { return seed; });
            char program[] = "porchlark";
            char srandOption[] = "-srand";
            char* arguments[] = {program, srandOption};
            game->HandleArguments(2, arguments);
            PlayerRandom::UseSeedClock(nullptr);
            // The option leaves the shuffles' generator alone, as the
            // program never seeds it; the replay seeds it here.
            srand48(static_cast<long>(seed));
        }
        else
            PlayerRandom::Seed(options.seed);
        game->SetPorchlarkListSize(options.listSize);
        game->SetupSoloGame();
        // Ids and list positions agree, and the character types repeat after four players: id 4
        // gets type 0 again.
        for (int id = 0; id < players; ++id)
            game->m_playerOptions.push_back(Game::PlayerOption{static_cast<CharacterTypes>(id % 4),
                                                               0, id == 0 ? 0 : 1, "p", id, 0});
        // The countdown is entered directly and stepped twice, at 0 and at 5001 ms. The loop below
        // plays no frame unless the second step has brought the game to InGameState.
        game->m_state = CountdownState;
        game->m_countdownSetup = true;
        SetTime(0);
        game->Countdown();
        f.startOrder = game->m_startOrder;
        SetTime(5001);
        game->Countdown();
        if (options.trapGagStations)
            TrapEveryGagStation(*game);
        // The count check comes first because operator[] would insert a null player when the match
        // has no computer player.
        if (options.hud && game->m_players.count(1))
            GameHUDPort::Installed().SetPlayer(game->m_players[1], 1, true);
        // Draws() is a running total, so the match's share is the difference from this value.
        long const drawsBefore = Platform::PresentationRandom::Draws();

        f.delivered.assign(players, 0);
        f.collected.assign(players, 0);
        f.endX.assign(players, 0.0);
        f.endY.assign(players, 0.0);
        f.relocations.assign(players, 0);
        f.scrambled.assign(players, false);
        std::vector<int> scrambledSince(players, -1);
        std::vector<BasicPlayer::vec2> last(players);
        for (int id = 0; id < players && game->m_players.count(id); ++id)
            last[id] = game->m_players[id]->m_Circle.center;

        int time = 5001;
        int const start = time;
        // The limit is tested before a frame, so the last one may pass it: with limitMs 30 and
        // frameMs 20 two frames run, 40 ms in all.
        while (game->m_state == InGameState && !game->m_roundWon && time - start < options.limitMs)
        {
            time += options.frameMs;
            SetTime(time);
            game->GameUpdate();
            ++f.frames;
            // A frame that leaves InGameState still counts in f.frames, but its players are not
            // sampled.
            if (game->m_state != InGameState)
                break;
            for (int id = 0; id < players; ++id)
            {
                BasicPlayer* const p = game->m_players[id];
                if (!p)
                    continue;
                // -1 means not scrambled, so a second scramble is timed afresh. One first seen at
                // 6001 and still there at 6021 lasts 6021 - 6001 + 20 = 40 ms, as the frame that
                // first showed it counts in full.
                scrambledSince[id] = p->mControlsMessed ? scrambledSince[id] : -1;
                if (p->mControlsMessed && scrambledSince[id] < 0)
                    scrambledSince[id] = time;
                if (p->mControlsMessed)
                {
                    f.scrambled[id] = true;
                    f.longestScrambleMs =
                        std::max(f.longestScrambleMs, time - scrambledSince[id] + options.frameMs);
                }
                // Compared as squares, so no root is needed: a move of (1.5, 1.5) gives 4.5, more
                // than 4, and counts as a jump. It is a relocation only if it also ends within
                // 0.001 of the start location.
                BasicPlayer::vec2 const d = p->m_Circle.center - last[id];
                // A relocation puts the player on the first start location;
                // a trick that moves every player is not one.
                BasicPlayer::vec2 const r = p->m_Circle.center - game->m_level.StartLocation(0);
                if (d[0] * d[0] + d[1] * d[1] > LongestStep * LongestStep &&
                    r[0] * r[0] + r[1] * r[1] < 1e-6)
                    ++f.relocations[id];
                last[id] = p->m_Circle.center;
                // The highest count seen is kept, so a player who held three items and later holds
                // one still shows 3.
                int const carried = p->CountListItems(true);
                if (carried > f.collected[id])
                    f.collected[id] = carried;
            }
            if (game->m_roundWon)
            {
                f.winMs = time - start;
                f.winner = game->m_winnerId;
            }
        }
        for (int id = 0; id < players; ++id)
        {
            BasicPlayer* const p = game->m_players[id];
            if (!p)
                continue;
            f.delivered[id] = p->CountListItems(false);
            f.endX[id] = p->m_Circle.center[0];
            f.endY[id] = p->m_Circle.center[1];
        }
        f.presentationDraws = Platform::PresentationRandom::Draws() - drawsBefore;
        // The HUD goes while its ports still work; then the ports are cleared, so they don't keep
        // pointing at adapters that die with this block.
        if (options.hud)
        {
            cHUD::DeleteHUD();
            GameHUDPort::Install(nullptr);
            HUDGamePort::Install(nullptr);
        }
        match_teardown::FreeMatch(*game);
        Util::TimerManager::Instance()->UnregisterTimerObject(&game->m_effectTimer);
        Util::TimerManager::Instance()->UnregisterTimerObject(&game->m_periodicTimer);
        // Only a manager made by this call is destroyed. Clearing the static pointer lets the next
        // match see that it must create one.
        if (timers)
        {
            timers.reset();
            Util::TimerManager::s_TimerManager = nullptr;
        }
        game.reset();
    }
    match_teardown::CloseGameSubsystems();
    if (!savedHome.empty())
        setenv("HOME", savedHome.c_str(), 1);
    return f;
}

} // namespace ai_match
