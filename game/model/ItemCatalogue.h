// ItemCatalogue: every item a player can be asked for or be handed, one row
// each: its kind, its variant, its display name and its picture.
//
// The six item kinds (tools, reading matter, food, clothing, toys, sports
// gear) have five variants each; JunkKind, one past the last item kind, holds
// the junk that gags and tricks put into an inventory. Kind and variant travel
// in one byte (GameListElement), and a gold item has GoldMark added to its
// variant; the row of an element is kind x VariantsPerKind + variant without
// that mark, so the rows stand in that order and the numbers never change.
// A new variant is one more row in each kind and VariantsPerKind one larger;
// a new kind is a new enumerator before ItemKindCount, five rows and a colour
// (ItemKindColors). The static_asserts below refuse a catalogue whose rows do
// not match the kinds and variants one for one.
#pragma once

#include "game/model/GagCatalogue.h"

#include <cstddef>
#include <iterator>

// A fixed underlying type: kinds arrive from the network in an item byte.
enum ItemKind : int
{
    Tools = 0,
    ReadingMatter = 1,
    Food = 2,
    Clothing = 3,
    Toys = 4,
    SportsGear = 5,
    ItemKindCount,
    JunkKind = ItemKindCount
};

inline constexpr int VariantsPerKind = 5;
// Added to the variant of a gold item; equality and the row ignore it.
inline constexpr int GoldMark = 8;
static_assert(VariantsPerKind <= GoldMark, "a variant never reaches into the gold mark");

// The junk variants the game hands out: coal from a bag of coal, trash from
// a trick, the cushion a whoopie cushion leaves behind.
enum JunkVariant : int
{
    CoalJunk = 0,
    TrashJunk = 1,
    WhoopieJunk = 2
};

struct ItemRow
{
    ItemKind kind;
    int variant;
    // What the HUD's item list shows.
    char const* name;
    // The picture's base name in resources/gui/items/ (no extension); a
    // gold item shows "Gold-" and this name. Junk shows a gag picture of
    // the folder above.
    char const* picture;
};

// clang-format off
inline constexpr ItemRow ItemCatalogue[] = {
    {Tools, 0, "Claw Hammer", "clawhammer"},
    {Tools, 1, "Monkey Wrench", "monkeywrench"},
    {Tools, 2, "Bicycle Pump", "bicyclepump"},
    {Tools, 3, "Watering Can", "watercan"},
    {Tools, 4, "Paint Brush", "paintbrush"},
    {ReadingMatter, 0, "Funny Papers", "funnypapers"},
    {ReadingMatter, 1, "Comic Book", "comicbook"},
    {ReadingMatter, 2, "Dictionary", "dictionary"},
    {ReadingMatter, 3, "Notepad", "notepad"},
    // The crossword has no picture of its own and borrows the comic book's.
    {ReadingMatter, 4, "Crossword", "comicbook"},
    {Food, 0, "Malt Shake", "maltshake"},
    {Food, 1, "Hamburger", "hamburger"},
    {Food, 2, "Pumpkin Pie", "pumpkinpie"},
    {Food, 3, "Hot Dog", "hotdog"},
    {Food, 4, "Turkey Leg", "turkeyleg"},
    {Clothing, 0, "Turtleneck", "turtleneck"},
    {Clothing, 1, "Mittens", "mittens"},
    {Clothing, 2, "Necktie", "necktie"},
    {Clothing, 3, "Bunny Slippers", "bunnyslippers"},
    {Clothing, 4, "Top Hat", "tophat"},
    {Toys, 0, "Pogo Stick", "pogostick"},
    {Toys, 1, "Jack-in-the-Box", "jackinthebox"},
    {Toys, 2, "Letter Blocks", "letterblocks"},
    {Toys, 3, "Toy Train", "toytrain"},
    {Toys, 4, "Teddy Bear", "teddybear"},
    {SportsGear, 0, "Catcher's Mitt", "catchersmitt"},
    {SportsGear, 1, "Horseshoe", "horseshoe"},
    {SportsGear, 2, "Ref's Whistle", "refswhistle"},
    {SportsGear, 3, "Baseball", "baseball"},
    {SportsGear, 4, "Bowling Pin", "bowlingpin"},
    {JunkKind, CoalJunk, "Coal", "../gag-bagocoal"},
    {JunkKind, TrashJunk, "Trash", "../gag-none"},
    {JunkKind, WhoopieJunk, "Whoopie Cushion", "../gag-whoopie"},
    {JunkKind, 3, "Trash", "../gag-none"},
    {JunkKind, 4, "Trash", "../gag-none"},
};
// clang-format on

// The items a list can ask for: every row before the junk.
inline constexpr int ListItemCount = ItemKindCount * VariantsPerKind;
inline constexpr int ItemRowCount = (ItemKindCount + 1) * VariantsPerKind;
static_assert(std::size(ItemCatalogue) == ItemRowCount, "five rows per kind, junk included");

constexpr bool ItemRowsInOrder()
{
    for (std::size_t i = 0; i < std::size(ItemCatalogue); ++i)
        if (ItemCatalogue[i].kind != static_cast<int>(i) / VariantsPerKind ||
            ItemCatalogue[i].variant != static_cast<int>(i) % VariantsPerKind)
            return false;
    return true;
}
static_assert(ItemRowsInOrder(), "item rows stand in kind order, variants in order within");

constexpr bool IsItemKind(int kind)
{
    return kind >= 0 && kind < ItemKindCount;
}

namespace itemcatalogue
{
constexpr bool EndsWith(char const* text, char const* tail)
{
    std::size_t n = 0;
    std::size_t m = 0;
    while (text[n] != '\0')
        ++n;
    while (tail[m] != '\0')
        ++m;
    if (m > n)
        return false;
    for (std::size_t i = 0; i < m; ++i)
        if (text[n - m + i] != tail[i])
            return false;
    return true;
}
} // namespace itemcatalogue

// The junk a gag leaves shows that gag's own HUD picture.
static_assert(
    itemcatalogue::EndsWith(ItemCatalogue[JunkKind * VariantsPerKind + WhoopieJunk].picture,
                            GagCatalogue[WhoopieCushion].hudWord),
    "the whoopie cushion's junk shows the whoopie cushion");
static_assert(itemcatalogue::EndsWith(ItemCatalogue[JunkKind * VariantsPerKind + CoalJunk].picture,
                                      GagCatalogue[BagOCoal].hudWord),
              "the bag of coal's junk shows the bag of coal");
