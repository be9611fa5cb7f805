// Clicks and double clicks of the button base, timed on the fixed tick
// source, and the colour record.
#include "widget_test_support.h"

#include "gui/ZBButton.h"
#include "gui/ZBColor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using GUI::ZBButton;
using Event = GUI::ZBWidget::MouseButtonEvent;

// Presses and releases are emitted on a button's mouse signal under a clock set by hand, and the
// signals that come back are logged as letters, "c" for a click and "d" for a double click. The
// constructor hooks both signals, so a test only sets the time, drives the button and compares the
// log. The time has to be set before the button is built as well, because construction counts as
// an earlier click when the double click window is measured.
class Button : public ZBButton
{
public:
    Button() : ZBButton(nullptr, "b")
    {
        clicked.hook(this, &Button::onClick);
        doubleClicked.hook(this, &Button::onDouble);
    }
    void draw() override {}
    void drawOff() override {}
    void computeWidth() override {}
    void computeHeight() override {}
    void onClick() { log += "c"; }
    void onDouble() { log += "d"; }
    // Going through the signal, not a direct call to clickHandler, also tests that the button has
    // hooked itself to it.
    void press(Event::Button button = Event::Left) { mousePressed.emit(Event{button, true, 0, 0}); }
    void release(Event::Button button = Event::Left)
    {
        mousePressed.emit(Event{button, false, 0, 0});
    }
    std::string log;
};

class ButtonClickTest : public widget_test::WidgetTest
{
};

TEST_F(ButtonClickTest, AReleaseWithoutAPressDoesNothing)
{
    At(1000);
    Button b;
    At(5000);
    b.release();
    EXPECT_EQ(b.log, "");
    EXPECT_FALSE(b.isArmed());
}

TEST_F(ButtonClickTest, PressArmsAndReleaseClicks)
{
    At(1000);
    Button b;
    At(5000);
    b.press();
    EXPECT_TRUE(b.isArmed());
    EXPECT_EQ(b.log, "");
    b.release();
    EXPECT_EQ(b.log, "c");
    EXPECT_FALSE(b.isArmed());
}

TEST_F(ButtonClickTest, TheDoubleClickWindowIsBelow200ms)
{
    struct Case
    {
        unsigned gap;
        std::string second;
    };
    // A double click is reported before its click, and the click still comes, hence "dc". A gap of
    // 199 is inside the window and 200 is outside.
    for (Case const& c : std::vector<Case>{{199, "dc"}, {200, "c"}, {0, "dc"}, {5000, "c"}})
    {
        At(1000);
        // A fresh button for each case keeps the previous case's click times out of the
        // measurement.
        Button b;
        At(5000);
        b.press();
        b.release();
        b.log.clear();
        At(5000 + c.gap);
        b.press();
        b.release();
        EXPECT_EQ(b.log, c.second) << c.gap;
    }
}

TEST_F(ButtonClickTest, AClickSoonAfterConstructionIsADoubleClick)
{
    At(1000);
    Button b;
    // This is 150 after construction, inside the window of 200, so the very first click is already
    // a double one.
    At(1150);
    b.press();
    b.release();
    EXPECT_EQ(b.log, "dc");
}

TEST_F(ButtonClickTest, ARunOfQuickClicksDoubleClicksAfterTheFirst)
{
    At(1000);
    Button b;
    // The click at 2000 comes 1000 after construction and is single. Those at 2100 and 2200 each
    // follow the one before by 100, so a double click also starts a new window.
    for (unsigned t : {2000u, 2100u, 2200u})
    {
        At(t);
        b.press();
        b.release();
    }
    EXPECT_EQ(b.log, "cdcdc");
}

TEST_F(ButtonClickTest, AButtonLeftArmedClicksOnTheNextReleaseThatReachesIt)
{
    At(1000);
    Button b;
    At(3000);
    b.press();
    At(9000);
    b.release();
    EXPECT_EQ(b.log, "c");
}

TEST_F(ButtonClickTest, EveryMouseButtonClicks)
{
    for (Event::Button button :
         {Event::Left, Event::Middle, Event::Right, Event::WheelUp, Event::WheelDown})
    {
        At(1000);
        Button b;
        At(3000);
        b.press(button);
        b.release(button);
        EXPECT_EQ(b.log, "c") << button;
    }
}

TEST_F(ButtonClickTest, AnOverrideReceivesTheEvents)
{
    struct Custom : Button
    {
        void clickHandler(Event e) override
        {
            ++seen;
            // The override must pass the event on, or the button would neither arm nor click.
            ZBButton::clickHandler(e);
        }
        int seen = 0;
    };
    At(1000);
    Custom b;
    At(3000);
    b.press();
    b.release();
    // One event is the press, the other the release.
    EXPECT_EQ(b.seen, 2);
    EXPECT_EQ(b.log, "c");
}

// A page rebuilt from inside a click destroys the button that is clicking.
TEST_F(ButtonClickTest, AReceiverMayDestroyTheButton)
{
    At(1000);
    Button* b = new Button;
    // Static, because a lambda that converts to a plain function pointer cannot capture a local.
    static Button* victim;
    victim = b;
    b->clicked.hook(+[]
                    {
                        delete victim;
                        victim = nullptr;
                    });
    At(3000);
    b->press();
    // From here on b dangles, so the check looks at victim alone.
    b->release();
    EXPECT_EQ(victim, nullptr);
}

TEST(ColorRecord, EqualityAndAssignment)
{
    GUI::ZBColor const red{255, 0, 0};
    EXPECT_TRUE(red == (GUI::ZBColor{255, 0, 0}));
    EXPECT_FALSE(red == (GUI::ZBColor{255, 0, 1}));
    EXPECT_FALSE(red == (GUI::ZBColor{0, 0, 0}));
    GUI::ZBColor c{1, 2, 3};
    GUI::ZBColor const& result = (c = red);
    // Assignment must return the left operand itself, not a copy.
    EXPECT_EQ(&result, &c);
    EXPECT_TRUE(c == red);
}

} // namespace
