// GameListElement: one entry of the item catalogue (ItemCatalogue.h), a kind
// and a variant.
//
// A gold item has GoldMark added to its variant: equality and the catalogue
// index ignore that mark, the one-byte form keeps it. The kind also decides
// the colour of the item and of the stations that hand it out (ItemColor).
//
// The byte form (kind in the high four bits, variant with its gold mark in the
// low four) is what game events and network messages carry. Decoding never
// fails: any byte gives an element of an item kind or junk with a variant
// that has a row, with or without the gold mark, so a decoded element always
// has a catalogue index.
//
// game/model/ is the leaf of the records the subsystems share: its files
// include only platform/ and the standard library, so the AI and the
// network layer reach these records without reaching into the game.
#pragma once

#include "game/model/ItemCatalogue.h"

#include <cstddef>
#include <stdexcept>
#include <vector>

// The colours of items, stations, doors and floor spots.
// A fixed underlying type, so that a colour number from outside that is out
// of range is still a value the checks can refuse.
enum ItemColor : int
{
    Black = 0,        // junk
    Red = 1,          // tools
    Green = 2,        // reading matter
    Yellow = 3,       // food
    Purple = 4,       // clothing
    Blue = 5,         // toys
    Orange = 6,       // sports gear
    YellowOrange = 7, // the gag-reach spot under a player; no kind
    White = 8,        // trick-or-treat doors
    NoColor = 9 // what GetColor answers for a kind that is neither item nor junk; never stored
};

// The colours of the item kinds in kind order: the colours an item station,
// and a cushion disguised as one, can wear.
inline constexpr ItemColor ItemKindColors[] = {Red, Green, Yellow, Purple, Blue, Orange};
static_assert(std::size(ItemKindColors) == ItemKindCount, "one colour per item kind");

// The item kind a station of that colour hands out; -1 for a colour no item
// kind wears (junk's black among them).
constexpr int ItemKindOfColor(int colour)
{
    for (int kind = 0; kind < ItemKindCount; ++kind)
        if (ItemKindColors[kind] == colour)
            return kind;
    return -1;
}

namespace itemcatalogue
{
// A column of the catalogue as fixed-width, NUL-padded text rows.
template <std::size_t Width> struct TextTable
{
    char rows[ItemRowCount][Width];
};

template <std::size_t Width> constexpr TextTable<Width> MakeTextTable(char const* ItemRow::*column)
{
    TextTable<Width> table{};
    for (int i = 0; i < ItemRowCount; ++i)
    {
        char const* text = ItemCatalogue[i].*column;
        std::size_t n = 0;
        for (; text[n] != '\0'; ++n)
        {
            // Reached only while compiling: a text too long for its column
            // stops the build.
            if (n + 1 >= Width)
                throw std::length_error("item text longer than its column");
            table.rows[i][n] = text[n];
        }
    }
    return table;
}

inline constexpr TextTable<20> Names = MakeTextTable<20>(&ItemRow::name);
inline constexpr TextTable<16> Pictures = MakeTextTable<16>(&ItemRow::picture);
} // namespace itemcatalogue

struct GameListElement
{
    int kind = 0;
    int variant = 0;

    // Same kind and same variant once the gold mark is masked off both.
    bool operator==(GameListElement const& other) const;
    bool operator!=(GameListElement const& other) const { return !(*this == other); }

    ItemColor GetColor() const;
    char GetNumberOfElement() const;
    static GameListElement ConvertNumberToElement(char number);

    // The gold mark on the variant.
    bool HasGoldMark() const { return (variant & GoldMark) != 0; }

    // A random item list of count entries. Unless independent is set or more
    // than ListItemCount are asked for, the entries are distinct items drawn
    // from a shuffle of all the non-junk items; otherwise each is drawn on
    // its own and may repeat. No list holds junk or gold; a count of 0 or
    // less is empty.
    static std::vector<GameListElement> CreateList(int count, bool independent);

    // The catalogue's display names and picture base names (no folder, no
    // extension), by catalogue index; each entry is NUL-padded.
    static constexpr auto& ItemNames = itemcatalogue::Names.rows;
    static constexpr auto& ItemFilenames = itemcatalogue::Pictures.rows;
};

// kind x VariantsPerKind + the variant without its gold mark: the row of the
// catalogue, ItemNames and ItemFilenames. -1 for an element that has no row
// (a kind neither item nor junk, a variant outside the kind's rows once the
// gold mark is removed).
int ItemCatalogueIndex(GameListElement const& element);
