// GameListElement: one entry of the item catalogue, a kind and a variant.
//
// Kinds 0 to 5 are the six item kinds (tools, reading matter, food, clothing,
// toys, sports gear) of five variants each; kind 6 is junk. A gold item has 8
// added to its variant: equality and the catalogue index ignore that mark,
// the one-byte form keeps it. The kind also decides the colour of the item and
// of the stations that hand it out (ItemColor).
//
// The byte form (kind in the high four bits, variant with its gold mark in the
// low four) is what game events and network messages carry. Decoding never
// fails: any byte gives an element of kind 0 to 6 with a variant 0 to 4 or 8
// to 12, so a decoded element always has a catalogue index.
//
// game/model/ is the leaf of the records the subsystems share: its files
// include only platform/ and the standard library, so the AI and the
// network layer reach these records without reaching into the game.
#pragma once

#include <vector>

// The colours of items, stations, doors and floor spots.
// A fixed underlying type, so that a colour number from outside that is out
// of range is still a value the checks can refuse.
enum ItemColor : int
{
    Black = 0,        // junk
    Red = 1,          // kind 0
    Green = 2,        // kind 1
    Yellow = 3,       // kind 2
    Purple = 4,       // kind 3
    Blue = 5,         // kind 4
    Orange = 6,       // kind 5
    YellowOrange = 7, // the gag-reach spot under a player; no kind
    White = 8,        // trick-or-treat doors
    NoColor = 9       // what GetColor answers for a kind outside 0..6; never stored
};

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

    // A random item list of count entries. Unless independent is set or more
    // than 30 are asked for, the entries are distinct items drawn from a
    // shuffle of all 30 non-junk items; otherwise each is drawn on its own and
    // may repeat. No list holds junk or gold; a count of 0 or less is empty.
    static std::vector<GameListElement> CreateList(int count, bool independent);

    // Display names and picture base names (no folder, no extension), by
    // catalogue index; each entry is NUL-padded.
    static char const ItemNames[35][20];
    static char const ItemFilenames[35][16];
};

// kind x 5 + the variant without its gold mark: the row of ItemNames and
// ItemFilenames. -1 for an element that has no row (kind outside 0..6,
// variant outside 0..4 once the gold mark is removed).
int ItemCatalogueIndex(GameListElement const& element);
