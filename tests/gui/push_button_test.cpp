// Push buttons: the picture that follows the pointer and the armed state,
// clicks and double clicks on the fixed clock, the caption and picture
// setters, the composed image's size and reuse, and joining a parent.
#include "support/TestTemp.h"
#include "block_widget.h"
#include "widget_pixels_support.h"
#include "widget_test_support.h"

#include "gui/ZBHBox.h"
#include "gui/ZBImage.h"
#include "gui/ZBImageAnimation.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using GUI::ZBImage;
using GUI::ZBPushButton;
using GUI::ZBText;
using Event = GUI::ZBWidget::MouseButtonEvent;
using widget_test::PixelOf;
using widget_test::Rgba;

// Gives each picture role its own solid colour, so one pixel of the composed image tells which
// picture a button shows. The tests play the pointer by emitting the button's mouse signals
// directly, on a clock set with At(), and the hooked handlers write each click and double click
// into log. Where the question is whether a button was drawn anew, they compare reloads() before
// and after a draw(). The last tests use the default skins instead and compare the texture slots
// that buttons share.
Rgba const UP{255, 0, 0, 255};
Rgba const DOWN{0, 255, 0, 255};
Rgba const OVER{0, 0, 255, 255};

class PushButtonTest : public widget_test::WidgetTest
{
public:
    // Writes a one-colour file and loads it. The alpha is 255 whatever c holds. The caller hands
    // the image on to a button.
    ZBImage* picture(std::string const& name, int w, int h, Rgba c)
    {
        return new ZBImage(widget_test::WritePicture("pbt-" + name, w, h,
                                                     static_cast<unsigned char>(c.r),
                                                     static_cast<unsigned char>(c.g),
                                                     static_cast<unsigned char>(c.b), 255),
                           "", false);
    }
    // Up 20 x 10, down 10 x 10, over 20 x 10 pixels.
    ZBPushButton* make(GUI::ZBWidget* parent = nullptr, std::string const& name = "b",
                       std::string const& caption = "")
    {
        // The down picture is narrower than the other two, which lets a test look at what lies
        // beside it.
        ZBPushButton* const b =
            new ZBPushButton(parent, name, new ZBText(caption), picture("up", 20, 10, UP),
                             picture("down", 10, 10, DOWN), picture("over", 20, 10, OVER));
        b->clicked.hook(this, &PushButtonTest::onClick);
        b->doubleClicked.hook(this, &PushButtonTest::onDouble);
        return b;
    }
    // Press and release are the same signal and differ only in the flag; a move carries no button.
    static void press(ZBPushButton& b) { b.mousePressed.emit(Event{Event::Left, true, 0, 0}); }
    static void release(ZBPushButton& b) { b.mousePressed.emit(Event{Event::Left, false, 0, 0}); }
    static void move(ZBPushButton& b) { b.mouseMoved.emit(Event{Event::None, false, 0, 0}); }
    // Column 5 lies inside all three pictures, the 10 pixel wide down picture included.
    static Rgba shown(ZBPushButton& b, int x = 5) { return PixelOf(*b.composedImage(), x, 5); }

    void onClick() { log += "c"; }
    void onDouble() { log += "d"; }
    // One letter per signal, in the order they arrive, so a test can check order and count at
    // once.
    std::string log;
};

// A press clears the over state, and a release goes to the up picture although the pointer has not
// left. Only the next move brings the over picture back.
TEST_F(PushButtonTest, ThePictureFollowsThePointerAndThePress)
{
    std::unique_ptr<ZBPushButton> b(make());
    At(1000);
    EXPECT_EQ(shown(*b), UP);
    struct Step
    {
        char const* what;
        // A plain function pointer, which takes the static helpers as well as the lambda without
        // captures used for leaving.
        void (*act)(ZBPushButton&);
        Rgba picture;
        bool over;
    };
    std::vector<Step> const steps{
        {"onto it", move, OVER, true},
        {"on over it", move, OVER, true},
        {"press", press, DOWN, false},
        {"release", release, UP, false},
        {"move again", move, OVER, true},
        {"leave", [](ZBPushButton& x) { x.mouseExited.emit(); }, UP, false},
    };
    for (Step const& s : steps)
    {
        s.act(*b);
        EXPECT_EQ(shown(*b), s.picture) << s.what;
        EXPECT_EQ(b->isMouseOver(), s.over) << s.what;
    }
    // The steps hold one press with its release, and the moves around it add no click.
    EXPECT_EQ(log, "c");
}

TEST_F(PushButtonTest, ASecondClickWithin200msIsAlsoADoubleClick)
{
    // The clock is set before the button exists, so the first click at 5000 is far from any time
    // taken at construction.
    At(1000);
    std::unique_ptr<ZBPushButton> b(make());
    At(5000);
    press(*b);
    release(*b);
    // 199 ms after the first click, so this one logs "c" and then "d". The third, at 5500, comes
    // 301 ms after it and logs a lone "c", which makes "cdcc".
    At(5199);
    press(*b);
    release(*b);
    At(5500);
    press(*b);
    release(*b);
    EXPECT_EQ(log, "cdcc");
}

// A click needs a release while armed. Leaving disarms the button, so the release outside logs
// nothing, and the down picture stays until the pointer moves over the button again.
TEST_F(PushButtonTest, LeavingWhilePressedDisarmsButKeepsTheDownPicture)
{
    std::unique_ptr<ZBPushButton> b(make());
    press(*b);
    b->mouseExited.emit();
    EXPECT_FALSE(b->isArmed());
    EXPECT_EQ(shown(*b), DOWN);
    release(*b);
    EXPECT_EQ(log, "");
    move(*b);
    EXPECT_EQ(shown(*b), OVER);
}

// The image is as large as the largest picture, 20 x 10, and is reused for each state. Drawing the
// 10 pixel wide down picture covers columns 0 to 9 only, so column 15 keeps the red of the drawing
// before.
TEST_F(PushButtonTest, TheComposedImageTakesTheLargestSizeAndIsNotCleared)
{
    std::unique_ptr<ZBPushButton> b(make());
    EXPECT_FLOAT_EQ(b->width(), 20.0f / 800.0f);
    EXPECT_FLOAT_EQ(b->height(), 10.0f / 600.0f);
    ZBImage* const first = b->composedImage();
    press(*b);
    EXPECT_EQ(b->composedImage(), first);
    EXPECT_EQ(shown(*b, 5), DOWN);
    EXPECT_EQ(shown(*b, 15), UP); // beyond the smaller down picture
}

TEST_F(PushButtonTest, ACaptionWiderThanThePicturesWidensTheButton)
{
    std::string const caption(12, 'W');
    std::unique_ptr<ZBPushButton> b(make(nullptr, "b", caption));
    ZBText measure(caption);
    // The caption must really be the wider part, or the next check would only measure the picture.
    ASSERT_GT(measure.width(), 20.0f / 800.0f);
    EXPECT_FLOAT_EQ(b->width(), measure.width());
    EXPECT_EQ(b->text(), caption);
    EXPECT_EQ(shown(*b, 0), UP); // the picture sits at the left edge
}

// A page file's button whose up picture cannot be read (a damaged file)
// still shows its caption, and its other pictures where they apply.
TEST_F(PushButtonTest, AnUnreadablePictureLeavesTheCaptionAndTheOtherPictures)
{
    ::testing::internal::CaptureStderr();
    // The file does not exist, so loading it writes to stderr; the capture keeps that expected
    // message out of the test output.
    auto* const up = new GUI::ZBImageAnimation(
        "up", new ZBImage(ZBImage::SharedPicture{}, TestTempPath("pbt-no-such.png")));
    ::testing::internal::GetCapturedStderr();
    ZBPushButton b(nullptr, "b", new ZBText("Play"), up, picture("down", 40, 20, DOWN),
                   picture("over", 40, 20, OVER));
    // Counts the pixels of the 40 x 20 image that are not fully transparent.
    auto shownPixels = [&b]
    {
        int lit = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                lit += PixelOf(*b.composedImage(), x, y).a != 0;
        return lit;
    };
    ASSERT_NE(b.composedImage(), nullptr);
    int const caption = shownPixels();
    EXPECT_GT(caption, 0) << "the caption does not show";
    // The down and over pictures are opaque and 40 x 20, so either of them drawn in place of the
    // missing one would light all 800 pixels.
    EXPECT_LT(caption, 40 * 20) << "something besides the caption shows";
    move(b);
    EXPECT_EQ(shown(b, 0), OVER);
}

TEST_F(PushButtonTest, SetTextIgnoresEmptyAndRedrawsTheSameText)
{
    std::unique_ptr<ZBPushButton> b(make(nullptr, "b", "Go"));
    b->draw();
    // Taken after a first draw(), so later differences come from the setters alone.
    int const before = reloads();
    b->setText("");
    EXPECT_EQ(b->text(), "Go");
    b->draw();
    EXPECT_EQ(reloads(), before);
    // The same text is not skipped here, unlike in the progress bar: it costs one more reload at
    // the next draw().
    b->setText("Go");
    b->draw();
    EXPECT_EQ(reloads(), before + 1);
}

TEST_F(PushButtonTest, PictureSettersIgnoreNullAndThePictureHeld)
{
    std::unique_ptr<ZBPushButton> b(make());
    ZBImage* const over = b->imageOver();
    ZBImage* const up = b->imageUp();
    b->draw();
    int const before = reloads();
    b->setImageOver(nullptr);
    // The button already holds this picture, so the call must neither free it nor cause a redraw.
    b->setImageUp(up);
    b->draw();
    EXPECT_EQ(reloads(), before);
    EXPECT_EQ(b->imageOver(), over);
    EXPECT_EQ(b->imageUp(), up);

    // A picture of a new size resizes the button at once, to 40 of 800 pixels, and shows without a
    // draw().
    b->setImageUp(picture("big", 40, 20, Rgba{9, 9, 9, 255}));
    EXPECT_FLOAT_EQ(b->width(), 40.0f / 800.0f);
    EXPECT_EQ(shown(*b), (Rgba{9, 9, 9, 255}));
}

TEST_F(PushButtonTest, NullPicturesFallBackOneRoleAtATime)
{
    ZBPushButton b(nullptr, "b", nullptr, picture("only-up", 20, 10, UP), nullptr, nullptr);
    std::vector<std::string> const cached = widget_test::CachedPictures();
    // The first entry is the given up picture, whose path depends on the test's folder, so it is
    // left out. That the rest holds no default up skin shows that only missing roles are filled.
    std::vector<std::string> const defaults(cached.begin() + 1, cached.end());
    EXPECT_EQ(defaults, (std::vector<std::string>{"resources/gui/ZBPushButtonDown.png",
                                                  "resources/gui/ZBPushButtonOver.png"}));
    EXPECT_EQ(b.text(), "");
    EXPECT_EQ(shown(b), UP);
}

// Joining a box drops the child that has the same name, and the newcomer goes to the end instead
// of taking the old place: twin, other becomes other, twin.
TEST_F(PushButtonTest, InABoxItEndsLastAndDisplacesItsNamesake)
{
    GUI::ZBHBox box(nullptr, "box", 0, GUI::ZBFrame::Top, GUI::ZBFrame::Left);
    widget_test::Block* const twin = new widget_test::Block(&box, "twin", 0.1f, 0.1f);
    // The parent argument alone puts the block into the box, so no pointer is kept.
    new widget_test::Block(&box, "other", 0.1f, 0.1f);
    ZBPushButton* const b = make(&box, "twin");
    ASSERT_EQ(box.widgets().size(), 2u);
    EXPECT_EQ(box.widgets().back(), b);
    EXPECT_EQ(box.widgets().front()->name(), "other");
    delete twin; // out of the box: nobody else deletes it
}

// A hook needs an object with a member function; this one deletes the button from inside its own
// signal. It clears the pointer so that the test can see it ran.
class Destroyer
{
public:
    void destroy()
    {
        delete button;
        button = nullptr;
    }
    ZBPushButton* button = nullptr;
};

TEST_F(PushButtonTest, AClickHandlerMayDestroyTheButton)
{
    Destroyer d;
    d.button = make();
    // Hooked after onClick, so both handlers are on the signal when the button goes away.
    d.button->clicked.hook(&d, &Destroyer::destroy);
    press(*d.button);
    // The release emits clicked, and the button is gone when that emit returns. Nothing after it
    // in the button may touch a member, which is the rule this test guards.
    release(*d.button);
    EXPECT_EQ(d.button, nullptr);
}

// Buttons on the default skins: alike ones show one composed picture (one
// slot), each through its own sprite; a button whose state changes gets the
// picture of its new look and leaves the others as they were.
TEST_F(PushButtonTest, ButtonsThatLookAlikeShareOnePictureUntilOneChanges)
{
    auto const makeDefault = [](std::string const& name, std::string const& caption)
    {
        return std::make_unique<ZBPushButton>(nullptr, name, new ZBText(caption), nullptr, nullptr,
                                              nullptr);
    };
    // Two images show the same slot when both the texture page and the rectangle on it agree.
    auto const slotOf = [](ZBPushButton const& b)
    { return std::make_pair(b.composedImage()->textureImage(), b.composedImage()->textureRect()); };
    auto a = makeDefault("a", "Play");
    auto b = makeDefault("b", "Play");
    auto const other = makeDefault("c", "Quit");
    // The sprites must stay separate, since each button has its own place and on state while the
    // pixels are shared.
    EXPECT_NE(a->composedImage(), b->composedImage());
    EXPECT_TRUE(slotOf(*a) == slotOf(*b));
    EXPECT_FALSE(slotOf(*a) == slotOf(*other));
    Rgba const up = shown(*a, 80);

    // Shown buttons stay shown when their look changes.
    a->draw();
    b->draw();
    // The over look differs from the shared one, so a moves to another slot. Drawing into the
    // shared slot instead would change b as well.
    move(*a);
    EXPECT_TRUE(a->composedImage()->isOn());
    EXPECT_FALSE(slotOf(*a) == slotOf(*b));
    EXPECT_EQ(shown(*b, 80), up);
    EXPECT_FALSE(shown(*a, 80) == up);
    a->mouseExited.emit();
    // Back in its old look, a finds the picture b still shows and shares it again.
    EXPECT_TRUE(slotOf(*a) == slotOf(*b));

    // The shared slot goes with the last button showing it: a new blank
    // picture of that size takes it again.
    auto const shared = slotOf(*a);
    float const w = a->width();
    float const h = a->height();
    a.reset();
    EXPECT_TRUE(slotOf(*b) == shared);
    b.reset();
    // Landing on the same page and rectangle proves that the slot was given back, and b still
    // showing it above proves that this did not happen too early.
    ZBImage const fresh(w, h, "", true);
    EXPECT_EQ(fresh.textureImage(), shared.first);
    EXPECT_TRUE(fresh.textureRect() == shared.second);
}

// With equal skins and no caption, all 500 buttons show one composed picture, so they need one
// slot between them and no second texture page is opened.
TEST_F(PushButtonTest, ManyAlikeButtonsFitOnOnePage)
{
    std::vector<std::unique_ptr<ZBPushButton>> buttons;
    for (int i = 0; i < 500; ++i)
        buttons.push_back(std::make_unique<ZBPushButton>(nullptr, "b" + std::to_string(i), nullptr,
                                                         nullptr, nullptr, nullptr));
    EXPECT_EQ(ZBImage::mRoots.size(), 1u);
}

} // namespace
