// The widget base: construction inside frames, absolute positions, sizes,
// re-parenting and the pointer state that the widget's own signals keep.
#include "block_widget.h"
#include "widget_test_support.h"

#include "gui/ZBCanvas.h"
#include "gui/ZBHBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using GUI::ZBCanvas;
using GUI::ZBWidget;
using Event = GUI::ZBWidget::MouseButtonEvent;

using widget_test::Block;

class WidgetBaseTest : public widget_test::WidgetTest
{
};

TEST_F(WidgetBaseTest, StartsEmptyAtTheOrigin)
{
    Block w(nullptr, "w");
    EXPECT_EQ(w.x(), 0);
    EXPECT_EQ(w.y(), 0);
    EXPECT_EQ(w.width(), 0);
    EXPECT_EQ(w.height(), 0);
    EXPECT_EQ(w.name(), "w");
    EXPECT_EQ(w.parentWidget(), nullptr);
    EXPECT_FALSE(w.isMouseOver());
    EXPECT_EQ(w.tooltip(), "");
}

TEST_F(WidgetBaseTest, JoinsAFrameParentAsItsLastChild)
{
    ZBCanvas page(nullptr, "page");
    Block* const a = new Block(&page, "a");
    Block* const b = new Block(&page, "b");
    // Joining happens in the widget's constructor; the test makes no call to add the children.
    ASSERT_EQ(page.widgets().size(), 2u);
    EXPECT_EQ(page.widgets().back(), b);
    EXPECT_EQ(a->parentWidget(), &page);
}

TEST_F(WidgetBaseTest, ANonFrameParentCountsForPositionButHoldsNoChildren)
{
    Block holder(nullptr, "holder");
    holder.setX(0.25f);
    holder.setY(0.5f);
    Block w(&holder, "w");
    w.setX(0.125f);
    // 0.25 + 0.125 is exact in binary, so plain equality is fine. The next test adds 0.3 and 0.1,
    // which are not, and needs EXPECT_FLOAT_EQ.
    EXPECT_EQ(w.absolutePosition().x, 0.375f);
    EXPECT_EQ(w.absolutePosition().y, 0.5f);
}

TEST_F(WidgetBaseTest, AbsolutePositionAddsEveryAncestor)
{
    ZBCanvas page(nullptr, "page");
    ZBCanvas* const frame = new ZBCanvas(&page, "frame");
    frame->setX(0.3f);
    frame->setY(0.1f);
    Block* const w = new Block(frame, "w");
    w->setX(0.1f);
    w->setY(0.2f);
    // The page stays at 0, so the sums are 0 + 0.3 + 0.1 across and 0 + 0.1 + 0.2 down.
    EXPECT_FLOAT_EQ(w->absolutePosition().x, 0.4f);
    EXPECT_FLOAT_EQ(w->absolutePosition().y, 0.3f);
}

TEST_F(WidgetBaseTest, SizesAreNeverNegativePositionsMayBe)
{
    struct Case
    {
        float given;
        float stored;
    };
    // NAN compares false with everything, so a setter that only tests for less than zero would
    // store it. It has to end as 0 like the negative size.
    for (Case const c : std::vector<Case>{{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {NAN, 0}})
    {
        Block w(nullptr, "w");
        w.setWidth(c.given);
        w.setHeight(c.given);
        EXPECT_EQ(w.width(), c.stored) << c.given;
        EXPECT_EQ(w.height(), c.stored) << c.given;
    }
    Block w(nullptr, "w");
    w.setX(-0.5f);
    EXPECT_EQ(w.x(), -0.5f);
}

TEST_F(WidgetBaseTest, SetParentWithTheSameFrameMovesTheWidgetToTheEnd)
{
    ZBCanvas page(nullptr, "page");
    Block* const a = new Block(&page, "a");
    Block* const b = new Block(&page, "b");
    // The widget is taken out and appended again. The size of 2 shows that it is not listed twice.
    a->setParent(&page);
    EXPECT_EQ(page.widgets().front(), b);
    EXPECT_EQ(page.widgets().back(), a);
    EXPECT_EQ(page.widgets().size(), 2u);
}

TEST_F(WidgetBaseTest, SetParentNullLeavesTheFrameAndSwitchesOff)
{
    ZBCanvas page(nullptr, "page");
    Block* const a = new Block(&page, "a");
    a->setParent(nullptr);
    EXPECT_TRUE(page.widgets().empty());
    EXPECT_EQ(a->parentWidget(), nullptr);
    // Leaving the frame switches the widget off exactly once.
    EXPECT_EQ(a->offs, 1);
    // Once out of the frame, the widget is the test's own to delete; children that stay in a frame
    // are not deleted by these tests.
    delete a;
}

TEST_F(WidgetBaseTest, SetParentMovesBetweenFramesAndRelaysBoth)
{
    ZBCanvas page(nullptr, "page");
    GUI::ZBHBox* const left =
        new GUI::ZBHBox(&page, "left", 0, GUI::ZBFrame::Top, GUI::ZBFrame::Left);
    GUI::ZBHBox* const right =
        new GUI::ZBHBox(&page, "right", 0, GUI::ZBFrame::Top, GUI::ZBFrame::Left);
    Block* const w = new Block(left, "w", 0.2f, 0.1f);
    EXPECT_FLOAT_EQ(left->width(), 0.2f);
    // The old box shrinks back to 0 and the new one grows to the widget's 0.2 within this one
    // call. Code that moves a widget need not ask either box for a new layout.
    w->insert(right);
    EXPECT_EQ(left->width(), 0);
    EXPECT_FLOAT_EQ(right->width(), 0.2f);
    EXPECT_EQ(w->parentWidget(), right);
}

TEST_F(WidgetBaseTest, PointerStateFollowsMotionAndButtons)
{
    Block w(nullptr, "w");
    w.mouseMoved.emit(Event{Event::None, false, 0.1f, 0.1f});
    EXPECT_TRUE(w.isMouseOver());
    // A press clears the flag although the pointer has not left, and the next motion sets it
    // again.
    w.mousePressed.emit(Event{Event::Left, true, 0.1f, 0.1f});
    EXPECT_FALSE(w.isMouseOver());
    w.mouseMoved.emit(Event{Event::None, false, 0.1f, 0.1f});
    EXPECT_TRUE(w.isMouseOver());
    w.mouseExited.emit();
    EXPECT_FALSE(w.isMouseOver());
}

// Handlers that take the event run before the base clears the flag.
TEST_F(WidgetBaseTest, EventHandlersSeeThePointerStateBeforeThePress)
{
    struct Watcher : Block
    {
        // The handler is hooked after the Block constructor has finished, and onPress still has to
        // find the flag as the motion left it.
        Watcher() : Block(nullptr, "w") { mousePressed.hook(this, &Watcher::onPress); }
        void onPress(Event) { seen = isMouseOver(); }
        bool seen = false;
    } w;
    w.mouseMoved.emit(Event{Event::None, false, 0, 0});
    w.mousePressed.emit(Event{Event::Left, true, 0, 0});
    EXPECT_TRUE(w.seen);
    EXPECT_FALSE(w.isMouseOver());
}

TEST_F(WidgetBaseTest, OverridesOfThePointerOperationsAreTheOnesCalled)
{
    // Counts the calls and passes them on, so the flag is still kept by the base. The counts stay
    // at 0 if the base changes its flag without going through the virtual functions.
    struct Counting : Block
    {
        Counting() : Block(nullptr, "c") {}
        void setMouseOver() override
        {
            ++overs;
            Block::setMouseOver();
        }
        void setMouseOut() override
        {
            ++outs;
            Block::setMouseOut();
        }
        int overs = 0;
        int outs = 0;
    } w;
    w.mouseMoved.emit(Event{Event::None, false, 0, 0});
    // This is a release, not a press, and it also calls setMouseOut(). With the exit below that
    // makes two outs for one over.
    w.mousePressed.emit(Event{Event::Left, false, 0, 0});
    w.mouseExited.emit();
    EXPECT_EQ(w.overs, 1);
    EXPECT_EQ(w.outs, 2);
}

} // namespace
