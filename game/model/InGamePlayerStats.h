// InGamePlayerStats: one player's figures of the running (or just ended)
// match, the one record the game counts in, the front end's pause and
// statistics pages show and the profile adds to its totals.
//
// Contract:
// - Fourteen ints in this fixed order; every counter starts at 0. A fresh
//   record is made for each player when the players of a match are made,
//   with that player's character; the rules only ever add to the counters.
// - searchStart and searchTime are game-clock milliseconds; character is a
//   CharacterTypes value (0 to 3).
// - A plain aggregate with no behaviour: it is copied whole wherever it is
//   read, never field by field.
#pragma once

struct InGamePlayerStats
{
    int tricks = 0;         // tricks played on the player at doors
    int treats = 0;         // treats received at doors
    int gagsThrown = 0;     // gags used
    int gagHits = 0;        // gags that hit, cushions that went off included
    int timesHit = 0;       // times hit by a gag or a cushion
    int searchStart = 0;    // when the current search began
    int searches = 0;       // searches begun
    int searchTime = 0;     // time spent in successful searches
    int searchesDone = 0;   // searches completed successfully
    int itemsFound = 0;     // items found at stations
    int itemsDelivered = 0; // items delivered at the drop box
    int goldFound = 0;      // gold items found
    int goldDelivered = 0;  // drop-offs that held a gold item
    int character = 0;
};
