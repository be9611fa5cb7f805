// The statistics of the selected profile as the profile selection page
// ("Profsel") shows them: twenty-four labels, from the rank to the tricks.
//
// ProfileStatsTexts gives every label id with its text, in page order;
// ShowProfileStats hands them to the installed StatsPagePort, which the front end
// fills with the labels of the loaded page files (a label the page lacks is
// skipped, and nothing happens while there is no menu). The page lives in the
// GUI above the profiles, hence the installed interface; while none is
// installed ShowProfileStats shows nothing. Ratios are written as a float
// through a default string stream ("75", "33.3333", "4.5"); a zero count
// shows "0" or "N/A" as each label defines.
#pragma once

#include <string>
#include <utility>
#include <vector>

class cProfile;

namespace Profiles
{

using LabelTexts = std::vector<std::pair<std::string, std::string>>;

// Where the statistics are shown. Install does not take ownership; null
// puts back the page that shows nothing. Main thread only.
class StatsPagePort
{
public:
    virtual ~StatsPagePort() = default;

    // Every text into the label of its id, all labels looked up first, then
    // filled in the order given.
    virtual void Show(LabelTexts const& texts) = 0;

    static void Install(StatsPagePort* page);
    static StatsPagePort& Installed();
};

LabelTexts ProfileStatsTexts(cProfile const& profile);
void ShowProfileStats(cProfile const& profile);

} // namespace Profiles
