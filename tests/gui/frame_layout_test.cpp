// Frames, rows, columns and the page canvas: sizes, placement by alignment,
// hit tests, lookups by name, removal and ordering.
#include "block_widget.h"
#include "widget_test_support.h"

#include "graphics/Image.h"
#include "gui/ZBCanvas.h"
#include "gui/ZBColor.h"
#include "gui/ZBHBox.h"
#include "gui/ZBImage.h"
#include "gui/ZBVBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using GUI::ZBCanvas;
using GUI::ZBFrame;
using GUI::ZBHBox;
using GUI::ZBPoint;
using GUI::ZBVBox;
using GUI::ZBWidget;
using widget_test::Block;

// A row that lets the test read its background picture.
class BackedRow : public ZBHBox
{
public:
    // Spacing 0 and top left alignment are fixed, since the tests look only at the background.
    BackedRow(ZBWidget* parent, std::string const& name)
        : ZBHBox(parent, name, 0, ZBFrame::Top, ZBFrame::Left)
    {
    }
    GUI::ZBImage& background() const { return *mBackground; }
};

// The red, green, blue and alpha of every pixel of a row's background
// picture, border included, and the same for a picture of one colour.
std::vector<int> BackgroundPixels(BackedRow const& row)
{
    std::vector<int> bytes;
    Render::Texture::Image const* const page = row.background().textureImage();
    // The picture can be a part of a larger texture page, so only this rectangle is read.
    GUI::ZBImage::Rectangle const r = row.background().textureRect();
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            for (int c = 0; c < 4; ++c)
                bytes.push_back(page->m_Data[(y * page->m_Width + x) * 4 + c]);
    return bytes;
}
// `rgba` must hold four values. They are repeated once per pixel of the row's own rectangle, so
// the result has the length of BackgroundPixels(row): 16 values for a 2 by 2 picture.
std::vector<int> OneColour(BackedRow const& row, std::vector<int> const& rgba)
{
    GUI::ZBImage::Rectangle const r = row.background().textureRect();
    std::vector<int> bytes;
    for (int i = 0; i < r.w * r.h; ++i)
        bytes.insert(bytes.end(), rgba.begin(), rgba.end());
    return bytes;
}

// Each test hangs its widgets on a fresh page of size 1 by 1, where positions and sizes are
// fractions of the whole. row() and column() build boxes on that page unless given another parent.
// Children are mostly made with a bare `new`, because the page takes them with it when it is
// deleted.
class FrameLayoutTest : public widget_test::WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        page = new ZBCanvas(nullptr, "page");
        // A canvas does not take its size from its children, so it must be set for the hit tests
        // to have an area to work in.
        page->setWidth(1);
        page->setHeight(1);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the widgets go while what the base fixture prepared is still
        // there.
        delete page;
        WidgetTest::TearDown();
    }
    // A null parent means the page, not a row without a parent. All rows are named "row", which
    // matters to tests that look up by name.
    ZBHBox* row(float spacing, ZBFrame::VAlignment v = ZBFrame::Top, ZBWidget* parent = nullptr)
    {
        return new ZBHBox(parent ? parent : page, "row", spacing, v, ZBFrame::Left);
    }
    ZBVBox* column(float spacing, ZBFrame::HAlignment h = ZBFrame::Left, ZBWidget* parent = nullptr)
    {
        return new ZBVBox(parent ? parent : page, "column", spacing, ZBFrame::Top, h);
    }
    ZBCanvas* page = nullptr;
};

// Spacing counts between children, one gap fewer than there are children. Applied blindly to an
// empty box, that would give a width of -0.2.
TEST_F(FrameLayoutTest, EmptyBoxesMeasureNothingWhateverTheSpacing)
{
    ZBHBox* const h = row(0.2f);
    ZBVBox* const v = column(0.2f);
    EXPECT_EQ(h->width(), 0);
    EXPECT_EQ(h->height(), 0);
    EXPECT_EQ(v->width(), 0);
    EXPECT_EQ(v->height(), 0);
}

TEST_F(FrameLayoutTest, OneChildGivesItsOwnSize)
{
    ZBHBox* const h = row(0.2f);
    new Block(h, "a", 0.3f, 0.1f);
    ZBVBox* const v = column(0.2f);
    new Block(v, "a", 0.3f, 0.1f);
    EXPECT_FLOAT_EQ(h->width(), 0.3f);
    EXPECT_FLOAT_EQ(h->height(), 0.1f);
    EXPECT_FLOAT_EQ(v->width(), 0.3f);
    EXPECT_FLOAT_EQ(v->height(), 0.1f);
}

TEST_F(FrameLayoutTest, RowAddsWidthsAndSpacing)
{
    ZBHBox* const h = row(0.05f);
    Block* const a = new Block(h, "a", 0.1f, 0.1f);
    Block* const b = new Block(h, "b", 0.2f, 0.1f);
    Block* const c = new Block(h, "c", 0.3f, 0.1f);
    EXPECT_FLOAT_EQ(h->width(), 0.7f);
    EXPECT_FLOAT_EQ(a->x(), 0);
    EXPECT_FLOAT_EQ(b->x(), 0.15f);
    EXPECT_FLOAT_EQ(c->x(), 0.4f);
}

// The tallest child sets the height, 0.1, and the shorter one gets half of what is left: (0.1 -
// 0.05) / 2 = 0.025.
TEST_F(FrameLayoutTest, RowPlacesVerticallyByItsAlignment)
{
    ZBHBox* const h = row(0.01f, ZBFrame::Middle);
    Block* const a = new Block(h, "a", 0.1f, 0.05f);
    Block* const b = new Block(h, "b", 0.2f, 0.1f);
    EXPECT_FLOAT_EQ(h->width(), 0.31f);
    EXPECT_FLOAT_EQ(h->height(), 0.1f);
    EXPECT_FLOAT_EQ(a->y(), 0.025f);
    EXPECT_FLOAT_EQ(b->x(), 0.11f);
    EXPECT_FLOAT_EQ(b->y(), 0);
}

TEST_F(FrameLayoutTest, ATallerChildLinesUpTheBottomsOfABottomAlignedRow)
{
    ZBHBox* const h = row(0, ZBFrame::Bottom);
    Block* const a = new Block(h, "a", 0.1f, 0.05f);
    Block* const b = new Block(h, "b", 0.1f, 0.1f);
    EXPECT_FLOAT_EQ(a->y(), 0.05f);
    // The row grows from 0.1 to 0.3, so the children already placed must move as well: a from 0.05
    // to 0.25 and b from 0 to 0.2.
    new Block(h, "c", 0.1f, 0.3f);
    EXPECT_FLOAT_EQ(a->y() + a->height(), 0.3f);
    EXPECT_FLOAT_EQ(b->y() + b->height(), 0.3f);
}

// The column is 0.5 wide and the narrow child 0.2, which leaves 0.3: none of it goes to the left
// of the child for Left, half for Center, all for Right. Vertically, the child starts at 0.1 +
// 0.02 = 0.12.
TEST_F(FrameLayoutTest, ColumnPlacesHorizontallyByItsAlignment)
{
    struct Case
    {
        ZBFrame::HAlignment alignment;
        float x;
    };
    for (Case const c :
         std::vector<Case>{{ZBFrame::Left, 0}, {ZBFrame::Center, 0.15f}, {ZBFrame::Right, 0.3f}})
    {
        ZBVBox* const v = column(0.02f, c.alignment);
        new Block(v, "wide", 0.5f, 0.1f);
        Block* const narrow = new Block(v, "narrow", 0.2f, 0.1f);
        EXPECT_FLOAT_EQ(v->height(), 0.22f);
        EXPECT_FLOAT_EQ(narrow->x(), c.x) << c.alignment;
        EXPECT_FLOAT_EQ(narrow->y(), 0.12f);
    }
}

TEST_F(FrameLayoutTest, SizeChangesTravelUpToThePage)
{
    ZBVBox* const outer = column(0);
    ZBHBox* const inner = row(0, ZBFrame::Top, outer);
    Block* const a = new Block(inner, "a", 0.1f, 0.1f);
    EXPECT_FLOAT_EQ(outer->width(), 0.1f);
    // One resize must reach the row and then the column around it, with no layout call from the
    // test. The page keeps the size it was given.
    a->resize(0.4f, 0.2f);
    EXPECT_FLOAT_EQ(inner->width(), 0.4f);
    EXPECT_FLOAT_EQ(outer->width(), 0.4f);
    EXPECT_FLOAT_EQ(outer->height(), 0.2f);
    EXPECT_EQ(page->width(), 1);
    EXPECT_EQ(page->height(), 1);
}

TEST_F(FrameLayoutTest, SpacingChangesRelayARowAtOnceButAColumnLater)
{
    ZBHBox* const h = row(0);
    new Block(h, "a", 0.1f, 0.1f);
    Block* const hb = new Block(h, "b", 0.1f, 0.1f);
    // The row moves its second child at once, to 0.1 + 0.1 = 0.2.
    h->setSpacing(0.1f);
    EXPECT_FLOAT_EQ(hb->x(), 0.2f);
    EXPECT_FLOAT_EQ(h->width(), 0.3f);

    ZBVBox* const v = column(0);
    new Block(v, "a", 0.1f, 0.1f);
    Block* const vb = new Block(v, "b", 0.1f, 0.1f);
    // The column only stores the new spacing. Its second child stays at 0.1 until the next child
    // is added, and that layout puts it at 0.2.
    v->setSpacing(0.1f);
    EXPECT_FLOAT_EQ(vb->y(), 0.1f);
    new Block(v, "c", 0.1f, 0.1f);
    EXPECT_FLOAT_EQ(vb->y(), 0.2f);

    // A negative spacing is ignored and the earlier value stays.
    h->setSpacing(-1);
    v->setSpacing(-1);
    EXPECT_FLOAT_EQ(h->spacing(), 0.1f);
    EXPECT_FLOAT_EQ(v->spacing(), 0.1f);
}

TEST_F(FrameLayoutTest, AddBeginningPutsTheWidgetFirst)
{
    ZBVBox* const v = column(0);
    Block* const a = new Block(v, "a", 0.1f, 0.1f);
    Block* const b = new Block(nullptr, "b", 0.1f, 0.2f);
    v->addBeginning(b);
    EXPECT_EQ(v->widgets().front(), b);
    EXPECT_FLOAT_EQ(a->y(), 0.2f);
    EXPECT_FLOAT_EQ(v->height(), 0.3f);
    // Adding null must leave the list as it was.
    v->addBeginning(nullptr);
    EXPECT_EQ(v->widgets().size(), 2u);
}

// With the row at 0.1, a covers 0.1 to 0.2 and b covers 0.2 to 0.3. A point at 0.2 lies on both
// and goes to the one earlier in the list. The second point, at y 0.1, shows that the bottom edge
// counts as inside.
TEST_F(FrameLayoutTest, HitTestsTakeTheEarlierChildOnASharedEdge)
{
    ZBHBox* const h = row(0);
    h->setX(0.1f);
    Block* const a = new Block(h, "a", 0.1f, 0.1f);
    Block* const b = new Block(h, "b", 0.1f, 0.1f);
    EXPECT_EQ(h->widgetAt(ZBPoint{0.2f, 0.05f}), a);
    EXPECT_EQ(h->widgetAt(ZBPoint{0.25f, 0.1f}), b);
    EXPECT_EQ(h->widgetAt(ZBPoint{0.05f, 0.05f}), nullptr);
    EXPECT_EQ(page->widgetAt(ZBPoint{0.15f, 0}), a);
}

// The column is 0.4 wide and 0.2 high, so (0.3, 0.15) is inside it but to the right of the narrow
// child, which ends at 0.1.
TEST_F(FrameLayoutTest, APointInAFrameButOnNoneOfItsChildrenHitsNothing)
{
    ZBVBox* const v = column(0, ZBFrame::Left);
    new Block(v, "wide", 0.4f, 0.1f);
    new Block(v, "narrow", 0.1f, 0.1f);
    Block* const later = new Block(page, "later", 1, 1);
    EXPECT_EQ(v->widgetAt(ZBPoint{0.3f, 0.15f}), nullptr);
    // The frame shadows the later sibling on the page as well.
    EXPECT_EQ(page->widgetAt(ZBPoint{0.3f, 0.15f}), nullptr);
    // This point is outside the column, so the search goes on to the later sibling.
    EXPECT_EQ(page->widgetAt(ZBPoint{0.6f, 0.5f}), later);
}

TEST_F(FrameLayoutTest, CanvasHitsOnEveryEdgeAndOnAnEmptyChildsCorner)
{
    Block* const a = new Block(page, "a", 0.2f, 0.2f);
    a->setX(0.5f);
    a->setY(0.5f);
    // The dot is given no size, so the one point that can hit it is its own corner.
    Block* const dot = new Block(page, "dot");
    dot->setX(0.1f);
    dot->setY(0.1f);
    for (ZBPoint const p :
         std::vector<ZBPoint>{{0.5f, 0.6f}, {0.7f, 0.6f}, {0.6f, 0.5f}, {0.6f, 0.7f}})
        EXPECT_EQ(page->widgetAt(p), a) << p.x << "," << p.y;
    // Just past the right edge: a ends at 0.5 + 0.2 = 0.7.
    EXPECT_EQ(page->widgetAt(ZBPoint{0.71f, 0.6f}), nullptr);
    EXPECT_EQ(page->widgetAt(ZBPoint{0.1f, 0.1f}), dot);
}

// The child covers 0.2 to 0.3 across, so the first point finds it through both canvases. The
// second is inside the inner canvas but on no child, and the answer is null, not the canvas
// itself.
TEST_F(FrameLayoutTest, CanvasInsideACanvasAnswersForItsRectangle)
{
    ZBCanvas* const inner = new ZBCanvas(page, "inner");
    inner->setWidth(0.5f);
    inner->setHeight(0.5f);
    Block* const a = new Block(inner, "a", 0.1f, 0.1f);
    a->setX(0.2f);
    EXPECT_EQ(page->widgetAt(ZBPoint{0.25f, 0.05f}), a);
    EXPECT_EQ(page->widgetAt(ZBPoint{0.4f, 0.4f}), nullptr);
    EXPECT_EQ(inner->width(), 0.5f);
}

TEST_F(FrameLayoutTest, MoveWidgetPlacesOnlyTheFirstDirectChildOfThatName)
{
    Block* const first = new Block(page, "twin");
    Block* const second = new Block(page, "twin");
    ZBHBox* const h = row(0);
    Block* const grandchild = new Block(h, "deep");
    page->moveWidget("twin", ZBPoint{0.3f, 0.4f});
    // "deep" is a grandchild of the page, so nothing moves and the call has no effect.
    page->moveWidget("deep", ZBPoint{0.9f, 0.9f});
    EXPECT_EQ(first->x(), 0.3f);
    EXPECT_EQ(first->y(), 0.4f);
    EXPECT_EQ(second->x(), 0);
    EXPECT_EQ(grandchild->x(), 0);
}

// findWidget() goes down through all levels and counts the frame it starts from, so the page finds
// itself. hasWidget() looks at direct children only: `second` has "row", but not the target inside
// it.
TEST_F(FrameLayoutTest, FindWidgetSearchesDepthFirst)
{
    ZBVBox* const first = column(0);
    first->setName("first");
    new Block(first, "x");
    ZBVBox* const second = column(0);
    second->setName("second");
    ZBHBox* const nested = row(0, ZBFrame::Top, second);
    Block* const target = new Block(nested, "target");
    EXPECT_EQ(page->findWidget("target"), target);
    EXPECT_EQ(page->findWidget("second"), second);
    EXPECT_EQ(page->findWidget("page"), page);
    EXPECT_EQ(page->findWidget("missing"), nullptr);
    EXPECT_TRUE(second->hasWidget("row"));
    EXPECT_FALSE(second->hasWidget("target"));
}

// The argument serves as a name and as the widget to switch off. The stranger is not in the row,
// yet both children called "b" go, and the stranger gets the drawOff. The row then closes up, so c
// starts at 0.1.
TEST_F(FrameLayoutTest, RemoveGoesByNameAndSwitchesTheGivenWidgetOff)
{
    ZBHBox* const h = row(0);
    Block* const a = new Block(h, "a", 0.1f, 0.1f);
    Block* const b1 = new Block(h, "b", 0.1f, 0.1f);
    Block* const b2 = new Block(h, "b", 0.1f, 0.1f);
    Block* const c = new Block(h, "c", 0.1f, 0.1f);
    Block stranger(nullptr, "b");
    h->remove(&stranger);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(h->widgets(), (std::list<ZBWidget*>{a, c}));
    EXPECT_EQ(stranger.offs, 1);
    EXPECT_FLOAT_EQ(h->width(), 0.2f);
    EXPECT_FLOAT_EQ(c->x(), 0.1f);
    h->remove(nullptr);
    EXPECT_EQ(h->widgets().size(), 2u);
    // Removal does not delete, and the page no longer reaches these two, so the test must free
    // them.
    delete b1;
    delete b2;
}

// Only the list order changes: a still covers 0 to 0.1 and b still starts at 0.1. The shared edge
// shows the effect, since b now comes first in the list and wins the hit there. A swap with a
// widget that is not in the row does nothing.
TEST_F(FrameLayoutTest, SwapChangesOrderNotPositions)
{
    ZBHBox* const h = row(0);
    Block* const a = new Block(h, "a", 0.1f, 0.1f);
    Block* const b = new Block(h, "b", 0.2f, 0.1f);
    Block outsider(nullptr, "o");
    h->swap(a, b);
    EXPECT_EQ(h->widgets(), (std::list<ZBWidget*>{b, a}));
    EXPECT_FLOAT_EQ(b->x(), 0.1f);
    EXPECT_EQ(h->widgetAt(ZBPoint{0.1f, 0.05f}), b);
    h->swap(a, &outsider);
    EXPECT_EQ(h->widgets(), (std::list<ZBWidget*>{b, a}));
}

// One call on the page must reach each block exactly once, both directly below it and two boxes
// down.
TEST_F(FrameLayoutTest, DrawingReachesEveryDescendantOfBoxesAndCanvases)
{
    ZBVBox* const v = column(0);
    ZBHBox* const h = row(0, ZBFrame::Top, v);
    Block* const deep = new Block(h, "deep", 0.1f, 0.1f);
    Block* const top = new Block(page, "top", 0.1f, 0.1f);
    page->draw();
    page->drawOff();
    EXPECT_EQ(deep->draws, 1);
    EXPECT_EQ(deep->offs, 1);
    EXPECT_EQ(top->draws, 1);
    EXPECT_EQ(top->offs, 1);
}

TEST_F(FrameLayoutTest, TheBackgroundFollowsTheColourAndAlpha)
{
    ZBHBox* const h = row(0);
    new Block(h, "a", 0.1f, 0.1f);
    EXPECT_TRUE((h->bgColor() == GUI::ZBColor{0, 0, 255}));
    EXPECT_EQ(h->bgAlpha(), 0);
    h->setBGColor(GUI::ZBColor{10, 20, 30});
    // Counted after the colour is set, so that the difference is the reload caused by the alpha
    // alone.
    int const before = reloads();
    h->setBGAlpha(128);
    EXPECT_EQ(reloads(), before + 1);
    EXPECT_TRUE((h->bgColor() == GUI::ZBColor{10, 20, 30}));
    EXPECT_EQ(h->bgAlpha(), 128);
}

// Rows a and b get the same colour and alpha and must end on the same rectangle of the same
// texture, while `plain` keeps the default, blue with alpha 0. Comparing whole pictures, border
// included, would also show a neighbour's pixels spilling over.
TEST_F(FrameLayoutTest, FramesOfOneColourShowOneBackgroundAndAChangeLeavesTheOthersAsTheyWere)
{
    BackedRow* const a = new BackedRow(page, "a");
    BackedRow* const b = new BackedRow(page, "b");
    BackedRow* const plain = new BackedRow(page, "plain");
    for (BackedRow* const row : {a, b})
    {
        row->setBGColor(GUI::ZBColor{10, 20, 30});
        row->setBGAlpha(128);
    }
    EXPECT_TRUE(a->background().textureRect() == b->background().textureRect());
    EXPECT_EQ(a->background().texture(), b->background().texture());
    EXPECT_EQ(BackgroundPixels(*a), OneColour(*a, {10, 20, 30, 128}));

    // If b's change were painted into the shared picture, a would turn red with it. So b must move
    // to a picture of its own.
    b->setBGColor(GUI::ZBColor{200, 0, 0});
    b->setBGAlpha(64);
    EXPECT_EQ(BackgroundPixels(*a), OneColour(*a, {10, 20, 30, 128}));
    EXPECT_EQ(BackgroundPixels(*b), OneColour(*b, {200, 0, 0, 64}));
    EXPECT_EQ(BackgroundPixels(*plain), OneColour(*plain, {0, 0, 255, 0}));
    // Each still has a sprite of its own, placed where its frame stands.
    page->draw();
    // The sprites are looked at after draw(). This is an ASSERT because the comparison below says
    // little if a has no sprite.
    ASSERT_TRUE(a->background().mSprite && plain->background().mSprite);
    EXPECT_NE(a->background().mSprite, b->background().mSprite);
    EXPECT_TRUE(a->background().isOn());
}

} // namespace
