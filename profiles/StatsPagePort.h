// Profiles::StatsPagePort: where the profiles show the selected profile's
// statistics. The page lives in the GUI above the profiles, so the front end
// installs the labels of its loaded page files here (a label the page lacks
// is skipped, and nothing happens while there is no menu).
//
// Contract: Install does not take ownership; null puts back the page that
// shows nothing, which Installed() answers while none is installed. Main
// thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Profiles
{

using LabelTexts = std::vector<std::pair<std::string, std::string>>;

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

} // namespace Profiles
