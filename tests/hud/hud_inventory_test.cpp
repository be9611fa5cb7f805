// The inventory slots and the gag label, flying item and gag pictures, the
// boost bar's level and tints, and the time left.
#include "hud_support.h"

#include "game/hud/HUDEffect.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBProgressBar.h"
#include "gui/ZBText.h"

using hud_test::HudTest;

namespace
{
std::string Slot(int i)
{
    return "ingame - inventory " + std::to_string(i);
}
// `word` is a colour for a carried item, "no" for an empty slot and "blank" for a slot beyond the
// player's capacity.
std::string SlotPicture(std::string const& word)
{
    return "resources/gui/hud-" + word + "-item.png";
}
using hud_test::ItemByte;
// Brings kind and variant into the single byte that `AddItem` takes; `MakeItem` takes the same
// pair unpacked.
char Byte(int kind, int variant)
{
    return ItemByte(kind, variant);
}
} // namespace

TEST_F(HudTest, SlotsShowTheCarriedItemsThenEmptySlotsThenBlanksBeyondTheCapacity)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    player.mInventory = {MakeItem(0, 1), MakeItem(4, 2)};
    Hud().SetPlayer(&player, 0, true);
    // Kind 0 shows as red and kind 4 as blue. The two "no" entries after them hold only while an
    // idle player starts with room for four items; the resize below fills just the new entries, 4
    // to 14, with the blank picture.
    std::vector<std::string> wanted = {SlotPicture("red"), SlotPicture("blue"), SlotPicture("no"),
                                       SlotPicture("no")};
    wanted.resize(15, SlotPicture("blank"));
    for (int i = 0; i < 15; ++i)
    {
        EXPECT_EQ(PictureOf(Slot(i)), wanted[i]) << i;
        EXPECT_EQ(Hud().mInventorySlotUsed[i], i < 2) << i;
    }
}

struct CapacityCase
{
    int capacity;
    int empty; // slots shown empty
};

// GoogleTest finds this by argument-dependent lookup and names the case with it in failure output,
// where it would otherwise dump the struct's bytes.
void PrintTo(CapacityCase const& c, std::ostream* os)
{
    *os << "capacity " << c.capacity << ", " << c.empty << " empty";
}

class HudCapacity : public HudTest, public ::testing::WithParamInterface<CapacityCase>
{
};

// The shown capacity is held between 1 and 15: 0 and -3 both leave slot 0 empty and blank the
// other fourteen, while 40 gives the same fifteen empty slots as 15.
TEST_P(HudCapacity, SlotZeroIsNeverBlankAndNoCapacityGoesBeyondTheFifteenSlots)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    player.mInventoryCapacity = GetParam().capacity;
    Hud().SetPlayer(&player, 0, true);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(PictureOf(Slot(i)), SlotPicture(i < GetParam().empty ? "no" : "blank")) << i;
}

INSTANTIATE_TEST_SUITE_P(Capacities, HudCapacity,
                         ::testing::Values(CapacityCase{0, 1}, CapacityCase{-3, 1},
                                           CapacityCase{15, 15}, CapacityCase{40, 15}));

// Nothing is carried here, so free slots can only be used up by reservation: each `AddItem`
// reserves one while its picture is still flying. The first two calls take slots 0 and 1, which is
// why the third must aim at slot 2.
TEST_F(HudTest, AGoldItemAndJunkFlyTheirOwnPicturesToTheNextFreeSlot)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    Hud().SetPlayer(&player, 0, true);
    cHUD& hud = Hud();
    hud.AddItem(0, Byte(0, 8), true);
    hud.AddItem(0, Byte(6, 8), true);
    hud.AddItem(0, Byte(2, 1), false);
    // Fatal on purpose: the iterator below is dereferenced three times and would run past the end
    // of a shorter list.
    ASSERT_EQ(hud.mEffects.size(), 3u);
    auto it = hud.mEffects.begin();
    EXPECT_EQ((*it)->mKind, HUDEffect::GoldItemToSlot);
    EXPECT_EQ((*it)->mImage->fileName(), "resources/gui/items/Gold-clawhammer.png");
    ++it;
    EXPECT_EQ((*it)->mKind, HUDEffect::GoldItemToSlot);
    // Junk has no gold picture: the plain one of the gag folder.
    EXPECT_EQ((*it)->mImage->fileName(), "resources/gui/items/../gag-bagocoal.png");
    ++it;
    EXPECT_EQ((*it)->mKind, HUDEffect::ItemToSlot);
    GUI::ZBPoint const slot2 = hud.GetWidgetPosition(Slot(2));
    EXPECT_FLOAT_EQ((*it)->mTargetX, slot2.x);
    EXPECT_FLOAT_EQ((*it)->mTargetY, slot2.y);
    EXPECT_EQ(hud.mItemsReserved, 3);
}

// The one carried item already counts as reserved once the player is set, so with a capacity of 1
// the new item finds no slot. It still gets an effect, of the kind without a slot, and the count
// stays at 1.
TEST_F(HudTest, AnItemWithNoSlotLeftFallsThroughWithoutReservingOne)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    player.mInventoryCapacity = 1;
    player.mInventory = {MakeItem(1, 0)};
    Hud().SetPlayer(&player, 0, true);
    Hud().AddItem(0, Byte(6, 0), false);
    ASSERT_EQ(Hud().mEffects.size(), 1u);
    EXPECT_EQ(Hud().mEffects.front()->mKind, HUDEffect::ItemWithoutSlot);
    EXPECT_EQ(Hud().mItemsReserved, 1);
}

TEST_F(HudTest, ALandedItemIsDrawnByTheNextFrameOnly)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    Hud().SetPlayer(&player, 0, true);
    // Filled only after `SetPlayer`, so the HUD has not counted the item as shown and must wait
    // for the flight to end.
    player.mInventory = {MakeItem(3, 0)};
    Hud().AddItem(0, Byte(3, 0), false);
    SetTime(1000);
    Hud().Update(0, false);
    EXPECT_EQ(PictureOf(Slot(0)), SlotPicture("no"));
    // Steps 100 ms a frame until the flight is over. The 10000 ms limit keeps an effect that never
    // ends from hanging the test; the count check below then fails instead.
    for (int t = 1000; t < 10000 && !Hud().mEffects.empty(); t += 100)
    {
        SetTime(t);
        Hud().Update(0, false);
    }
    EXPECT_EQ(Hud().mItemsShown, 1);
    // The frame that ends the flight raises `mItemsShown`; one more update, with the clock
    // unmoved, must then draw the picture.
    Hud().Update(0, false);
    EXPECT_EQ(PictureOf(Slot(0)), SlotPicture("purple"));
}

TEST_F(HudTest, TheGagLabelShowsTheCurrentGagOrNoneWithoutAPlayer)
{
    Hud().UpdateCurrentGag();
    EXPECT_EQ(PictureOf("ingame - cur gag lbl"), "resources/gui/gag-none.png");
    hud_test::IdlePlayer& player = AddPlayer(0);
    player.mCurGag = BagOCoal;
    Hud().SetPlayer(&player, 0, true);
    EXPECT_EQ(PictureOf("ingame - cur gag lbl"), "resources/gui/gag-bagocoal.png");
    Hud().AddGag(0, CreamPie);
    ASSERT_EQ(Hud().mEffects.size(), 1u);
    EXPECT_EQ(Hud().mEffects.front()->mKind, HUDEffect::GagToLabel);
    EXPECT_EQ(Hud().mEffects.front()->mImage->fileName(), "resources/gui/gag-creampie.png");
}

// Window positions run from 0 to 1 with y down, overlay units from -5.77 to 5.77 with y up. A
// centre at y = 0.25 becomes 5.77 - 0.25 * 11.54 = 2.885. An unknown name gives (0, 0), so a
// caller cannot tell it from a widget in the middle of the window.
TEST_F(HudTest, WidgetCentresAreInOverlayUnitsAndAMissingWidgetIsTheCentre)
{
    GUI::ZBPoint const none = Hud().GetWidgetPosition("no such widget");
    EXPECT_FLOAT_EQ(none.x, 0.0f);
    EXPECT_FLOAT_EQ(none.y, 0.0f);
    GUI::ZBLabel* const label = Label("ingame - minimap lbl");
    GUI::ZBPoint const p = label->absolutePosition();
    GUI::ZBPoint const centre = Hud().GetWidgetPosition("ingame - minimap lbl");
    EXPECT_NEAR(centre.x, (p.x + label->width() / 2) * 11.54 - 5.77, 1e-5);
    EXPECT_NEAR(centre.y, 5.77 - (p.y + label->height() / 2) * 11.54, 1e-5);
}

struct TimeCase
{
    int seconds;
    char const* text;
};

void PrintTo(TimeCase const& c, std::ostream* os)
{
    *os << c.seconds << " s as \"" << c.text << "\"";
}

class HudTimeLeft : public HudTest, public ::testing::WithParamInterface<TimeCase>
{
};

TEST_P(HudTimeLeft, ReadsAsSecondsThenAsMinutesAndTwoDigitSeconds)
{
    m_game.timeLeft = GetParam().seconds;
    Hud().UpdateTimeLeft();
    EXPECT_EQ(Label("ingame - cur time lbl")->text()->text(), GetParam().text);
}

// The cases sit on the edges: 59 has no colon and 60 has one, 69 needs its padded zero (69 = 1 *
// 60 + 9, "1:09") and 70 does not, and 3600 stays in minutes as there is no hour part.
INSTANTIATE_TEST_SUITE_P(Times, HudTimeLeft,
                         ::testing::Values(TimeCase{0, "0"}, TimeCase{9, "9"}, TimeCase{59, "59"},
                                           TimeCase{60, "1:00"}, TimeCase{69, "1:09"},
                                           TimeCase{70, "1:10"}, TimeCase{71, "1:11"},
                                           TimeCase{124, "2:04"}, TimeCase{125, "2:05"},
                                           TimeCase{3599, "59:59"}, TimeCase{3600, "60:00"}));

// The colour is compared only when `on` is true; the zeros of the plain cases are never read.
struct TintCase
{
    double meter;
    bool on;
    int r;
    int g;
    int b;
};

void PrintTo(TintCase const& c, std::ostream* os)
{
    *os << "meter " << c.meter << (c.on ? ", tinted (" : ", plain (") << c.r << ", " << c.g << ", "
        << c.b << ")";
}

class HudBoostTint : public HudTest, public ::testing::WithParamInterface<TintCase>
{
};

TEST_P(HudBoostTint, FollowingAPlayerTintsTheBarByItsMeter)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    player.mBoostMeter = GetParam().meter;
    Hud().SetPlayer(&player, 0, false);
    hud_test::Tint const tint = hud_test::TintOf(Bar());
    EXPECT_EQ(tint.on, GetParam().on);
    if (GetParam().on)
    {
        EXPECT_EQ(tint.r, GetParam().r);
        EXPECT_EQ(tint.g, GetParam().g);
        EXPECT_EQ(tint.b, GetParam().b);
    }
}

// Red needs a meter strictly below 3.0, as 2.9 is tinted and 3.0 is plain. Green needs more than
// 99.5.
INSTANTIATE_TEST_SUITE_P(Meters, HudBoostTint,
                         ::testing::Values(TintCase{100.0, true, 0, 255, 0},
                                           TintCase{99.5, false, 0, 0, 0},
                                           TintCase{2.9, true, 255, 0, 0},
                                           TintCase{3.0, false, 0, 0, 0},
                                           TintCase{50.0, false, 0, 0, 0}));

TEST_F(HudTest, TheBarTintChangesOnlyWhenTheMeterCrossesAThreshold)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    // Starts between the thresholds, so the bar is plain and each later change of tint comes from
    // `Update`, not from `SetPlayer`.
    player.mBoostMeter = 50.0;
    cHUD& hud = Hud();
    hud.SetPlayer(&player, 0, false);
    player.mBoostMeter = 100.0;
    hud.Update(0, false);
    EXPECT_TRUE(hud.mBoostFull);
    EXPECT_EQ(hud_test::TintOf(Bar()).g, 255);
    EXPECT_NEAR(Bar()->percentage(), 1.0, 1e-6);
    player.mBoostMeter = 99.5;
    hud.Update(0, false);
    EXPECT_FALSE(hud.mBoostFull);
    EXPECT_FALSE(hud_test::TintOf(Bar()).on);
    // With the bottle o' pop in force a low meter stays plain.
    player.mEffectFlags = 1;
    // Well under the 3.0 threshold, so only the effect flag can be what keeps the bar plain.
    player.mBoostMeter = 1.0;
    hud.Update(0, false);
    EXPECT_FALSE(hud.mBoostLow);
    EXPECT_FALSE(hud_test::TintOf(Bar()).on);
}

TEST_F(HudTest, RunningOutHoldsTheBarRedUntilThePlayerRecovers)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    cHUD& hud = Hud();
    hud.SetPlayer(&player, 0, false);
    player.RanOutOfBoost();
    Event(BoostRanOut, 0, -1);
    hud.Update(0, false);
    EXPECT_TRUE(hud.mBoostOut);
    EXPECT_EQ(hud_test::TintOf(Bar()).r, 255);
    // The cast is unchecked: it relies on the test's null renderer having made the generator,
    // which records its calls as text.
    auto const* const coal = static_cast<Render::NullParticleGenerator*>(hud.mBagOCoalParticles);
    ASSERT_EQ(coal->m_Calls.size(), 1u);
    EXPECT_EQ(coal->m_Calls[0], "CreateExplosion 500 200 0.1 0 0 0");
    EXPECT_DOUBLE_EQ(coal->m_Direction[0], 1.0);
    // With the messages gone, the updates below go by the player's own state and not by the
    // run-out event.
    m_game.messages.clear();
    player.mBoostMeter = 60.0;
    hud.Update(0, false);
    EXPECT_TRUE(hud.mBoostOut);
    // A meter of 60 was not enough to release the bar; clearing this flag is. As 60 is neither low
    // nor full, the bar then goes straight back to plain.
    player.mExhausted = false;
    hud.Update(0, false);
    EXPECT_FALSE(hud.mBoostOut);
    EXPECT_FALSE(hud.mBoostLow);
    EXPECT_FALSE(hud_test::TintOf(Bar()).on);
}
