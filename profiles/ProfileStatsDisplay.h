// The statistics of the selected profile as the profile selection page
// ("Profsel") shows them: twenty-four labels, from the rank to the tricks.
//
// ProfileStatsTexts gives every label id with its text, in page order;
// ShowProfileStats hands them to the installed StatsPagePort
// (profiles/StatsPagePort.h); while none is installed it shows nothing.
// Ratios are written as a float through a default string stream ("75",
// "33.3333", "4.5"); a zero count shows "0" or "N/A" as each label defines.
#pragma once

#include "profiles/StatsPagePort.h"

class cProfile;

namespace Profiles
{

LabelTexts ProfileStatsTexts(cProfile const& profile);
void ShowProfileStats(cProfile const& profile);

} // namespace Profiles
