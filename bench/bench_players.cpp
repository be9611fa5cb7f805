// What a host frame of the players costs: eight players reading their keys,
// running their action handlers and moving against the authored suburb's
// walls; and eight animated characters being placed and animated by the
// renderer (the null renderer plays the same animations as on screen, with
// nothing drawn).
#include "RunInSourceTree.h"

#include "game/BasicPlayer.h"
#include "game/Hotspot.h"
#include "game/Level.h"
#include "game/PlayerMovement.h"
#include "graphics/GraphicObject.h"
#include "graphics/null/NullGraphics.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

class BenchPlayer : public BasicPlayer
{
public:
    void GetInputInternal() override { HandleSearchSequence(); }
};

char const* const Characters[4] = {"tomboy", "greaser", "cowboy", "schoolgirl"};
double const RunSpeeds[4] = {3.0, 3.3, 2.0, 2.9};

// The null renderer, the suburb and eight players at its start locations,
// each with its character's model; all of it lives for one benchmark.
class Match
{
public:
    Match()
    {
        graphics = Render::NullGraphics::Create();
        Platform::SetFixedTicks(1000);
        cTimer::DestroyTimer();
        cTimer::GetTimer();
        level.LoadSceneFile("resources/levels/suburbs/suburbs.scn");
        for (int id = 0; id < 8; ++id)
        {
            auto player = std::make_unique<BenchPlayer>();
            int const c = id % 4;
            std::string const base =
                std::string("resources/characters/") + Characters[c] + "/" + Characters[c];
            std::ifstream in(base + "_lod.animesh");
            int const mesh = graphics->LoadAnimMesh(in);
            int const texture =
                graphics->LoadTexture(base + "_texture1.png", false, false, false, false);
            player->mModel = graphics->CreateAnimMeshObject(mesh, texture);
            player->mRunAnimSpeed = RunSpeeds[c];
            player->InitalizeCharacter(static_cast<CharacterTypes>(c));
            player->m_Circle.center = level.StartLocation(static_cast<std::size_t>(id));
            double const x = player->m_Circle.center[0];
            double const y = player->m_Circle.center[1];
            player->mCamera.center = math::vector<double, 3>(x, 0.0, y);
            player->mCamera.eye = math::vector<double, 3>(x, 0.0, y - GameCamera::FollowDistance);
            player->mCamera.up = math::vector<double, 3>(0.0, 1.0, 0.0);
            player->mCamera.ComputeNewVectors();
            player->ResetPlayer();
            players.push_back(std::move(player));
        }
    }

    ~Match()
    {
        players.clear();
        level.FreeScene();
        Hotspot::UnloadTexture();
        cTimer::DestroyTimer();
        Platform::UseRealTicks();
        Render::Graphics::Destroy();
    }

    // One input step with forward (and boost for every other player) held
    // and a small turn, so the players run, turn and meet walls.
    void Input(BasicPlayer& player, int id)
    {
        player.mMoveDirection = math::vector<double, 2>(0.0, 0.0);
        std::copy(player.mControls, player.mControls + 9, player.mPrevControls);
        std::fill(player.mControls, player.mControls + 9, 0.0f);
        player.mControls[BasicPlayer::MoveForward] = 1.0f;
        player.mControls[BasicPlayer::Boost] = (id & 1) ? 1.0f : 0.0f;
        player.mControls[id < 4 ? BasicPlayer::TurnLeft : BasicPlayer::TurnRight] = 0.01f;
        player.GetInputInternal();
        std::copy(player.mControls, player.mControls + 9, player.mSequenceControls);
        player.MessControls();
    }

    Render::NullGraphics* graphics = nullptr;
    Level level;
    std::vector<std::unique_ptr<BasicPlayer>> players;
    unsigned ticks = 1000;
};

// One 60 Hz host frame: input, actions and the move against the walls of
// every player.
void BM_EightPlayersMoveAgainstTheSuburbWalls(benchmark::State& state)
{
    Match match;
    for (auto _ : state)
    {
        match.ticks += 16;
        Platform::SetFixedTicks(match.ticks);
        for (std::size_t id = 0; id < match.players.size(); ++id)
        {
            BasicPlayer& player = *match.players[id];
            match.Input(player, static_cast<int>(id));
            player.HandlePlayerActions();
            player.mBoostMeter = 100.0; // keep them running, never exhausted
            benchmark::DoNotOptimize(MovePlayer(player, match.level.m_BoundingBoxes,
                                                match.level.m_SecondDimension,
                                                match.level.m_FirstDimension, 0.016));
        }
    }
    state.SetLabel(std::to_string(match.level.m_BoundingBoxes.size()) + " wall boxes");
}
BENCHMARK(BM_EightPlayersMoveAgainstTheSuburbWalls);

// One frame of the model update: each player placed at its ground height
// and every character's animation advanced by the renderer.
void BM_EightAnimatedCharactersUpdate(benchmark::State& state)
{
    Match match;
    for (auto _ : state)
    {
        match.ticks += 16;
        Platform::SetFixedTicks(match.ticks);
        for (std::size_t id = 0; id < match.players.size(); ++id)
        {
            BasicPlayer& player = *match.players[id];
            match.Input(player, static_cast<int>(id));
            player.HandlePlayerActions();
            player.UpdatePosition(match.level.CalcHeight(player.m_Circle.center));
        }
        match.graphics->UpdateAllAnimation(static_cast<int>(cTimer::GetTimer()->GetTime()));
        match.graphics->m_Calls.clear();
    }
}
BENCHMARK(BM_EightAnimatedCharactersUpdate);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksInSourceTree(argc, argv);
}
