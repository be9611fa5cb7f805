#include "profiles/StatsPagePort.h"

#include "platform/InstalledSlot.h"

namespace Profiles
{

namespace
{
class NoPage : public StatsPagePort
{
public:
    void Show(LabelTexts const&) override {}
};

using Slot = utility::InstalledSlot<StatsPagePort, NoPage>;
} // namespace

void StatsPagePort::Install(StatsPagePort* page)
{
    Slot::Install(page);
}

StatsPagePort& StatsPagePort::Installed()
{
    return Slot::Installed();
}

} // namespace Profiles
