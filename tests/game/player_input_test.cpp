/*
 * Checks how a player's nine controls are filled and how they travel in an InputPackage. Input
 * comes from scripted controls, typed keys, a received package or an AI module, and
 * GetInputInternal turns it into mControls. The package tests go the other way, packing controls
 * and camera angle, and also feed in packages that must be refused. The helper Read plays one
 * frame, and its order matters: the old controls are saved before new ones are read, and the
 * search sequence gets its copy before MessControls runs.
 */
#include "player_support.h"
#include "support/ScriptedControls.h"

#include "ai/AIModule.h"
#include "game/AIPlayer.h"
#include "game/ControlSource.h"
#include "game/InputPackageCheck.h"
#include "game/LocalPlayer.h"
#include "game/NetPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using player_test::PlayerTest;
using player_test::TestPlayer;
typedef BasicPlayer P;

double const Pi = 3.141592653589793;

using scripted_controls::ScriptedControls;

class PlayerInputTest : public PlayerTest
{
protected:
    // A local player reading the scripted controls, one frame at a time.
    LocalPlayer& Local()
    {
        LocalPlayer& player = MakePlayer<LocalPlayer>();
        // The player keeps the address of the fixture's controls, so a test may change them after
        // this call and the next Read sees the change.
        player.mControlSource = &controls;
        return player;
    }

    // Plays the input part of one frame. Saving mControls into mPrevControls must come first,
    // because GetInputInternal overwrites mControls and a key press is recognised by comparing the
    // two. mSequenceControls is copied before MessControls, so it keeps the input as it was read.
    static void Read(BasicPlayer& player)
    {
        std::copy(player.mControls, player.mControls + 9, player.mPrevControls);
        player.GetInputInternal();
        std::copy(player.mControls, player.mControls + 9, player.mSequenceControls);
        player.MessControls();
    }

    ScriptedControls controls;
};

TEST_F(PlayerInputTest, TheHeadingPacksAsTenThousandthsOfARadianTruncated)
{
    // Pi is 31415.93 ten-thousandths and must give 31415, where rounding would give 31416. The
    // second case, 62831.75, is just under a full turn and gives 62831, the largest heading that
    // is ever packed here.
    struct
    {
        double heading;
        unsigned short packed;
    } const cases[] = {{Pi, 31415}, {2 * Pi - 0.00001, 62831}, {Pi / 2, 15707}, {0.0, 0}};
    TestPlayer& player = MakePlayer();
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.heading);
        player.mCamera.SetCameraAngle(c.heading);
        InputPackage package;
        player.PackInput(&package);
        EXPECT_EQ(c.packed, package.mHeading);
    }
    // Angles outside one turn are cut to the ends of the range and not wrapped: 7.0 gives 62831,
    // while wrapping it would give 7168. NaN has no nearest end and packs as 0.
    EXPECT_EQ(0, PackHeading(std::nan("")));
    EXPECT_EQ(0, PackHeading(-1.0));
    EXPECT_EQ(62831, PackHeading(7.0));
}

TEST_F(PlayerInputTest, EveryActionSetsItsBitAndTheTurnsHaveNone)
{
    // The bits double from 1 to 64 in the order shown, which is not the order of the control
    // indices. The turns expect 0 because a package carries the view as a heading instead.
    struct
    {
        int control;
        unsigned char bit;
    } const cases[] = {{P::MoveForward, 1},  {P::MoveLeft, 2}, {P::MoveRight, 4},
                       {P::MoveBackward, 8}, {P::Search, 16},  {P::UseGag, 32},
                       {P::Boost, 64},       {P::TurnLeft, 0}, {P::TurnRight, 0}};
    TestPlayer& player = MakePlayer();
    player.m_Circle.center = math::vector<double, 2>(1.5, -2.25);
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.control);
        std::fill(player.mControls, player.mControls + 9, 0.0f);
        // A partial press of 0.3 is enough to set the bit. The strength is lost, as a bit can say
        // only pressed or not.
        player.mControls[c.control] = 0.3f;
        InputPackage package;
        package.mHasPosition = true;
        player.PackInput(&package);
        EXPECT_EQ(c.bit, package.mActionBits);
        // The flag was set beforehand, so packing has to clear it actively, although it still
        // writes the centre into mPosX and mPosY. Both coordinates are exact as floats, which
        // allows EXPECT_EQ.
        EXPECT_FALSE(package.mHasPosition);
        EXPECT_EQ(1.5f, package.mPosX);
        EXPECT_EQ(-2.25f, package.mPosY);
    }
    // A null package is tolerated by both calls, and the second reports nothing to send.
    player.PackInput(nullptr);
    EXPECT_FALSE(player.PackInputIfChanged(nullptr));
}

TEST_F(PlayerInputTest, APackageSetsTheActionControlsAndTheHeadingAndLeavesTheTurns)
{
    TestPlayer& player = MakePlayer();
    std::fill(player.mControls, player.mControls + 9, 0.7f);
    InputPackage package;
    package.mActionBits = 1 | 64;
    package.mHeading = 31415;
    player.UseInputPackage(package);
    // Bits 1 and 64 become full presses at index 0 and 8. The other actions fall from 0.7 to 0,
    // since a package states the whole set of actions, while the turns at index 4 and 5 keep their
    // 0.7.
    float const expected[9] = {1, 0, 0, 0, 0.7f, 0.7f, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(expected[i], player.mControls[i]) << i;
    // 31415 divided by 10000 gives 3.1415, so the trip through a package costs less than 0.0001
    // radian.
    EXPECT_NEAR(3.1415, player.mCamera.ComputeAngle(), 1e-9);
}

TEST_F(PlayerInputTest, OnlyChangedKeysOrTurningWhileMovingAreWorthSending)
{
    TestPlayer& player = MakePlayer();
    InputPackage package;
    // Plays one frame with exactly the held controls down. The controls of the last call become
    // mPrevControls, so the result depends on the order of the calls below.
    auto frame = [&](std::initializer_list<int> held)
    {
        std::copy(player.mControls, player.mControls + 9, player.mPrevControls);
        std::fill(player.mControls, player.mControls + 9, 0.0f);
        for (int control : held)
            player.mControls[control] = 1.0f;
        return player.PackInputIfChanged(&package);
    };
    EXPECT_FALSE(frame({}));
    EXPECT_FALSE(frame({}));
    EXPECT_TRUE(frame({P::Search}));
    EXPECT_EQ(16, package.mActionBits);
    EXPECT_FALSE(frame({P::Search}));
    EXPECT_TRUE(frame({}));
    EXPECT_EQ(0, package.mActionBits);
    // Turning on the spot is not reported, even though the turn control has just changed.
    EXPECT_FALSE(frame({P::TurnLeft}));
    EXPECT_FALSE(frame({P::TurnRight}));
    EXPECT_TRUE(frame({P::MoveForward}));
    // While moving, a held turn is reported again in every frame, because the heading goes on
    // changing. Letting go of the turn is not reported, since no action bit differs from the frame
    // before.
    EXPECT_TRUE(frame({P::MoveForward, P::TurnLeft}));
    EXPECT_TRUE(frame({P::MoveForward, P::TurnLeft}));
    EXPECT_FALSE(frame({P::MoveForward}));

    package.mActionBits = 99;
    EXPECT_FALSE(frame({P::MoveForward}));
    // A frame not worth sending leaves the caller's package as it was, so the marker 99 survives.
    EXPECT_EQ(99, package.mActionBits);
}

TEST_F(PlayerInputTest, TheLocalPlayerReadsItsNineControlsAndRunsTheSearch)
{
    LocalPlayer& player = Local();
    for (int i = 0; i < 9; ++i)
        controls.amounts[i] = 0.1f * (i + 1);
    Read(player);
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(0.1f * (i + 1), player.mControls[i]);

    // The frame with all amounts at zero lies between the two presses, so that MoveLeft arrives as
    // a new press and not as one held over from the first frame. That press answers the first 2 in
    // the sequence and moves the position from 0 to 1.
    std::vector<char> sequence = {2, 2};
    player.SetSearchSequence(sequence);
    std::fill(controls.amounts, controls.amounts + 9, 0.0f);
    Read(player);
    controls.amounts[P::MoveLeft] = 1.0f;
    Read(player);
    EXPECT_EQ(1, player.mSequencePosition);
}

TEST_F(PlayerInputTest, ChattingEditsTheLineAndEnterQueuesIt)
{
    LocalPlayer& player = Local();
    controls.chat = 1.0f;
    Read(player);
    EXPECT_TRUE(player.mChatting);
    EXPECT_EQ(">", player.mChatText);
    controls.chat = 0.0f;

    controls.amounts[P::MoveForward] = 1.0f;
    // None of these keys may change the line: Backspace stops at the ">" prompt, F5 and Up carry
    // no character, and the 'x' is sent with its last argument false.
    controls.Type(8, SDLK_BACKSPACE);
    controls.Type(0, SDLK_F5);
    controls.Type(0, SDLK_UP);
    controls.Type('x', SDLK_x, false);
    Read(player);
    EXPECT_EQ(">", player.mChatText);
    // The controls are not read while the line is open.
    EXPECT_EQ(0.0f, player.mControls[P::MoveForward]);

    // "hi!" loses its last character to Backspace, and the first Enter queues "hi" without the
    // prompt. The second Enter finds the line closed and queues nothing, so exactly one message is
    // expected.
    controls.keys.clear();
    controls.Type('h');
    controls.Type('i');
    controls.Type('!');
    controls.Type(8, SDLK_BACKSPACE);
    controls.Type(13, SDLK_RETURN);
    controls.Type(13, SDLK_RETURN);
    controls.Type('z');
    Read(player);
    ASSERT_EQ(1u, player.mMessages.size());
    GameMessage const& line = player.mMessages.front();
    EXPECT_EQ(ChatText, line.mType);
    EXPECT_EQ(-1, line.mPlayer);
    EXPECT_EQ(-1, line.mValue);
    EXPECT_EQ("hi", line.GetChatText());
    EXPECT_FALSE(player.mChatting);
    // What follows Enter in the same frame waits for the next line, which
    // starts afresh.
    EXPECT_EQ("z", player.mChatText);
    // Opening the line again replaces the leftover "z" with a fresh prompt.
    controls.keys.clear();
    controls.chat = 1.0f;
    Read(player);
    EXPECT_EQ(">", player.mChatText);
}

TEST_F(PlayerInputTest, TheChatLineStopsAtItsCap)
{
    LocalPlayer& player = Local();
    player.mChatting = true;
    player.mChatText = ">";
    // All 300 characters arrive within one frame, more than the cap allows. The surplus is dropped
    // with a complaint on stderr, and the line stays open for what fitted.
    for (int i = 0; i < 300; ++i)
        controls.Type('a');
    ::testing::internal::CaptureStderr();
    Read(player);
    EXPECT_NE("", ::testing::internal::GetCapturedStderr());
    // The cap counts typed characters, so the prompt adds one.
    EXPECT_EQ(LocalPlayer::MaxChatText + 1, player.mChatText.size());
}

TEST_F(PlayerInputTest, WhileSuspendedEveryControlReadsZeroAndNothingIsTyped)
{
    LocalPlayer& player = Local();
    std::fill(controls.amounts, controls.amounts + 9, 1.0f);
    player.mInputSuspended = true;
    Read(player);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(0.0f, player.mControls[i]) << i;
    // An open chat line survives the suspension: the text stays, and the key typed meanwhile is
    // not added.
    player.mChatting = true;
    player.mChatText = ">a";
    controls.Type('b');
    Read(player);
    EXPECT_EQ(">a", player.mChatText);
}

TEST_F(PlayerInputTest, ALocalPlayerWithoutASourceReadsNothing)
{
    LocalPlayer& player = MakePlayer<LocalPlayer>();
    // A control left at 1 must be cleared even though there is nothing to read from, or the player
    // would go on walking.
    player.mControls[3] = 1.0f;
    Read(player);
    EXPECT_EQ(0.0f, player.mControls[3]);
    player.mChatting = true;
    // No expectation follows, as the call merely has to return with a chat line open and no source
    // to take keys from.
    Read(player);
}

TEST_F(PlayerInputTest, TheCountdownTurnsTheCameraAndKeepsTheBoostClock)
{
    LocalPlayer& player = Local();
    player.ResetPlayer();
    // ResetPlayer stamps mLastActionTime with the current time, so the clock is moved after it to
    // give the turn some time to cover.
    SetTime(1000);
    controls.amounts[P::TurnLeft] = 1.0f;
    Read(player);
    player.HandleLookingInput();
    EXPECT_NEAR(Pi / 2 + Pi, player.mCamera.ComputeAngle(), 1e-9);
    // The turn uses up the elapsed time by moving the stamp to now. Otherwise the next frame would
    // count the same time again.
    EXPECT_EQ(1000, player.mLastActionTime);
}

TEST_F(PlayerInputTest, ANetworkPlayerPlaysItsLastPackageEveryFrame)
{
    NetPlayer& player = MakePlayer<NetPlayer>();
    // Before the first package arrives, the player presses nothing.
    Read(player);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(0.0f, player.mControls[i]);
    InputPackage package;
    package.mActionBits = 8 | 32;
    package.mHeading = 15707;
    player.UseInputPackage(package);
    // No new package arrives during these frames. The stored one must be applied again in each, so
    // a sender can stay silent while its keys do not change.
    for (int frame = 0; frame < 3; ++frame)
    {
        Read(player);
        EXPECT_EQ(1.0f, player.mControls[P::MoveBackward]);
        EXPECT_EQ(1.0f, player.mControls[P::UseGag]);
        EXPECT_EQ(0.0f, player.mControls[P::MoveForward]);
        EXPECT_NEAR(1.5707, player.mCamera.ComputeAngle(), 1e-9);
    }
}

TEST_F(PlayerInputTest, PackagesNoSenderMakesAreRefusedWhole)
{
    NetPlayer& net = MakePlayer<NetPlayer>();
    TestPlayer& plain = MakePlayer();
    InputPackage good;
    good.mActionBits = 1;
    net.UseInputPackage(good);
    InputPackage badHeading;
    // 65535 lies above 62831, the largest heading PackHeading gives. In the other package, bit 128
    // belongs to no action.
    badHeading.mHeading = 65535;
    badHeading.mActionBits = 16;
    InputPackage badBit;
    badBit.mActionBits = 128 | 4;
    for (InputPackage const& bad : {badHeading, badBit})
    {
        ::testing::internal::CaptureStderr();
        net.UseInputPackage(bad);
        plain.UseInputPackage(bad);
        EXPECT_NE("", ::testing::internal::GetCapturedStderr());
        // Refusing is all or nothing: the good bits 16 and 4 in the bad packages are dropped too,
        // and the network player keeps the package it accepted before.
        EXPECT_EQ(1, net.mLastInput.mActionBits);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(0.0f, plain.mControls[i]);
    }
}

TEST_F(PlayerInputTest, AReceivedPositionMustBeANumberInsideTheLevel)
{
    // The level is centred on the origin, so 16 by 20 means x from -8 to 8 and y from -10 to 10,
    // and (100, -100) is pulled to (8, -10). A NaN or infinite coordinate has no place to be
    // pulled to and is refused.
    struct
    {
        float x, y;
        bool usable;
        double endX, endY;
    } const cases[] = {
        {1.5f, -2.0f, true, 1.5, -2.0},
        {100.0f, -100.0f, true, 8.0, -10.0},
        {std::nanf(""), 0.0f, false, 0, 0},
        {0.0f, INFINITY, false, 0, 0},
    };
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.x);
        InputPackage package;
        package.mHasPosition = true;
        package.mPosX = c.x;
        package.mPosY = c.y;
        // 7.0 marks an untouched result. In the infinity case x is a good 0.0, yet the 7.0 must
        // stay, so both coordinates are checked before either is written.
        math::vector<double, 2> position(7.0, 7.0);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(c.usable, ClampReceivedPosition(package, 16.0, 20.0, &position));
        std::string const complaints = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.usable, complaints.empty());
        if (c.usable)
        {
            EXPECT_DOUBLE_EQ(c.endX, position[0]);
            EXPECT_DOUBLE_EQ(c.endY, position[1]);
        }
        else
            EXPECT_DOUBLE_EQ(7.0, position[0]);
    }
    // A package that carries no position gives false whatever its coordinates are.
    InputPackage none;
    math::vector<double, 2> position;
    EXPECT_FALSE(ClampReceivedPosition(none, 16.0, 20.0, &position));
}

TEST_F(PlayerInputTest, AComputerPlayerWithoutPendingInputPressesNothing)
{
    // The player keeps a pointer to the module, so the module is declared first and is destroyed
    // last.
    c_AIMODULE module;
    auto player = std::make_unique<AIPlayer>(&module, 3u, Cowboy, 7);
    EXPECT_EQ(3u, player->mAIPlayerId);
    EXPECT_EQ(&module, player->mAIModule);
    std::fill(player->mControls, player->mControls + 9, 1.0f);
    std::vector<char> sequence = {0, 1, 2};
    player->SetSearchSequence(sequence);
    Read(*player);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(0.0f, player->mControls[i]) << i;
    EXPECT_FALSE(player->mAIInput.boost);
    EXPECT_EQ(0.0, player->mAIInput.turnLeft);
    // An empty frame is not a wrong key: the search stays at its first entry.
    EXPECT_EQ(0, player->mSequencePosition);
}

} // namespace
