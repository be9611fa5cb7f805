// Item: an entry of a player's item list or inventory; Gag: the five gags a
// player can carry, and none.
//
// The Gag values index the gag pictures and effects, so any code that takes a
// gag from outside (an event, a message) must check it is below NoGag before
// using it as an index.
//
// game/model/ is the leaf of the records the subsystems share: its files
// include only platform/ and the standard library, so the AI and the
// network layer reach these records without reaching into the game.
#pragma once

#include "game/model/GameListElement.h"

struct Item
{
    GameListElement element;
    // Collected as a gold item (copied from the gold mark of the variant when
    // the item is made at a station); false for list entries and junk.
    bool gold = false;
    // In the item list: this entry has reached the drop box. Always false in
    // an inventory.
    bool delivered = false;
};

// A fixed underlying type: gag numbers arrive from the network and from
// files, and an out-of-range one must still be a value that can be checked.
enum Gag : int
{
    WhipperSnapper = 0,
    CreamPie = 1,
    WhoopieCushion = 2,
    BagOCoal = 3,
    SnakeCan = 4,
    NoGag = 5
};
