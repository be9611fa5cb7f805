// TrickAndTreats: what a knock at a trick-or-treat door yields. 0 to 4 are
// tricks played on the other players at once, 5 to 9 treats for the player
// who knocked. The values travel as numbers in the door events and index the
// HUD's titles and pictures, so they never change.
#pragma once

enum TrickAndTreats : int
{
    TrickShuffleStations = 0,
    TrickExchange = 1,
    TrickEclipse = 2,
    TrickChangePlaces = 3,
    TrickJunk = 4,
    TreatBottleOPop = 5,
    TreatPeppermint = 6,
    TreatSmores = 7,
    TreatLollipop = 8,
    TreatJellyBeans = 9
};
