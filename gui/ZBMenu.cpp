/*
 * Routes input to the widgets of one current page and swaps that page on request. No focused
 * widget is stored: whoever lies under clickPosition on the current page has the keys, so moving
 * that point moves the focus, and pointerPosition serves the mouse in the same way. Page files are
 * searched in load order, and draw either advances a running page turn or animates and draws the
 * page. Emitted signals can run code that deletes the menu or changes the page, which is why the
 * handlers copy the alive flag first and look widgets up again afterwards.
 */
#include "gui/ZBMenu.h"

#include "graphics/Graphics.h"
#include "graphics/scene/Sprite.h"
#include "gui/HooksPort.h"
#include "gui/ZBDialog.h"
#include "gui/ZBImage.h"
#include "gui/ZBImageAnimation.h"
#include "gui/ZBLabel.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBPushButton.h"
#include "platform/GameClock.h"
#include "platform/GameWindow.h"
#include "platform/InputEvent.h"
#include "platform/InputMgr.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <iostream>

namespace GUI
{

ZBMenu* ZBMenu::gMenu = nullptr;

namespace
{
// Wheel steps arrive as buttons 4 and 5 and so take the same path as clicks. An unlisted number
// becomes None, and its event is still delivered.
ZBWidget::MouseButtonEvent::Button MapButton(unsigned char sdlButton)
{
    switch (sdlButton)
    {
    case 1:
        return ZBWidget::MouseButtonEvent::Left;
    case 2:
        return ZBWidget::MouseButtonEvent::Middle;
    case 3:
        return ZBWidget::MouseButtonEvent::Right;
    case 4:
        return ZBWidget::MouseButtonEvent::WheelUp;
    case 5:
        return ZBWidget::MouseButtonEvent::WheelDown;
    default:
        return ZBWidget::MouseButtonEvent::None;
    }
}
} // namespace

ZBMenu* ZBMenu::GetMenu()
{
    // The pointer is set only once the constructor has finished, so a constructor that throws
    // leaves it null and the next call tries again.
    if (!gMenu)
        gMenu = new ZBMenu();
    return gMenu;
}

void ZBMenu::DestroyMenu()
{
    // Cleared before the delete, so code that reads gMenu while the pages are being torn down
    // finds null and not a half-destroyed menu.
    ZBMenu* const menu = gMenu;
    gMenu = nullptr;
    delete menu;
}

ZBMenu::ZBMenu()
    : currentPage(nullptr), pointerPosition{0.0f, 0.0f}, clickPosition{0.0f, 0.0f},
      lastInput(nullptr), keybindingsMode(false), tooltipLabel(nullptr), transitionActive(false),
      captureImage(nullptr), captureTexture(Render::Graphics::NullResourceID),
      captureSprite(nullptr), transitionStart(0), alive(std::make_shared<bool>(true))
{
    Input::cInputMgr::GetInputMgr()->mInputSignal.hook(this, &ZBMenu::HandleInput);
    try
    {
        tooltipLabel = new ZBLabel(nullptr, "", nullptr, nullptr);
    }
    catch (...)
    {
        // A menu that is never handed out must not stay hooked.
        Input::cInputMgr::GetInputMgr()->mInputSignal.unhook(this, &ZBMenu::HandleInput);
        throw;
    }
}

void ZBMenu::makeCapture()
{
    // Callers may ask for the capture before each use; once the texture exists this costs one
    // comparison.
    if (captureTexture != Render::Graphics::NullResourceID)
        return;
    Render::Graphics* const graphics = Render::Graphics::Instance();
    Render::Texture::Image* const image = graphics->CreateImage(CaptureSize, CaptureSize, 24);
    try
    {
        // Sent blank with the next frame; the page turns draw into it on the
        // card, in the format they give it, so a compressed blank would be
        // drawn over all the same.
        captureTexture = graphics->CreateTextureDrawnLater(image, false);
    }
    catch (...)
    {
        graphics->DeleteImage(image);
        throw;
    }
    // Stored only after the texture was made. When that fails, both members keep their null values
    // and a later call starts afresh.
    captureImage = image;
    // Only the page turns draw into it, on the card: the image need not
    // hold the frame in main memory as well.
    graphics->LetGoOfPixelsAfterUploads(captureTexture);
}

ZBMenu::~ZBMenu()
{
    *alive = false;
    // The alive flag is already false here, so a HandleInput or setPage still on the call stack
    // stops once its signal returns.
    for (ZBGUIFile* file : files)
        delete file;
    files.clear();
    delete tooltipLabel;
    tooltipLabel = nullptr;
    currentPage = nullptr;
    // A renderer that went first took the capture's texture and image with it.
    if (Render::Graphics* const graphics = Render::GraphicsOrNull())
    {
        if (captureTexture != Render::Graphics::NullResourceID)
            graphics->UnloadResource(captureTexture);
        if (captureImage)
            graphics->DeleteImage(captureImage);
    }
    captureSprite = nullptr;
    Input::cInputMgr::GetInputMgr()->mInputSignal.unhook(this, &ZBMenu::HandleInput);
}

namespace
{
// Inside a catch block: the one stderr line for a page file that failed to build.
void SayWhyTheFileFailed(std::string const& fileName)
{
    std::string reason = "unknown error";
    try
    {
        // Rethrows the exception the caller is handling so that the clauses below can sort it by
        // type. With no exception in flight this would end the program.
        throw;
    }
    catch (char const* text)
    {
        reason = text ? text : "(null)";
    }
    catch (std::exception const& e)
    {
        reason = e.what();
    }
    catch (Window::GameWindow::SetUpFailure const&)
    {
        reason = "there is no game window";
    }
    catch (Render::Graphics::SetUpFailure const&)
    {
        reason = "there is no renderer";
    }
    catch (...)
    {
        // Anything else keeps the reason "unknown error".
    }
    std::cerr << "ZBMenu::MakeMenu: could not load \"" << fileName << "\": " << reason << std::endl;
}
} // namespace

void ZBMenu::MakeMenu(std::string const& fileName)
{
    // Looks for a file that MakePageAhead began under the same path. A finished file is not
    // matched, so loading its path again builds a second object.
    ZBGUIFile* file = nullptr;
    for (ZBGUIFile* loaded : files)
        if (loaded->partlyBuilt() && loaded->path() == fileName)
            file = loaded;
    bool const ahead = file != nullptr;
    try
    {
        if (!ahead)
            file = new ZBGUIFile(fileName);
        // A new file joins the list only after it has built, so lookups by name never meet one
        // that failed.
        file->MakeMenu();
        if (!ahead)
            files.push_back(file);
    }
    catch (...)
    {
        // A file begun ahead is already listed and may own the page on the screen. Both references
        // must go before the delete, or the next draw would use a deleted page.
        if (ahead)
        {
            files.remove(file);
            std::list<ZBCanvas*> const& pages = file->pages();
            if (std::find(pages.begin(), pages.end(), currentPage) != pages.end())
                currentPage = nullptr;
        }
        delete file;
        SayWhyTheFileFailed(fileName);
        return;
    }
    // Only the first file chooses the starting page: with a second one the size is 2 and the
    // current page stays. A page already shown from a file built ahead is kept too.
    if (files.size() == 1 && !(ahead && currentPage))
        currentPage = file->GetDefaultPage();
    // Made here rather than with the menu: a page built ahead goes on the
    // screen sooner without it, and the first page turn is still to come.
    try
    {
        makeCapture();
    }
    catch (...)
    {
        // Without a renderer no page file builds; the next turn tries again.
    }
    DoMenuStartupTasks();
    // What the pages show is composed into them now: the pictures wait in
    // their files and the pages' pixels go to the card, rather than stay in
    // main memory until a page that shows them turns up.
    ZBImage::LetGoOfPicturePixels();
    ZBImage::SendChangedPages();
}

void ZBMenu::MakePageAhead(std::string const& fileName, std::string const& pageName)
{
    ZBGUIFile* file = nullptr;
    try
    {
        // If the constructor throws, file is still null and the delete in the handler does
        // nothing.
        file = new ZBGUIFile(fileName);
        file->MakePage(pageName);
        files.push_back(file);
    }
    catch (...)
    {
        delete file;
        SayWhyTheFileFailed(fileName);
    }
    ZBImage::LetGoOfPicturePixels();
}

void ZBMenu::DoMenuStartupTasks()
{
    StartupHook();
    PopulateProfilesListBox();
    SelectSelectedProfile();
    UpdateOptionsPage();
}

ZBCanvas* ZBMenu::page(std::string const& name)
{
    // When two files have a page of the same name, the one loaded first wins.
    for (ZBGUIFile* file : files)
        if (ZBCanvas* const p = file->page(name))
            return p;
    return nullptr;
}

void ZBMenu::endTransition()
{
    // Only the sprite goes; the capture texture stays for the next turn.
    if (captureSprite)
        Render::Graphics::Instance()->DeleteObject(captureSprite);
    captureSprite = nullptr;
    transitionActive = false;
}

void ZBMenu::setPage(std::string const& name, bool transition)
{
    if (tooltipLabel)
        tooltipLabel->drawOff();
    // A turn still running is cut short first, since captureSprite can hold only one sprite and
    // the capture texture is about to be drawn over.
    if (transitionActive)
        endTransition();
    if (transition)
    {
        Render::Graphics* const graphics = Render::Graphics::Instance();
        makeCapture();
        // Must come before the old page is drawn off below, because the turning picture shows the
        // old screen.
        graphics->RenderToTexture(captureTexture);
        captureSprite = graphics->CreateSpriteObject(captureTexture, true);
        double const half = Render::Texture::SpriteObject::Screen_Size * 0.5;
        captureSprite->SetScale(math::vector<double, 3>(half, half, 0.0));
        transitionActive = true;
    }
    ZBCanvas* const before = currentPage;
    // Found before the switch, since afterwards the same point would be looked up on the new page.
    ZBWidget* const keysBefore = before ? before->widgetAt(clickPosition) : nullptr;
    if (currentPage)
        currentPage->drawOff();
    // An unknown name leaves the current page in place. It is drawn again, and the test below then
    // returns before any focus signal.
    if (ZBCanvas* const next = page(name))
        currentPage = next;
    if (currentPage)
        currentPage->draw();
    // Taken after the new page has been drawn, so a slow first draw does not use up the turn's 500
    // ms.
    if (transition)
        transitionStart = static_cast<int>(cTimer::GetTimer()->GetTimeE());
    if (currentPage == before)
        return;
    std::shared_ptr<bool> const stillHere = alive;
    if (keysBefore)
    {
        keysBefore->focusLost.emit();
        // The receiver may have deleted the menu, so the flag is tested before any member is read.
        if (!*stillHere || currentPage == nullptr)
            return;
    }
    // Typing goes to the page's first text field at once, its old entry
    // chosen so that the new one replaces it.
    if (ZBLineEdit* const field = firstField(currentPage))
    {
        // Moving the click point to the field's centre is what gives it the keys: a field at x 0.2
        // with width 0.4 puts the point at x 0.4.
        ZBPoint const at = field->absolutePosition();
        clickPosition = ZBPoint{at.x + field->width() * 0.5f, at.y + field->height() * 0.5f};
        // Another widget may lie over the field's centre. Keys would then go to that widget, so
        // the field is not told that it has them.
        if (currentPage->widgetAt(clickPosition) == field)
        {
            field->selectAll();
            field->focusGained.emit();
        }
    }
}

// Searches depth first in child order. Dialogs are ruled out before the frame test so that a field
// inside one is not chosen.
ZBLineEdit* ZBMenu::firstField(ZBWidget* widget)
{
    if (auto* const field = dynamic_cast<ZBLineEdit*>(widget))
        return field;
    if (dynamic_cast<ZBDialog*>(widget))
        return nullptr;
    if (auto* const frame = dynamic_cast<ZBFrame*>(widget))
        for (ZBWidget* const child : frame->widgets())
            if (ZBLineEdit* const field = firstField(child))
                return field;
    return nullptr;
}

ZBDialog* ZBMenu::openDialog(ZBWidget* widget)
{
    // A closed dialog ends the search of its branch, so nothing inside it is considered.
    if (auto* const dialog = dynamic_cast<ZBDialog*>(widget))
        return dialog->isActive() ? dialog : nullptr;
    if (auto* const frame = dynamic_cast<ZBFrame*>(widget))
        for (ZBWidget* const child : frame->widgets())
            if (ZBDialog* const dialog = openDialog(child))
                return dialog;
    return nullptr;
}

bool ZBMenu::answerDialog(int key)
{
    ZBDialog* const dialog = openDialog(currentPage);
    if (!dialog || dialog->widgets().empty())
        return false;
    std::list<ZBWidget*> const& buttons = dialog->widgets();
    ZBPushButton* button = nullptr;
    // If the first child is not a push button the cast gives null, and the key goes on to the
    // focused widget as usual. Escape with two or more children does the same.
    if (key == EnterKey || key == KeypadEnterKey)
        button = dynamic_cast<ZBPushButton*>(buttons.front());
    else if (key == CancelBindingKey && buttons.size() == 1)
        button = dynamic_cast<ZBPushButton*>(buttons.front());
    if (!button)
        return false;
    // The receiver may delete the menu, so no member is touched after this.
    button->clicked.emit();
    return true;
}

void ZBMenu::draw()
{
    // The pictures that the last frame's changes composed are in their pages.
    ZBImage::LetGoOfPicturePixels();
    if (!currentPage)
        return;
    if (transitionActive)
    {
        // The start time was stored as an int; it is turned back to unsigned so that the
        // subtraction is done on the clock's own terms.
        int const elapsed = static_cast<int>(cTimer::GetTimer()->GetTimeE() -
                                             static_cast<unsigned>(transitionStart));
        // Turns by 0.18 for each millisecond: 45 after 250 ms and 90 after 500 ms, when the turn
        // is due to end.
        if (captureSprite)
            captureSprite->m_Rotation[1] = elapsed * 0.001 * 180.0;
        if (elapsed > TransitionLength)
            endTransition();
        // The page is neither redrawn nor animated during a turn. The call that ends the turn
        // returns here too, so normal drawing resumes with the next one.
        return;
    }
    ZBImageAnimation::UpdateAllAnimations();
    currentPage->draw();
}

ZBWidget* ZBMenu::focusedWidget()
{
    return currentPage ? currentPage->widgetAt(clickPosition) : nullptr;
}

void ZBMenu::showTooltip(ZBWidget* over, float x, float y)
{
    if (!tooltipLabel)
        return;
    if (!over)
    {
        tooltipLabel->drawOff();
        return;
    }
    // The text is set first because the label's width is read below to choose its side.
    tooltipLabel->setText(over->tooltip());
    tooltipLabel->setX(x + TooltipOffset);
    // A label that would cross the right edge flips to the pointer's left: at x 0.9 with width 0.2
    // it would end at 1.13, so it starts at 0.67 instead.
    if (tooltipLabel->x() + tooltipLabel->width() > TooltipRightLimit)
        tooltipLabel->setX(x - tooltipLabel->width() - TooltipOffset);
    tooltipLabel->setY(y);
    tooltipLabel->draw();
}

void ZBMenu::HandleInput(Input::cInputEvent const* event)
{
    // Stored before any early return, so GetLastInput gives the event being handled even while a
    // binding is captured. Only the pointer is kept, not a copy of the event.
    lastInput = event;
    if (!currentPage)
        return;
    std::shared_ptr<bool> const stillHere = alive;
    if (keybindingsMode)
    {
        if (!deliberateForBinding(event))
            return;
        auto const* key = dynamic_cast<Input::cKeyButtonEvent const*>(event);
        if (key && key->mKey == CancelBindingKey)
        {
            // Cleared before the call, so nothing of the menu is needed once KeybindingCancelled
            // has run.
            keybindingsMode = false;
            KeybindingCancelled();
            return;
        }
        // The mode stays on during this call, and is cleared afterwards only if the menu survived
        // it.
        HandleKeybindingInput();
        if (*stillHere)
            keybindingsMode = false;
        return;
    }
    if (!event)
        return;

    if (auto const* key = dynamic_cast<Input::cKeyButtonEvent const*>(event))
    {
        // The dialog is found by the page's name in lower case: a page named "Main" opens "main -
        // help dlg". The key is not used up here and still goes on to the focused widget.
        if (key->mKey == HelpKey && key->mPressed)
        {
            std::string help = currentPage->name();
            for (char& c : help)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (ZBDialog* const dialog = widget<ZBDialog>(help + " - help dlg"))
                dialog->activate();
            if (!*stillHere || !currentPage)
                return;
        }
        // An open dialog takes Enter for its first button and, when that is
        // its only button, Escape as well.
        if (key->mPressed && answerDialog(static_cast<int>(key->mKey)))
            return;
        ZBWidget::KeyButtonEvent const e{static_cast<std::int32_t>(key->mKey), key->GetCharacter(),
                                         key->mPressed};
        if (ZBWidget* const target = currentPage->widgetAt(clickPosition))
            target->keyPressed.emit(e);
        return;
    }
    if (auto const* motion = dynamic_cast<Input::cMouseMotionEvent const*>(event))
    {
        ZBWidget::MouseButtonEvent const e{ZBWidget::MouseButtonEvent::None, motion->mButtonHeld,
                                           motion->mX, motion->mY};
        // Worked out again from the last position, not remembered as a pointer, so a page change
        // between two moves cannot leave a widget of the old page here.
        ZBWidget* const old = currentPage->widgetAt(pointerPosition);
        pointerPosition = ZBPoint{e.x, e.y};
        ZBWidget* const now = currentPage->widgetAt(pointerPosition);
        if (now)
        {
            // The widget being entered hears the move before the one being left hears mouseExited.
            now->mouseMoved.emit(e);
            if (!*stillHere)
                return;
        }
        if (old && old != now)
        {
            old->mouseExited.emit();
            if (!*stillHere)
                return;
        }
        showTooltip(now, e.x, e.y);
        return;
    }
    if (auto const* button = dynamic_cast<Input::cMouseButtonEvent const*>(event))
    {
        ZBWidget::MouseButtonEvent const e{MapButton(button->mButton), button->mPressed, button->mX,
                                           button->mY};
        // Presses, releases and wheel steps all come through here, so each of them can move the
        // keys to another widget.
        ZBWidget* const keysBefore = currentPage->widgetAt(clickPosition);
        clickPosition = ZBPoint{e.x, e.y};
        ZBWidget* const keysNow = currentPage->widgetAt(clickPosition);
        if (keysBefore && keysBefore != keysNow)
        {
            keysBefore->focusLost.emit();
            if (!*stillHere || !currentPage)
                return;
        }
        // Looked up once more because the focusLost receiver may have changed the page or its
        // widgets; focusGained goes out only if the same widget is still under the point.
        if (keysNow && keysNow != keysBefore && keysNow == currentPage->widgetAt(clickPosition))
        {
            keysNow->focusGained.emit();
            if (!*stillHere || !currentPage)
                return;
        }
        // A fresh lookup again, so the event goes to whatever the focus receivers left under the
        // point.
        if (ZBWidget* const target = currentPage->widgetAt(clickPosition))
            target->mousePressed.emit(e);
        return;
    }
}

bool ZBMenu::deliberateForBinding(Input::cInputEvent const* event) const
{
    if (auto const* key = dynamic_cast<Input::cKeyButtonEvent const*>(event))
        return key->mPressed;
    if (auto const* button = dynamic_cast<Input::cMouseButtonEvent const*>(event))
        return button->mPressed;
    if (auto const* motion = dynamic_cast<Input::cMouseMotionEvent const*>(event))
    {
        // How far the pointer has gone from the click that began the
        // capture, in the direction of this move.
        float const dx = motion->mX - clickPosition.x;
        float const dy = motion->mY - clickPosition.y;
        float gone = 0;
        // Only travel along the event's direction counts, with y growing downwards. From a click
        // at x 0.50, a move right to 0.52 gives 0.02 and is passed over, while 0.54 gives 0.04 and
        // binds. A move left that ends at 0.54 gives -0.04 and is refused.
        switch (motion->mDirection)
        {
        case Input::cMouseMotionEvent::Down:
            gone = dy;
            break;
        case Input::cMouseMotionEvent::Up:
            gone = -dy;
            break;
        case Input::cMouseMotionEvent::Left:
            gone = -dx;
            break;
        case Input::cMouseMotionEvent::Right:
            gone = dx;
            break;
        }
        return gone > BindingMoveThreshold;
    }
    // Events of other kinds, such as joystick input, have no release or distance test here and
    // count at once.
    return true;
}

ZBWidget* ZBMenu::findWidget(std::string const& name)
{
    // The slow path behind widget<T>, used when no file's name index knows the name. The first
    // match in file and page order wins.
    for (ZBGUIFile* file : files)
        for (ZBCanvas* p : file->pages())
            if (ZBWidget* const w = p->findWidget(name))
                return w;
    return nullptr;
}

} // namespace GUI
