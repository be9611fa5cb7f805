// The frame budget of a match as a player sees it: one whole frame at
// 800x600 on the OpenGL renderer (Mesa's software renderer under Xvfb) with
// the suburb level, eight animated characters running through it, the
// in-game HUD with its minimap and leader board, and gags' particles going
// off at every player. The "fps" counter is what a player gets (a match
// needs 60), "median_ms" and "slowest_ms" the frame a player sees most and
// the worst hitch.
#include "BenchWindow.h"
#include "support/GuiTeardown.h"
#include "support/HudMatch.h"
#include "support/IdlePlayer.h"
#include "FrameTimes.h"
#include "RunInSourceTree.h"

#include "game/BasicPlayer.h"
#include "game/GagEffects.h"
#include "game/Hotspot.h"
#include "game/Level.h"
#include "game/hud/HUDGamePort.h"
#include "game/hud/cHUD.h"
#include "graphics/GraphicObject.h"
#include "gui/ZBImage.h"
#include "gui/ZBMenu.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

using idle_player::IdlePlayer;

char const* const Characters[4] = {"tomboy", "greaser", "cowboy", "schoolgirl"};
double const RunSpeeds[4] = {3.0, 3.3, 2.0, 2.9};

// The window, the level placed as the game places it, eight players at the
// level's start locations, the HUD following player 0 and the gag effects.
class MatchScene
{
public:
    explicit MatchScene(Render::OpenGLGraphics& graphics) : graphics(graphics)
    {
        Platform::SetFixedTicks(ticks);
        cTimer::DestroyTimer();
        cTimer::GetTimer();
        level.LoadSceneFile("resources/levels/suburbs/suburbs.scn");
        if (Render::WorldObject* const world = level.m_WorldObject)
        {
            world->m_SkyBoxScale = math::vector<double, 3>(100, 100, 100);
            world->m_SkyBoxOffset = math::vector<double, 3>(0, -5.0, 0);
            world->m_Rotation[0] = -90.0;
            world->SetupSkyBox(6, 3.0, true);
            world->SetScale(math::vector<double, 3>(0.0254, 0.0254, 0.0254));
        }
        for (int id = 0; id < 8; ++id)
        {
            auto player = std::make_unique<IdlePlayer>();
            int const c = id % 4;
            std::string const base =
                std::string("resources/characters/") + Characters[c] + "/" + Characters[c];
            std::ifstream in(base + "_lod.animesh");
            int const mesh = graphics.LoadAnimMesh(in);
            int const texture =
                graphics.LoadTexture(base + "_texture1.png", false, false, false, false);
            player->mModel = graphics.CreateAnimMeshObject(mesh, texture);
            // The characters are modelled in inches and z up, as the level is.
            player->mModel->SetScale(math::vector<double, 3>(0.0254, 0.0254, 0.0254));
            player->mModel->m_Rotation[0] = -90.0;
            player->mRunAnimSpeed = RunSpeeds[c];
            player->mName = "Player " + std::to_string(id);
            player->InitalizeCharacter(static_cast<CharacterTypes>(c));
            player->m_Circle.center = level.StartLocation(static_cast<std::size_t>(id));
            double const x = player->m_Circle.center[0];
            double const y = player->m_Circle.center[1];
            player->mCamera.center = math::vector<double, 3>(x, 0.0, y);
            player->mCamera.eye = math::vector<double, 3>(x, 0.0, y - GameCamera::FollowDistance);
            player->mCamera.up = math::vector<double, 3>(0.0, 1.0, 0.0);
            player->mCamera.ComputeNewVectors();
            player->ResetPlayer();
            hudMatch.players[id] = player.get();
            players.push_back(std::move(player));
        }
        hudMatch.timeLeft = 125;
        hudMatch.ground = [this](HUDGamePort::vec2 const& at) { return level.CalcHeight(at); };
        HUDGamePort::Install(&hudMatch);
        GUI::ZBMenu::GetMenu()->MakeMenu("resources/gui/ingame.xml");
        GUI::ZBMenu::GetMenu()->setPage("In-Game", false);
        cHUD* const hud = cHUD::GetHUD();
        hud->SetMiniMap("resources/gui/minimap.png", level.m_FirstDimension,
                        level.m_SecondDimension);
        hud->SetupLeaderBoard();
        hud->ShowLeaderBoard(true);
        hud->SetPlayer(players[0].get(), 0, true);
        gags.Initialize();
    }

    ~MatchScene()
    {
        gags.Shutdown();
        cHUD::DeleteHUD();
        HUDGamePort::Install(nullptr);
        hudMatch.players.clear();
        for (auto& player : players)
            player->FreeNameLabel();
        players.clear();
        gui_teardown::Close(gui_teardown::Menu);
        level.FreeScene();
        Hotspot::UnloadTexture();
        cTimer::DestroyTimer();
        Platform::UseRealTicks();
    }

    // One 60 Hz frame as the game runs it: players, HUD, GUI, animation,
    // particles, the follow camera and the drawing with the buffer swap.
    void Frame(int gag)
    {
        ticks += 16;
        Platform::SetFixedTicks(ticks);
        int const now = static_cast<int>(cTimer::GetTimer()->GetTime());
        for (std::size_t id = 0; id < players.size(); ++id)
        {
            BasicPlayer& player = *players[id];
            player.mMoveDirection = math::vector<double, 2>(0.0, 0.0);
            std::copy(player.mControls, player.mControls + 9, player.mPrevControls);
            std::fill(player.mControls, player.mControls + 9, 0.0f);
            player.mControls[BasicPlayer::MoveForward] = 1.0f;
            player.mControls[id < 4 ? BasicPlayer::TurnLeft : BasicPlayer::TurnRight] = 0.01f;
            player.MessControls();
            player.HandlePlayerActions();
            player.UpdatePosition(level.CalcHeight(player.m_Circle.center));
        }
        if (gag > 0 && now >= nextGag)
        {
            std::vector<char> hit{0, 1, 2, 3, 4, 5, 6, 7};
            gags.WhipperSnappersEffect(hudMatch.players, hit);
            if (gag > 1)
            {
                gags.CreamPieEffect(hudMatch.players, hit);
                gags.BagOCoalEffect(hudMatch.players, hit);
            }
            nextGag = now + 500;
        }
        cHUD::GetHUD()->Update(now, false);
        GUI::ZBMenu::GetMenu()->draw();
        graphics.UpdateAllAnimation(now);
        graphics.UpdateParticles(now);
        // The follow camera: behind and above player 0, looking at it.
        BasicPlayer const& followed = *players[0];
        double const x = followed.m_Circle.center[0];
        double const z = followed.m_Circle.center[1];
        double const h = level.CalcHeight(followed.m_Circle.center);
        follow.center = math::vector<double, 3>(x, h + 1.0, z);
        follow.eye = math::vector<double, 3>(x - 3.0, h + 3.0, z - 3.0);
        follow.up = math::vector<double, 3>(0.0, 1.0, 0.0);
        graphics.SetCamera(follow);
        graphics.RenderAll();
    }

    Render::OpenGLGraphics& graphics;
    Render::camera follow;
    Level level;
    // What the HUD reads of the match.
    hud_match::HudMatch hudMatch;
    GagEffects gags;
    std::vector<std::unique_ptr<BasicPlayer>> players;
    unsigned int ticks = 1000;
    int nextGag = 0;
};

// Argument 0: no gag; 1: whipper snappers at every player twice a second;
// 2: whipper snappers, cream pies and bags of coal at every player twice a
// second, three generators at their 5000 particles: the worst a match shows.
void BM_MatchFrame(benchmark::State& state)
{
    Render::OpenGLGraphics* const graphics = OpenBenchWindow(state);
    if (!graphics)
        return;
    int const gag = static_cast<int>(state.range(0));
    FrameTimes times;
    {
        MatchScene scene(*graphics);
        // Past the first gag's build-up: the particles are at their steady count.
        for (int i = 0; i < 60; ++i)
            scene.Frame(gag);
        for (auto _ : state)
            times.Time([&] { scene.Frame(gag); });
    }
    times.Report(state);
    char const* const labels[3] = {"8 players, HUD, minimap", "and a gag's particles",
                                   "and three gags' particles"};
    state.SetLabel(labels[gag]);
    gl_window::Close();
}
BENCHMARK(BM_MatchFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInSourceTree(argc, argv);
}
