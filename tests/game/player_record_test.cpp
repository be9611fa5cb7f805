/*
 * Checks what a player object holds and owns: abilities worked out from its stats, its state when
 * new and after a reset, its model and its floating name label. InitalizeCharacter or a treat
 * changes the stats, and speeds, inventory capacity and reach follow from them. Models and labels
 * depend on the renderer and the GUI, so the order of destruction is part of what is tested.
 */
#include "player_support.h"

#include "graphics/scene/Sprite.h"
#include "support/GuiTeardown.h"
#include "gui/ZBImage.h"
#include "support/SizedWindow.h"

#include <gtest/gtest.h>

namespace
{
using player_test::PlayerTest;
using player_test::TestPlayer;

class PlayerRecordTest : public PlayerTest
{
};

// One character and the abilities expected of it. The speeds are rounded to six decimals, which is
// why they are compared within 5e-7.
struct CharacterRow
{
    CharacterTypes type;
    double walk;
    double boost;
    int capacity;
    int sequence;
    double reach;
};

TEST_F(PlayerRecordTest, EachCharacterGetsTheAbilitiesOfItsStats)
{
    CharacterRow const rows[] = {
        {Tomboy, 3.0, 5.0, 9, 6, 2.5},
        {Greaser, 3.342857, 4.071429, 10, 6, 2.75},
        {Cowboy, 2.014286, 4.857143, 12, 8, 4.0},
        {Schoolgirl, 2.914286, 6.571429, 5, 4, 1.5},
    };
    for (CharacterRow const& row : rows)
    {
        TestPlayer player;
        player.InitalizeCharacter(row.type);
        SCOPED_TRACE(row.type);
        EXPECT_NEAR(row.walk, player.mWalkSpeed, 5e-7);
        EXPECT_NEAR(row.boost, player.mBoostSpeed, 5e-7);
        EXPECT_EQ(row.capacity, player.mInventoryCapacity);
        EXPECT_EQ(row.sequence, player.mSequenceLength);
        EXPECT_DOUBLE_EQ(row.reach, player.mGagArea.radius);
        EXPECT_DOUBLE_EQ(100.0, player.mBoostMeter);
        EXPECT_DOUBLE_EQ(0.45, player.m_Circle.radius);
        // The floor spot shows the reach: a square of side twice the reach.
        EXPECT_DOUBLE_EQ(row.reach, player.mSpot.m_Sprite->m_Scale[0]);
    }
}

TEST_F(PlayerRecordTest, AnUnknownCharacterKeepsTheStatsButStillSetsTheMeterAndRadius)
{
    TestPlayer player;
    player.InitalizeCharacter(Greaser);
    // Lowered so that the refill to 100 is visible. An unknown type still passes through the part
    // that sets meter and radius, and just the choice of stats is skipped.
    player.mBoostMeter = 3.0;
    player.InitalizeCharacter(static_cast<CharacterTypes>(7));
    EXPECT_EQ(9, player.mStats[BasicPlayer::SpeedStat]);
    EXPECT_EQ(10, player.mInventoryCapacity);
    EXPECT_DOUBLE_EQ(100.0, player.mBoostMeter);
    EXPECT_DOUBLE_EQ(0.45, player.m_Circle.radius);
}

// The stats before and after one treat, in the order of mStats, and the capacity that must result.
// In these rows the capacity is the second stat plus 3.
struct TreatCase
{
    char const* what;
    int before[5];
    int after[5];
    int capacity;
};

TEST_F(PlayerRecordTest, ATreatRaisesTheFirstLowestStatByFourUpToTwelve)
{
    // The lowest stat 2 becomes 6, while 10 + 4 is cut to 12. Of two equal lowest stats the one
    // with the lower index wins, and there the capacity follows from 5 to 9.
    TreatCase const cases[] = {
        {"greaser: boost", {9, 7, 2, 5, 7}, {9, 7, 6, 5, 7}, 10},
        {"schoolgirl: the first of two 2s", {4, 2, 12, 10, 2}, {4, 6, 12, 10, 2}, 9},
        {"capped at 12", {12, 10, 12, 12, 12}, {12, 12, 12, 12, 12}, 15},
        {"all at 12: nothing", {12, 12, 12, 12, 12}, {12, 12, 12, 12, 12}, 15},
    };
    for (TreatCase const& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestPlayer player;
        std::copy(c.before, c.before + 5, player.mStats);
        // The stats were copied in directly, so the abilities must be worked out from them once
        // before the treat. The case where all are at 12 changes no stat and still expects a
        // capacity of 15.
        player.ComputeAbilities();
        player.IncreaseLowestStat();
        EXPECT_EQ(std::vector<int>(c.after, c.after + 5),
                  std::vector<int>(player.mStats, player.mStats + 5));
        EXPECT_EQ(c.capacity, player.mInventoryCapacity);
    }
}

TEST_F(PlayerRecordTest, ANewPlayerIsNamedPlayerWithNoGagAndAHiddenYellowOrangeSpot)
{
    TestPlayer player;
    EXPECT_EQ("Player", player.mName);
    EXPECT_EQ(nullptr, player.mNameLabel);
    EXPECT_EQ(nullptr, player.mModel);
    EXPECT_EQ(NoGag, player.mCurGag);
    // The number is checked as well as the name, so inserting a gag before NoGag fails here. The
    // same goes for the colour below.
    EXPECT_EQ(5, static_cast<int>(player.mCurGag));
    EXPECT_EQ(-1, player.mSequencePosition);
    EXPECT_TRUE(player.mInventory.empty());
    EXPECT_TRUE(player.mPorchlarkList.empty());
    EXPECT_DOUBLE_EQ(2.09, player.mDramaticTurnRate);
    EXPECT_EQ(YellowOrange, player.mSpot.m_Color);
    EXPECT_EQ(7, static_cast<int>(player.mSpot.m_Color));
    EXPECT_FALSE(player.mSpot.IsVisible());
    EXPECT_DOUBLE_EQ(0.0, player.m_Circle.radius);
    // The handlers run in control order.
    EXPECT_TRUE(player.mActionHandlers[0] == &BasicPlayer::HandleMoveForward);
    EXPECT_TRUE(player.mActionHandlers[4] == &BasicPlayer::HandleTurnLeft);
    EXPECT_TRUE(player.mActionHandlers[8] == &BasicPlayer::HandleBoost);
    // Its callbacks call back into it.
    EXPECT_EQ(&player, player.mLeaveUseGag.m_object);
    EXPECT_EQ(&player, player.mLeaveDoorKnock.m_object);
}

TEST_F(PlayerRecordTest, ResetPlayerReadiesTheMatchAndKeepsItemsGagAndPosition)
{
    TestPlayer& player = MakePlayer();
    player.m_Circle.center = math::vector<double, 2>(4.0, -2.0);
    player.mInventory.push_back(Item{});
    player.mPorchlarkList.push_back(Item{});
    player.mCurGag = CreamPie;
    // The fields from here on are set to values a reset must undo. Position, items and gag above
    // are those it must leave alone.
    player.mControls[3] = 1.0f;
    player.mPrevControls[6] = 1.0f;
    player.mMoveDirection = math::vector<double, 2>(1.0, 0.0);
    player.mBoostMeter = 12.0;
    player.mControlsMessed = true;
    player.mGagBlocked = true;
    player.mSwallowKey = true;
    player.mIdleTime = 900;
    SetTime(4321);
    // The second round shows that resetting a player who is already reset changes nothing more.
    for (int twice = 0; twice < 2; ++twice)
    {
        player.ResetPlayer();
        EXPECT_TRUE(player.mMoveDirection.is_zero());
        for (int i = 0; i < 9; ++i)
        {
            EXPECT_EQ(0.0f, player.mControls[i]);
            EXPECT_EQ(0.0f, player.mPrevControls[i]);
            EXPECT_EQ(0.0f, player.mSequenceControls[i]);
        }
        // All three clocks start at the current time, so time spent before the match does not
        // count as idle or as time since the last action.
        EXPECT_EQ(4321, player.mLastIdleCheck);
        EXPECT_EQ(4321, player.mLastActionTime);
        EXPECT_EQ(4321, player.mGagThrowTime);
        EXPECT_EQ(0, player.mIdleTime);
        EXPECT_FALSE(player.mControlsMessed);
        EXPECT_FALSE(player.mGagBlocked);
        EXPECT_FALSE(player.mSwallowKey);
        EXPECT_DOUBLE_EQ(100.0, player.mBoostMeter);
        EXPECT_EQ(1u, player.mInventory.size());
        EXPECT_EQ(1u, player.mPorchlarkList.size());
        EXPECT_EQ(CreamPie, player.mCurGag);
        EXPECT_DOUBLE_EQ(4.0, player.m_Circle.center[0]);
    }
}

TEST_F(PlayerRecordTest, DeletingAPlayerFreesItsModelAndTheModelsOwnTexture)
{
    auto player = std::make_unique<TestPlayer>();
    player->mModel = MakeModel();
    // The id is noted now because the model that holds it is gone after the reset.
    int const texture = player->mModel->m_TextureID;
    ASSERT_NE(nullptr, m_graphics->GetImageFromTexture(texture));
    std::size_t const images = m_graphics->Images().size();
    player.reset();
    EXPECT_EQ(nullptr, m_graphics->GetImageFromTexture(texture));
    // Exactly one image fewer: the model's own texture goes, and no other texture the renderer
    // holds goes with it.
    EXPECT_EQ(images - 1, m_graphics->Images().size());
}

TEST_F(PlayerRecordTest, DeletingAPlayerAfterTheRendererIsGoneDoesNotFail)
{
    auto player = std::make_unique<TestPlayer>();
    player->mModel = MakeModel();
    // The model outlives the renderer here, so the player's destructor has to manage without one
    // to release the texture.
    Render::Graphics::Destroy();
    m_graphics = nullptr;
    player.reset();
    // This static id was given out by the destroyed renderer. It is cleared so that no later
    // player takes it for a loaded texture.
    Hotspot::SpotTexture = Render::Graphics::NullResourceID;
    SUCCEED();
}

TEST_F(PlayerRecordTest, TheNameFloatsAboveThePlayerAndTurnsToTheCamera)
{
    sized_window::SizedWindow window;
    {
        // The inner block ends the player's life before the GUI is closed below.
        TestPlayer player;
        player.SetPlayerName("Ann");
        ASSERT_NE(nullptr, player.mNameLabel);
        ASSERT_NE(nullptr, player.mNameLabel->mSprite);
        player.m_Circle.center = math::vector<double, 2>(3.0, -4.0);
        player.UpdatePosition(0.25);
        Render::Texture::SpriteObject const& sprite = *player.mNameLabel->mSprite;
        // The player's two coordinates become x and z of the sprite, and the height in between is
        // 1.75.
        EXPECT_DOUBLE_EQ(3.0, sprite.m_Position[0]);
        EXPECT_DOUBLE_EQ(1.75, sprite.m_Position[1]);
        EXPECT_DOUBLE_EQ(-4.0, sprite.m_Position[2]);
        player.UpdateNameLabel(true, 200.0);
        // The angle goes unchanged into the rotation about the upright axis.
        EXPECT_DOUBLE_EQ(200.0, sprite.m_Rotation[1]);
        player.FreeNameLabel();
    }
    gui_teardown::Close();
}

TEST_F(PlayerRecordTest, NamingAPlayerTwiceLeavesOneLabelOfTheLastName)
{
    sized_window::SizedWindow window;
    {
        TestPlayer player;
        player.SetPlayerName("Ann");
        GUI::ZBImage const* const first = player.mNameLabel;
        ASSERT_NE(nullptr, first);
        player.SetPlayerName("Bo");
        EXPECT_EQ("Bo", player.mName);
        ASSERT_NE(nullptr, player.mNameLabel);
        // The label is checked by its name and not by its address, since a new label might be
        // given the memory of the old one.
        EXPECT_EQ("Bo", player.mNameLabel->name());
        player.UpdateNameLabel(false, 90.0);
        EXPECT_FALSE(player.mNameLabel->isOn());
        player.UpdateNameLabel(true, 90.0);
        EXPECT_TRUE(player.mNameLabel->isOn());
        player.FreeNameLabel();
        // The second call finds no label and must do nothing, which needs the pointer to be
        // cleared by the first.
        player.FreeNameLabel();
        EXPECT_EQ(nullptr, player.mNameLabel);
        // Updating without a label is harmless, and a player whose label was freed can be named
        // again.
        player.UpdateNameLabel(true, 0.0);
        player.SetPlayerName("Cy");
    }
    gui_teardown::Close();
}

TEST_F(PlayerRecordTest, WithoutAFontThePlayerHasNoLabelAndTheMatchGoesOn)
{
    sized_window::SizedWindow window;
    TestPlayer player;
    // Away from the source tree there is no font family to load.
    ASSERT_EQ(0, chdir(::testing::TempDir().c_str()));
    ::testing::internal::CaptureStderr();
    player.SetPlayerName("Ann");
    std::string const complaints = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ("Ann", player.mName);
    EXPECT_EQ(nullptr, player.mNameLabel);
    // The name itself is kept, and the complaint mentions it so that the log shows whose label is
    // missing.
    EXPECT_NE(std::string::npos, complaints.find("Ann"));
    // The match calls these without asking whether there is a label, so both must accept a null
    // one.
    player.UpdateNameLabel(true, 90.0);
    player.FreeNameLabel();
    gui_teardown::Close();
}

} // namespace
