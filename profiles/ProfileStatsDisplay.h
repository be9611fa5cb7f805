// The statistics of the selected profile as the profile selection page
// ("Profsel") shows them: twenty-four labels, from the rank to the tricks.
//
// ProfileStatsTexts gives every label id with its text, in page order;
// ShowProfileStats writes them into the labels of the loaded page files
// (a label the page lacks is skipped, and nothing happens while there is no
// menu). Ratios are written as a float through a default string stream
// ("75", "33.3333", "4.5"); a zero count shows "0" or "N/A" as each label
// defines.
#pragma once

#include <string>
#include <utility>
#include <vector>

class cProfile;

namespace Profiles
{

using LabelTexts = std::vector<std::pair<std::string, std::string>>;

LabelTexts ProfileStatsTexts(cProfile const& profile);
void ShowProfileStats(cProfile const& profile);

} // namespace Profiles
