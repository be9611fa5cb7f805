#include "gui/frontend/FrontEndWiring.h"
#include "gui/frontend/KeybindingName.h"
#include "gui/frontend/MatchPages.h"
#include "gui/frontend/MenuHandlers.h"
#include "gui/frontend/OptionsFields.h"
#include "gui/frontend/OptionsPage.h"
#include "gui/frontend/ProfileLink.h"
#include "gui/frontend/ProfileStatsLabels.h"

#include "gui/FrontEndHooks.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

namespace FrontEnd
{

namespace
{

void Click(std::string const& id, void (*handler)())
{
    if (auto* const button = GUI::ZBMenu::GetMenu()->widget<GUI::ZBPushButton>(id))
        button->clicked.hook(handler);
}

void TextChanged(std::string const& id, void (*handler)(std::string const&))
{
    if (auto* const field = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLineEdit>(id))
        field->textChanged.hook(handler);
}

void FocusLost(std::string const& id, void (*handler)())
{
    if (auto* const field = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLineEdit>(id))
        field->focusLost.hook(handler);
}

using Setter = void (cProfile::*)(Input::cInputEvent const*);

struct Binding
{
    char const* id;
    Setter set;
};

// In the order the captured event is matched against the buttons.
Binding const Bindings[10] = {{"options - forward pb", &cProfile::SetMoveForward},
                              {"options - backward pb", &cProfile::SetMoveBackward},
                              {"options - left pb", &cProfile::SetMoveLeft},
                              {"options - right pb", &cProfile::SetMoveRight},
                              {"options - gag pb", &cProfile::SetGag},
                              {"options - boost pb", &cProfile::SetBoost},
                              {"options - search pb", &cProfile::SetSearch},
                              {"options - chat pb", &cProfile::SetChat},
                              {"options - rotright pb", &cProfile::SetRotateRight},
                              {"options - rotleft pb", &cProfile::SetRotateLeft}};

} // namespace

namespace
{
// The front end's handlers as the menu's start-up and key-binding tasks.
struct WiringHooks : GUI::FrontEndHooks
{
    void Startup() override { StartupHook(); }
    void PopulateProfilesListBox() override { FrontEnd::PopulateProfilesListBox(); }
    void SelectSelectedProfile() override { FrontEnd::SelectSelectedProfile(); }
    void UpdateOptionsPage() override { FrontEnd::UpdateOptionsPage(); }
    void HandleKeybindingInput() override { FrontEnd::HandleKeybindingInput(); }
};
} // namespace

void InstallHooks()
{
    static WiringHooks hooks;
    GUI::FrontEndHooks::Install(&hooks);
    InstallProfileStatsLabels();
}

void StartupHook()
{
    GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
    Click("main - demo pb", &GUI::HandleMainDemoClicked);
    Click("main - single pb", &GUI::HandleMainSingleClicked);
    Click("main - auto_play pb", &GUI::HandleMainAutoPlayClicked);
    Click("main - credits pb", &GUI::HandleMainCreditsClicked);
    Click("main - quit pb", &GUI::SetGameStateToQuit);
    Click("main - options pb", &GUI::HandleOptionsClicked);
    Click("demo - back pb", &GUI::HandleDemoBackClicked);
    Click("demo - tomboy pb", &GUI::HandleDemoTomboyClicked);
    Click("demo - greaser pb", &GUI::HandleDemoGreaserClicked);
    Click("demo - cowboy pb", &GUI::HandleDemoCowboyClicked);
    Click("demo - schoolgirl pb", &GUI::HandleDemoSchoolgirlClicked);
    Click("credits - back pb", &GUI::HandleCreditsBackClicked);
    Click("profsel - back pb", &GUI::HandleProfselBackClicked);
    Click("profsel - host pb", &GUI::HandleProfselHostClicked);
    Click("profsel - join pb", &GUI::HandleProfselJoinClicked);
    Click("profsel - create pb", &GUI::HandleProfselCreateClicked);
    Click("profsel - delete pb", &GUI::HandleProfselDeleteClicked);
    Click("profsetup - back pb", &GUI::HandleProfsetupBackClicked);
    Click("profsetup - ok pb", &GUI::HandleProfsetupOKClicked);
    Click("options - back pb", &GUI::HandleOptionsBackClicked);
    HookOptionsPage();
    TextChanged("options - music volume le", &GUI::HandleOptionsMusicChanged);
    TextChanged("options - effects volume le", &GUI::HandleOptionsEffectsChanged);
    TextChanged("options - host port le", &GUI::HandleOptionsHostPortChanged);
    TextChanged("options - client port le", &GUI::HandleOptionsClientPortTyped);
    TextChanged("options - udp port le", &GUI::HandleOptionsUDPPortTyped);
    FocusLost("options - client port le", &GUI::HandleOptionsClientPortLeft);
    FocusLost("options - udp port le", &GUI::HandleOptionsUDPPortLeft);
    for (char const* id :
         {"options - forward pb", "options - backward pb", "options - left pb",
          "options - right pb", "options - chat pb", "options - boost pb", "options - search pb",
          "options - rotright pb", "options - rotleft pb", "options - gag pb"})
        if (auto* const button = menu->widget<GUI::ZBPushButton>(id))
            button->clicked.hook(menu, &GUI::ZBMenu::SetKeybindingsMode);
    Click("join - back pb", &GUI::HandleJoinBackClicked);
    if (auto* const host = menu->widget<GUI::ZBLineEdit>("join - host le"))
        host->activated.hook(&GUI::HandleJoinIPActivated);
    Click("join - join pb", &GUI::HandleJoinJoinClicked);
    if (auto* const list = menu->widget<GUI::ZBListBox>("profsel - profiles lb"))
        list->itemChanged.hook(&HandleProfileChosen);
    Click("pause- resume pb", &GUI::HandlePauseResumeClicked);
    Click("pause- quit pb", &GUI::HandlePauseQuitClicked);
    Click("stats - ok pb", &GUI::HandleStatsOKClicked);
    Click("keys - back pb", &HandleKeybindingBackClicked);
    Click("profsel - keys pb", &HandleProfileKeybindingClicked);
}

void PopulateProfilesListBox()
{
    auto* const list = GUI::ZBMenu::GetMenu()->widget<GUI::ZBListBox>("profsel - profiles lb");
    if (!list)
        return;
    for (cProfile const* profile : ProfileLink::Installed().GetProfiles())
        list->insertChoice(profile->GetName());
}

void ClearProfilesListBox()
{
    if (auto* const list = GUI::ZBMenu::GetMenu()->widget<GUI::ZBListBox>("profsel - profiles lb"))
        list->clearChoices();
}

void SelectSelectedProfile()
{
    auto* const list = GUI::ZBMenu::GetMenu()->widget<GUI::ZBListBox>("profsel - profiles lb");
    if (!list)
        return;
    try
    {
        cProfile* const profile = ProfileLink::Installed().GetSelectedProfile();
        list->setSelectedIndex(list->indexFromChoice(profile->GetName()));
        GUI::UpdateOptionsPage();
    }
    catch (NO_PROFILE const&)
    {
        // With no profile selected the list keeps no selection.
    }
}

void HandleProfileChosen(std::string const& name)
{
    try
    {
        ProfileLink::Installed().SetSelectedProfile(name);
    }
    catch (NO_PROFILE const&)
    {
        // A name no profile has leaves the selection as it was.
    }
}

void HandleKeybindingInput()
{
    GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
    Input::cInputEvent const* const event = menu->GetLastInput();
    GUI::ZBWidget* const widget = menu->focusedWidget();
    if (!widget)
        return;
    for (Binding const& b : Bindings)
    {
        if (widget->name() != b.id)
            continue;
        try
        {
            cProfileManager* const manager = &ProfileLink::Installed();
            (manager->GetSelectedProfile()->*b.set)(event);
            manager->UpdateGame();
        }
        catch (NO_PROFILE const&)
        {
            return;
        }
        if (auto* const button = dynamic_cast<GUI::ZBPushButton*>(widget))
            button->setText(GUI::KeybindingName(event));
        return;
    }
}

void HandleProfileKeybindingClicked()
{
    GUI::ZBMenu::GetMenu()->setPage("Keybinding", true);
}

void HandleKeybindingBackClicked()
{
    GUI::ZBMenu::GetMenu()->setPage("Profsel", true);
}

} // namespace FrontEnd
