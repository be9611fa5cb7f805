// Item: an entry of a player's item list or inventory. The gags a player
// carries beside it are in GagCatalogue.h.
//
// game/model/ is the leaf of the records the subsystems share: its files
// include only platform/ and the standard library, so the AI and the
// network layer reach these records without reaching into the game.
#pragma once

#include "game/model/GagCatalogue.h"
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
