/*
 * Writes (label id, text) pairs into the menu's labels: once s_labels is installed as the port,
 * Show resolves each id to a widget and then sets the texts.
 */
#include "gui/frontend/ProfileStatsLabels.h"

#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "profiles/StatsPagePort.h"

#include <vector>

namespace FrontEnd
{

namespace
{
class ProfileStatsLabels : public Profiles::StatsPagePort
{
public:
    void Show(Profiles::LabelTexts const& texts) override
    {
        GUI::ZBMenu* const menu = GUI::ZBMenu::gMenu;
        if (!menu)
            return;
        // labels[i] belongs to texts[i], so the null of a missing label has to stay in the vector.
        std::vector<GUI::ZBLabel*> labels;
        for (auto const& entry : texts)
            labels.push_back(menu->widget<GUI::ZBLabel>(entry.first));
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (labels[i])
                labels[i]->setText(texts[i].second);
    }
};

ProfileStatsLabels s_labels;
} // namespace

void InstallProfileStatsLabels()
{
    Profiles::StatsPagePort::Install(&s_labels);
}

} // namespace FrontEnd
