// The profile selection page's statistics labels as the profiles' StatsPagePort:
// each text goes into the GUI::ZBLabel of its id on the menu singleton, all
// labels looked up first and then filled in order; a label the loaded pages
// lack is skipped, and nothing happens while there is no menu.
//
// InstallProfileStatsLabels installs the one such page into
// Profiles::StatsPagePort (InstallHooks does so with the front end's other
// hooks); installing it again changes nothing. Main thread only.
#pragma once

namespace FrontEnd
{

void InstallProfileStatsLabels();

} // namespace FrontEnd
