// List boxes and their choice base: rows and scrolling, selection by
// release, the scroll bar's buttons and track, wrapping, and the signals'
// order.
#include "widget_pixels_support.h"
#include "widget_test_support.h"

#include "gui/ZBImage.h"
#include "gui/ZBListBox.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace
{
using GUI::ZBImage;
using GUI::ZBListBox;
using GUI::ZBPushButton;
using GUI::ZBText;
using Event = GUI::ZBWidget::MouseButtonEvent;
using widget_test::PixelOf;
using widget_test::Rgba;

// The composed pixels are compared exactly with this colour and the next, so the row pictures are
// painted in them.
Rgba const ROW{255, 255, 255, 255};
Rgba const SELECTED{100, 100, 100, 255};

// Turns pixels of the 800 x 600 screen into the fractions widgets use: px(100) is 0.125, and
// py(20) is a thirtieth.
float px(int pixels)
{
    return static_cast<float>(pixels) / 800.0f;
}
float py(int pixels)
{
    return static_cast<float>(pixels) / 600.0f;
}

// Index and item signals share one log, because their order is part of what is tested.
class ListBoxTest : public widget_test::WidgetTest
{
public:
    // Always writes an opaque picture; the alpha of c is not used.
    ZBImage* picture(std::string const& name, int w, int h, Rgba c)
    {
        return new ZBImage(widget_test::WritePicture("lb-" + name, w, h,
                                                     static_cast<unsigned char>(c.r),
                                                     static_cast<unsigned char>(c.g),
                                                     static_cast<unsigned char>(c.b), 255),
                           "", false);
    }
    // The suffixes give each of the three pictures a file of its own, and their shades differ so
    // that they can be told apart.
    ZBPushButton* button(std::string const& name)
    {
        return new ZBPushButton(nullptr, name, nullptr, picture(name + "u", 10, 10, {1, 1, 1, 255}),
                                picture(name + "d", 10, 10, {2, 2, 2, 255}),
                                picture(name + "o", 10, 10, {3, 3, 3, 255}));
    }
    // Rows 100 x 20 pixels, buttons 10 x 10, track tiles 10 x 10, tab 10 x 5.
    ZBListBox* make(int rows, bool scrollbar = false, bool wrap = false, int rowWidth = 100)
    {
        // The row width is part of the picture names, so lists of different widths do not share a
        // file. The list has no parent, and the tests delete it themselves.
        ZBListBox* const lb =
            new ZBListBox(nullptr, "lb", rows, scrollbar,
                          picture("row" + std::to_string(rowWidth), rowWidth, 20, ROW),
                          picture("sel" + std::to_string(rowWidth), rowWidth, 20, SELECTED),
                          button("up"), button("down"), picture("mid", 10, 10, {50, 50, 50, 255}),
                          picture("tab", 10, 5, {9, 9, 9, 255}), wrap);
        lb->indexChanged.hook(this, &ListBoxTest::onIndex);
        lb->itemChanged.hook(this, &ListBoxTest::onItem);
        return lb;
    }
    static void fill(ZBListBox& lb, int n)
    {
        for (int i = 0; i < n; ++i)
            lb.insertChoice("item " + std::to_string(i));
    }
    // A press and release at pixel (x, y) of the list box.
    static void clickAt(ZBListBox& lb, int x, int y)
    {
        // The press and the release come at the same point; the flag tells them apart.
        lb.mousePressed.emit(Event{Event::Left, true, px(x), py(y)});
        lb.mousePressed.emit(Event{Event::Left, false, px(x), py(y)});
    }
    void onIndex(int i) { log.push_back("index " + std::to_string(i)); }
    void onItem(std::string const& t) { log.push_back("item " + t); }
    std::vector<std::string> log;
};

TEST_F(ListBoxTest, TheChoiceBaseKeepsOrderAndDuplicatesAndEmitsNothing)
{
    std::unique_ptr<ZBListBox> lb(make(3));
    EXPECT_TRUE(lb->empty());
    EXPECT_EQ(lb->numChoices(), 0);
    for (char const* t : {"a", "b", "a", ""})
        lb->insertChoice(t);
    EXPECT_EQ(lb->numChoices(), 4);
    // Removes only the first "a"; the second stays behind "b". A text that is not there is
    // ignored.
    lb->removeChoice("a");
    lb->removeChoice("missing");
    EXPECT_EQ(lb->choices(), (std::list<std::string>{"b", "a", ""}));
    lb->swapChoices("b", "");
    EXPECT_EQ(lb->choices(), (std::list<std::string>{"", "a", "b"}));
    // Both texts must be present, otherwise neither moves.
    lb->swapChoices("b", "missing");
    EXPECT_EQ(lb->choices(), (std::list<std::string>{"", "a", "b"}));
    EXPECT_TRUE(log.empty());
}

TEST_F(ListBoxTest, RowCountsAndTheComposedSize)
{
    struct Case
    {
        int rows;
        bool scrollbar;
        int shown;
        float width;
        float height;
    };
    // A count of -1 gives 5 rows of 20 pixels, so 100 high. A scroll bar adds its button's 10
    // pixels to the width. With 0 rows nothing is shown, but the list keeps the height of one row.
    for (Case const& c : std::vector<Case>{{-1, false, 5, px(100), py(100)},
                                           {3, true, 3, px(110), py(60)},
                                           {0, false, 0, px(100), py(20)},
                                           {0, true, 0, px(110), py(20)}})
    {
        std::unique_ptr<ZBListBox> lb(make(c.rows, c.scrollbar));
        EXPECT_EQ(lb->choicesAtOnce(), c.shown) << c.rows;
        EXPECT_FLOAT_EQ(lb->width(), c.width) << c.rows;
        EXPECT_FLOAT_EQ(lb->height(), c.height) << c.rows;
    }
}

TEST_F(ListBoxTest, ScrollingDownAfterEachInsertionStartsAtTheFourth)
{
    std::unique_ptr<ZBListBox> lb(make(3));
    std::vector<int> tops;
    for (int i = 0; i < 5; ++i)
    {
        lb->insertChoice("item " + std::to_string(i));
        lb->doScrollDown();
        tops.push_back(lb->topIndex());
    }
    // The first three choices fit on the three rows, so scrolling has nowhere to go; the fourth
    // and fifth each move the top by one.
    EXPECT_EQ(tops, (std::vector<int>{0, 0, 0, 1, 2}));
}

TEST_F(ListBoxTest, ScrollsWithNowhereToGoDoNothing)
{
    std::unique_ptr<ZBListBox> lb(make(3));
    fill(*lb, 4);
    // Of four choices, 1 to 3 now fill the rows, so this is the lowest useful position.
    lb->setTopIndex(1);
    lb->draw();
    int const before = reloads();
    lb->doScrollDown(); // the last choice is on the last row already
    lb->setTopIndex(0);
    lb->draw();
    int const afterTop = reloads();
    lb->doScrollUp();
    lb->draw();
    EXPECT_EQ(lb->topIndex(), 0);
    // Only setTopIndex(0) changed the view, so the two calls together cost one reload.
    EXPECT_EQ(afterTop, before + 1);
    // Scrolling up from the top leaves the picture unchanged, so drawing loads nothing.
    EXPECT_EQ(reloads(), afterTop);
}

TEST_F(ListBoxTest, ARowIsSelectedOnTheRelease)
{
    std::unique_ptr<ZBListBox> lb(make(3));
    fill(*lb, 2);
    // Rows are 20 pixels high, so 30 pixels down lies in row 1.
    lb->mousePressed.emit(Event{Event::Left, true, px(50), py(30)});
    EXPECT_EQ(lb->selectedIndex(), -1);
    lb->mousePressed.emit(Event{Event::Left, false, px(50), py(30)});
    EXPECT_EQ(lb->selectedIndex(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"index 1", "item item 1"}));
    // Column 99 is the last of the row and lies beyond its short text, so it shows the plain
    // background.
    EXPECT_EQ(PixelOf(*lb->composedImage(), 99, 25), SELECTED);
    EXPECT_EQ(PixelOf(*lb->composedImage(), 99, 5), ROW);

    log.clear();
    clickAt(*lb, 50, 30); // the row already selected
    clickAt(*lb, 50, 50); // below the last choice
    // A release without a press before it, and of the wheel, still selects row 0. It alone appears
    // in the log, so the two clicks above announced nothing.
    lb->mousePressed.emit(Event{Event::WheelDown, false, px(50), py(5)});
    EXPECT_EQ(lb->selectedIndex(), 0); // any button selects
    EXPECT_EQ(log, (std::vector<std::string>{"index 0", "item item 0"}));
}

TEST_F(ListBoxTest, SelectionBySetter)
{
    std::unique_ptr<ZBListBox> lb(make(3));
    fill(*lb, 5);
    // Five choices have the indices 0 to 4, so 5 is the first one past the end.
    for (int bad : {-1, 5, 99})
        lb->setSelectedIndex(bad);
    EXPECT_TRUE(log.empty());
    lb->setSelectedIndex(4);
    lb->setSelectedIndex(4);
    // Two signals for each of the two calls; a click on the selected row, by contrast, stays
    // silent.
    EXPECT_EQ(log.size(), 4u);    // the same index announces again
    EXPECT_EQ(lb->topIndex(), 0); // and never scrolls
    EXPECT_EQ(lb->selectedChoice(), "item 4");

    // The selected index stays where it is when its choice goes.
    lb->removeChoice("item 4");
    EXPECT_EQ(lb->selectedIndex(), 4);
    // Index 4 now lies past the four choices left, so it names no choice.
    EXPECT_EQ(lb->selectedChoice(), "");
    lb->setSelectedIndex(1);
    lb->removeChoice("item 1");
    // The later choices move up by one, so the unchanged index 1 now names another choice. Code
    // that removes choices has to take this into account.
    EXPECT_EQ(lb->selectedChoice(), "item 2");
}

TEST_F(ListBoxTest, ClearingKeepsTheTopIndexAndSelectsNothing)
{
    std::unique_ptr<ZBListBox> lb(make(3));
    fill(*lb, 6);
    lb->setSelectedIndex(2);
    lb->doScrollDown();
    lb->clearChoices();
    EXPECT_EQ(lb->selectedIndex(), -1);
    // The top index survives the clearing, so a refilled list can start below its first choice
    // until the top is set again.
    EXPECT_EQ(lb->topIndex(), 1);
    EXPECT_EQ(lb->selectedChoice(), "");
    lb->insertChoice("first");
    lb->insertChoice("second");
    EXPECT_EQ(lb->selectedChoice(), "first"); // with nothing selected
    lb->setTopIndex(0);
    EXPECT_EQ(lb->topIndex(), 0);
    lb->setTopIndex(-1);
    lb->setTopIndex(40);
    // A negative index is refused, but one past the end is accepted, here 40 with two choices.
    EXPECT_EQ(lb->topIndex(), 40);
}

TEST_F(ListBoxTest, ChoicesByIndex)
{
    std::unique_ptr<ZBListBox> lb(make(3));
    fill(*lb, 3);
    EXPECT_EQ(lb->choiceFromIndex(2), "item 2");
    EXPECT_EQ(lb->choiceFromIndex(3), "");
    EXPECT_EQ(lb->indexFromChoice("item 1"), 1);
    // Upper and lower case count as different.
    EXPECT_EQ(lb->indexFromChoice("ITEM 1"), -1);
    lb->setChoiceText(2, "renamed");
    // An index past the end neither renames nor adds a choice.
    lb->setChoiceText(3, "ignored");
    EXPECT_EQ(lb->choices().back(), "renamed");
    EXPECT_EQ(lb->numChoices(), 3);
}

TEST_F(ListBoxTest, SetBottomIndex)
{
    struct Case
    {
        int choices;
        unsigned index;
        int top;
    };
    // The top is the index minus the other two rows: 9 gives 7, and 1 would give -1 and stops at
    // 0. Index 10 of ten choices, or any index into an empty list, leaves the top at 4.
    for (Case const& c : std::vector<Case>{{10, 9, 7}, {10, 1, 0}, {10, 10, 4}, {0, 6, 4}})
    {
        std::unique_ptr<ZBListBox> lb(make(3));
        fill(*lb, c.choices);
        // Starting from 4 makes a refused call look different from one that ends at 0.
        lb->setTopIndex(4);
        lb->setBottomIndex(c.index);
        EXPECT_EQ(lb->topIndex(), c.top) << c.choices << " " << c.index;
    }
}

TEST_F(ListBoxTest, TheScrollButtonsScrollAndADoubleClickMovesTwoRows)
{
    // The clock is set before the list is built and moved on by hand, so the test decides what
    // counts as a double click.
    At(0);
    std::unique_ptr<ZBListBox> lb(make(3, true));
    fill(*lb, 10);
    At(1000);
    clickAt(*lb, 105, 55); // the down button, at the bottom of the bar
    EXPECT_EQ(lb->topIndex(), 1);
    At(1100);
    // Only 100 after the first click, so it is a double click and the top goes from 1 to 3. At
    // 2000 enough time has passed for a single step again.
    clickAt(*lb, 105, 55);
    EXPECT_EQ(lb->topIndex(), 3);
    At(2000);
    clickAt(*lb, 105, 5); // the up button
    EXPECT_EQ(lb->topIndex(), 2);
    EXPECT_TRUE(log.empty());
}

TEST_F(ListBoxTest, PressingTheTrackScrollsThere)
{
    std::unique_ptr<ZBListBox> lb(make(3, true));
    fill(*lb, 10);
    // Track from 10 to 50 pixels down: just past halfway at 31.
    lb->mousePressed.emit(Event{Event::Left, true, px(105), py(31)});
    // The press is 21 pixels into a track of 40, and 21 / 40 of 10 choices is 5.25, so the top is
    // 5.
    EXPECT_EQ(lb->topIndex(), 5);
    lb->draw();
    int const before = reloads();
    lb->mousePressed.emit(Event{Event::Left, false, px(105), py(31)});
    lb->draw();
    // The press has already scrolled; the release must not cause another reload.
    EXPECT_EQ(reloads(), before);
    // Dragging along the track keeps scrolling.
    lb->mouseMoved.emit(Event{Event::None, true, px(105), py(15)});
    // 5 of 40 pixels give 1.25, so the top is 1.
    EXPECT_EQ(lb->topIndex(), 1);
    // Without the button held the pointer only passes over, so the top stays where the drag left
    // it.
    lb->mouseMoved.emit(Event{Event::None, false, px(105), py(40)});
    EXPECT_EQ(lb->topIndex(), 1);
}

TEST_F(ListBoxTest, ATrackWithoutRoomTakesNoPress)
{
    // One row of 20 pixels against two 10-pixel buttons: no track.
    std::unique_ptr<ZBListBox> lb(make(1, true));
    fill(*lb, 4);
    // The buttons cover the bar's 20 pixels completely. Working out a share of a track of length 0
    // would divide by zero, so the press and the drag must end before that.
    lb->mousePressed.emit(Event{Event::Left, true, px(105), py(10)});
    lb->mouseMoved.emit(Event{Event::None, true, px(105), py(10)});
    EXPECT_EQ(lb->topIndex(), 0);
}

TEST_F(ListBoxTest, LeavingAScrollButtonExitsItOnce)
{
    std::unique_ptr<ZBListBox> lb(make(3, true));
    int exits = 0;
    struct Counter
    {
        int* n;
        void count() { ++*n; }
    } counter{&exits};
    lb->scrollUpPB()->mouseExited.hook(&counter, &Counter::count);
    lb->mouseMoved.emit(Event{Event::None, false, px(105), py(5)});
    EXPECT_TRUE(lb->scrollUpPB()->isMouseOver());
    // The pointer goes from the button to the rows, which counts as leaving the button. The second
    // move starts outside it and must not count.
    lb->mouseMoved.emit(Event{Event::None, false, px(50), py(5)});
    lb->mouseMoved.emit(Event{Event::None, false, px(40), py(5)});
    EXPECT_EQ(exits, 1);
    lb->mouseMoved.emit(Event{Event::None, false, px(105), py(5)});
    // Leaving the whole list also leaves the button under the pointer; a repeated exit finds none
    // and adds nothing.
    lb->mouseExited.emit();
    lb->mouseExited.emit();
    EXPECT_EQ(exits, 2);
}

TEST_F(ListBoxTest, WrappingSplitsWideTextsIntoIndentedRows)
{
    std::unique_ptr<ZBListBox> wrapped(make(3, false, true));
    // The braces matter: with round brackets after std::string the line would declare a function.
    ZBText measure(std::string{});
    // The wrapping keeps the button's 10 pixels and an inset of 0.01 free, even without a scroll
    // bar: 0.125 - 0.0125 - 0.01 = 0.1025.
    float const available = wrapped->width() - px(10) - 0.01f;
    std::string text;
    // The text grows until it is wider than three rows can hold.
    while (measure.width(text) <= 3 * available)
        text += "abc ";
    wrapped->insertChoice(text);
    ASSERT_GE(wrapped->numChoices(), 3);
    std::string joined;
    bool first = true;
    for (std::string const& row : wrapped->choices())
    {
        EXPECT_LE(measure.width(row), available) << row;
        if (!first)
        {
            ASSERT_EQ(row.compare(0, 3, "   "), 0) << row;
        }
        // Rows after the first carry an indent of three spaces that is not part of the text, so it
        // is taken off before joining.
        joined += first ? row : row.substr(3);
        first = false;
    }
    // The pieces must give back the text exactly, with the spaces at the breaks.
    EXPECT_EQ(joined, text);

    std::unique_ptr<ZBListBox> plain(make(3, false, false));
    plain->insertChoice(text);
    EXPECT_EQ(plain->numChoices(), 1);
}

TEST_F(ListBoxTest, EachWrappedRowIsTheLongestStartThatFits)
{
    // Kerning pairs and spaces at every place a row might break.
    std::string text;
    for (int i = 0; text.size() < 200; ++i)
        text += i % 3 == 0 ? "AVAST ye. " : i % 3 == 1 ? "To Wally, " : "yT.Vo LTA ";
    text.resize(200);
    // Different widths put the breaks at different places in the same text.
    for (int rowWidth : {60, 100, 170})
    {
        std::unique_ptr<ZBListBox> lb(make(3, false, true, rowWidth));
        ZBText measure(std::string{});
        float const available = lb->width() - px(10) - 0.01f;
        lb->insertChoice(text);
        std::list<std::string> const rows = lb->choices();
        ASSERT_GE(rows.size(), 2u) << rowWidth;
        std::size_t consumed = 0;
        std::string prefix;
        for (std::string const& row : rows)
        {
            ASSERT_EQ(row.compare(0, prefix.size(), prefix), 0) << row;
            // Counts the characters of the text itself, without the indent.
            std::size_t const taken = row.size() - prefix.size();
            // A row that took no character would keep the wrapping from ever coming to an end.
            ASSERT_GE(taken, 1u) << row;
            // The last row has no next character to try and may be shorter than the width, so it
            // is left out.
            if (consumed + taken < text.size())
            {
                EXPECT_LE(measure.width(row), available) << rowWidth << " \"" << row << "\"";
                // With the next character added the row must be too wide. It is measured as a
                // whole, indent included, because kerning makes a width more than the sum of its
                // letters.
                EXPECT_GT(measure.width(row + text[consumed + taken]), available)
                    << rowWidth << " \"" << row << "\"";
            }
            consumed += taken;
            prefix = "   ";
        }
        EXPECT_EQ(consumed, text.size()) << rowWidth;
    }
}

TEST_F(ListBoxTest, WrappingEndsWhenNothingFits)
{
    // Rows 12 pixels wide: less than the button and the inset, no room.
    std::unique_ptr<ZBListBox> none(make(3, false, true, 12));
    none->insertChoice("wide text");
    // 12 pixels less 10 for the button and 8 for the inset (0.01 * 800) is -6, so the text stays
    // in one piece.
    EXPECT_EQ(none->numChoices(), 1);
    // Rows 22 pixels wide: not even "W" fits; one character a row.
    std::unique_ptr<ZBListBox> narrow(make(3, false, true, 22));
    narrow->insertChoice("WWWW");
    // 22 - 10 - 8 leaves 4 pixels. A row still takes one character, although it does not fit, so
    // that the text is used up.
    EXPECT_EQ(narrow->choices(), (std::list<std::string>{"W", "   W", "   W", "   W"}));
}

TEST_F(ListBoxTest, DefaultPartsAndButtons)
{
    ZBListBox lb(nullptr, "lb", 3, true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                 false);
    EXPECT_EQ(lb.scrollUpPB()->name(), "ZBListBox Scroll Up");
    EXPECT_EQ(lb.scrollDownPB()->name(), "ZBListBox Scroll Down");
    // The list does not make itself the parent of its buttons.
    EXPECT_EQ(lb.scrollUpPB()->parentWidget(), nullptr);
    EXPECT_EQ(
        widget_test::CachedPictures(),
        (std::vector<std::string>{
            "resources/gui/ZBListBoxChoiceBG.png", "resources/gui/ZBListBoxChoiceSelectedBG.png",
            "resources/gui/ZBListBoxScrollMiddle.png", "resources/gui/ZBListBoxScrollTab.png",
            "resources/gui/ZBListBoxScrollUpUp.png", "resources/gui/ZBListBoxScrollUpDown.png",
            "resources/gui/ZBListBoxScrollUpOver.png", "resources/gui/ZBListBoxScrollDownUp.png",
            "resources/gui/ZBListBoxScrollDownDown.png",
            "resources/gui/ZBListBoxScrollDownOver.png"}));
}

// Deletes the list from inside its own index signal, so the list goes away while its code is still
// running.
class Destroyer
{
public:
    void destroy(int)
    {
        delete box;
        // Clearing the pointer lets the test see that the handler ran.
        box = nullptr;
    }
    ZBListBox* box = nullptr;
};

TEST_F(ListBoxTest, AnIndexHandlerMayDestroyTheListBox)
{
    Destroyer d;
    d.box = make(3);
    fill(*d.box, 3);
    // Hooked after the fixture's own handler on the same signal.
    d.box->indexChanged.hook(&d, &Destroyer::destroy);
    // The release deletes the list, so nothing that runs after the index signal, the item signal
    // included, may touch it. The helper itself does not use its reference again after that.
    clickAt(*d.box, 50, 5);
    EXPECT_EQ(d.box, nullptr);
}

// The painted picture of the rows from `top` on, as a list that holds only
// those rows shows them from its first: a scrolled list must paint the same.
std::vector<Rgba> PaintedRows(ZBListBox const& lb)
{
    std::vector<Rgba> pixels;
    ZBImage const* const image = lb.composedImage();
    // A list without a picture gives no pixels; the caller checks the size, so two empty results
    // cannot pass as equal.
    if (!image)
        return pixels;
    // Takes off the one-pixel border on both sides, as the coordinates of PixelOf start inside it.
    int const w = image->textureRect().w - 2;
    int const h = image->textureRect().h - 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(PixelOf(*image, x, y));
    return pixels;
}

// A long list scrolled into its later half (reached from its end) paints
// each row at its own place, as in the lobby's chat.
TEST_F(ListBoxTest, AListScrolledPastItsMiddlePaintsEachRowAtItsOwnPlace)
{
    // Twelve choices: 2 lies in the first half, 5 to 7 around the middle, and 9 is the last top
    // that still fills three rows.
    for (int top : {2, 5, 6, 7, 9})
    {
        SCOPED_TRACE(top);
        std::unique_ptr<ZBListBox> lb(make(3));
        fill(*lb, 12);
        lb->setTopIndex(top);
        ASSERT_EQ(lb->topIndex(), top);
        // This list holds only the three visible choices and is not scrolled, so it shows how they
        // should look.
        std::unique_ptr<ZBListBox> alone(make(3));
        for (int i = top; i < top + 3; ++i)
            alone->insertChoice("item " + std::to_string(i));
        std::vector<Rgba> const shown = PaintedRows(*lb);
        ASSERT_GE(shown.size(), 100u * 60u);
        // The rows carry text: some pixel is not the plain row.
        EXPECT_NE(std::count(shown.begin(), shown.end(), ROW), static_cast<long>(shown.size()));
        // Compared inside EXPECT_TRUE, so a failure does not print thousands of pixels.
        EXPECT_TRUE(shown == PaintedRows(*alone));
    }
}

// A list that keeps only its newest rows moves its selection with the
// rows it keeps; a selected row that goes takes the selection with it.
TEST_F(ListBoxTest, DroppingTheOldestRowsKeepsTheSelectionOnItsChoice)
{
    struct Case
    {
        int kept, selected, selectedAfter;
        // Six choices, and the oldest go first. Keeping 3 drops 3, so a selected 4 becomes 4 - 3 =
        // 1 and a selected 2 is lost. Keeping all 6 changes nothing.
        char const* choice;
    } const cases[] = {
        {3, 4, 1, "item 4"}, {3, 5, 2, "item 5"}, {3, 3, 0, "item 3"},
        {3, 2, -1, nullptr}, {6, 4, 4, "item 4"}, {0, 5, -1, nullptr},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kept) + " kept, " + std::to_string(c.selected) + " chosen");
        std::unique_ptr<ZBListBox> lb(make(3));
        fill(*lb, 6);
        lb->setSelectedIndex(c.selected);
        lb->keepNewestChoices(c.kept);
        EXPECT_EQ(lb->numChoices(), c.kept);
        EXPECT_EQ(lb->selectedIndex(), c.selectedAfter);
        // With nothing selected, selectedChoice() falls back to the first choice, so it is
        // compared only where a selection remains.
        if (c.choice)
        {
            EXPECT_EQ(lb->selectedChoice(), c.choice);
            // Brings the selected choice to the first row, where the pixel 5 down is read.
            lb->setTopIndex(c.selectedAfter);
            EXPECT_EQ(PixelOf(*lb->composedImage(), 99, 5), SELECTED);
        }
    }
}

} // namespace
