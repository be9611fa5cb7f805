// The menu on the null renderer: loading files with the start-up tasks,
// page changes with their turning capture, routing of input events built by
// hand, tooltips, key-binding capture and the typed look-ups.
#include "page_file_support.h"
#include "support/FakeInput.h"
#include "widget_pixels_support.h"
#include "widget_test_support.h"

#include "graphics/Image.h"
#include "graphics/scene/Sprite.h"
#include "gui/HooksPort.h"
#include "gui/ZBDialog.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBText.h"
#include "platform/InputMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace GUI;
using Event = ZBWidget::MouseButtonEvent;

// Drives the one global menu with hand-made input events and a clock set by hand, then checks what
// it did through recorded effects. A page file is written out and loaded through MakeMenu, events
// go straight to HandleInput, and the results are read from the widgets, from a Seen hooked to a
// widget, or from the list behind s_tasks. That pointer is the link between the installed hooks
// and the running test: the fixture points it at its own list before it installs the hooks, and
// clears it only after it has taken them out again.
std::vector<std::string>* s_tasks = nullptr;

// Hooks that write down which task the menu ran.
struct RecordingHooks : HooksPort
{
    // Each hook writes through s_tasks with no null check, so the hooks may be installed only
    // while a fixture has set the pointer.
    void Startup() override { s_tasks->push_back("startup"); }
    void PopulateProfilesListBox() override { s_tasks->push_back("profiles"); }
    void SelectSelectedProfile() override { s_tasks->push_back("select"); }
    void UpdateOptionsPage() override { s_tasks->push_back("options"); }
    void HandleKeybindingInput() override { s_tasks->push_back("binding"); }
};

std::string const MenuPage = "<ZBGUI default=\"Main\" >\n"
                             "<ZBPAGE name=\"Main\" >\n"
                             "<ZBLABEL name=\"a\" x=\"0.1\" y=\"0.1\" text=\"Alpha alpha@100\" "
                             "tooltip=\"first tip\" />\n"
                             "<ZBLABEL name=\"b\" x=\"0.4\" y=\"0.1\" text=\"Beta beta beta@100\" "
                             "tooltip=\"second tip\" />\n"
                             "<ZBLABEL name=\"far\" x=\"0.8\" y=\"0.8\" text=\"Far far away@100\" "
                             "tooltip=\"a long tooltip at the edge\" />\n"
                             "<ZBLINEEDIT name=\"le\" x=\"0.1\" y=\"0.5\" maxChars=\"30\" />\n"
                             "<ZBPUSHBUTTON name=\"quit pb\" x=\"0.5\" y=\"0.5\" text=\"Quit\" />\n"
                             "<ZBDIALOG name=\"main - help dlg\" title=\"Help\" text=\"h\" />\n"
                             "</ZBPAGE>\n"
                             "<ZBPAGE name=\"Second\" >\n"
                             "<ZBLABEL name=\"second lbl\" text=\"two\" />\n"
                             "</ZBPAGE>\n"
                             "</ZBGUI>\n";

// What one widget received from the menu.
struct Seen
{
    // The signals are hooked to this object's address, so a Seen has to stay where it was made
    // while events reach the widget. It hears only what comes after it is made: a click sent
    // earlier to give the widget the keys is not counted.
    explicit Seen(ZBWidget* w)
    {
        w->mousePressed.hook(this, &Seen::Press);
        w->mouseMoved.hook(this, &Seen::Move);
        w->mouseExited.hook(this, &Seen::Exit);
        w->keyPressed.hook(this, &Seen::Key);
    }
    // Releases arrive here too, as events with `pressed` false, so the size of `presses` counts
    // both halves of a click.
    void Press(Event e) { presses.push_back(e); }
    void Move(Event) { log += "moved "; }
    void Exit() { log += "exited "; }
    void Key(ZBWidget::KeyButtonEvent e) { keys.push_back(e); }

    std::vector<Event> presses;
    std::vector<ZBWidget::KeyButtonEvent> keys;
    std::string log;
};

class MenuTest : public widget_test::WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The list goes in before the hooks, because a hook that runs writes to it at once.
        s_tasks = &tasks;
        HooksPort::Install(&m_hooks);
        menu = ZBMenu::GetMenu();
    }
    void TearDown() override
    {
        // The menu goes first, while the hooks and the input manager it works with still exist.
        // The hooks are taken out before s_tasks becomes null, so none can write through a null
        // pointer.
        ZBMenu::DestroyMenu();
        HooksPort::Install(nullptr);
        s_tasks = nullptr;
        Input::cInputMgr::DeleteInputMgr();
        WidgetTest::TearDown();
    }

    void LoadMenuPage()
    {
        menu->MakeMenu(page_test::WritePage("menu.xml", MenuPage));
        // Loading has just run the four start-up tasks. Dropping them leaves a test with only the
        // tasks it causes itself.
        tasks.clear();
    }
    // An unknown name gives null, and Centre and Seen use the pointer unchecked, so the name must
    // be one in the loaded page.
    ZBWidget* W(std::string const& name) { return menu->widget<ZBWidget>(name); }
    // Positions and sizes are fractions of the window: a widget at x 0.1 with width 0.2 has its
    // centre at x 0.2.
    static ZBPoint Centre(ZBWidget* w)
    {
        ZBPoint const p = w->absolutePosition();
        return ZBPoint{p.x + w->width() / 2, p.y + w->height() / 2};
    }
    // Hands the event straight to the menu, past the SDL queue and the input manager, so the
    // position is filled in here as window fractions. The event lives only for the call; a test
    // that reads GetLastInput afterwards must keep an event of its own.
    void Button(unsigned char sdl, bool pressed, ZBPoint at)
    {
        Input::cMouseButtonEvent e(sdl, pressed);
        e.mX = at.x;
        e.mY = at.y;
        menu->HandleInput(&e);
    }
    void Motion(ZBPoint at)
    {
        Input::cMouseMotionEvent e(Input::cMouseMotionEvent::Right, false);
        e.mX = at.x;
        e.mY = at.y;
        menu->HandleInput(&e);
    }
    // `c` is the character the key types, carried in the event's unicode field. The default of 0
    // stands for a key that types nothing, such as F1.
    void Key(SDLKey key, bool pressed, char c = 0)
    {
        Input::cKeyButtonEvent e(key, pressed);
        e.mKeysym.unicode = static_cast<Uint16>(c);
        menu->HandleInput(&e);
    }

    FakeInput sdl;
    std::vector<std::string> tasks;
    RecordingHooks m_hooks;
    ZBMenu* menu = nullptr;
};

TEST_F(MenuTest, WithoutAPageFileInputIsOnlyRecorded)
{
    Input::cKeyButtonEvent key(SDLK_a, true);
    menu->SetKeybindingsMode();
    menu->HandleInput(&key);
    // The event is recorded, but with no file loaded it does not use up the key-binding mode: no
    // task runs and the mode stays pending.
    EXPECT_EQ(menu->GetLastInput(), &key);
    EXPECT_TRUE(tasks.empty());
    EXPECT_TRUE(menu->keybindingsPending());
    EXPECT_EQ(menu->focusedWidget(), nullptr);
    menu->draw();
    // A null event is accepted as well and replaces the recorded one.
    menu->HandleInput(nullptr);
    EXPECT_EQ(menu->GetLastInput(), nullptr);
}

TEST_F(MenuTest, EveryLoadedFileRunsTheStartUpTasksInOrder)
{
    menu->MakeMenu(page_test::EveryElement);
    EXPECT_EQ(tasks, (std::vector<std::string>{"startup", "profiles", "select", "options"}));
    ASSERT_NE(menu->current(), nullptr);
    EXPECT_EQ(menu->current()->name(), "Main");

    tasks.clear();
    menu->MakeMenu(page_test::WritePage("later.xml", "<ZBGUI default=\"Later\" >\n"
                                                     "<ZBPAGE name=\"Later\" />\n</ZBGUI>\n"));
    EXPECT_EQ(tasks.size(), 4u);
    // The second file runs all four tasks again, but its default page does not take over from the
    // page already showing.
    EXPECT_EQ(menu->current()->name(), "Main");
    EXPECT_EQ(menu->loadedFiles().size(), 2u);
}

// How many cached pictures hold their pixels in main memory.
int PicturesInMainMemory()
{
    int held = 0;
    // An entry counts only if it has an image and that image still has its pixel data. The cache
    // is static, so the count covers the pictures of all widgets, not those of one page.
    for (ZBImage::ImageCacheEntry const* entry : ZBImage::mImageCache)
        if (entry->image && entry->image->m_Data)
            ++held;
    return held;
}

TEST_F(MenuTest, ABuiltPageFileAndEachFrameLeaveThePicturesInTheirFiles)
{
    menu->MakeMenu(page_test::WritePage(
        "pictures.xml", "<ZBGUI default=\"P\" >\n<ZBPAGE name=\"P\" >\n"
                        "<ZBLABEL name=\"pic\" images=\"listrow.png\" />\n"
                        "<ZBPUSHBUTTON name=\"pb\" x=\"0.1\" y=\"0.5\" text=\"Go\" />\n"
                        "</ZBPAGE>\n</ZBGUI>\n"));
    EXPECT_EQ(PicturesInMainMemory(), 0);
    ZBLabel* const label = menu->widget<ZBLabel>("pic");
    ASSERT_TRUE(label && label->pieces().size() == 1u);
    // A point of the picture that the label's text will not cover.
    widget_test::Rgba const shown = widget_test::PixelOf(*label->pieces()[0], 290, 12);
    // The point must not be transparent, or the comparison after the text change could match on
    // two empty pixels.
    ASSERT_GT(shown.a, 0);
    label->setText("x");
    // Writing the text onto the picture needs its pixels in main memory again. The sampled point
    // keeps its colour through this, and the next draw lets the pixels go once more.
    EXPECT_GT(PicturesInMainMemory(), 0);
    EXPECT_EQ(widget_test::PixelOf(*label->pieces()[0], 290, 12), shown);
    menu->draw();
    EXPECT_EQ(PicturesInMainMemory(), 0);
}

TEST_F(MenuTest, AFileWhoseBuildingThrowsIsDroppedWithOneLine)
{
    menu->MakeMenu(page_test::EveryElement);
    ZBCanvas* const page = menu->current();
    tasks.clear();
    // Every widget sizes its pictures from the window: without one, the
    // first widget throws.
    std::string const page_file = page_test::WritePage(
        "nowindow.xml", "<ZBGUI default=\"P\" >\n<ZBPAGE name=\"P\" >\n"
                        "<ZBLABEL name=\"l\" text=\"x\" />\n</ZBPAGE>\n</ZBGUI>\n");
    // The window is taken away only after the page file is written, and put back before any check,
    // because the teardown and the later tests share this static pointer.
    Window::GameWindow* const window = Window::GameWindow::s_window;
    Window::GameWindow::s_window = nullptr;
    ::testing::internal::CaptureStderr();
    menu->MakeMenu(page_file);
    std::string const errors = ::testing::internal::GetCapturedStderr();
    Window::GameWindow::s_window = window;
    EXPECT_EQ(errors,
              "ZBMenu::MakeMenu: could not load \"" + page_file + "\": there is no game window\n");
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
    // Only the first file is still listed, its page still shows, and no start-up task ran for the
    // failed one.
    EXPECT_EQ(menu->loadedFiles().size(), 1u);
    EXPECT_EQ(menu->current(), page);
    EXPECT_TRUE(tasks.empty());
}

TEST_F(MenuTest, SdlButtonsAreNumberedForTheWidgets)
{
    LoadMenuPage();
    Seen a(W("a"));
    // The two arrays pair by index. Buttons 4 and 5 are the wheel in SDL 1.2, and 6, which has no
    // counterpart here, still reaches the widget, as None.
    unsigned char const sdl[] = {1, 2, 3, 4, 5, 6};
    Event::Button const ours[] = {Event::Left,    Event::Middle,    Event::Right,
                                  Event::WheelUp, Event::WheelDown, Event::None};
    for (unsigned char b : sdl)
        Button(b, true, Centre(W("a")));
    ASSERT_EQ(a.presses.size(), 6u);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(a.presses[i].button, ours[i]) << int{sdl[i]};
        EXPECT_TRUE(a.presses[i].pressed);
        EXPECT_FLOAT_EQ(a.presses[i].x, Centre(W("a")).x);
    }
    Button(1, false, Centre(W("a")));
    EXPECT_FALSE(a.presses.back().pressed);
    Button(1, true, ZBPoint{0.99f, 0.01f}); // nothing there
    // Six presses and one release make seven; the press on the empty spot adds nothing.
    EXPECT_EQ(a.presses.size(), 7u);
}

TEST_F(MenuTest, KeysGoToTheWidgetOfTheLastClickWhereverThePointerIs)
{
    LoadMenuPage();
    auto* const le = menu->widget<ZBLineEdit>("le");
    ASSERT_NE(le, nullptr);
    Button(1, true, Centre(le));
    Button(1, false, Centre(le));
    // The pointer rests on another widget while the keys are sent, so a menu that sent keys to the
    // widget under the pointer would leave the field empty.
    Motion(Centre(W("b")));
    Key(SDLK_h, true, 'h');
    // The release carries the letter too, yet the text ends as "hi" and not "hhi": only presses
    // type.
    Key(SDLK_h, false, 'h');
    Key(SDLK_i, true, 'i');
    EXPECT_EQ(le->text(), "hi");
    EXPECT_EQ(menu->focusedWidget(), le);
}

TEST_F(MenuTest, F1PressedOpensThePagesHelpDialogAndStillReachesTheWidget)
{
    LoadMenuPage();
    auto* const help = menu->widget<ZBDialog>("main - help dlg");
    ASSERT_NE(help, nullptr);
    // The click gives the label the keys. It comes before the Seen, which is there for the key
    // events alone.
    Button(1, true, Centre(W("a")));
    Seen a(W("a"));
    // The release is sent first to show that it does not open the dialog. It still reaches the
    // widget, so the press that follows is the second entry, at index 1.
    Key(SDLK_F1, false);
    EXPECT_FALSE(help->isActive());
    Key(SDLK_F1, true);
    EXPECT_TRUE(help->isActive());
    ASSERT_EQ(a.keys.size(), 2u);
    // 282 is SDLK_F1 in SDL 1.2, so the widget gets the key number unchanged.
    EXPECT_EQ(a.keys[1].key, 282);
    EXPECT_TRUE(a.keys[1].pressed);
}

TEST_F(MenuTest, KeybindingModeTakesExactlyTheNextEvent)
{
    LoadMenuPage();
    Seen a(W("a"));
    menu->SetKeybindingsMode();
    // The mode takes this press whole: the binding task runs and the label under the pointer hears
    // nothing. The same press repeated goes to the label and runs no further task.
    Button(1, true, Centre(W("a")));
    EXPECT_EQ(tasks, (std::vector<std::string>{"binding"}));
    EXPECT_TRUE(a.presses.empty());
    EXPECT_FALSE(menu->keybindingsPending());
    Button(1, true, Centre(W("a")));
    EXPECT_EQ(a.presses.size(), 1u);
    EXPECT_EQ(tasks.size(), 1u);
}

TEST_F(MenuTest, MotionEntersAndLeavesWidgetsAndMovesTheTooltip)
{
    LoadMenuPage();
    ZBWidget* const a = W("a");
    ZBWidget* const b = W("b");
    Seen seenA(a);
    Seen seenB(b);
    Motion(Centre(a));
    // A tiny step that stays inside the label, so it gives a second move and no exit.
    ZBPoint const inA{Centre(a).x + 0.001f, Centre(a).y};
    Motion(inA);
    EXPECT_EQ(seenA.log, "moved moved ");
    EXPECT_TRUE(a->isMouseOver());

    // A to B: B's mouseMoved comes before A's mouseExited.
    seenA.log.clear();
    Motion(Centre(b));
    EXPECT_EQ(seenA.log, "exited ");
    EXPECT_EQ(seenB.log, "moved ");
    EXPECT_FALSE(a->isMouseOver());
    EXPECT_TRUE(b->isMouseOver());

    ZBLabel* const tip = menu->tooltip();
    EXPECT_EQ(tip->text()->text(), "second tip");
    // The tooltip stands 0.03 of the window's width to the right of the pointer, at the pointer's
    // own height.
    EXPECT_FLOAT_EQ(tip->x(), Centre(b).x + 0.03f);
    EXPECT_FLOAT_EQ(tip->y(), Centre(b).y);

    ZBWidget* const far = W("far");
    ZBPoint const atFar = Centre(far);
    Motion(atFar);
    EXPECT_EQ(tip->text()->text(), "a long tooltip at the edge");
    // Makes sure this case really is the one at the edge. With the pointer at 0.85 and a tooltip
    // 0.2 wide, the right side would end at 1.08, so the tooltip flips to the left and starts at
    // 0.85 - 0.2 - 0.03 = 0.62.
    ASSERT_GT(atFar.x + 0.03f + tip->width(), 1.0f);
    EXPECT_FLOAT_EQ(tip->x(), atFar.x - tip->width() - 0.03f);

    Motion(ZBPoint{0.99f, 0.01f});
    EXPECT_FALSE(far->isMouseOver());
    EXPECT_FALSE(tip->isMouseOver());
}

TEST_F(MenuTest, APageChangeTurnsTheOldScreenAwayFor500Milliseconds)
{
    LoadMenuPage();
    At(1000);
    menu->setPage("Second", true);
    EXPECT_EQ(menu->current()->name(), "Second");
    ASSERT_TRUE(menu->inTransition());
    Render::Texture::SpriteObject* const sprite = menu->transitionSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->m_Screen);
    EXPECT_DOUBLE_EQ(sprite->m_Scale[0], 5.77);
    EXPECT_DOUBLE_EQ(sprite->m_Scale[1], 5.77);
    EXPECT_DOUBLE_EQ(sprite->m_Scale[2], 0.0);

    At(1250);
    menu->draw();
    // The angle grows evenly to 90 degrees over the 500 ms: 250 ms after the start at 1000 it is
    // 45.
    EXPECT_DOUBLE_EQ(menu->transitionSprite()->m_Rotation[1], 45.0);
    At(1500);
    menu->draw();
    // Exactly 500 ms still belongs to the turn, with the sprite at its full 90 degrees; the first
    // draw after that ends it and drops the sprite.
    EXPECT_TRUE(menu->inTransition());
    EXPECT_DOUBLE_EQ(menu->transitionSprite()->m_Rotation[1], 90.0);
    At(1501);
    menu->draw();
    EXPECT_FALSE(menu->inTransition());
    EXPECT_EQ(menu->transitionSprite(), nullptr);
    // One more frame, now that there is no sprite left to draw.
    menu->draw();
}

TEST_F(MenuTest, AnotherPageChangeRestartsTheTransitionAndUnknownNamesKeepThePage)
{
    LoadMenuPage();
    At(100);
    menu->setPage("Second", true);
    At(400);
    // The unknown name leaves the page alone but still starts the turn afresh at 400. At 850 the
    // first turn, begun at 100, would be 750 ms old and over.
    menu->setPage("Nowhere", true);
    EXPECT_EQ(menu->current()->name(), "Second");
    ASSERT_TRUE(menu->inTransition());
    At(850);
    menu->draw();
    EXPECT_TRUE(menu->inTransition()); // 450 ms into the second one
    // A change without a transition also ends the one still running.
    menu->setPage("Main", false);
    EXPECT_FALSE(menu->inTransition());
    EXPECT_EQ(menu->current()->name(), "Main");
    EXPECT_EQ(menu->page("Second"), menu->widget<ZBCanvas>("Second"));
}

TEST_F(MenuTest, TypedLookUpsStopAtTheFirstFileThatKnowsTheName)
{
    menu->MakeMenu(page_test::WritePage("one.xml", "<ZBGUI default=\"One\" >\n"
                                                   "<ZBPAGE name=\"One\" >\n"
                                                   "<ZBPUSHBUTTON name=\"x\" text=\"x\" />\n"
                                                   "</ZBPAGE>\n</ZBGUI>\n"));
    menu->MakeMenu(page_test::WritePage("two.xml", "<ZBGUI default=\"Two\" >\n"
                                                   "<ZBPAGE name=\"Two\" >\n"
                                                   "<ZBLABEL name=\"x\" text=\"x\" />\n"
                                                   "<ZBLABEL name=\"late twin\" text=\"t\" />\n"
                                                   "</ZBPAGE>\n</ZBGUI>\n"));
    EXPECT_NE(menu->widget<ZBPushButton>("x"), nullptr);
    // The first file knows "x" as a push button, so asking for a label gives null; the search does
    // not go on to the label of that name in the second file.
    EXPECT_EQ(menu->widget<ZBLabel>("x"), nullptr);
    EXPECT_EQ(menu->widget<ZBWidget>("missing"), nullptr);

    // Widgets added after loading are found by searching the pages, first
    // file first.
    auto* const added = new ZBLabel(menu->page("One"), "late twin", nullptr, nullptr);
    // The indexes of all loaded files come before the search through the pages. The second file's
    // index therefore wins over the label just added to the first file's page.
    EXPECT_NE(menu->widget<ZBLabel>("late twin"), added); // the index of file two knows it
    auto* const only = new ZBLabel(menu->page("One"), "added later", nullptr, nullptr);
    EXPECT_EQ(menu->widget<ZBLabel>("added later"), only);
    // A widget found by the page search must have the type asked for as well.
    EXPECT_EQ(menu->widget<ZBPushButton>("added later"), nullptr);
}

// Destroys the menu from inside its own button's signal, while the menu's HandleInput is still on
// the call stack.
void QuitFromClick()
{
    ZBMenu::DestroyMenu();
}

TEST_F(MenuTest, AClickHandlerMayDestroyTheMenuInsideTheInputEmission)
{
    LoadMenuPage();
    auto* const quit = menu->widget<ZBPushButton>("quit pb");
    ASSERT_NE(quit, nullptr);
    quit->clicked.hook(&QuitFromClick);
    ZBPoint const at = Centre(quit);
    Input::cInputMgr* const input = Input::cInputMgr::GetInputMgr();
    Input::cMouseButtonEvent press(1, true);
    Input::cMouseButtonEvent release(1, false);
    press.mX = release.mX = at.x;
    press.mY = release.mY = at.y;
    // Sent through the input manager's signal instead of HandleInput, because the point is that
    // the menu, a listener of that signal, may go away while it is being emitted.
    input->mInputSignal.emit(&press);
    input->mInputSignal.emit(&release);
    // From here the fixture's `menu` pointer is stale until GetMenu sets it again; the teardown
    // does not use it.
    EXPECT_EQ(ZBMenu::gMenu, nullptr);
    // A new menu is empty and hears the input manager again.
    menu = ZBMenu::GetMenu();
    input->mInputSignal.emit(&press);
    EXPECT_EQ(menu->GetLastInput(), &press);
    EXPECT_EQ(menu->current(), nullptr);
}

} // namespace

namespace
{
// What a built page file holds, in its own order: page names, widget names,
// and each signal record as "source signal target".
std::vector<std::string> Contents(ZBGUIFile const& file)
{
    // Names are compared instead of pointers, so two files built separately from the same source
    // can be equal. The list keeps the order, so a page, widget or signal out of place counts as a
    // difference.
    std::vector<std::string> out;
    // The cast is there only to call pages() on a const file; the pages are just read.
    for (ZBCanvas* const page : const_cast<ZBGUIFile&>(file).pages())
        out.push_back("page " + page->name());
    for (ZBWidget* const w : file.widgets())
        out.push_back("widget " + w->name());
    for (ZBGUIFile::DefaultSignal const& s : file.signalRecords())
        out.push_back("signal " + s.source->name() + " " + s.signalName + " " + s.targetName);
    return out;
}
} // namespace

TEST_F(MenuTest, APageBuiltAheadShowsAloneAndTheRestBuildsAsOneLoadWould)
{
    std::string const front = "resources/gui/frontend.xml";
    // Built directly, without the menu, as the measure for the file that is built in two steps.
    ZBGUIFile whole(front);
    whole.MakeMenu();

    menu->MakePageAhead(front, "Tollmere");
    // Building one page ahead runs no start-up task. They wait for the MakeMenu that builds the
    // rest.
    EXPECT_TRUE(tasks.empty());
    ASSERT_NE(menu->page("Tollmere"), nullptr);
    EXPECT_EQ(menu->page("Main"), nullptr);
    ASSERT_EQ(menu->loadedFiles().size(), 1u);
    EXPECT_TRUE(menu->loadedFiles().front()->partlyBuilt());
    menu->setPage("Tollmere", false);
    ZBCanvas* const splash = menu->current();
    ASSERT_EQ(splash, menu->page("Tollmere"));

    menu->MakeMenu(front);
    EXPECT_EQ(tasks, (std::vector<std::string>{"startup", "profiles", "select", "options"}));
    // The same path completes the entry already listed and does not add a second one.
    ASSERT_EQ(menu->loadedFiles().size(), 1u);
    ZBGUIFile const& built = *menu->loadedFiles().front();
    EXPECT_FALSE(built.partlyBuilt());
    // The page on show is the same object as before, so pointers to it stay good through the
    // second step. It also stays current, although the file's default page now exists.
    EXPECT_EQ(menu->current(), splash);
    EXPECT_EQ(Contents(built), Contents(whole));
    EXPECT_EQ(built.GetDefaultPage()->name(), "Main");
    EXPECT_EQ(built.widget("tollmere - help dlg close pb"),
              menu->widget<ZBWidget>("tollmere - help dlg close pb"));
    ASSERT_NE(built.widget("main - quit pb"), nullptr);
}

TEST_F(MenuTest, AFileThatFailsAfterItsPageWentAheadIsDroppedWholeWithOneLine)
{
    std::string const page_file = page_test::WritePage(
        "ahead.xml", "<ZBGUI default=\"P\" >\n<ZBPAGE name=\"First\" />\n<ZBPAGE name=\"P\" >\n"
                     "<ZBLABEL name=\"l\" text=\"x\" />\n</ZBPAGE>\n</ZBGUI>\n");
    // The first page has no widgets. The second has a label, which needs the window, so the
    // failure comes only in the second step.
    menu->MakePageAhead(page_file, "First");
    menu->setPage("First", false);
    ASSERT_NE(menu->current(), nullptr);
    // Without a window the label of the second page throws.
    Window::GameWindow* const window = Window::GameWindow::s_window;
    Window::GameWindow::s_window = nullptr;
    ::testing::internal::CaptureStderr();
    menu->MakeMenu(page_file);
    std::string const errors = ::testing::internal::GetCapturedStderr();
    Window::GameWindow::s_window = window;
    EXPECT_EQ(errors,
              "ZBMenu::MakeMenu: could not load \"" + page_file + "\": there is no game window\n");
    // Nothing of the file is kept, not even the page that was showing, so the menu has no current
    // page and the draw below has to manage without one.
    EXPECT_TRUE(menu->loadedFiles().empty());
    EXPECT_EQ(menu->current(), nullptr);
    EXPECT_EQ(menu->page("First"), nullptr);
    EXPECT_TRUE(tasks.empty());
    menu->draw();
}
