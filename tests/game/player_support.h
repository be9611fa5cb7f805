// What the player tests share: a null renderer run from the source
// tree (the floor spot under every player needs its picture), a game clock
// held at exact values, a scripted random source, and players with a real
// character model and texture of their own, as the game gives them.
#pragma once

#include "game/BasicPlayer.h"
#include "game/Hotspot.h"
#include "game/PlayerRandom.h"
#include "graphics/GraphicObject.h"
#include "graphics/null/NullGraphics.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace player_test
{

// Tick count at which the game clock reads 0.
unsigned int const ClockStart = 5000;

// A player kind whose input is whatever the test writes into mControls.
class TestPlayer : public BasicPlayer
{
public:
    // Like a local player: the keys are in mControls already.
    void GetInputInternal() override { HandleSearchSequence(); }
};

class PlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
        m_graphics = Render::NullGraphics::Create();
        Platform::SetFixedTicks(ClockStart);
        cTimer::DestroyTimer();
        cTimer::GetTimer();
        PlayerRandom::Use({});
    }

    void TearDown() override
    {
        m_players.clear();
        PlayerRandom::Use({});
        cTimer::DestroyTimer();
        Platform::UseRealTicks();
        Hotspot::UnloadTexture();
        if (m_graphics)
            Render::Graphics::Destroy();
    }

    // Sets the game clock to `ms`.
    static void SetTime(int ms) { Platform::SetFixedTicks(ClockStart + ms); }

    // Answers the given numbers in turn, then 0.
    void ScriptRandom(std::deque<int> numbers)
    {
        auto queue = std::make_shared<std::deque<int>>(std::move(numbers));
        PlayerRandom::Use(
            [queue]()
            {
                if (queue->empty())
                    return 0;
                int const n = queue->front();
                queue->pop_front();
                return n;
            });
    }

    // The character's animated model with a texture of its own.
    Render::AnimMeshObject* MakeModel(char const* character = "tomboy")
    {
        std::string const base = std::string("resources/characters/") + character + "/" + character;
        std::ifstream in(base + ".animesh");
        EXPECT_TRUE(in.is_open());
        int const mesh = m_graphics->LoadAnimMesh(in);
        int const texture =
            m_graphics->LoadTexture(base + "_texture1.png", false, false, false, false);
        return m_graphics->CreateAnimMeshObject(mesh, texture);
    }

    // A player of that character, with its model, its run speed and a
    // follow camera looking along +z (heading pi/2), as the game sets them
    // up; the test's fixture deletes it.
    template <typename Kind = TestPlayer> Kind& MakePlayer(CharacterTypes character = Tomboy)
    {
        static char const* const names[] = {"tomboy", "greaser", "cowboy", "schoolgirl"};
        static double const runSpeeds[] = {3.0, 3.3, 2.0, 2.9};
        auto player = std::make_unique<Kind>();
        player->mModel = MakeModel(names[character]);
        player->mRunAnimSpeed = runSpeeds[character];
        player->InitalizeCharacter(character);
        PlaceCamera(*player);
        Kind& made = *player;
        m_players.push_back(std::move(player));
        return made;
    }

    static void PlaceCamera(BasicPlayer& player)
    {
        double const x = player.m_Circle.center[0];
        double const y = player.m_Circle.center[1];
        player.mCamera.center = math::vector<double, 3>(x, 0.0, y);
        player.mCamera.eye = math::vector<double, 3>(x, 0.0, y - GameCamera::FollowDistance);
        player.mCamera.up = math::vector<double, 3>(0.0, 1.0, 0.0);
        player.mCamera.ComputeNewVectors();
    }

    // One input step of the game: previous controls, this frame's keys,
    // the raw copy for the search sequence, the mix-up.
    static void InputStep(BasicPlayer& player, std::initializer_list<int> held)
    {
        player.mMoveDirection = math::vector<double, 2>(0.0, 0.0);
        std::copy(player.mControls, player.mControls + 9, player.mPrevControls);
        std::fill(player.mControls, player.mControls + 9, 0.0f);
        for (int control : held)
            player.mControls[control] = 1.0f;
        player.GetInputInternal();
        std::copy(player.mControls, player.mControls + 9, player.mSequenceControls);
        player.MessControls();
    }

    Render::NullGraphics* m_graphics = nullptr;
    std::vector<std::unique_ptr<BasicPlayer>> m_players;
};

} // namespace player_test
