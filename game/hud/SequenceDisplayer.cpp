/*
 * Turns changes of the followed player's sequence position into effects. Update compares that
 * position with mShownPosition: a value from 0 up is the key now due, while -3, -2 and -1 lead to
 * the wrong, right and cancelled endings. The handlers create effects or change their state;
 * UpdateEffects then animates them and deletes those whose ending is over. Update therefore has to
 * be called regularly, also while the position stands still, or the endings do not finish.
 */
#include "game/hud/SequenceDisplayer.h"

#include "game/BasicPlayer.h"
#include "game/hud/HUDGamePort.h"
#include "game/hud/HUDSoundPort.h"
#include "game/hud/SequenceEffect.h"
#include "graphics/Graphics.h"
#include "platform/GameClock.h"

#include <algorithm>
#include <string>

namespace
{
int Now()
{
    return static_cast<int>(cTimer::GetTimer()->GetTime());
}

void ResortOverlay()
{
    if (Render::Graphics* const graphics = Render::GraphicsOrNull())
        graphics->UpdateScreenSprites();
}

// Tests a range of state numbers, so it depends on their order; SequenceEffect::IsEventOver uses
// the same range and has to agree with it.
bool IsEnding(SequenceEffect const* effect)
{
    return effect->mState >= SequenceEffect::Passed && effect->mState <= SequenceEffect::Right;
}
} // namespace

SequenceDisplayer::SequenceDisplayer() : mPlayer(nullptr), mShownPosition(-1) {}

SequenceDisplayer::~SequenceDisplayer()
{
    ClearSequenceDisplay();
}

void SequenceDisplayer::SetPlayer(BasicPlayer const* player)
{
    if (player == mPlayer)
        return;
    // Effects already in the list are left alone; ClearSequenceDisplay deletes them. A player in
    // mid sequence gets the row from the current key on, without step sounds.
    mPlayer = player;
    if (!player)
        return;
    mShownPosition = player->mSequencePosition;
    if (mShownPosition >= 0)
        InitalizeSequence();
}

void SequenceDisplayer::ClearSequenceDisplay()
{
    for (SequenceEffect* effect : mEffects)
        delete effect;
    mEffects.clear();
}

void SequenceDisplayer::Update()
{
    if (!mPlayer)
        return;
    int const p = mPlayer->mSequencePosition;
    int const b = mShownPosition;
    // Wrong and cancelled endings need a sequence on show, hence b >= 0. A position that drops but
    // stays at 0 or above matches no branch and is just taken over.
    if (p != b)
    {
        if (b < 0 && p >= 0)
            InitalizeSequence();
        else if (b >= 0 && b < p)
        {
            // One step and one sound per key, but never past the sequence's
            // end whatever the position claims.
            int const keys = static_cast<int>(mPlayer->mSearchSequence.size());
            while (mShownPosition < p && mShownPosition < keys)
                NextSequenceKey();
        }
        else if (p == -3 && b >= 0)
            SequenceWrong();
        else if (p == -2)
            SequenceRight();
        else if (p == -1 && b >= 0)
            SequenceCancled();
        // Comes after the handlers, some of which write -1, so that the next call sees no change
        // and an ending starts once.
        mShownPosition = p;
    }
    UpdateEffects();
}

void SequenceDisplayer::InitalizeSequence()
{
    if (!mPlayer || mPlayer->mSequencePosition < 0)
        return;
    int const p = mPlayer->mSequencePosition;
    int const keys = static_cast<int>(mPlayer->mSearchSequence.size());
    int const now = Now();
    // Slots count from the current key: at position 2 of 10, keys 2 to 7 fill slots 0 to 5. Near
    // the end the row is shorter.
    int const end = std::min(p + SequenceEffect::ms_NumberOfSlots, keys);
    for (int i = p; i < end; ++i)
        mEffects.push_back(new SequenceEffect(mPlayer->mSearchSequence[i], p, now, i - p));
    ResortOverlay();
}

void SequenceDisplayer::NextSequenceKey()
{
    if (mPlayer)
    {
        HUDGamePort::vec2 const ground(mPlayer->m_Circle.center[0], mPlayer->m_Circle.center[1]);
        double const height = HUDGamePort::Installed().CalcHeight(ground);
        // Uses the position before the step, so the first key plays "Search Sequence 0". The
        // ground height goes in as the middle coordinate.
        HUDSoundPort::Play("Search Sequence " + std::to_string(mShownPosition), ground[0], height,
                           ground[1]);
    }
    ++mShownPosition;
    // Runs before the new key is added, because that one starts in the last slot and must not
    // shift. Ending effects keep their course.
    for (SequenceEffect* effect : mEffects)
        if (!IsEnding(effect))
            effect->MoveToNextSlot();
    int const s = mShownPosition;
    int const keys = mPlayer ? static_cast<int>(mPlayer->mSearchSequence.size()) : 0;
    // The last slot is refilled while a key is left for it: with 8 keys, s = 2 adds key 7 and s =
    // 3 adds none. The 5 equals ms_NumberOfSlots - 1 and has to change with it.
    if (keys >= s + SequenceEffect::ms_NumberOfSlots)
        mEffects.push_back(new SequenceEffect(mPlayer->mSearchSequence[s + 5], s + 5, Now(),
                                              SequenceEffect::ms_NumberOfSlots - 1));
    ResortOverlay();
}

void SequenceDisplayer::SequenceWrong()
{
    HUDSoundPort::PlayAtListener("Search Sequence Fail");
    for (SequenceEffect* effect : mEffects)
        if (!IsEnding(effect))
            effect->SetEffectState(SequenceEffect::Wrong);
    mShownPosition = -1;
}

void SequenceDisplayer::SequenceRight()
{
    // Just the highlighted key flies off; keys already passed finish their own ending.
    for (SequenceEffect* effect : mEffects)
        if (effect->mState == SequenceEffect::Current)
            effect->SetEffectState(SequenceEffect::Right);
    mShownPosition = -1;
}

void SequenceDisplayer::SequenceCancled()
{
    for (SequenceEffect* effect : mEffects)
        if (!IsEnding(effect))
            effect->SetEffectState(SequenceEffect::Cancelled);
}

void SequenceDisplayer::UpdateEffects()
{
    int const now = Now();
    for (auto it = mEffects.begin(); it != mEffects.end();)
    {
        (*it)->UpdateEffect(now);
        // Tested after the update, because IsEventOver goes by the time of the effect's last
        // update.
        if ((*it)->IsEventOver())
        {
            delete *it;
            it = mEffects.erase(it);
        }
        else
            ++it;
    }
}
