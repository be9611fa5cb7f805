// The frame's index of its children (by pointer, by name, first of a name)
// must answer as a walk of the list would after every kind of change, and
// default skins are shared between widgets without tying their lifetimes.
#include "block_widget.h"
#include "widget_pixels_support.h"
#include "widget_test_support.h"

#include "gui/ZBCanvas.h"
#include "gui/ZBImage.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBVBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using GUI::ZBCanvas;
using GUI::ZBVBox;
using GUI::ZBWidget;
using widget_test::Block;

// The first test runs a table of named changes on one box and after each compares the frame's
// answers with a plain scan of widgets(). The steps build on each other, so their order matters.
// The second test builds two buttons without pictures of their own, deletes one and reads the
// other's picture again. The fixture adds nothing to WidgetTest.
class FrameIndexTest : public widget_test::WidgetTest
{
};

// The list itself is the reference. `known` should also name widgets outside the frame, so that
// holds() is tested for false answers too. `step` only labels failures, and as every check is an
// EXPECT, a failure does not stop the later ones.
void ExpectIndexMatchesTheList(GUI::ZBFrame& frame, std::vector<ZBWidget*> const& known,
                               std::string const& step)
{
    std::list<ZBWidget*> const& list = frame.widgets();
    for (ZBWidget* const w : known)
        EXPECT_EQ(frame.holds(w), std::find(list.begin(), list.end(), w) != list.end())
            << step << ": " << w->name();
    for (char const* const name : {"a", "b", "c", "renamed"})
    {
        std::size_t const count = static_cast<std::size_t>(std::count_if(
            list.begin(), list.end(), [&](ZBWidget const* w) { return w->name() == name; }));
        auto const first = std::find_if(list.begin(), list.end(),
                                        [&](ZBWidget const* w) { return w->name() == name; });
        EXPECT_EQ(frame.countNamed(name), count) << step << ": " << name;
        // A name that no child bears must give a null pointer, along with the count of 0 checked
        // above.
        EXPECT_EQ(frame.firstNamed(name), first == list.end() ? nullptr : *first)
            << step << ": " << name;
    }
}

TEST_F(FrameIndexTest, TheIndexFollowsEveryChangeOfTheList)
{
    std::unique_ptr<ZBVBox> box(
        new ZBVBox(nullptr, "box", 0.0f, GUI::ZBFrame::Top, GUI::ZBFrame::Left));
    Block* const a1 = new Block(box.get(), "a");
    Block* const b1 = new Block(box.get(), "b");
    Block* const a2 = new Block(box.get(), "a");
    Block* const c1 = new Block(box.get(), "c");
    // It shares its name with a1 and a2, so putting it at the front changes both the count of "a"
    // and which widget is the first "a".
    std::unique_ptr<Block> outside(new Block(nullptr, "a"));
    std::vector<ZBWidget*> const known{a1, b1, a2, c1, outside.get()};
    // Traced: the list starts as a1 b1 a2 c1, and the swap makes it c1 b1 a2 a1, so the first "a"
    // becomes a2. With `outside` in front and b1 renamed to "a", four children bear that name.
    // remove(a1) goes by name and takes all four, leaving c1 for the last step.
    std::vector<std::pair<std::string, std::function<void()>>> const steps{
        {"built", [] {}},
        {"swap a and c", [&] { box->swap(a1, c1); }},
        {"add first", [&] { box->addBeginning(outside.get()); }},
        {"rename", [&] { b1->setName("renamed"); }},
        {"rename back", [&] { b1->setName("a"); }},
        {"detach", [&] { box->detach(a2); }},
        {"add again", [&] { box->add(a2); }},
        {"remove by name", [&] { box->remove(a1); }},
        {"remove a missing name", [&] { box->remove(c1); }},
    };
    std::vector<std::unique_ptr<ZBWidget>> takenOut;
    for (auto const& [step, change] : steps)
    {
        change();
        ExpectIndexMatchesTheList(*box, known, step);
    }
    // The removals took every child out; they belong to the test again.
    EXPECT_EQ(box->widgets().size(), 0u);
    // `outside` is also in `known`, so the loop below takes it over; without the release it would
    // be deleted twice.
    outside.release();
    for (ZBWidget* const w : known)
        if (!box->holds(w))
            takenOut.emplace_back(w);
}

TEST_F(FrameIndexTest, DefaultSkinsAreSharedAndOutliveTheFirstButton)
{
    std::unique_ptr<ZBCanvas> page(new ZBCanvas(nullptr, "page"));
    // The four null pictures make the button fall back on the default skins.
    auto* const first =
        new GUI::ZBPushButton(page.get(), "one", nullptr, nullptr, nullptr, nullptr);
    auto* const second =
        new GUI::ZBPushButton(page.get(), "two", nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(first->imageUp()->textureImage(), nullptr);
    EXPECT_EQ(first->imageUp()->textureImage(), second->imageUp()->textureImage());
    // The pixels are shared, but each button has an image object of its own.
    EXPECT_NE(first->imageUp(), second->imageUp());
    widget_test::Rgba const before = widget_test::PixelOf(*second->imageUp(), 20, 20);
    // The button leaves the page before it is deleted, so the page is not left with a dangling
    // child.
    page->remove(first);
    delete first;
    // If the shared picture had gone with the first button, this second reading would not match
    // the one taken before.
    EXPECT_EQ(widget_test::PixelOf(*second->imageUp(), 20, 20), before);
    // Widths are fractions of the window: 160 / 800 = 0.2.
    EXPECT_FLOAT_EQ(second->imageUp()->width(), 160.0f / 800.0f);
}

} // namespace
