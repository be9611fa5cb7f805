// Combo boxes (opening, choosing a row, the current choice, sizes) and
// dialogs (activation, the default background, button placement, hit tests
// and the body's lines).
#include "block_widget.h"
#include "widget_pixels_support.h"
#include "widget_test_support.h"

#include "gui/ZBCanvas.h"
#include "gui/ZBComboBox.h"
#include "gui/ZBDialog.h"
#include "gui/ZBImage.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using GUI::ZBComboBox;
using GUI::ZBDialog;
using GUI::ZBImage;
using GUI::ZBPushButton;
using GUI::ZBText;
using Event = GUI::ZBWidget::MouseButtonEvent;

// Drives combo boxes with hand-made mouse events and dialogs through their own calls, then checks
// state, size and the signals sent. Widgets measure in fractions of an 800 x 600 page, so the
// tests think in pixels and divide: 100 pixels of width are 0.125. The fixture builds widgets from
// generated pictures of known size and hooks its slots to their signals. Each slot appends one
// line to a shared log, so comparing the log checks the order of the signals as well as their
// number, and an empty log proves silence.
float px(int pixels)
{
    return static_cast<float>(pixels) / 800.0f;
}
float py(int pixels)
{
    return static_cast<float>(pixels) / 600.0f;
}

class ComboDialogTest : public widget_test::WidgetTest
{
public:
    // Every call makes a separate image object, even for a name used before. The imageName
    // argument matters only to tests that tell a dialog's own background from the default one.
    ZBImage* picture(std::string const& name, int w, int h, std::string const& imageName = "")
    {
        return new ZBImage(widget_test::WritePicture("cd-" + name, w, h, 120, 130, 140, 255),
                           imageName, false);
    }
    // Base 100 x 20 pixels, rows 120 x 15.
    ZBComboBox* combo()
    {
        // No parent is given, so the calling test owns the combo box and holds it in a unique_ptr.
        ZBComboBox* const c = new ZBComboBox(nullptr, "cb", picture("base", 100, 20),
                                             picture("rows", 120, 15), nullptr);
        // Hooked before any choice is inserted, so a signal sent by filling the list would show up
        // in the log too.
        c->itemChanged.hook(this, &ComboDialogTest::onItem);
        c->indexChanged.hook(this, &ComboDialogTest::onIndex);
        c->collapsed.hook(this, &ComboDialogTest::onCollapsed);
        c->expanded.hook(this, &ComboDialogTest::onExpanded);
        return c;
    }
    // Sends press and release through the one mousePressed signal; the flag tells them apart. The
    // height y counts from the top of the closed box, so row n of an open list starts at 20 + n *
    // 15. The horizontal position stays 0.
    static void releaseAt(GUI::ZBWidget& w, int y, Event::Button button = Event::Left)
    {
        w.mousePressed.emit(Event{button, true, 0, py(y)});
        w.mousePressed.emit(Event{button, false, 0, py(y)});
    }
    ZBPushButton* button(std::string const& name, int w, int h)
    {
        return new ZBPushButton(nullptr, name, nullptr, picture(name, w, h), picture(name, w, h),
                                picture(name, w, h));
    }

    void onItem(std::string const& t) { log.push_back("item " + t); }
    void onIndex(int i) { log.push_back("index " + std::to_string(i)); }
    void onCollapsed() { log.push_back("collapsed"); }
    void onExpanded() { log.push_back("expanded"); }
    void onActivated() { log.push_back("activated"); }
    void onDeActivated() { log.push_back("deActivated"); }
    // Tests clear this after their preparations, so that an exact comparison covers a single
    // action.
    std::vector<std::string> log;
};

TEST_F(ComboDialogTest, AComboBoxOpensOnAReleaseAndReportsTheRowChosen)
{
    std::unique_ptr<ZBComboBox> c(combo());
    EXPECT_FLOAT_EQ(c->width(), px(100));
    EXPECT_FLOAT_EQ(c->height(), py(20));
    c->insertChoice("a");
    c->insertChoice("b");
    // A repeated text gets a row of its own: the open height below counts three rows, 20 + 3 * 15
    // = 65 pixels.
    c->insertChoice("a");
    EXPECT_EQ(c->currentChoice(), "a");

    // A press alone must not open the list, nor may a full click of the right button; only the
    // left button's release does.
    c->mousePressed.emit(Event{Event::Left, true, 0, py(5)});
    EXPECT_EQ(c->state(), ZBComboBox::Collapsed);
    releaseAt(*c, 5, Event::Right);
    EXPECT_EQ(c->state(), ZBComboBox::Collapsed);
    releaseAt(*c, 5);
    EXPECT_EQ(c->state(), ZBComboBox::Expanded);
    EXPECT_FLOAT_EQ(c->width(), px(120));
    EXPECT_FLOAT_EQ(c->height(), py(20 + 3 * 15));

    // 42 pixels down is 22 below the base, and 22 / 15 falls in row 1, which holds "b".
    releaseAt(*c, 20 + 15 + 7); // the second row
    EXPECT_EQ(c->currentChoice(), "b");
    // Item comes before index, and both before collapsed, so a receiver of the first two runs
    // before the closing is reported. Making "a" current by inserting it left no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"expanded", "item b", "index 1", "collapsed"}));
    EXPECT_FLOAT_EQ(c->height(), py(20));
}

TEST_F(ComboDialogTest, AReleaseBelowTheLastRowReportsTheRowAndKeepsTheChoice)
{
    std::unique_ptr<ZBComboBox> c(combo());
    c->insertChoice("a");
    c->insertChoice("b");
    c->expand();
    log.clear();
    // 87 pixels down gives (87 - 20) / 15, row 4 of a list that has rows 0 and 1. The index is
    // reported unclamped, while the item sent is the unchanged current choice, so receivers cannot
    // take the index as valid.
    releaseAt(*c, 20 + 4 * 15 + 7); // two rows below the last one
    EXPECT_EQ(log, (std::vector<std::string>{"item a", "index 4", "collapsed"}));
    EXPECT_EQ(c->currentChoice(), "a");

    c->expand();
    // Emptying an open list changes neither its height, still 20 + 2 * 15, nor the current choice.
    // The release below therefore still lands on row 0 and reports "a", though no row is left.
    c->clearChoices();
    EXPECT_FLOAT_EQ(c->height(), py(50)); // kept until the next change of state
    log.clear();
    releaseAt(*c, 30); // where the first row was
    EXPECT_EQ(log, (std::vector<std::string>{"item a", "index 0", "collapsed"}));
    EXPECT_EQ(c->currentChoice(), "a");
}

TEST_F(ComboDialogTest, AReleaseOnTheTopLineOnlyCloses)
{
    std::unique_ptr<ZBComboBox> c(combo());
    c->insertChoice("a");
    c->expand();
    log.clear();
    // Ten pixels down lies within the base's 20, above row 0, so no item or index is sent.
    releaseAt(*c, 10);
    EXPECT_EQ(log, std::vector<std::string>{"collapsed"});
}

TEST_F(ComboDialogTest, SettingTheComboBoxsChoiceEmitsNothing)
{
    std::unique_ptr<ZBComboBox> c(combo());
    c->insertChoice("a");
    c->insertChoice("b");
    // With two choices index 2 is one past the end and is ignored. Setting by text has no such
    // check: a text absent from the list becomes current.
    c->setSelectedIndex(2);
    EXPECT_EQ(c->currentChoice(), "a");
    c->setSelectedIndex(1);
    c->setSelectedChoice("not a choice");
    EXPECT_EQ(c->currentChoice(), "not a choice");
    c->removeChoice("missing");
    // A value cast from outside the named states must leave the box closed and send nothing.
    c->setState(static_cast<ZBComboBox::State>(2));
    EXPECT_EQ(c->state(), ZBComboBox::Collapsed);
    EXPECT_TRUE(log.empty());
}

TEST_F(ComboDialogTest, ADialogStartsHiddenAndEmitsOnlyOnAChange)
{
    ZBDialog d(nullptr, "main - help dlg", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    d.activated.hook(this, &ComboDialogTest::onActivated);
    d.deActivated.hook(this, &ComboDialogTest::onDeActivated);
    EXPECT_FALSE(d.isActive());
    EXPECT_EQ(d.width(), 0.0f);
    EXPECT_EQ(d.background(), nullptr);
    // Already inactive, so this must not log a deActivated; the same holds for the activate call
    // on the open dialog further down.
    d.deActivate();
    d.toggleActive();
    EXPECT_TRUE(d.isActive());
    ASSERT_NE(d.background(), nullptr);
    EXPECT_EQ(d.background()->name(), "Default ZBDialog BG");
    EXPECT_EQ(widget_test::CachedPictures().back(), "resources/gui/ZBDialogBG.png");
    d.activate();
    d.toggleActive();
    // The default background exists only while the dialog is active. It is fetched on opening and
    // dropped on closing, which is why the width was 0 before.
    EXPECT_EQ(d.background(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"activated", "deActivated"}));
}

TEST_F(ComboDialogTest, DialogsShowTheOneDecodedDefaultBackground)
{
    ZBDialog a(nullptr, "a", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ZBDialog b(nullptr, "b", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    a.activate();
    b.activate();
    ASSERT_NE(a.background(), nullptr);
    ASSERT_NE(b.background(), nullptr);
    ASSERT_NE(a.background()->textureImage(), nullptr);
    // Equal pointers show that both dialogs use one decoded picture, while each has its own
    // ZBImage. The file is read separately below only to supply the expected size.
    EXPECT_EQ(a.background()->textureImage(), b.background()->textureImage());
    ZBImage const file("resources/gui/ZBDialogBG.png", "", false);
    EXPECT_FLOAT_EQ(a.background()->width(), file.width());
    EXPECT_FLOAT_EQ(a.background()->height(), file.height());
    // Closing one leaves the other's picture whole.
    float const width = b.width();
    a.deActivate();
    EXPECT_EQ(a.background(), nullptr);
    ASSERT_NE(b.background(), nullptr);
    EXPECT_EQ(b.background()->textureImage()->m_Width, file.textureImage()->m_Width);
    // Reopening must find the shared picture again at the same size, after both dialogs have let
    // go of it.
    b.deActivate();
    b.activate();
    EXPECT_FLOAT_EQ(b.width(), width);
}

TEST_F(ComboDialogTest, AnActiveDialogIsCentredAndItsButtonsArePlacedInARow)
{
    ZBDialog d(nullptr, "d", new ZBText("Title"), new ZBText(""), button("one", 80, 30),
               button("two", 160, 48), button("three", 80, 30), picture("bg", 480, 240, "mine"));
    d.activate();
    // The panel takes its background's size, 480 / 800 and 240 / 600, and is centred: (1 - 0.6) /
    // 2 = 0.2 and (1 - 0.4) / 2 = 0.3.
    EXPECT_FLOAT_EQ(d.width(), 0.6f);
    EXPECT_FLOAT_EQ(d.height(), 0.4f);
    EXPECT_FLOAT_EQ(d.x(), 0.2f);
    EXPECT_FLOAT_EQ(d.y(), 0.3f);
    std::vector<float> xs;
    std::vector<float> ys;
    for (GUI::ZBWidget* child : d.widgets())
    {
        xs.push_back(child->x());
        ys.push_back(child->y());
    }
    ASSERT_EQ(xs.size(), 3u);
    // Positions are relative to the panel. The buttons are 0.1, 0.2 and 0.1 wide with gaps of
    // 0.01: 0.085 + 0.1 + 0.01 = 0.195, then 0.195 + 0.2 + 0.01 = 0.405.
    EXPECT_NEAR(xs[0], 0.085f, 1e-5);
    EXPECT_NEAR(xs[1], 0.195f, 1e-5);
    EXPECT_NEAR(xs[2], 0.405f, 1e-5);
    // Buttons of unequal height share a centre line: 0.305 + 0.05 / 2 and 0.29 + 0.08 / 2 are both
    // 0.33.
    EXPECT_NEAR(ys[0], 0.305f, 1e-5);
    EXPECT_NEAR(ys[1], 0.29f, 1e-5);
    EXPECT_NEAR(ys[2], 0.305f, 1e-5);
    d.deActivate();
    EXPECT_NE(d.background(), nullptr); // not the default one
}

TEST_F(ComboDialogTest, TheDialogHitsButtonsOnlyAndOnlyWhileActive)
{
    GUI::ZBCanvas page(nullptr, "page");
    page.setWidth(1);
    page.setHeight(1);
    ZBDialog* const d = new ZBDialog(&page, "d", nullptr, nullptr, nullptr, nullptr, nullptr,
                                     picture("bg2", 400, 300));
    // Naming the dialog as parent is enough to add the button to its widgets.
    ZBPushButton* const ok = new ZBPushButton(d, "ok", nullptr, picture("ok", 80, 30),
                                              picture("ok", 80, 30), picture("ok", 80, 30));
    ASSERT_EQ(d->widgets().size(), 1u);
    GUI::ZBPoint const onButton{d->x() + ok->x() + 0.01f, d->y() + ok->y() + 0.01f};
    EXPECT_EQ(d->widgetAt(onButton), nullptr); // inactive
    d->activate();
    // Worked out again because activating places the dialog and its buttons, so the earlier point
    // may no longer lie on the button.
    GUI::ZBPoint const onOk{d->x() + ok->x() + 0.01f, d->y() + ok->y() + 0.01f};
    EXPECT_EQ(d->widgetAt(onOk), ok);
    EXPECT_EQ(page.widgetAt(onOk), ok);
    // The panel's bare corner gives no hit even while the dialog is open.
    EXPECT_EQ(d->widgetAt(GUI::ZBPoint{d->x() + 0.001f, d->y() + 0.001f}), nullptr);

    // Anything else is left with the caller.
    widget_test::Block label(nullptr, "label", 0.1f, 0.1f);
    // The label lives on the stack, so the dialog must not list it among its children; the count
    // stays at the one button.
    d->add(&label);
    EXPECT_EQ(d->widgets().size(), 1u);
}

TEST_F(ComboDialogTest, TheBodyIsPaintedLineByLineAndKeptWhole)
{
    // The doubled backslashes are single ones in the strings. The cases cover an empty body, one
    // without a backslash, one split by it and one that is nothing else; painting must leave the
    // stored text as given.
    for (std::string const body : {"", "one line", "two\\lines", "\\"})
    {
        ZBDialog d(nullptr, "d", nullptr, new ZBText(body), nullptr, nullptr, nullptr,
                   picture("bg3", 400, 300));
        d.activate();
        EXPECT_EQ(d.text(), body);
        d.setText("changed");
        EXPECT_EQ(d.text(), "changed");
    }
}

} // namespace
