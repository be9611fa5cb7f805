/*
 * Moves a player through a small level with two walls and checks where it ends up. A test places
 * the player, sets direction and speed, and calls MovePlayer, which returns the distance moved and
 * updates the player's circle and camera. Walls stop the edge of the circle, while the limits of
 * the level stop its centre.
 */
#include "player_support.h"

#include "game/Level.h"
#include "game/PlayerMovement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using player_test::PlayerTest;
using player_test::TestPlayer;
typedef math::vector<double, 2> vec2;

// The yard of tools/make_player_fixtures.py: x -8..8, y -10..10, a wall
// across x -4..4 at y 4..5 and one along y -8..2 at x 5..6.
class PlayerMovementTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        ::testing::internal::CaptureStderr();
        // The path is relative, so the tests must run from the top of the source tree.
        ASSERT_TRUE(level.LoadSceneFile("tests/game/fixtures/yard/yard.scn"));
        ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(2u, level.m_BoundingBoxes.size());
        player = &MakePlayer();
    }
    void TearDown() override
    {
        // The scene is freed first, while what the base fixture set up is still there.
        level.FreeScene();
        PlayerTest::TearDown();
    }

    // The camera has to be placed along with the circle, because a move shifts the eye by the
    // distance moved and does not work out its place anew.
    void PlaceAt(double x, double y)
    {
        player->m_Circle.center = vec2(x, y);
        PlaceCamera(*player);
    }

    vec2 Move(vec2 direction, double speed, double seconds)
    {
        player->mMoveDirection = direction;
        player->mCurrentSpeed = speed;
        // The second dimension is the extent in x and the first the extent in y, so they are
        // passed in this order.
        return MovePlayer(*player, level.m_BoundingBoxes, level.m_SecondDimension,
                          level.m_FirstDimension, seconds);
    }

    double X() const { return player->m_Circle.center[0]; }
    double Y() const { return player->m_Circle.center[1]; }

    Level level;
    TestPlayer* player = nullptr;
};

TEST_F(PlayerMovementTest, TheYardIsWhatItsGeneratorSays)
{
    EXPECT_DOUBLE_EQ(16.0, level.m_SecondDimension);
    EXPECT_DOUBLE_EQ(20.0, level.m_FirstDimension);
    ASSERT_EQ(1u, level.m_NormalHotspots.size());
    EXPECT_NEAR(-5.0, level.m_NormalHotspots[0][0], 1e-9);
    EXPECT_NEAR(-5.0, level.m_NormalHotspots[0][1], 1e-9);
    // The expected height works out to about -0.018.
    EXPECT_DOUBLE_EQ(150 * 3.183 / 255 - 1.89, level.CalcHeight(vec2(1.0, 1.0)));
}

TEST_F(PlayerMovementTest, AFreeMoveGoesSpeedTimesTimeAndTakesTheCameraAlong)
{
    PlaceAt(-6.0, -6.0);
    // The forward key, through the handlers: the camera looks along +y.
    SetTime(10);
    InputStep(*player, {BasicPlayer::MoveForward});
    player->HandlePlayerActions();
    double const eyeZ = player->mCamera.eye[2];
    vec2 const moved = MovePlayer(*player, level.m_BoundingBoxes, 16.0, 20.0, 0.5);
    EXPECT_NEAR(0.0, moved[0], 1e-12);
    // Half a second at the walking speed of 3 gives 1.5. The level's y is the camera's z, hence
    // the checks on index 2.
    EXPECT_NEAR(1.5, moved[1], 1e-12);
    EXPECT_NEAR(-4.5, Y(), 1e-12);
    EXPECT_NEAR(eyeZ + 1.5, player->mCamera.eye[2], 1e-12);
    EXPECT_NEAR(-4.5, player->mCamera.center[2], 1e-12);
}

TEST_F(PlayerMovementTest, StraightIntoAWallStopsJustShortOfIt)
{
    PlaceAt(0.0, 2.0);
    Move(vec2(0.0, 1.0), 3.0, 1.0);
    EXPECT_DOUBLE_EQ(0.0, X());
    // The wall starts at y 4 and the radius is 0.45, so the centre may come no further than 3.55.
    // The lower bound of 3.54 keeps the gap under 0.01. Unhindered, the move would end at 5.
    EXPECT_LE(Y() + 0.45, 4.0);
    EXPECT_GT(Y(), 3.54);
    // Pushing on does not get through.
    for (int frame = 0; frame < 20; ++frame)
        Move(vec2(0.0, 1.0), 5.0, 0.1);
    EXPECT_LE(Y() + 0.45, 4.0);
}

TEST_F(PlayerMovementTest, ADiagonalMoveSlidesAlongTheWall)
{
    PlaceAt(-2.0, 3.0);
    // Two units along the diagonal are about 1.41 on either axis, which would take y to 4.41 and
    // into the wall. Sliding keeps more than 1 unit of the x part, but not all of it.
    Move(vec2(1.0, 1.0), 2.0, 1.0);
    EXPECT_LE(Y() + 0.45, 4.0);
    EXPECT_GT(Y(), 3.54);
    // The part of the move along the wall is kept.
    EXPECT_GT(X(), -2.0 + 1.0);
    EXPECT_LT(X(), -2.0 + std::sqrt(2.0));
}

TEST_F(PlayerMovementTest, APlayerCannotLeaveTheLevel)
{
    struct
    {
        double x, y;
        vec2 direction;
        double endX, endY;
    } const cases[] = {
        {7.0, 6.0, vec2(1.0, 0.0), 8.0, 6.0},
        {-7.5, 6.0, vec2(-1.0, 0.0), -8.0, 6.0},
        {0.0, -9.0, vec2(0.0, -1.0), 0.0, -10.0},
        {-6.0, 9.5, vec2(0.0, 1.0), -6.0, 10.0},
    };
    for (auto const& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        PlaceAt(c.x, c.y);
        Move(c.direction, 3.0, 1.0);
        EXPECT_DOUBLE_EQ(c.endX, X());
        EXPECT_DOUBLE_EQ(c.endY, Y());
    }
}

TEST_F(PlayerMovementTest, NoDirectionOrNoTimeMovesNothing)
{
    PlaceAt(1.0, 1.0);
    EXPECT_TRUE(Move(vec2(0.0, 0.0), 3.0, 1.0).is_zero());
    EXPECT_TRUE(Move(vec2(1.0, 0.0), 3.0, 0.0).is_zero());
    // A NaN direction counts as none, so it cannot spread into the position.
    EXPECT_TRUE(Move(vec2(std::nan(""), 0.0), 3.0, 1.0).is_zero());
    EXPECT_DOUBLE_EQ(1.0, X());
}

TEST_F(PlayerMovementTest, ADegenerateWallStopsTheMoverInsteadOfThrowing)
{
    // Collision tests throw on a zero half axis; the mover holds the player.
    std::vector<collision::Box> walls = {
        collision::Box(vec2(0.0, 3.0), vec2(1.0, 0.0), vec2(0.0, 1.0))};
    // The box is valid when built and loses its second half axis afterwards. The move starts well
    // clear of it, but the whole step is given up, not just the part near the wall.
    walls[0].m_V = vec2(0.0, 0.0);
    PlaceAt(0.0, 0.0);
    player->mMoveDirection = vec2(0.0, 1.0);
    player->mCurrentSpeed = 3.0;
    vec2 moved;
    EXPECT_NO_THROW(moved = MovePlayer(*player, walls, 16.0, 20.0, 1.0));
    EXPECT_TRUE(moved.is_zero());
}

} // namespace
