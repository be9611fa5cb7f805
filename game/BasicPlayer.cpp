/*
 * Builds a player, derives its abilities from its stats, readies it for a match and releases what
 * it owns. InitalizeCharacter copies a row of the stats table and IncreaseLowestStat raises one
 * entry; both then go through ComputeAbilities, so speeds, capacity, sequence length and gag reach
 * follow mStats. Code that writes mStats directly has to call ComputeAbilities itself. The name
 * label is separate: it is replaced on every naming and freed with the player.
 */
#include "game/BasicPlayer.h"

#include "graphics/GraphicObject.h"
#include "graphics/Graphics.h"
#include "graphics/scene/Sprite.h"
#include "gui/ZBColor.h"
#include "gui/ZBImage.h"
#include "gui/ZBText.h"
#include "platform/GameClock.h"

#include <algorithm>
#include <iostream>

namespace
{

// Speed, inventory, boost, intelligence and gag of the four characters.
int const CharacterStats[4][BasicPlayer::StatCount] = {
    {6, 6, 6, 6, 6},  // tomboy
    {9, 7, 2, 5, 7},  // greaser
    {0, 9, 7, 2, 12}, // cowboy
    {4, 2, 12, 10, 2} // schoolgirl
};

int const MaxStat = 12;

} // namespace

BasicPlayer::BasicPlayer()
    : mModel(nullptr), mControls{}, mPrevControls{}, mRunAnimSpeed(1.0), mDramaticCamera(false),
      mDramaticCameraTime(0), mDramaticTargetAngle(0.0), mDramaticTurnRate(2.09), mWalkSpeed(0.0),
      mBoostSpeed(0.0), mBoostMeter(0.0), mInventoryCapacity(0), mSequenceLength(0),
      mCurrentSpeed(0.0), mStats{}, mCurGag(NoGag), mName("Player"),
      mActionHandlers{&BasicPlayer::HandleMoveForward, &BasicPlayer::HandleMoveBackward,
                      &BasicPlayer::HandleMoveLeft,    &BasicPlayer::HandleMoveRight,
                      &BasicPlayer::HandleTurnLeft,    &BasicPlayer::HandleTurnRight,
                      &BasicPlayer::HandleSearch,      &BasicPlayer::HandleUseGag,
                      &BasicPlayer::HandleBoost},
      mLastActionTime(0), mGagThrowTime(0), mGagThrown(false), mControlsMessed(false), mMessKind(0),
      mEffectFlags(0), mSequencePosition(-1), mSearchAttemptOver(false), mSequenceControls{},
      mSwallowKey(false), mNameLabel(nullptr), mGagBlocked(false), mChatting(false),
      mThrowingGag(false), mBusy(false), mExhausted(false), mHitByGag(false), mIdleTime(0),
      mLastIdleCheck(0), mLeaveUseGag(&BasicPlayer::leavingUseGagAnimation),
      mLeaveSearching(&BasicPlayer::leavingSearchingAnimation),
      mLeaveHitByGag(&BasicPlayer::leavingHitByGagAnimation),
      mLeaveDoorKnock(&BasicPlayer::leavingDoorKnockAnimation)
{
    m_Circle.center = vec2(0.0, 0.0);
    m_Circle.radius = 0.0;
    mCamera.ComputeNewVectors();
    mSpot.SetColor(YellowOrange);
    mSpot.SetVisible(false);
    // The callables were built with a method only and get their object here. The model is later
    // handed pointers to these members, so the player must stay at one address.
    mLeaveUseGag.m_object = this;
    mLeaveSearching.m_object = this;
    mLeaveHitByGag.m_object = this;
    mLeaveDoorKnock.m_object = this;
}

BasicPlayer::~BasicPlayer()
{
    FreeNameLabel();
    if (!mModel)
        return;
    // Without a renderer the model is gone with it.
    if (Render::Graphics* const graphics = Render::GraphicsOrNull())
    {
        // The model's texture was made for this player alone.
        int const texture = mModel->m_TextureID;
        // The model may still be waiting to tell us its animation ended.
        mModel->m_EndCallback = nullptr;
        // The texture number was read beforehand, since the model may not be used after this call.
        graphics->DeleteObject(mModel);
        // The image is found through the texture, so it has to be looked up before the texture is
        // unloaded.
        Render::Texture::Image* const image = graphics->GetImageFromTexture(texture);
        graphics->UnloadResource(texture);
        graphics->DeleteImage(image);
    }
    mModel = nullptr;
}

int BasicPlayer::Now()
{
    return static_cast<int>(cTimer::GetTimer()->GetTime());
}

void BasicPlayer::InitalizeCharacter(CharacterTypes type)
{
    mBoostMeter = 100.0;
    m_Circle.radius = 0.45;
    // The range check protects the table index. With an unknown type the abilities below are still
    // computed, from the stats already there.
    if (type >= Tomboy && type <= Schoolgirl)
        std::copy(CharacterStats[type], CharacterStats[type] + StatCount, mStats);
    ComputeAbilities();
}

// The 70 is the speed of a stat of 6, so the tomboy (all sixes) walks at 3, boosts at 5, carries 9
// items, types 6 symbols and has a gag reach of 2.5. Each speed also takes a fifth from the other
// stat.
void BasicPlayer::ComputeAbilities()
{
    double const speed = 40 + 5 * mStats[SpeedStat];
    double const boost = 40 + 5 * mStats[BoostStat];
    mWalkSpeed = (speed * 0.8 + boost * 0.2) / 70 * 3;
    mBoostSpeed = (speed * 0.2 + boost * 0.8) / 70 * 5;
    mInventoryCapacity = mStats[InventoryStat] + 3;
    // Integer division makes stats pair up: intelligence 5 gives 7 / 2 + 3 = 6, the same as 6
    // does. Stats 0 to 12 give 9 down to 3 symbols, which stays within MaxSequenceLength.
    mSequenceLength = (12 - mStats[IntelligenceStat]) / 2 + 3;
    mGagArea.radius = 1 + 0.25 * mStats[GagStat];
    mSpot.SetSize(mGagArea.radius);
}

void BasicPlayer::IncreaseLowestStat()
{
    int lowest = -1;
    // The strict comparison keeps the first of equal stats: the schoolgirl's inventory and gag are
    // both 2, and inventory rises to 6.
    for (int i = 0; i < StatCount; ++i)
        if (mStats[i] < MaxStat && (lowest < 0 || mStats[i] < mStats[lowest]))
            lowest = i;
    // With every stat at its maximum the treat changes nothing.
    if (lowest < 0)
        return;
    mStats[lowest] = std::min(mStats[lowest] + 4, MaxStat);
    ComputeAbilities();
}

void BasicPlayer::ResetPlayer()
{
    int const now = Now();
    mMoveDirection = vec2(0.0, 0.0);
    std::fill(mControls, mControls + ControlCount, 0.0f);
    // All timers start from the same moment, so the first frame does not count the time before the
    // match as idling, turning or boost recovery.
    mLastIdleCheck = now;
    mLastActionTime = now;
    mGagThrowTime = now;
    mIdleTime = 0;
    mControlsMessed = false;
    // Copied after the clearing, so that no key appears to have just been released when the match
    // starts.
    std::copy(mControls, mControls + ControlCount, mPrevControls);
    std::copy(mControls, mControls + ControlCount, mSequenceControls);
    mGagBlocked = false;
    mBoostMeter = 100.0;
    mSwallowKey = false;
}

void BasicPlayer::SetPlayerName(std::string const& name)
{
    mName = name;
    FreeNameLabel();
    try
    {
        GUI::ZBText text(mName);
        text.setSize(50, 50);
        text.setColor(GUI::ZBColor{0, 0, 0});
        float const width = text.width();
        float const height = text.height();
        // The image takes the measured size of the text, so the text has to be sized first.
        mNameLabel = new GUI::ZBImage(width, height, mName, false);
        mNameLabel->draw(text, 0.0f, 0.0f, true, false);
    }
    catch (char const* error)
    {
        // Without a font the match goes on, only without this name above
        // the player.
        std::cerr << "Player \"" << mName << "\" has no name label: " << error << '\n';
        // Drops a label that was created before the drawing failed; with none created this does
        // nothing.
        FreeNameLabel();
    }
}

void BasicPlayer::UpdateNameLabel(bool visible, double angle)
{
    if (!mNameLabel)
        return;
    if (visible)
        mNameLabel->drawOn();
    else
        mNameLabel->drawOff();
    // The angle turns the name about the vertical so that it faces the
    // local camera.
    if (mNameLabel->mSprite)
        mNameLabel->mSprite->m_Rotation[1] = angle;
}

void BasicPlayer::FreeNameLabel()
{
    delete mNameLabel;
    // Cleared so that a second call, or UpdateNameLabel, finds no label instead of a deleted one.
    mNameLabel = nullptr;
}
