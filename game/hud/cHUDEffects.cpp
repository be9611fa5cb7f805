// The HUD's effect queue, the effect-timer icons and the leader board.
#include "game/hud/cHUD.h"

#include "game/BasicPlayer.h"
#include "game/EffectTimerEvent.h"
#include "game/hud/HUDEffect.h"
#include "game/hud/HUDGamePort.h"
#include "game/hud/HUDNames.h"
#include "game/hud/LeaderBoardEffect.h"
#include "graphics/Graphics.h"
#include "graphics/scene/Sprite.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBProgressBar.h"
#include "platform/GameClock.h"
#include "platform/TimerManager.h"

using namespace hud_names;

namespace
{
// Advances the queued effects and the timer icons, applies what each effect changes when it lands,
// and keeps the leader board rows up to date. HandleEffects updates everything first and then
// removes finished effects; EffectLanded only reports larger refreshes through flags, so they run
// after the walk over the queue. Timer icons sit in mEffectTimers by EffectEvent and take their
// remaining time from the game's pending timer events. Leader board rows are found by player id,
// and players without a row are skipped. All of it is timed with the game clock.
int Now()
{
    return static_cast<int>(cTimer::GetTimer()->GetTime());
}

} // namespace

// What one effect does as it lands: its burst, and what the caller must
// refresh once every landed effect is gone.
void cHUD::EffectLanded(HUDEffect const& effect, bool& refresh, bool& emptyQueue)
{
    GUI::ZBPoint const target{effect.mTargetX, effect.mTargetY};
    // Raising the count lets the next UpdateInventory draw the landed item. The cap covers items
    // lost while the picture was flying: with 4 shown and 4 in the list, 5 is cut back to 4.
    auto const oneMoreShown = [this]
    {
        ++mItemsShown;
        if (mPlayer && mItemsShown > static_cast<int>(mPlayer->mInventory.size()))
            mItemsShown = static_cast<int>(mPlayer->mInventory.size());
    };
    switch (effect.mKind)
    {
    case HUDEffect::ItemToSlot:
        Burst(mWhoopieParticles, 0.75, target, 300, 75, 0.1);
        oneMoreShown();
        break;
    case HUDEffect::GoldItemToSlot:
        Burst(mStarParticles, 0.75, target, 300, 75, 0.1);
        oneMoreShown();
        break;
    case HUDEffect::JunkToSlot:
        Burst(mBagOCoalParticles, 0.75, target, 300, 75, 0.1);
        // Junk does not raise the count; it asks for a full refresh, which recounts the slots from
        // the player's list.
        refresh = true;
        break;
    case HUDEffect::SnakeCanHit:
        refresh = true;
        break;
    case HUDEffect::TreatPicture:
        Burst(mStarParticles, 1.2, target, 600, 75, 0.1);
        break;
    case HUDEffect::PeppermintTreat:
        Burst(mStarParticles, 1.2, target, 600, 75, 0.1);
        // Only a flag is set, because the caller is still walking the queue that has to be
        // emptied.
        emptyQueue = true;
        break;
    case HUDEffect::SmoresTreat:
        for (GUI::ZBImage* arrow : mOtherArrows)
            arrow->drawOn();
        RefreshMiniMap();
        Burst(mStarParticles, 1.2, target, 600, 100, 0.2);
        break;
    case HUDEffect::BottleOPopTreat:
        // The burst appears at the boost bar itself, not at the effect's own target.
        Burst(mStarParticles, 1.0, GetWidgetPosition(BOOST_METER_NAME), 500, 200, 0.1);
        if (GUI::ZBProgressBar* const bar =
                GUI::ZBMenu::GetMenu()->widget<GUI::ZBProgressBar>(BOOST_METER_NAME))
            bar->setOverlayColor(GUI::ZBColor{255, 255, 0}, true);
        // If this stayed true, UpdateBoostTint would switch the yellow overlay off as soon as the
        // meter fell to 99.5.
        mBoostFull = false;
        break;
    case HUDEffect::WhipperHit:
        Burst(mBagOCoalParticles, 1.2, target, 600, 75, 0.1);
        break;
    case HUDEffect::GagToLabel:
        Burst(mWhoopieParticles, 0.8, target, 300, 75, 0.1);
        UpdateCurrentGag();
        Render::Graphics::Instance()->UpdateScreenSprites();
        break;
    default:
        break;
    }
}

void cHUD::HandleEffects(int now)
{
    for (HUDEffect* effect : mEffects)
        effect->UpdateEvent(now);
    for (HUDEffect*& icon : mEffectTimers)
    {
        if (!icon)
            continue;
        icon->UpdateEvent(now);
        if (icon->IsEventOver())
        {
            delete icon;
            // The entry stays in the vector as null, since positions stand for EffectEvent values.
            icon = nullptr;
        }
    }

    bool refresh = false;
    bool emptyQueue = false;
    for (auto it = mEffects.begin(); it != mEffects.end();)
    {
        HUDEffect* const effect = *it;
        if (!effect->IsEventOver())
        {
            ++it;
            continue;
        }
        EffectLanded(*effect, refresh, emptyQueue);
        delete effect;
        // erase returns the next element, so the walk continues without touching the removed node.
        it = mEffects.erase(it);
    }

    if (refresh)
    {
        // Update calls HandleEffects again, but the landed effects are already gone and cannot
        // land twice. Only the outermost run clears the flag, so a deeper refresh does not let the
        // game events be read too early.
        bool const outer = !mInNestedUpdate;
        mInNestedUpdate = true;
        Update(0, true);
        if (outer)
            mInNestedUpdate = false;
        Render::Graphics::Instance()->UpdateScreenSprites();
    }
    if (emptyQueue)
    {
        for (HUDEffect* effect : mEffects)
            delete effect;
        mEffects.clear();
        // Dropped item pictures will never land to raise mItemsShown, so the full refresh sets
        // both the reserved and the shown count from the player's list.
        UpdateInventory(true);
        // What the dropped pictures would have shown on landing.
        UpdateCurrentGag();
        if (mPlayer && (mPlayer->mEffectFlags & BasicPlayer::SeeEveryPlayer))
        {
            for (GUI::ZBImage* arrow : mOtherArrows)
                arrow->drawOn();
            RefreshMiniMap();
        }
    }
}

// Shows or restarts the icon of one timed effect, provided it has a picture and the followed
// player is under that effect now. Otherwise it returns early and leaves an existing icon as it
// is.
void cHUD::InitalizeEffectTimer(EffectEvent ev)
{
    if (!mPlayer || ev < 0 || ev >= EffectEventCount || !TimedEffectCatalogue[ev].timerPicture)
        return;
    int const flags = mPlayer->mEffectFlags;
    bool holds = false;
    // Each effect keeps its state elsewhere: treats in the player's flags, the eclipse in the game
    // port, and the whipper in mControlsMessed.
    switch (ev)
    {
    case EffectBottleOPop:
    case EffectPeppermint:
    case EffectSmores:
    case EffectLollipop:
        holds = flags & BasicPlayer::TreatEffectFlags[ev];
        break;
    case EffectEclipse:
        holds = HUDGamePort::Installed().IsUnderTotalEclipse(mPlayerId);
        break;
    case EffectWhipper:
        holds = mPlayer->mControlsMessed;
        break;
    default:
        break;
    }
    if (!holds)
        return;

    // An existing icon is kept and only its time is set again below.
    if (!mEffectTimers[ev])
    {
        GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
        GUI::ZBLabel* const gagLabel = menu->widget<GUI::ZBLabel>(GAG_LABEL_NAME);
        GUI::ZBProgressBar* const bar = menu->widget<GUI::ZBProgressBar>(BOOST_METER_NAME);
        // Looked up before the icon exists, so that a page without them
        // leaves no icon behind on screen.
        if (!gagLabel || !bar)
            return;
        HUDEffect* const icon = new HUDEffect(
            HUDEffect::EffectTimerIcon,
            TIMER_EFFECT_IMAGE_PREFIX + TimedEffectCatalogue[ev].timerPicture + ".png", Now());
        double const S = Render::Texture::SpriteObject::Screen_Size;
        GUI::ZBPoint const g = gagLabel->absolutePosition();
        GUI::ZBPoint const b = bar->absolutePosition();
        double const gagBottom = g.y + gagLabel->height();
        // Halfway between the gag label's bottom and the bar's top: 0.80 and 0.90 give 0.85.
        double const y = gagBottom + (b.y - gagBottom) * 0.5;
        // The bar's width is split into one column per EffectEvent, with the icon centred in its
        // own. Event 2 sits 2.5 columns from the left edge, so icons keep their places whichever
        // effects are running.
        float const w = bar->width() / static_cast<float>(EffectEventCount);
        icon->mTargetX = static_cast<float>((b.x + w * ev + w * 0.5) * S - S * 0.5);
        icon->mTargetY = static_cast<float>(S * 0.5 - y * S);
        mEffectTimers[ev] = icon;
    }

    int const total = EffectEventTimes[ev];
    // The full duration stands if no matching timer event is found below.
    int left = total;
    if (Util::TimerObject* const timers = HUDGamePort::Installed().EffectTimers())
    {
        for (Util::TimerEvent* event : timers->m_TimerEvents)
        {
            EffectTimerEvent const* const effect = dynamic_cast<EffectTimerEvent const*>(event);
            if (!effect)
                continue;
            GameMessage const& m = effect->mMessage;
            bool match = false;
            auto const names = [&m, this]
            {
                // The data bytes are compared as signed player ids. Plain char is unsigned on some
                // platforms, so the cast keeps the comparison the same everywhere.
                for (char byte : m.mData)
                    if (static_cast<signed char>(byte) == mPlayerId)
                        return true;
                return false;
            };
            // Hits and eclipses list the affected players in the message data, while a treat names
            // its player in mPlayer. IsTreat is tested before the value is used as an index into
            // the catalogue.
            if (ev == EffectWhipper)
                match = m.mType == GagHit && m.mValue == WhipperSnapper && names();
            else if (ev == EffectEclipse)
                match = m.mType == TrickPlayed && m.mValue == TrickEclipse && names();
            else
                match = m.mType == TreatGiven && m.mPlayer == mPlayerId && IsTreat(m.mValue) &&
                        TrickAndTreatCatalogue[m.mValue].effect == ev;
            if (match)
            {
                left = timers->GetTimeLeft(event->m_TimerID);
                break;
            }
        }
    }
    mEffectTimers[ev]->InitalizeEffectTimer(total, left, Now());
}

void cHUD::InitalizeAllEffectTimers()
{
    // All icons go first, because InitalizeEffectTimer never removes one; only effects the current
    // player is under come back.
    for (HUDEffect*& icon : mEffectTimers)
    {
        delete icon;
        icon = nullptr;
    }
    if (!mPlayer)
        return;
    for (EffectEvent ev : {EffectEclipse, EffectBottleOPop, EffectPeppermint, EffectSmores,
                           EffectLollipop, EffectWhipper})
        InitalizeEffectTimer(ev);
}

// --- leader board

void cHUD::SetupLeaderBoard()
{
    // Every row is emptied first, so rows of players no longer in the match do not keep old
    // contents.
    for (auto& row : mLeaderBoard)
        row.second->SetupLeaderBoard(nullptr, 0);
    int place = 0;
    for (auto const& entry : HUDGamePort::Installed().Players())
    {
        auto const row = mLeaderBoard.find(entry.first);
        if (row == mLeaderBoard.end())
            continue;
        row->second->SetupLeaderBoard(entry.second, place);
        // Counted only for players that have a row, so the places have no gaps.
        ++place;
    }
}

void cHUD::ShowLeaderBoard(bool show)
{
    for (auto& row : mLeaderBoard)
        row.second->DisplayEffect(show);
}

void cHUD::UpdatePlayersList()
{
    int const now = Now();
    for (auto const& entry : HUDGamePort::Installed().Players())
    {
        auto const row = mLeaderBoard.find(entry.first);
        if (row == mLeaderBoard.end())
            continue;
        row->second->UpdateLeaderBoard(entry.second, now);
        row->second->ShowGone(HUDGamePort::Installed().HasLeft(entry.first));
    }
}

void cHUD::SortLeaderBoard()
{
    std::map<int, BasicPlayer*> const& players = HUDGamePort::Installed().Players();
    std::map<int, int> ranking;
    // Each pass gives the next place to the unranked player with the most items. Players come in
    // id order and only a higher count replaces the best, so ties go to the lower id: counts 3, 5,
    // 5 for ids 0, 1, 2 put id 1 first, id 2 second and id 0 third.
    for (std::size_t i = 0; i < players.size(); ++i)
    {
        int best = -1;
        int bestCount = 0;
        for (auto const& entry : players)
        {
            if (ranking.count(entry.first) || !entry.second)
                continue;
            int const c = entry.second->CountListItems(false);
            // The test for -1 lets the first candidate win even with a count of 0.
            if (best == -1 || c > bestCount)
            {
                best = entry.first;
                bestCount = c;
            }
        }
        // Null players are never ranked, so the candidates can run out before the passes do.
        if (best == -1)
            break;
        ranking[best] = static_cast<int>(i);
    }
    int const now = Now();
    for (auto const& entry : ranking)
    {
        auto const row = mLeaderBoard.find(entry.first);
        if (row != mLeaderBoard.end())
            row->second->SetPosition(entry.second, now);
    }
    Render::Graphics::Instance()->UpdateScreenSprites();
}
