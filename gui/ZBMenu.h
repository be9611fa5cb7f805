// GUI::ZBMenu: the root of the GUI. The one menu holds the loaded page files,
// shows one page at a time, changes pages behind a short turning picture of
// the old screen, and turns every raw input event of the input manager into
// the widgets' mouse and key signals and into tooltips. The front end, the
// lobby, the HUD and the game core reach the widgets of the page files
// through widget<T>(name).
//
// Contract:
// - GetMenu creates the menu on first use (hooking HandleInput to the input
//   manager's raw-input signal, making the tooltip label); DestroyMenu
//   deletes it with every page file. The screen capture texture of the page
//   turns is made by the first MakeMenu, or by the first page turn should
//   that come sooner.
// - MakeMenu never throws: a file whose building fails is dropped whole and
//   reported on stderr as one line, and the menu stays as it was. After
//   every file that loads, the front end's start-up tasks run.
// - MakePageAhead builds only the named page of a file (reported and dropped
//   as MakeMenu does on failure) and runs no start-up tasks: it can be shown
//   with setPage at once. MakeMenu of the same file then builds the rest into
//   the same file object, keeps the page shown, and runs the tasks; the pages
//   and widgets are then those one MakeMenu of the file would have made. A
//   failure there drops the whole file, the page built ahead with it.
// - While a key binding is being captured, the first deliberate input is
//   handed to the key-binding capture and no widget sees it: a key or
//   mouse button going down, a mouse move that has left the clicked point
//   by more than BindingMoveThreshold of the window in its direction, or a
//   joystick input. Releases and smaller moves are passed over (a hand
//   nudging the mouse binds nothing); Escape ends the capture unbound.
// - Key events go to the widget under the last mouse-button position,
//   mouse buttons to the widget under the event, motion to the widget under
//   the pointer (with mouseExited for the one it left). The widget that
//   keys went to hears focusLost when a mouse button moves them to another
//   widget (or none) and when setPage shows another page; the widget they
//   go to then hears focusGained. A page that setPage shows gives the keys
//   to its first text field (dialogs apart), whose entry is chosen
//   (ZBLineEdit::selectAll) so that typing replaces it.
// - While a dialog of the current page is open, Enter (either key) presses
//   its first button and Escape presses its only button; those keys reach
//   no widget then.
// - Building a page file (MakeMenu, MakePageAhead) and each draw end with
//   the cached pictures' pixels let go (ZBImage::LetGoOfPicturePixels): the
//   pages hold what was composed, and a later change reads the files again.
//   MakeMenu also sends the pages it changed to the card with the next frame
//   (ZBImage::SendChangedPages), so that they need not wait in main memory.
// - A receiver that runs inside HandleInput may destroy the menu (quitting,
//   the end of a demo): HandleInput then touches nothing of it afterwards.
// - Main thread only; the renderer, the window and the clock are used as
//   they are needed.
#pragma once

#include "gui/ZBGUIFile.h"
#include "gui/ZBPoint.h"
#include "gui/ZBCanvas.h"

#include <list>
#include <memory>
#include <string>

namespace Input
{
class cInputEvent;
}

namespace Render
{
namespace Texture
{
class Image;
class SpriteObject;
} // namespace Texture
} // namespace Render

namespace GUI
{

class ZBDialog;
class ZBLabel;
class ZBLineEdit;
class ZBWidget;

class ZBMenu
{
public:
    static constexpr float TooltipOffset = 0.03f;
    static constexpr float TooltipRightLimit = 1.0f;
    static constexpr int CaptureSize = 512;
    static constexpr int TransitionLength = 500; // ms
    static constexpr int HelpKey = 282;          // F1
    static constexpr int CancelBindingKey = 27;  // Escape
    static constexpr int EnterKey = 13;
    static constexpr int KeypadEnterKey = 271;
    static constexpr float BindingMoveThreshold = 0.03f;

    static ZBMenu* GetMenu();
    static ZBMenu* GetMenuPtr() { return GetMenu(); }
    static void DestroyMenu();

    void MakeMenu(std::string const& fileName);
    void MakePageAhead(std::string const& fileName, std::string const& pageName);
    void DoMenuStartupTasks();
    void Cleanup() {}

    ZBCanvas* page(std::string const& name);
    void setPage(std::string const& name, bool transition);
    void draw();
    void HandleInput(Input::cInputEvent const* event);
    Input::cInputEvent const* GetLastInput() const { return lastInput; }
    ZBWidget* focusedWidget();
    void SetKeybindingsMode() { keybindingsMode = true; }

    // The widget of that name as a T: from the name index of the first file
    // that knows the name, else from a search of every page; null when it
    // is missing or of another class.
    template <typename T> T* widget(std::string const& name);

    ZBCanvas* current() const { return currentPage; }
    std::list<ZBGUIFile*> const& loadedFiles() const { return files; }
    ZBLabel* tooltip() const { return tooltipLabel; }
    bool inTransition() const { return transitionActive; }
    Render::Texture::SpriteObject* transitionSprite() const { return captureSprite; }
    bool keybindingsPending() const { return keybindingsMode; }

    static ZBMenu* gMenu;

private:
    ZBMenu();
    ~ZBMenu();
    ZBMenu(ZBMenu const&) = delete;
    ZBMenu& operator=(ZBMenu const&) = delete;

    ZBWidget* findWidget(std::string const& name);
    // The first text field under `widget`, dialogs apart; null when none.
    static ZBLineEdit* firstField(ZBWidget* widget);
    // The first open dialog under `widget`; null when none is open.
    static ZBDialog* openDialog(ZBWidget* widget);
    // Presses the open dialog's button that `key` stands for; false when
    // there is no open dialog or the key stands for none of its buttons.
    bool answerDialog(int key);
    void endTransition();
    // Makes the page turns' capture image and texture unless they are there.
    void makeCapture();
    void showTooltip(ZBWidget* over, float x, float y);
    bool deliberateForBinding(Input::cInputEvent const* event) const;

    std::list<ZBGUIFile*> files;
    ZBCanvas* currentPage;
    ZBPoint pointerPosition;
    ZBPoint clickPosition;
    Input::cInputEvent const* lastInput;
    bool keybindingsMode;
    ZBLabel* tooltipLabel;
    bool transitionActive;
    Render::Texture::Image* captureImage;
    int captureTexture;
    Render::Texture::SpriteObject* captureSprite;
    int transitionStart;
    // False once the menu is gone; HandleInput keeps a copy across the
    // signals it emits.
    std::shared_ptr<bool> alive;
};

template <typename T> T* ZBMenu::widget(std::string const& name)
{
    for (ZBGUIFile* file : files)
        if (ZBWidget* const w = file->widget(name))
            return dynamic_cast<T*>(w);
    return dynamic_cast<T*>(findWidget(name));
}

template <> inline ZBWidget* ZBMenu::widget<ZBWidget>(std::string const& name)
{
    for (ZBGUIFile* file : files)
        if (ZBWidget* const w = file->widget(name))
            return w;
    return findWidget(name);
}

} // namespace GUI
