/*
 * Checks what a player carries, the list of items to collect and the gag in hand. The inventory is
 * a list with its bottom at the front and its top at the back. Carried items are matched with list
 * entries by kind and variant, and this decides both what a station hands out and which entries a
 * drop-off marks as delivered. Random numbers are scripted with ScriptRandom before the call under
 * test, and PlayerRandom::Draws tells how many were used.
 */
#include "player_support.h"

#include <gtest/gtest.h>

namespace
{
using player_test::PlayerTest;
using player_test::TestPlayer;

// Gold can be given in two independent ways: through the flag, or by adding 8 to the variant as
// some tests do. The second way leaves the flag false.
Item MakeItem(int kind, int variant, bool gold = false)
{
    Item item;
    item.element.kind = kind;
    item.element.variant = variant;
    item.gold = gold;
    return item;
}

// (kind, variant) of each item, bottom first.
std::vector<std::pair<int, int>> Contents(std::list<Item> const& items)
{
    std::vector<std::pair<int, int>> out;
    for (Item const& item : items)
        out.emplace_back(item.element.kind, item.element.variant);
    return out;
}

class PlayerInventoryTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // The player is made after the base SetUp and released before the base TearDown, so it
        // lives entirely within what the base fixture provides.
        player = std::make_unique<TestPlayer>();
    }
    void TearDown() override
    {
        player.reset();
        PlayerTest::TearDown();
    }

    // Pushes straight onto the top of mInventory without the capacity check of AddToInventory, so
    // a test can also overfill it.
    void Carry(std::initializer_list<std::pair<int, int>> items)
    {
        for (auto const& kv : items)
            player->mInventory.push_back(MakeItem(kv.first, kv.second));
    }
    void List(std::initializer_list<std::pair<int, int>> items)
    {
        for (auto const& kv : items)
            player->mPorchlarkList.push_back(MakeItem(kv.first, kv.second));
    }

    std::unique_ptr<TestPlayer> player;
};

TEST_F(PlayerInventoryTest, AFullInventoryRefusesEveryAddition)
{
    player->mInventoryCapacity = 5;
    Carry({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}});
    EXPECT_FALSE(player->AddToInventory(MakeItem(1, 1)));
    EXPECT_FALSE(player->AddToBottomInventory(MakeItem(1, 1)));
    // Filling with junk obeys the same limit: of the three asked for none goes in, and the old
    // bottom item is still at the front.
    Item junk = MakeItem(6, 0);
    player->FillInventory(junk, 3);
    EXPECT_EQ(5u, player->mInventory.size());
    EXPECT_EQ(0, player->mInventory.front().element.kind);
}

TEST_F(PlayerInventoryTest, AdditionsGoOnTopOrAtTheBottom)
{
    player->mInventoryCapacity = 3;
    EXPECT_TRUE(player->AddToInventory(MakeItem(1, 0)));
    EXPECT_TRUE(player->AddToInventory(MakeItem(1, 1)));
    EXPECT_TRUE(player->AddToBottomInventory(MakeItem(1, 2)));
    // The third item goes below the first two although it came last.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 2}, {1, 0}, {1, 1}}),
              Contents(player->mInventory));
}

TEST_F(PlayerInventoryTest, JunkFillsTheFreeSlotsAtTheBottomAndClearingTakesFromTheTop)
{
    player->mInventoryCapacity = 9;
    Carry({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {1, 1}});
    Item junk = MakeItem(6, 0);
    // Seven of nine slots are taken, so two of the five pieces of junk asked for fit. They go
    // below the real items.
    player->FillInventory(junk, 5);
    EXPECT_EQ((std::vector<std::pair<int, int>>{
                  {6, 0}, {6, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {1, 1}}),
              Contents(player->mInventory));
    // The four taken from the top are (1, 1), (1, 0), (0, 4) and (0, 3), so the junk at the bottom
    // is the last to go.
    player->ClearInventory(4);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{6, 0}, {6, 0}, {0, 0}, {0, 1}, {0, 2}}),
              Contents(player->mInventory));
}

TEST_F(PlayerInventoryTest, ClearCountsAreCutToTheInventoryAndNegativeOnesTakeNothing)
{
    // From three items, a count of 2 leaves 1 and a count of 40 is cut to 3. Zero and negative
    // counts leave all three.
    struct
    {
        int count;
        std::size_t left;
    } const cases[] = {{0, 3}, {-1, 3}, {-128, 3}, {2, 1}, {3, 0}, {40, 0}};
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.count);
        player->mInventory.clear();
        Carry({{2, 0}, {2, 1}, {2, 2}});
        player->ClearInventory(c.count);
        EXPECT_EQ(c.left, player->mInventory.size());
    }
    Item junk = MakeItem(6, 1);
    // The last case above emptied the inventory, so four slots are free here and it is the
    // negative count alone that keeps the junk out.
    player->mInventoryCapacity = 4;
    player->FillInventory(junk, -3);
    EXPECT_TRUE(player->mInventory.empty());
}

TEST_F(PlayerInventoryTest, RemovingJunkKeepsTheOtherItemsInOrder)
{
    // Kind 6 is junk whatever its variant, so three variants are mixed between the two items that
    // must stay.
    Carry({{6, 0}, {3, 1}, {6, 2}, {4, 4}, {6, 1}});
    player->RemoveJunkFromInventroy();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 1}, {4, 4}}), Contents(player->mInventory));
}

TEST_F(PlayerInventoryTest, EachCarriedItemAnswersForOneListEntry)
{
    List({{0, 1}, {0, 2}});
    Carry({{0, 1}});
    // The carried (0, 1) covers the first entry, which leaves the second as the one needed.
    GameListElement const needed = player->GetNeededItem(Red);
    EXPECT_EQ(0, needed.kind);
    EXPECT_EQ(2, needed.variant);

    // Both carried: a random item of the colour, variant rand() % 5.
    Carry({{0, 2}});
    // 13 % 5 gives variant 3, at the cost of a single draw.
    ScriptRandom({13});
    GameListElement const random = player->GetNeededItem(Red);
    EXPECT_EQ(0, random.kind);
    EXPECT_EQ(3, random.variant);
    EXPECT_EQ(1, PlayerRandom::Draws());

    // Delivered entries need nothing.
    player->mInventory.clear();
    // With empty hands the first entry would be handed out. Marked as delivered it is passed over,
    // and the second is next.
    player->mPorchlarkList.front().delivered = true;
    EXPECT_EQ(2, player->GetNeededItem(Red).variant);
}

// With nothing on the list in its colour, a station hands out a random item
// of the kind that wears the colour: red tools, green reading matter and so
// on, never junk.
TEST_F(PlayerInventoryTest, AStationWithNothingListedHandsOutAnItemOfItsColour)
{
    struct
    {
        ItemColor colour;
        int kind;
    } const cases[] = {{Red, 0}, {Green, 1}, {Yellow, 2}, {Purple, 3}, {Blue, 4}, {Orange, 5}};
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.colour);
        player->mPorchlarkList.clear();
        // The list gets one entry of the next kind, wrapping from 5 to 0, so it is not empty but
        // has nothing in the colour asked for. The scripted 7 then gives variant 7 % 5 = 2.
        List({{(c.kind + 1) % 6, 0}});
        ScriptRandom({7});
        GameListElement const got = player->GetNeededItem(c.colour);
        EXPECT_EQ(c.kind, got.kind);
        EXPECT_EQ(2, got.variant);
        EXPECT_EQ(c.colour, got.GetColor());
    }
}

TEST_F(PlayerInventoryTest, TwoEqualEntriesNeedTwoCarriedItems)
{
    List({{4, 3}, {4, 3}});
    Carry({{4, 3}});
    // Nothing is scripted because no draw is expected: one carried item pays for one of the twins,
    // and the other is still needed.
    ScriptRandom({});
    GameListElement const needed = player->GetNeededItem(Blue);
    EXPECT_EQ(4, needed.kind);
    EXPECT_EQ(3, needed.variant);
    EXPECT_EQ(0, PlayerRandom::Draws());
}

TEST_F(PlayerInventoryTest, ANeededEntryIsHandedOutAsTheListStoresIt)
{
    // A gold mark in the list's variant comes along.
    List({{3, 1 + 8}});
    GameListElement const needed = player->GetNeededItem(Purple);
    EXPECT_EQ(3, needed.kind);
    EXPECT_EQ(9, needed.variant);
    // The same item carried without the mark answers for it.
    Carry({{3, 1}});
    ScriptRandom({2});
    // The entry stored as 9 counts as covered by a carried 1, since matching leaves the 8 out. The
    // station therefore falls back to a random item, 2 % 5 = 2.
    EXPECT_EQ(2, player->GetNeededItem(Purple).variant);
}

TEST_F(PlayerInventoryTest, JunkDoorAndReachColoursGiveJunkWithoutARandomNumber)
{
    List({{0, 1}});
    for (ItemColor colour : {Black, YellowOrange, White})
    {
        SCOPED_TRACE(colour);
        // A number is scripted although none should be taken, and the count of draws shows that it
        // was left alone.
        ScriptRandom({4});
        GameListElement const got = player->GetNeededItem(colour);
        EXPECT_EQ(6, got.kind);
        EXPECT_EQ(0, got.variant);
        EXPECT_EQ(0, PlayerRandom::Draws());
    }
    // NoColor also gives junk, but with a drawn variant: 7 % 5 = 2.
    ScriptRandom({7});
    GameListElement const none = player->GetNeededItem(NoColor);
    EXPECT_EQ(6, none.kind);
    EXPECT_EQ(2, none.variant);
}

TEST_F(PlayerInventoryTest, AnInventoryBeyondItsCapacityIsStillMatchedWhole)
{
    // Swapped inventories may hold more than the capacity.
    player->mInventoryCapacity = 5;
    List({{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {1, 0}});
    // The 20 pieces of junk lie below the five useful items. Looking at just the first five slots
    // would miss them all and hand out (5, 0) again, without the one draw expected here.
    for (int i = 0; i < 20; ++i)
        Carry({{6, 1}});
    Carry({{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}});
    ScriptRandom({1});
    EXPECT_EQ(1, player->GetNeededItem(Orange).variant);
    EXPECT_EQ(1, PlayerRandom::Draws());
}

TEST_F(PlayerInventoryTest, AGoldItemOffTheListIsDroppedAndReportedAsGold)
{
    List({{0, 1}, {2, 2}});
    player->mInventory.push_back(MakeItem(3, 3, true));
    // The return value tells whether a gold item was among those dropped, even when it matched no
    // entry. The inventory is emptied either way, and a second call with nothing carried returns
    // false.
    EXPECT_TRUE(player->DropOffItems());
    EXPECT_TRUE(player->mInventory.empty());
    EXPECT_EQ(0, player->CountListItems(false));
    EXPECT_FALSE(player->DropOffItems());
}

TEST_F(PlayerInventoryTest, DroppingOffMarksOneEntryPerItemAndIgnoresTheGoldMark)
{
    List({{0, 1}, {2, 2}, {2, 2}});
    Carry({{2, 2}, {0, 1 + 8}});
    // Variant 9 matches the entry with variant 1, but the result is false because the item's gold
    // flag is not set. The single (2, 2) marks the first of the two equal entries and leaves the
    // other open.
    EXPECT_FALSE(player->DropOffItems());
    std::vector<bool> delivered;
    for (Item const& entry : player->mPorchlarkList)
        delivered.push_back(entry.delivered);
    EXPECT_EQ((std::vector<bool>{true, true, false}), delivered);
    EXPECT_EQ(2, player->CountListItems(false));
    // Passing true also counts open entries that a carried item would match: two delivered plus
    // one carried makes 3.
    Carry({{2, 2}});
    EXPECT_EQ(3, player->CountListItems(true));
}

TEST_F(PlayerInventoryTest, CountingCarriedItemsClaimsNothing)
{
    List({{1, 1}, {1, 1}, {3, 0}});
    Carry({{1, 1}});
    EXPECT_EQ(0, player->CountListItems(false));
    // One carried item counts for both equal entries here, unlike in DropOffItems, where an item
    // is used up by the first entry it matches.
    EXPECT_EQ(2, player->CountListItems(true));
}

TEST_F(PlayerInventoryTest, ListsFromTheHostTheGameAndPlaceholders)
{
    player->CreatePorchlarkList(12);
    EXPECT_EQ(12u, player->mPorchlarkList.size());
    for (Item const& entry : player->mPorchlarkList)
    {
        EXPECT_LT(entry.element.kind, 6);
        EXPECT_FALSE(entry.delivered);
    }

    // Kind in the high nibble, variant and gold mark in the low one.
    std::vector<char> bytes = {0x01, 0x12, 0x28, 0x34, 0x40, 0x70};
    // For example 0x34 is kind 3, variant 4, and 0x28 is kind 2, variant 8, which leaves the gold
    // flag unset.
    player->SetPorchlarkList(bytes);
    ASSERT_EQ(6u, player->mPorchlarkList.size());
    auto it = player->mPorchlarkList.begin();
    EXPECT_EQ(1, it->element.variant);
    ++it;
    EXPECT_EQ(1, it->element.kind);
    ++it;
    EXPECT_EQ(8, it->element.variant);
    EXPECT_FALSE(it->gold);
    // 0x70 asks for kind 7, which does not exist, and becomes junk.
    EXPECT_EQ(6, player->mPorchlarkList.back().element.kind);

    // The placeholders are all of kind 0, with variants drawn modulo 5: 9, 5 and 3 give 4, 0 and
    // 3. A negative count gives an empty list, not the old one.
    ScriptRandom({9, 5, 3});
    player->CreateBlankPorchlarkList(3);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 4}, {0, 0}, {0, 3}}),
              Contents(player->mPorchlarkList));
    player->CreateBlankPorchlarkList(-2);
    EXPECT_TRUE(player->mPorchlarkList.empty());
}

TEST_F(PlayerInventoryTest, AListOfASizeNoMatchHasIsRefused)
{
    List({{2, 2}});
    // A refused list must leave the old one whole, so the size is checked before anything is
    // cleared. The single (2, 2) entry shows this, as the bytes 0x11 would bring kind 1.
    for (std::size_t size : {0u, 4u, 31u, 300u})
    {
        SCOPED_TRACE(size);
        std::vector<char> bytes(size, 0x11);
        ::testing::internal::CaptureStderr();
        player->SetPorchlarkList(bytes);
        EXPECT_NE("", ::testing::internal::GetCapturedStderr());
        ASSERT_EQ(1u, player->mPorchlarkList.size());
        EXPECT_EQ(2, player->mPorchlarkList.front().element.kind);
    }
}

TEST_F(PlayerInventoryTest, AThrownGagIsDoneOnlyMoreThan500MsLater)
{
    player->SetCurGag(BagOCoal);
    SetTime(1000);
    player->mGagThrown = true;
    player->mGagThrowTime = 1000;
    // Exactly 500 ms after the throw is still too early, and 501 ms is enough.
    SetTime(1500);
    EXPECT_FALSE(player->GagDone());
    SetTime(1501);
    EXPECT_TRUE(player->GagDone());
    player->GagUsed();
    EXPECT_FALSE(player->GagDone());
    EXPECT_EQ(NoGag, player->mCurGag);

    player->SetCurGag(CreamPie);
    player->mGagThrown = true;
    // Taking the gag away during a throw leaves nothing to finish, although mGagThrown was set.
    player->SetCurGag(NoGag);
    EXPECT_FALSE(player->GagDone());
}

TEST_F(PlayerInventoryTest, AGagNumberOutsideTheGagsIsRefused)
{
    player->SetCurGag(SnakeCan);
    ::testing::internal::CaptureStderr();
    // NoGag is 5 and a legal value, so 6 and -1 are the nearest numbers on either side of the
    // range. Both leave the gag in hand unchanged.
    player->SetCurGag(static_cast<Gag>(6));
    player->SetCurGag(static_cast<Gag>(-1));
    EXPECT_NE("", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(SnakeCan, player->mCurGag);
}

} // namespace
