// The creation data of a computer player: the ratings that tune its desire
// and gag rules. Every computer player is made with the same values (see
// GameToAI::CreateANewAIPlayer); the ratings that drive a rule are read from
// the player's current attributes, copied from these at every match start.
#pragma once

#include <vector>

struct s_CREATEAIDATA
{
    // A rating level, used by number (1 to 5 mean something to the rules).
    enum e_RATING : int
    {
    };

    e_RATING gagUseRating = e_RATING();
    e_RATING secondRating = e_RATING();
    e_RATING doorRating = e_RATING();
    e_RATING dropOffRating = e_RATING();
    e_RATING fifthRating = e_RATING();
    unsigned short neededItemLimit = 0;
    std::vector<e_RATING> ratingList;
    e_RATING listReadRating = e_RATING();
    e_RATING seventhRating = e_RATING();
    e_RATING gagStationRating = e_RATING();
    double value = 0.0;
};
