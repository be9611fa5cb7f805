/*
 * Connects the menu's widgets to the front end's handlers and carries a captured input from a
 * clicked binding button into the selected profile. InstallHooks gives the menu a hooks object,
 * whose Startup runs StartupHook to look widgets up by id and hook their handlers. A click on a
 * binding button puts the menu in its key-binding mode and shows a prompt; the capture ends in
 * HandleKeybindingInput or KeybindingCancelled. Both find the action through the menu's focused
 * widget, so the focus has to stay on the button until then.
 */
#include "gui/frontend/FrontEndWiring.h"
#include "gui/frontend/KeybindingName.h"
#include "gui/frontend/MatchPages.h"
#include "gui/frontend/MenuHandlers.h"
#include "gui/frontend/OptionsFields.h"
#include "gui/frontend/OptionsPage.h"
#include "gui/frontend/ProfileSlot.h"
#include "gui/frontend/ProfileStatsLabels.h"

#include "gui/HooksPort.h"
#include "gui/ZBLabel.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBText.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

namespace FrontEnd
{

namespace
{

// When the lookup gives null, the handler is not hooked and nothing reports it: a mistyped id
// shows only as a button that does nothing.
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

// Hooks the signal every widget has, but looks the id up as a line edit, so it serves text fields
// only.
void FocusLost(std::string const& id, void (*handler)())
{
    if (auto* const field = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLineEdit>(id))
        field->focusLost.hook(handler);
}

using Setter = void (cProfile::*)(Input::cInputEvent const*);
using Getter = Input::cInputEvent* (cProfile::*)() const;

// Ties a button to the profile's setter and getter for one action, so that one code path serves
// all the bindings.
struct Binding
{
    // Has to equal the button's name in the page exactly, since FocusedBinding compares the two.
    char const* id;
    Setter set;
    Getter get;
    // The action's word in its caption label, "keys - " + this + " caption lbl".
    char const* key;
};

// In the order the captured event is matched against the buttons.
Binding const Bindings[10] = {
    {"options - forward pb", &cProfile::SetMoveForward, &cProfile::GetMoveForward, "forward"},
    {"options - backward pb", &cProfile::SetMoveBackward, &cProfile::GetMoveBackward, "backward"},
    {"options - left pb", &cProfile::SetMoveLeft, &cProfile::GetMoveLeft, "left"},
    {"options - right pb", &cProfile::SetMoveRight, &cProfile::GetMoveRight, "right"},
    {"options - gag pb", &cProfile::SetGag, &cProfile::GetGag, "gag"},
    {"options - boost pb", &cProfile::SetBoost, &cProfile::GetBoost, "boost"},
    {"options - search pb", &cProfile::SetSearch, &cProfile::GetSearch, "search"},
    {"options - chat pb", &cProfile::SetChat, &cProfile::GetChat, "chat"},
    {"options - rotright pb", &cProfile::SetRotateRight, &cProfile::GetRotateRight, "rotright"},
    {"options - rotleft pb", &cProfile::SetRotateLeft, &cProfile::GetRotateLeft, "rotleft"}};

std::string const HintLabel = "keys - hint lbl";
std::string const Hint = "Click an action, then press its new key";
// Stands on the button only during a capture; both ways a capture can end replace it.
std::string const BindingPrompt = "Press a key or move";

// What the binding's button reads while no capture runs: the selected
// profile's input for it, or the page's own words without one.
std::string Caption(Binding const& b)
{
    // GetSelectedProfile throws when no profile is selected. Catching that here lets callers ask
    // for a caption without checking for a profile first.
    try
    {
        std::string const name =
            GUI::KeybindingName((ProfileSlot::Installed().GetSelectedProfile()->*b.get)());
        // An empty name falls through to the same words as a missing profile.
        if (!name.empty())
            return name;
    }
    catch (NO_PROFILE const&)
    {
        // Nobody to read a binding from: the page's caption.
    }
    return "Click to set";
}

// The binding of the button the last click went to; null for any other widget.
Binding const* FocusedBinding()
{
    GUI::ZBWidget* const widget = GUI::ZBMenu::GetMenu()->focusedWidget();
    if (!widget)
        return nullptr;
    // name() is a std::string, so this compares the text and not the pointers.
    for (Binding const& b : Bindings)
        if (widget->name() == b.id)
            return &b;
    return nullptr;
}

void SetHint(std::string const& text)
{
    if (auto* const hint = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLabel>(HintLabel))
        hint->setText(text);
}

// A binding button was clicked: until the capture ends, the button and the
// page's hint say what the game waits for.
void PromptForBinding()
{
    // Relies on the click having moved the focus to the button before this handler runs; otherwise
    // there is no binding to prompt for.
    Binding const* const b = FocusedBinding();
    if (!b)
        return;
    if (auto* const button = GUI::ZBMenu::GetMenu()->widget<GUI::ZBPushButton>(b->id))
        button->setText(BindingPrompt);
    // The table's word is the fallback and the caption label's text is preferred. For the gag
    // button the label looked up is "keys - gag caption lbl"; without it, or without a text in it,
    // the hint ends in "for gag (Escape keeps it)".
    std::string action = b->key;
    if (auto* const caption = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLabel>(std::string("keys - ") +
                                                                           b->key + " caption lbl"))
        if (caption->text())
            action = caption->text()->text();
    SetHint("Press a key or button, or move the mouse, for " + action + " (Escape keeps it)");
}

} // namespace

namespace
{
// The front end's handlers as the menu's start-up and key-binding tasks.
struct WiringHooks : GUI::HooksPort
{
    void Startup() override { StartupHook(); }
    // The namespace is needed here and below: inside the class the bare name means the member,
    // which would call itself forever.
    void PopulateProfilesListBox() override { FrontEnd::PopulateProfilesListBox(); }
    void SelectSelectedProfile() override { FrontEnd::SelectSelectedProfile(); }
    void UpdateOptionsPage() override { FrontEnd::UpdateOptionsPage(); }
    void HandleKeybindingInput() override { FrontEnd::HandleKeybindingInput(); }
    void KeybindingCancelled() override { FrontEnd::KeybindingCancelled(); }
};
} // namespace

void InstallHooks()
{
    // Static because Install receives its address, and the menu's calls come after this function
    // has returned.
    static WiringHooks hooks;
    GUI::HooksPort::Install(&hooks);
    InstallProfileStatsLabels();
}

// Each lookup happens once, so the widgets have to exist by now; one created later gets no handler
// from here.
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
    // Pressing the activation key in a field has no helper of its own, so this hook and the one
    // for the join page's host field are written out.
    if (auto* const name = menu->widget<GUI::ZBLineEdit>("profsetup - name le"))
        name->activated.hook(&GUI::HandleProfsetupNameActivated);
    Click("options - back pb", &GUI::HandleOptionsBackClicked);
    HookOptionsPage();
    TextChanged("options - music volume le", &GUI::HandleOptionsMusicChanged);
    TextChanged("options - effects volume le", &GUI::HandleOptionsEffectsChanged);
    TextChanged("options - host port le", &GUI::HandleOptionsHostPortChanged);
    TextChanged("options - client port le", &GUI::HandleOptionsClientPortTyped);
    TextChanged("options - udp port le", &GUI::HandleOptionsUDPPortTyped);
    // The client and UDP port fields are handled both while typing and on leaving the field; the
    // host port field has only the typing handler.
    FocusLost("options - client port le", &GUI::HandleOptionsClientPortLeft);
    FocusLost("options - udp port le", &GUI::HandleOptionsUDPPortLeft);
    // These ids repeat those in Bindings. A new action needs an entry in both: here to start a
    // capture, there to be found when it ends.
    for (char const* id :
         {"options - forward pb", "options - backward pb", "options - left pb",
          "options - right pb", "options - chat pb", "options - boost pb", "options - search pb",
          "options - rotright pb", "options - rotleft pb", "options - gag pb"})
        if (auto* const button = menu->widget<GUI::ZBPushButton>(id))
        {
            // Each button needs both receivers: the first starts the capture and the second only
            // changes the texts. With one of them missing, the button would either wait without
            // saying so or prompt for an input nobody captures.
            button->clicked.hook(menu, &GUI::ZBMenu::SetKeybindingsMode);
            button->clicked.hook(&PromptForBinding);
        }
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

// Does not empty the list first; ClearProfilesListBox does that before a refill.
void PopulateProfilesListBox()
{
    auto* const list = GUI::ZBMenu::GetMenu()->widget<GUI::ZBListBox>("profsel - profiles lb");
    if (!list)
        return;
    for (cProfile const* profile : ProfileSlot::Installed().GetProfiles())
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
        cProfile* const profile = ProfileSlot::Installed().GetSelectedProfile();
        // The index is found by name, so the list has to be filled before this runs. Without a
        // selected profile the line above has already thrown, and neither the list nor the options
        // page is touched.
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
        // The exception must end here, as this runs as a receiver of the list's itemChanged
        // signal.
        ProfileSlot::Installed().SetSelectedProfile(name);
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
    Binding const* const b = FocusedBinding();
    if (!b)
        return;
    // The hint goes back before the profile is touched, so it no longer asks for input whichever
    // way the rest goes.
    SetHint(Hint);
    try
    {
        cProfileManager* const manager = &ProfileSlot::Installed();
        (manager->GetSelectedProfile()->*b->set)(event);
        // Comes after the setter so that the update finds the new input in the profile. With no
        // profile selected, neither of the two runs.
        manager->UpdateGame();
    }
    catch (NO_PROFILE const&)
    {
        // Takes the prompt off the button again. Caption meets the same missing profile, so the
        // text goes from "Press a key or move" to "Click to set".
        KeybindingCancelled();
        return;
    }
    if (auto* const button = dynamic_cast<GUI::ZBPushButton*>(menu->focusedWidget()))
    {
        // An input without a name keeps the binding's old caption on the
        // button, which must not go on saying it waits.
        std::string const name = GUI::KeybindingName(event);
        button->setText(name.empty() ? Caption(*b) : name);
    }
}

// Changes texts only and leaves the profile's binding alone. The hint is reset even when no
// binding button has the focus, while the button's text needs the focus to tell which one to
// restore.
void KeybindingCancelled()
{
    SetHint(Hint);
    Binding const* const b = FocusedBinding();
    if (!b)
        return;
    if (auto* const button = GUI::ZBMenu::GetMenu()->widget<GUI::ZBPushButton>(b->id))
        button->setText(Caption(*b));
}

void HandleProfileKeybindingClicked()
{
    GUI::ZBMenu::GetMenu()->setPage("Keybinding", true);
}

// Goes to a fixed page, the one whose keys button leads here, and not to a remembered one.
void HandleKeybindingBackClicked()
{
    GUI::ZBMenu::GetMenu()->setPage("Profsel", true);
}

} // namespace FrontEnd
