/*
 * Checks the kind and variant pair that stands for an item: its equality, colour, one-byte form,
 * row in the name tables, and the lists dealt from it. A variant from 0 to 4 is a plain item and 8
 * more marks it as gold, while kinds run from 0 to 6. Most tests build pairs directly, and the
 * catalogue index serves to tell whether a pair is valid and whether dealt items are distinct. One
 * test reseeds rand, whose state the whole process shares.
 */
#include "game/model/GameListElement.h"
#include "game/model/Item.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

namespace
{

// Ranges are not checked, so the tests can also build invalid pairs such as kind 7 or variant -1.
GameListElement element(int kind, int variant)
{
    GameListElement e;
    e.kind = kind;
    e.variant = variant;
    return e;
}

TEST(GameListElement, EqualityIgnoresTheGoldMark)
{
    // Variant 9 is 8 + 1, the gold form of variant 1. Both orders are compared because the mark
    // must be ignored on either side.
    EXPECT_EQ(element(2, 9), element(2, 1));
    EXPECT_EQ(element(2, 1), element(2, 9));
    EXPECT_NE(element(2, 1), element(3, 1));
    EXPECT_NE(element(2, 1), element(2, 2));
}

TEST(GameListElement, ColourOfEachKind)
{
    struct Case
    {
        int kind;
        ItemColor color;
    };
    // The kind is not the colour's own number: kind 0 is Red, while Black, numbered 0, belongs to
    // kind 6. Kinds outside 0 to 6 give NoColor.
    Case const cases[] = {{0, Red},    {1, Green}, {2, Yellow},  {3, Purple},  {4, Blue},
                          {5, Orange}, {6, Black}, {7, NoColor}, {-1, NoColor}};
    for (Case const& c : cases)
        EXPECT_EQ(element(c.kind, 0).GetColor(), c.color) << "kind " << c.kind;
    EXPECT_EQ(Black, 0);
    EXPECT_EQ(White, 8);
    EXPECT_EQ(NoColor, 9);
}

TEST(GameListElement, ByteForm)
{
    // The kind fills the high four bits and the variant the low four: 3 * 16 + 2 is 0x32. Gold
    // variant 10 still fits, as 0x3A.
    EXPECT_EQ(element(3, 2).GetNumberOfElement(), 0x32);
    EXPECT_EQ(element(3, 10).GetNumberOfElement(), 0x3A);
    EXPECT_EQ(element(6, 1).GetNumberOfElement(), 0x61);
}

TEST(GameListElement, EveryValidElementSurvivesTheByteForm)
{
    // Variants 5 to 7 are left out because they name no item and would not come back unchanged.
    // The largest byte here is 0x6C, which is positive even where char is signed.
    for (int kind = 0; kind <= 6; ++kind)
        for (int variant : {0, 1, 2, 3, 4, 8, 9, 10, 11, 12})
        {
            GameListElement const back = GameListElement::ConvertNumberToElement(
                element(kind, variant).GetNumberOfElement());
            EXPECT_EQ(back.kind, kind);
            EXPECT_EQ(back.variant, variant) << "kind " << kind;
        }
}

TEST(GameListElement, DecodingClampsEveryByte)
{
    struct Case
    {
        int byte;
        int kind;
        int variant;
    };
    // A kind above 6 becomes 6 and an invalid variant becomes 0, each on its own: 0x84 keeps its
    // variant 4, while 0x85 loses its 5. Bytes from 0x80 up are negative where char is signed, so
    // the high bits must be read without the sign.
    Case const cases[] = {
        {0x7F, 6, 0}, {0xFF, 6, 0},  {0x84, 6, 4}, {0x85, 6, 0}, {0x3C, 3, 12}, // gold Top Hat
        {0x3D, 3, 0}, // low nibble 13: its low bits 5 are no variant
        {0x00, 0, 0}, {0x6C, 6, 12}, {0x70, 6, 0},
    };
    for (Case const& c : cases)
    {
        GameListElement const e =
            GameListElement::ConvertNumberToElement(static_cast<char>(c.byte));
        EXPECT_EQ(e.kind, c.kind) << std::hex << c.byte;
        EXPECT_EQ(e.variant, c.variant) << std::hex << c.byte;
    }
    // Whatever arrives, the result names a catalogue row.
    for (int b = 0; b < 256; ++b)
    {
        int const index =
            ItemCatalogueIndex(GameListElement::ConvertNumberToElement(static_cast<char>(b)));
        EXPECT_GE(index, 0) << b;
        EXPECT_LT(index, 35) << b;
    }
}

TEST(GameListElement, CatalogueIndexAndTables)
{
    // The row is kind * 5 plus the variant without its gold mark: 5 + 4 = 9. Seven kinds of five
    // variants make 35 rows, and an invalid pair gives -1, which must not be used as an index.
    EXPECT_EQ(ItemCatalogueIndex(element(1, 12)), 9);
    EXPECT_STREQ(GameListElement::ItemNames[9], "Crossword");
    EXPECT_STREQ(GameListElement::ItemFilenames[9], "comicbook");
    EXPECT_EQ(ItemCatalogueIndex(element(0, 0)), 0);
    EXPECT_EQ(ItemCatalogueIndex(element(6, 4)), 34);
    EXPECT_EQ(ItemCatalogueIndex(element(7, 0)), -1);
    EXPECT_EQ(ItemCatalogueIndex(element(-1, 0)), -1);
    EXPECT_EQ(ItemCatalogueIndex(element(2, 5)), -1);
    EXPECT_EQ(ItemCatalogueIndex(element(2, -1)), -1);

    EXPECT_STREQ(GameListElement::ItemNames[21], "Jack-in-the-Box");
    EXPECT_STREQ(GameListElement::ItemNames[25], "Catcher's Mitt");
    EXPECT_STREQ(GameListElement::ItemNames[32], "Whoopie Cushion");
    EXPECT_STREQ(GameListElement::ItemFilenames[30], "../gag-bagocoal");
    EXPECT_STREQ(GameListElement::ItemFilenames[34], "../gag-none");
    // Fixed-width fields, padded with NUL bytes.
    for (int i = 0; i < 35; ++i)
    {
        std::size_t const n = std::strlen(GameListElement::ItemNames[i]);
        // Checking up to the full width of 20 shows that nothing follows the name's end.
        for (std::size_t k = n; k < 20; ++k)
            EXPECT_EQ(GameListElement::ItemNames[i][k], '\0');
        EXPECT_GT(n, 0u) << i;
        EXPECT_GT(std::strlen(GameListElement::ItemFilenames[i]), 0u) << i;
    }
}

TEST(GameListElement, FullListHoldsEveryItemOnce)
{
    // Thirty is six kinds times five variants, the most a list without repeats can hold. Kind 6
    // and gold variants are not dealt.
    std::vector<GameListElement> const list = GameListElement::CreateList(30, false);
    ASSERT_EQ(list.size(), 30u);
    std::set<int> seen;
    for (GameListElement const& e : list)
    {
        EXPECT_GE(e.kind, 0);
        EXPECT_LE(e.kind, 5);
        EXPECT_GE(e.variant, 0);
        EXPECT_LE(e.variant, 4);
        seen.insert(ItemCatalogueIndex(e));
    }
    EXPECT_EQ(seen.size(), 30u);
}

TEST(GameListElement, ShortListsAreDistinctAndChangeBetweenDeals)
{
    std::vector<GameListElement> const first = GameListElement::CreateList(12, false);
    std::vector<GameListElement> const second = GameListElement::CreateList(12, false);
    ASSERT_EQ(first.size(), 12u);
    std::set<int> seen;
    for (GameListElement const& e : first)
        seen.insert(ItemCatalogueIndex(e));
    EXPECT_EQ(seen.size(), 12u);
    bool differ = false;
    // Items are compared by position, so the same twelve in another order count as a different
    // deal.
    for (std::size_t i = 0; i < first.size(); ++i)
        differ = differ || !(first[i] == second[i]);
    EXPECT_TRUE(differ);
}

// Asking for 31 items without repeats cannot be met from 30, so that case falls back to
// independent draws, just as if they had been requested.
TEST(GameListElement, IndependentDrawsFollowRand)
{
    // The kind is drawn first, each from its own call.
    for (auto [count, independent] : {std::pair<int, bool>{5, true}, {31, false}})
    {
        std::srand(7);
        std::vector<std::pair<int, int>> expected;
        for (int i = 0; i < count; ++i)
        {
            int const kind = std::rand() % 6;
            int const variant = std::rand() % 5;
            expected.push_back({kind, variant});
        }
        // The same seed replays the sequence used for the expected pairs. An extra, missing or
        // swapped rand call in CreateList would shift the items after it.
        std::srand(7);
        std::vector<GameListElement> const list = GameListElement::CreateList(count, independent);
        ASSERT_EQ(list.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(list[i].kind, expected[i].first);
            EXPECT_EQ(list[i].variant, expected[i].second);
        }
    }
}

// A negative count would become huge as an unsigned size, so both modes must give an empty list
// for it.
TEST(GameListElement, NonPositiveCountsGiveEmptyLists)
{
    EXPECT_TRUE(GameListElement::CreateList(0, false).empty());
    EXPECT_TRUE(GameListElement::CreateList(-4, true).empty());
    EXPECT_TRUE(GameListElement::CreateList(-4, false).empty());
}

TEST(Item, DefaultsAndGagValues)
{
    Item const item;
    EXPECT_FALSE(item.gold);
    EXPECT_FALSE(item.delivered);
    // These numbers are pinned because they line up with variants: WhoopieCushion is 2, and row 30
    // + 2 of the catalogue carries that name. NoGag lies just past the variants 0 to 4.
    EXPECT_EQ(WhipperSnapper, 0);
    EXPECT_EQ(WhoopieCushion, 2);
    EXPECT_EQ(SnakeCan, 4);
    EXPECT_EQ(NoGag, 5);
}

} // namespace
