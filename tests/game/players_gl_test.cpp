// Players on the real renderer: the same model, label, animation callbacks
// and gag effects as on the null renderer, drawn in a window.
#include "support/GlWindowTest.h"
#include "support/GuiTeardown.h"
#include "support/IdlePlayer.h"

#include "game/BasicPlayer.h"
#include "game/GagEffects.h"
#include "game/Hotspot.h"
#include "graphics/GraphicObject.h"
#include "gui/ZBImage.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <unistd.h>

namespace
{

using idle_player::IdlePlayer;

// Gives each test a window with the real renderer, a clock held at 0 and room for one player,
// which the test makes itself with MakePlayer.
class PlayersGL : public GlWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
        // A failed assertion inside the base SetUp only leaves that function, so without this
        // wrapper the set-up would carry on with no window.
        ASSERT_NO_FATAL_FAILURE(GlWindowTest::SetUp());
        // The ticks are fixed before the timer is made anew, so that it starts from them and not
        // from real time.
        Platform::SetFixedTicks(0);
        cTimer::DestroyTimer();
        cTimer::GetTimer();
    }
    void TearDown() override
    {
        // The player, the effects and the spot texture all belong to the renderer, so they go
        // before the base TearDown closes it.
        player.reset();
        effects.Shutdown();
        Hotspot::UnloadTexture();
        gui_teardown::Close();
        cTimer::DestroyTimer();
        Platform::UseRealTicks();
        GlWindowTest::TearDown();
    }

    void MakePlayer()
    {
        Render::Graphics* const graphics = Render::Graphics::Instance();
        player = std::make_unique<IdlePlayer>();
        // The path is relative and depends on the chdir in SetUp.
        std::ifstream in("resources/characters/greaser/greaser.animesh");
        int const mesh = graphics->LoadAnimMesh(in);
        int const texture = graphics->LoadTexture(
            "resources/characters/greaser/greaser_texture2.png", false, false, false, false);
        player->mModel = graphics->CreateAnimMeshObject(mesh, texture);
        player->mRunAnimSpeed = 3.3;
        player->InitalizeCharacter(Greaser);
        // The eye sits behind the player at the follow distance, so the view runs along +z.
        player->mCamera.eye = math::vector<double, 3>(0.0, 1.27, -GameCamera::FollowDistance);
        player->mCamera.center = math::vector<double, 3>(0.0, 1.016, 0.0);
        player->mCamera.up = math::vector<double, 3>(0.0, 1.0, 0.0);
        player->mCamera.ComputeNewVectors();
        player->ResetPlayer();
    }

    std::unique_ptr<IdlePlayer> player;
    GagEffects effects;
};

TEST_F(PlayersGL, AThrownGagPlaysOutAndItsCallbackFreesThePlayer)
{
    MakePlayer();
    player->SetPlayerName("Greaser");
    ASSERT_NE(nullptr, player->mNameLabel);
    player->SetCurGag(CreamPie);
    // The gag is thrown when the key is let go: one frame with it down, a copy into the previous
    // controls, then one with it up.
    player->mControls[BasicPlayer::UseGag] = 1.0f;
    player->HandlePlayerActions();
    std::copy(player->mControls, player->mControls + 9, player->mPrevControls);
    player->mControls[BasicPlayer::UseGag] = 0.0f;
    player->HandlePlayerActions();
    ASSERT_TRUE(player->mThrowingGag);
    // The animation's end callback leaves AnimThrowGag and ends the loop. The limit of 30000, at
    // most 600 rounds of 50, turns a callback that never comes into a failed check instead of a
    // hang.
    for (int t = 0; t < 30000 && player->mModel->m_Animation == AnimThrowGag; t += 50)
    {
        player->UpdatePosition(0.0);
        m_graphics->UpdateAllAnimation(t);
        m_graphics->SetCamera(player->mCamera);
        m_graphics->RenderAll();
    }
    EXPECT_EQ(AnimStand, player->mModel->m_Animation);
    EXPECT_FALSE(player->mThrowingGag);
}

TEST_F(PlayersGL, DeletingThePlayerFreesTheModelsTexture)
{
    MakePlayer();
    // The number is noted first because the model goes away with the player.
    int const texture = player->mModel->m_TextureID;
    ASSERT_NE(nullptr, m_graphics->GetImageFromTexture(texture));
    player.reset();
    EXPECT_EQ(nullptr, m_graphics->GetImageFromTexture(texture));
}

TEST_F(PlayersGL, GagEffectsFireOnTheRealGenerators)
{
    MakePlayer();
    effects.Initialize();
    ASSERT_TRUE(effects.mInitialized);
    std::map<int, BasicPlayer*> const players = {{0, player.get()}};
    // Holds player numbers, so the single 0 picks the entry with key 0 in the map.
    std::vector<char> hit = {0};
    effects.CreamPieEffect(players, hit);
    effects.BagOCoalEffect(players, hit);
    effects.WhipperSnappersEffect(players, hit);
    for (int t = 0; t < 1000; t += 100)
    {
        m_graphics->UpdateParticles(t);
        m_graphics->RenderAll();
    }
    // TearDown calls Shutdown again, also for tests that never initialised the effects, so it has
    // to accept repeated calls.
    effects.Shutdown();
    EXPECT_FALSE(effects.mInitialized);
}

} // namespace
