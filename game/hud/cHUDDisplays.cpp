// The HUD's inventory slots and gag label, the boost bar and the time left,
// and the chat lines.
#include "game/hud/cHUD.h"

#include "game/BasicPlayer.h"
#include "game/LocalPlayer.h"
#include "game/hud/HUDEffect.h"
#include "game/hud/HUDGamePort.h"
#include "game/hud/HUDNames.h"
#include "graphics/Graphics.h"
#include "graphics/scene/Sprite.h"
#include "gui/ZBColor.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBProgressBar.h"
#include "platform/GameClock.h"

#include <string>

using namespace hud_names;

namespace
{
// Copies the followed player's state into the page's widgets: inventory slots, gag label, boost
// bar, time left and chat lines. Widgets are looked up by name at each use, and a missing one is
// skipped. The inventory shares three counters with the effect queue: mItemsReserved grows when a
// picture takes off, mItemsShown when it lands, and mFirstSlotToDraw marks where the next partial
// redraw begins. The boost tint works on crossings, with three flags remembering the last state,
// so a tint set elsewhere stays until a rule changes it.
template <typename T> T* Find(std::string const& name)
{
    return GUI::ZBMenu::GetMenu()->widget<T>(name);
}

// The table needs one word for each value from Black to White, in enum order. Values outside that
// range give "blank".
char const* ColourWord(int colour)
{
    static char const* const words[] = {"black", "red",    "green",         "yellow", "purple",
                                        "blue",  "orange", "yellow-orange", "no"};
    return colour >= Black && colour <= White ? words[colour] : "blank";
}

GUI::ZBColor const GreenTint{0, 255, 0};
GUI::ZBColor const RedTint{255, 0, 0};
GUI::ZBColor const YellowTint{255, 255, 0};
GUI::ZBColor const PlainTint{255, 255, 255};
// Both limits are strict and on the meter's 0 to 100 scale: 99.5 is not yet full, and 3.0 is no
// longer low.
double const FullMeter = 99.5;
double const LowMeter = 3.0;
} // namespace

// --- inventory and gag

void cHUD::UpdateInventory(bool full)
{
    if (mPlayer && full)
    {
        int const n = static_cast<int>(mPlayer->mInventory.size());
        // A full refresh trusts the player's list alone, so items whose pictures are still flying
        // count as shown at once.
        mItemsReserved = mItemsShown = n;
        mFirstSlotToDraw = 0;
    }
    // Without a player these iterators belong to no list; every use below tests mPlayer first, so
    // they are never compared or read.
    auto entry = mPlayer ? mPlayer->mInventory.begin() : std::list<Item>::const_iterator();
    auto const end = mPlayer ? mPlayer->mInventory.end() : std::list<Item>::const_iterator();
    for (int skipped = 0; mPlayer && skipped < mFirstSlotToDraw && entry != end; ++skipped)
        ++entry;
    bool changed = false;
    // A partial redraw starts at the first slot not yet filled. With five items shown before and a
    // sixth just landed, five entries are skipped, slot 5 gets the sixth item, slots 6 to 14 are
    // drawn without one, and the next redraw starts at 6.
    for (int i = mFirstSlotToDraw < 0 ? 0 : mFirstSlotToDraw; i < SlotCount; ++i)
    {
        ItemColor colour = White;
        bool gold = false;
        if (!mPlayer)
            colour = White;
        else if (i >= mPlayer->mInventoryCapacity && i != 0)
            colour = NoColor;
        else if (entry != end && i < mItemsShown)
        {
            colour = entry->element.GetColor();
            gold = entry->gold;
            ++entry;
        }
        // The call stands left of the || so that it runs for every slot; the other way round, the
        // first change would stop the later slots from being drawn.
        changed = SetInventoryColor(colour, i, gold) || changed;
    }
    mFirstSlotToDraw = mItemsShown;
    if (changed)
        Render::Graphics::Instance()->UpdateScreenSprites();
}

// Returns true only if the slot's picture was replaced, which lets UpdateInventory skip the sprite
// update when nothing changed.
bool cHUD::SetInventoryColor(ItemColor const& colour, int slot, bool gold)
{
    if (slot < 0 || slot >= SlotCount)
        return false;
    GUI::ZBLabel* const label = Find<GUI::ZBLabel>(INVENTORY_LABEL_PREFIX + std::to_string(slot));
    if (!label)
        return false;
    std::string word = ColourWord(colour);
    if (gold)
        word += "-gold";
    std::string const file = INVENTORY_IMAGE_PREFIX + word + INVENTORY_IMAGE_POSTFIX;
    bool changed = false;
    // Comparing file names avoids creating a new image on every frame for an unchanged slot.
    if (!label->image() || label->image()->fileName() != file)
    {
        label->setImage(new GUI::ZBImage(file, "", false));
        changed = true;
    }
    // AddItem reads this flag to step over slots that already show an item.
    mInventorySlotUsed[slot] = word != "no" && word != "blank";
    return changed;
}

void cHUD::AddItem(int time, char element, bool gold)
{
    if (!mPlayer)
        return;
    GameListElement const item = GameListElement::ConvertNumberToElement(element);
    int const index = ItemCatalogueIndex(item);
    std::string picture = ITEM_IMAGE_PREFIX;
    // Only real items have gold pictures; junk shows its plain gag picture.
    if (gold && IsItemKind(item.kind))
        picture += "Gold-";
    if (index >= 0)
        picture += ItemCatalogue[index].picture;
    picture += GAG_IMAGE_POSTFIX;

    // The search starts after the reserved slots, not the shown ones. With three items shown and
    // one in flight, mItemsReserved is 4 and the next picture aims at slot 4 or later.
    int slot = mItemsReserved < 0 ? 0 : mItemsReserved;
    while (slot < SlotCount && mInventorySlotUsed[slot])
        ++slot;
    // The slot must lie within both the row and the player's capacity; otherwise the picture flies
    // without a target and reserves nothing.
    if (static_cast<unsigned>(slot) < static_cast<unsigned>(SlotCount) &&
        static_cast<unsigned>(slot) < static_cast<unsigned>(mPlayer->mInventoryCapacity))
    {
        GUI::ZBPoint const target =
            GetWidgetPosition(INVENTORY_LABEL_PREFIX + std::to_string(slot));
        // The gold mark is tested before the junk kind, and the kind chosen here decides in
        // EffectLanded how the slot is refreshed.
        HUDEffect::HUDEffectKind const kind = item.HasGoldMark()      ? HUDEffect::GoldItemToSlot
                                              : item.kind == JunkKind ? HUDEffect::JunkToSlot
                                                                      : HUDEffect::ItemToSlot;
        HUDEffect* const effect = new HUDEffect(kind, picture, time);
        effect->mTargetX = target.x;
        effect->mTargetY = target.y;
        // Raised at take-off, while mItemsShown waits for the landing, so two quick pickups do not
        // aim at the same slot.
        ++mItemsReserved;
        Queue(effect);
    }
    else
        Queue(new HUDEffect(HUDEffect::ItemWithoutSlot, picture, time));
    Render::Graphics::Instance()->UpdateScreenSprites();
}

void cHUD::AddGag(int time, Gag gag)
{
    if (!mPlayer)
        return;
    // The label itself is not changed here; EffectLanded updates it when the picture arrives,
    // unless a full refresh does so earlier.
    GUI::ZBPoint const target = GetWidgetPosition(GAG_LABEL_NAME);
    HUDEffect* const effect = new HUDEffect(HUDEffect::GagToLabel, GagPicture(gag), time);
    effect->mTargetX = target.x;
    effect->mTargetY = target.y;
    Queue(effect);
    Render::Graphics::Instance()->UpdateScreenSprites();
}

void cHUD::UpdateCurrentGag()
{
    GUI::ZBLabel* const label = Find<GUI::ZBLabel>(GAG_LABEL_NAME);
    if (!label)
        return;
    int const gag = mPlayer ? mPlayer->mCurGag : NoGag;
    std::string const file = GagPicture(gag);
    if (!label->image() || label->image()->fileName() != file)
        label->setImage(new GUI::ZBImage(file, "", true));
}

// Turns the widget's centre from window fractions, with y down from the top left, into sprite
// coordinates with the origin at mid-screen and y up. A centre at (0.5, 0.5) gives (0, 0) and one
// at (0, 0) gives (-S/2, S/2). A missing widget also gives (0, 0), the middle of the screen.
GUI::ZBPoint cHUD::GetWidgetPosition(std::string const& name) const
{
    GUI::ZBWidget* const widget = Find<GUI::ZBWidget>(name);
    if (!widget)
        return GUI::ZBPoint{0.0f, 0.0f};
    double const S = Render::Texture::SpriteObject::Screen_Size;
    GUI::ZBPoint const p = widget->absolutePosition();
    double const x = (p.x + widget->width() * 0.5) * S - S * 0.5;
    double const y = -((p.y + widget->height() * 0.5) * S - S * 0.5);
    return GUI::ZBPoint{static_cast<float>(x), static_cast<float>(y)};
}

// --- boost meter and time left

void cHUD::UpdateBoostMeter()
{
    GUI::ZBProgressBar* const bar = Find<GUI::ZBProgressBar>(BOOST_METER_NAME);
    if (!bar)
        return;
    bar->setPercentage(mPlayer ? static_cast<float>(mPlayer->mBoostMeter / 100.0) : 0.0f);
}

void cHUD::UpdateTimeLeft()
{
    GUI::ZBLabel* const label = Find<GUI::ZBLabel>(TIMELEFT_LABEL_NAME);
    if (!label)
        return;
    int const t = HUDGamePort::Installed().TimeLeft();
    // The zero is padded only behind a minute: 65 gives "1:05", while 5 gives a bare "5".
    int const m = t / 60;
    int const s = t % 60;
    // Seconds alone for the first minute, then a clock's "1:09".
    std::string text = std::to_string(s);
    if (m != 0)
        text = std::to_string(m) + (s < 10 ? ":0" : ":") + text;
    label->setText(text);
}

void cHUD::TintBoostBar(GUI::ZBColor const& colour, bool on)
{
    if (GUI::ZBProgressBar* const bar = Find<GUI::ZBProgressBar>(BOOST_METER_NAME))
        bar->setOverlayColor(colour, on);
}

void cHUD::UpdateBoostTint()
{
    if (!mPlayer)
        return;
    GUI::ZBProgressBar* const bar = Find<GUI::ZBProgressBar>(BOOST_METER_NAME);
    double const meter = mPlayer->mBoostMeter;
    bool const treat = mPlayer->mEffectFlags & BasicPlayer::UnlimitedBoost;
    // After running out, the bar stays red until the player is no longer exhausted, whatever the
    // meter says. The normal rules resume on the next call.
    if (mBoostOut)
    {
        if (mPlayer->mExhausted)
            return;
        if (bar)
        {
            mBoostLow = mBoostOut = false;
            bar->setOverlayColor(PlainTint, false);
        }
        return;
    }
    // One call makes at most one change. If the meter drops from 100 to 2 in a single frame, this
    // call removes the green and the next one sets the red.
    if (mBoostFull && meter <= FullMeter)
    {
        mBoostFull = false;
        TintBoostBar(PlainTint, false);
    }
    else if (!mBoostFull && meter > FullMeter && !treat)
    {
        mBoostFull = true;
        TintBoostBar(GreenTint, true);
    }
    else if (!mBoostLow && meter < LowMeter && !treat)
    {
        mBoostLow = true;
        TintBoostBar(RedTint, true);
    }
    else if (mBoostLow && meter >= LowMeter && !treat)
    {
        mBoostLow = false;
        TintBoostBar(PlainTint, false);
    }
}

// Takes the player as an argument because SetPlayer calls it before mPlayer changes. The order of
// the tests is the priority: exhaustion beats the treat's yellow, which beats full and low.
void cHUD::TintOnFollow(BasicPlayer const* player)
{
    if (!Find<GUI::ZBProgressBar>(BOOST_METER_NAME))
        return;
    if (!player)
    {
        TintBoostBar(PlainTint, false);
        mBoostOut = mBoostFull = mBoostLow = false;
    }
    else if (player->mExhausted)
    {
        mBoostLow = mBoostOut = true;
        TintBoostBar(RedTint, true);
    }
    else if (player->mEffectFlags & BasicPlayer::UnlimitedBoost)
        TintBoostBar(YellowTint, true);
    else if (player->mBoostMeter > FullMeter)
    {
        mBoostFull = true;
        TintBoostBar(GreenTint, true);
    }
    else if (player->mBoostMeter < LowMeter)
    {
        mBoostLow = true;
        TintBoostBar(RedTint, true);
    }
    else
        TintBoostBar(PlainTint, false);
}

void cHUD::TintBoostRanOut()
{
    TintBoostBar(RedTint, true);
    // mBoostOut makes UpdateBoostTint hold the red until exhaustion ends.
    mBoostLow = mBoostOut = true;
}

// --- chat

void cHUD::UpdateChats()
{
    while (mChatMessages.size() > static_cast<std::size_t>(ChatLines))
        mChatMessages.pop_front();
    unsigned int const now = cTimer::GetTimer()->GetTime();
    // Only the front is tested, which relies on messages being stored oldest first. A line aged
    // exactly 5000 ms stays and one aged 5001 goes.
    while (!mChatMessages.empty() && now - mChatMessages.front().mTime > ChatLifetime)
        mChatMessages.pop_front();
    // Lines without a message are set to empty text, which wipes what an expired message left
    // there.
    for (int n = 0; n < ChatLines; ++n)
        if (GUI::ZBLabel* const label = Find<GUI::ZBLabel>(CHAT_NAME_PREFIX + std::to_string(n)))
            label->setText(static_cast<std::size_t>(n) < mChatMessages.size()
                               ? mChatMessages[n].mText
                               : std::string());
}

void cHUD::UpdateChatBuffer()
{
    // Only a LocalPlayer has typed text; for a null or any other player the cast gives null and
    // the label is left as it is.
    LocalPlayer const* const local = dynamic_cast<LocalPlayer const*>(mPlayer);
    if (!local)
        return;
    if (GUI::ZBLabel* const label = Find<GUI::ZBLabel>(CHAT_BUFFER_NAME))
        label->setText(local->mChatText);
}
