/*
 * Places and animates one player's bar and count label. SetupLeaderBoard puts the row in a place
 * and makes it active; UpdateLeaderBoard then refreshes the counts, retimes the wiggle when the
 * carried number changes and ends in UpdateEffect, which works out slide and wiggle from the time
 * passed in. SetPosition records a new target and depth, and the row moves at the next update. A
 * slide is running while mFromPlace differs from mPlace.
 */
#include "game/hud/LeaderBoardEffect.h"

#include "game/BasicPlayer.h"
#include "gui/ZBColor.h"
#include "gui/ZBLabel.h"
#include "gui/ZBProgressBar.h"
#include "gui/ZBText.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace
{
float const Gap = 0.005f;
float const Top = 0.05f;
double const SlideTime = 1000.0;
double const WiggleAmplitude = 0.02;
double const WiggleDivisor = 6283.0;
double const WiggleBase = 10.0;
double const WiggleSpan = 20.0;
float const DepthBase = 14.0f;
} // namespace

LeaderBoardEffect::LeaderBoardEffect()
    : mWiggleStart(0), mNumberLabel(nullptr), mProgressBar(nullptr), mPlace(0), mFromPlace(0),
      mMoveStart(0), mActive(false), mWiggleSpeed(0.0f), mCarried(0), mDisplayed(false)
{
    InitalizeLeaderBoard();
}

LeaderBoardEffect::~LeaderBoardEffect()
{
    delete mNumberLabel;
    delete mProgressBar;
}

void LeaderBoardEffect::InitalizeLeaderBoard()
{
    GUI::ZBText* const number = new GUI::ZBText();
    number->setText("0");
    mNumberLabel = new GUI::ZBLabel(nullptr, "leader board number", number, nullptr);
    GUI::ZBText* const name = new GUI::ZBText();
    name->setText("Player");
    mProgressBar =
        new GUI::ZBProgressBar(nullptr, "leader board progress", 0.0f, name, nullptr, nullptr);
}

// Takes a fractional place so that a sliding row can lie between two others: with a bar height of
// 0.045, place 2.5 gives 2.5 * 0.05 + 0.05 = 0.175.
void LeaderBoardEffect::PlaceY(double place)
{
    float const h = mProgressBar->height();
    float const barY = static_cast<float>(place * (h + Gap) + Top);
    mProgressBar->setY(barY);
    mNumberLabel->setY(barY + (h - mNumberLabel->height()) * 0.5f);
}

void LeaderBoardEffect::SetDepth()
{
    // Place 0 gets z 14 and place 3 gets 11, so rows with different places keep different depths
    // while they slide across each other.
    mProgressBar->setZ(DepthBase - mPlace);
    mNumberLabel->setZ(DepthBase - mPlace);
}

void LeaderBoardEffect::ShowCounts(BasicPlayer const* player)
{
    int const delivered = player->CountListItems(false);
    std::size_t const listed = player->mPorchlarkList.size();
    // An empty list would divide by zero; 3 delivered of 12 gives 0.25.
    mProgressBar->setPercentage(listed ? static_cast<float>(delivered / double(listed)) : 0.0f);
    std::ostringstream text;
    text << delivered;
    mNumberLabel->setText(text.str());
}

void LeaderBoardEffect::SetupLeaderBoard(BasicPlayer const* player, int place)
{
    if (!player)
    {
        // mDisplayed is left as it was, so a row that was on show is drawn again as soon as it
        // gets a player.
        mActive = false;
        mNumberLabel->drawOff();
        mProgressBar->drawOff();
        return;
    }
    ShowCounts(player);
    mProgressBar->setText(player->mName);
    float const barX = 1.0f - (mProgressBar->width() + Gap);
    mProgressBar->setX(barX);
    float const h = mProgressBar->height();
    mProgressBar->setY(place * (h + Gap) + Top);
    mNumberLabel->setX(barX - (mNumberLabel->width() + Gap));
    mNumberLabel->setY(mProgressBar->y() + (h - mNumberLabel->height()) * 0.5f);
    mActive = true;
    mWiggleSpeed = 0.0f;
    mCarried = 0;
    // Equal places mean no slide, so a newly set up row stands in its place at once.
    mPlace = mFromPlace = place;
    SetDepth();
    if (mDisplayed)
    {
        mNumberLabel->draw();
        mProgressBar->draw();
    }
}

void LeaderBoardEffect::UpdateLeaderBoard(BasicPlayer const* player, int now)
{
    if (!player || !mActive)
        return;
    ShowCounts(player);
    int const carried = static_cast<int>(player->mInventory.size());
    if (carried != mCarried)
    {
        mCarried = carried;
        double const s0 = mWiggleSpeed;
        // Speed runs from 10 for an empty inventory to 30 for a full one: 2 of 4 carried gives 20,
        // one swing in about 987 ms.
        double const s1 =
            player->mInventoryCapacity > 0
                ? double(carried) / player->mInventoryCapacity * WiggleSpan + WiggleBase
                : WiggleBase;
        mWiggleSpeed = static_cast<float>(s1);
        // Shifts the start so that the sine keeps its value at the new speed and the bar does not
        // jump. After 314 ms at speed 10 the angle is about 0.5; speed 20 reaches that in 157 ms,
        // so the start becomes about now - 157. The asin folds a larger angle back to one with the
        // same sine.
        if (s0 > 0.0)
            mWiggleStart =
                now -
                static_cast<int>(std::asin(std::sin(s0 * (now - mWiggleStart) / WiggleDivisor)) *
                                 WiggleDivisor / s1);
        else
            mWiggleStart = now;
    }
    UpdateEffect(now);
}

void LeaderBoardEffect::UpdateEffect(int now)
{
    if (!mActive)
        return;
    if (mPlace != mFromPlace)
    {
        double f = (now - mMoveStart) / SlideTime;
        bool const ended = f >= 1.0;
        if (ended)
            f = 1.0;
        // Sliding from 3 to 1, f = 0.25 gives place 2.5.
        PlaceY(mFromPlace + f * (mPlace - mFromPlace));
        if (ended)
            mFromPlace = mPlace;
    }
    double x = 1.0 - (mProgressBar->width() + Gap);
    // The absolute value keeps the swing to the left of the resting position, by at most 0.02.
    if (mCarried > 0)
        x -= std::fabs(WiggleAmplitude *
                       std::sin(mWiggleSpeed * (now - mWiggleStart) / WiggleDivisor));
    mProgressBar->setX(static_cast<float>(x));
    mNumberLabel->setX(static_cast<float>(x - (mNumberLabel->width() + Gap)));
    if (mDisplayed)
    {
        mNumberLabel->draw();
        mProgressBar->draw();
    }
}

void LeaderBoardEffect::SetPosition(int place, int now)
{
    if (place == mPlace)
        return;
    if (mPlace == mFromPlace)
    {
        mMoveStart = now;
        mPlace = place;
    }
    else
    {
        // Redirects a running slide without a jump: the new one runs from the old target, with its
        // start shifted so that it passes the current spot now. Halfway from 3 to 1 the row is at
        // 2; for a new place 4, m = (2 - 1) / (4 - 1), so the start is now - 333. The early return
        // above keeps the divisor from being zero.
        double const f = (now - mMoveStart) / SlideTime;
        double const p = mFromPlace + f * (mPlace - mFromPlace);
        double const m = (p - mPlace) / (place - mPlace);
        mMoveStart = now - static_cast<int>(m * SlideTime);
        mFromPlace = mPlace;
        mPlace = place;
    }
    SetDepth();
}

void LeaderBoardEffect::DisplayEffect(bool show)
{
    // Asking to show a row without a player clears mDisplayed, so it has to be asked for again
    // once the row is set up.
    if (show && mActive)
    {
        mNumberLabel->draw();
        mProgressBar->draw();
        mDisplayed = true;
    }
    else
    {
        mNumberLabel->drawOff();
        mProgressBar->drawOff();
        mDisplayed = false;
    }
}

void LeaderBoardEffect::ShowGone(bool gone)
{
    if (gone == mGone)
        return;
    mGone = gone;
    // Both tints share the bar's one overlay, so this clears a yellow one too; the early return
    // keeps repeated calls from wiping a later selection.
    SelectLeaderBoard(false);
    if (gone)
        mProgressBar->setOverlayColor(GUI::ZBColor{150, 150, 150}, true);
}

void LeaderBoardEffect::SelectLeaderBoard(bool selected)
{
    if (selected)
        mProgressBar->setOverlayColor(GUI::ZBColor{255, 255, 0}, true);
    else
        mProgressBar->setOverlayColor(GUI::ZBColor{0, 0, 0}, false);
}
