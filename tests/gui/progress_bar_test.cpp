// Progress bars: clamping, the 0.01 redraw threshold measured from the last
// drawing, the percentage text, the cut bar and the composed image's size.
#include "widget_pixels_support.h"
#include "widget_test_support.h"

#include "gui/ZBImage.h"
#include "gui/ZBProgressBar.h"
#include "gui/ZBText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using GUI::ZBImage;
using GUI::ZBProgressBar;
using GUI::ZBText;
using widget_test::PixelOf;
using widget_test::Rgba;

// Draws a red bar over a blue background of the same size, so the colour of one pixel tells how
// far the bar reaches. make() builds the bar from picture files it writes and hooks
// percentageChanged to heard(), which collects the announced values in signals. The tests then
// compare three things that may differ: the stored fraction, the values announced and the pixels
// of the composed image. A small change is stored at once but neither announced nor drawn.
Rgba const RED{255, 0, 0, 255};
Rgba const BLUE{0, 0, 255, 255};

class ProgressBarTest : public widget_test::WidgetTest
{
public:
    // A 100 x 10 blue background under a 100 x 10 red bar.
    ZBProgressBar* make(float fraction, std::string const& text = "")
    {
        // Both pictures are 100 pixels wide, so a fraction times 100 is the column where the bar
        // ends.
        std::string const bg = widget_test::WritePicture("pb-bg", 100, 10, 0, 0, 255, 255);
        std::string const bar = widget_test::WritePicture("pb-bar", 100, 10, 255, 0, 0, 255);
        ZBProgressBar* const p =
            new ZBProgressBar(nullptr, "p", fraction, new ZBText(text), new ZBImage(bg, "", false),
                              new ZBImage(bar, "", false));
        // Hooked after construction, so signals holds only what later calls announce, not anything
        // from the first drawing.
        p->percentageChanged.hook(this, &ProgressBarTest::heard);
        return p;
    }
    void heard(float f) { signals.push_back(f); }
    std::vector<float> signals;
};

// The clamped value is what counts: 0.5 to 1.5 announces 1.0, while 0.995 to 1.5 moves by just
// 0.005 after clamping and stays silent, though 1.0 is stored. The threshold works downwards too,
// as 0.5 to 0.48 shows.
TEST_F(ProgressBarTest, SetPercentageClampsStoresAndAnnouncesFromTheLastDrawing)
{
    struct Case
    {
        float start;
        float set;
        float stored;
        std::vector<float> heard;
    };
    for (Case const& c : std::vector<Case>{{0.5f, 1.5f, 1.0f, {1.0f}},
                                           {0.5f, -0.2f, 0.0f, {0.0f}},
                                           {0.995f, 1.5f, 1.0f, {}},
                                           {0.5f, 0.505f, 0.505f, {}},
                                           {0.5f, 0.5f, 0.5f, {}},
                                           {0.5f, 0.48f, 0.48f, {0.48f}}})
    {
        // The rows share the fixture's list, so what the row before announced must go first.
        signals.clear();
        std::unique_ptr<ZBProgressBar> p(make(c.start));
        p->setPercentage(c.set);
        EXPECT_FLOAT_EQ(p->percentage(), c.stored) << c.start << " -> " << c.set;
        EXPECT_EQ(signals, c.heard) << c.start << " -> " << c.set;
    }
}

TEST_F(ProgressBarTest, SmallStepsAddUpAgainstTheLastDrawnFraction)
{
    // At 0.5 the bar covers columns 0 to 49, which makes column 50 the first blue one.
    std::unique_ptr<ZBProgressBar> p(make(0.5f));
    p->setPercentage(0.505f);
    EXPECT_TRUE(signals.empty());
    EXPECT_EQ(PixelOf(*p->composedImage(), 50, 5), BLUE); // not drawn yet
    // Only 0.007 above the stored 0.505, but 0.012 above the drawn 0.5, so this step redraws. The
    // bar now ends at 51.2 and covers column 50. Measured from the stored value, slow progress
    // would never show.
    p->setPercentage(0.512f);
    EXPECT_EQ(signals, std::vector<float>{0.512f});
    EXPECT_EQ(PixelOf(*p->composedImage(), 50, 5), RED);
}

// The drawing copes with fractions outside 0 to 1 by itself: -0.5 shows no bar and 1.3 a full one,
// even though percentage() still returns the raw number.
TEST_F(ProgressBarTest, TheBarIsCutToTheFractionOfTheWidth)
{
    struct Case
    {
        float fraction;
        Rgba at10;
        Rgba at60;
        Rgba at99;
    };
    for (Case const& c : std::vector<Case>{{0.5f, RED, BLUE, BLUE},
                                           {0.0f, BLUE, BLUE, BLUE},
                                           {-0.5f, BLUE, BLUE, BLUE},
                                           {1.3f, RED, RED, RED},
                                           {1.0f, RED, RED, RED}})
    {
        std::unique_ptr<ZBProgressBar> p(make(c.fraction));
        EXPECT_FLOAT_EQ(p->percentage(), c.fraction); // the constructor does not clamp
        ZBImage const& img = *p->composedImage();
        EXPECT_EQ(PixelOf(img, 10, 5), c.at10) << c.fraction;
        EXPECT_EQ(PixelOf(img, 60, 5), c.at60) << c.fraction;
        EXPECT_EQ(PixelOf(img, 99, 5), c.at99) << c.fraction;
    }
}

// The text "%" is a placeholder that each drawing replaces with the fraction times 100, with a
// decimal only where needed: 0.123 gives "12.3%" and 0.25 gives "25%".
TEST_F(ProgressBarTest, APercentTextShowsTheCurrentFractionAtEveryDrawing)
{
    struct Case
    {
        float fraction;
        std::string shown;
    };
    for (Case const& c : std::vector<Case>{
             {0.25f, "25%"}, {0.123f, "12.3%"}, {1.0f, "100%"}, {0.001f, "0.1%"}, {0, "0%"}})
    {
        std::unique_ptr<ZBProgressBar> p(make(c.fraction, "%"));
        EXPECT_EQ(p->text(), c.shown);
    }
    std::unique_ptr<ZBProgressBar> p(make(0.25f, "%"));
    p->setPercentage(0.5f);
    EXPECT_EQ(p->text(), "50%");
    // A text of its own ends the percentage display, so the redraw at 0.8 must leave it alone.
    p->setText("loading");
    p->setPercentage(0.8f);
    EXPECT_EQ(p->text(), "loading");
}

TEST_F(ProgressBarTest, SizeIsTheLargestOfPicturesAndText)
{
    std::unique_ptr<ZBProgressBar> p(make(0.5f));
    // Widget sizes are fractions of the screen, here 800 pixels wide.
    EXPECT_FLOAT_EQ(p->width(), 100.0f / 800.0f);
    EXPECT_FLOAT_EQ(p->height(), p->composedImage()->height());
    ZBImage* const first = p->composedImage();

    // The same text again changes nothing; a wider one makes a wider image.
    p->setText("");
    // The same pointer shows that no new image was composed.
    EXPECT_EQ(p->composedImage(), first);
    std::string const wide(15, 'W');
    p->setText(wide);
    ZBText measure(wide);
    // Without a text wider than the picture, the checks below would pass on the picture's width
    // alone.
    ASSERT_GT(measure.width(), 100.0f / 800.0f);
    EXPECT_FLOAT_EQ(p->width(), measure.width());
    EXPECT_FLOAT_EQ(p->width(), p->composedImage()->width());
    // Changing the text redraws but is no change of percentage, so nothing is announced.
    EXPECT_TRUE(signals.empty());
}

TEST_F(ProgressBarTest, PictureSettersIgnoreNullAndTheSamePicture)
{
    std::unique_ptr<ZBProgressBar> p(make(0.5f));
    ZBImage* const bar = p->imagePB();
    p->setImagePB(nullptr);
    // A setter that freed the old picture before storing the new one would here destroy the
    // picture it was just given.
    p->setImagePB(bar);
    p->setImageBG(nullptr);
    EXPECT_EQ(p->imagePB(), bar);
    EXPECT_EQ(PixelOf(*p->composedImage(), 10, 5), RED); // still alive and drawn

    std::string const green = widget_test::WritePicture("pb-green", 100, 10, 0, 255, 0, 255);
    // The new picture appears without a call of draw(): the setter composes the image again.
    p->setImagePB(new ZBImage(green, "", false));
    EXPECT_EQ(PixelOf(*p->composedImage(), 10, 5), (Rgba{0, 255, 0, 255}));
}

// A null text becomes an empty one, and null pictures come from the default skin files. The list
// is compared in order, bar before background.
TEST_F(ProgressBarTest, NullArgumentsGetTheDefaultSkins)
{
    ZBProgressBar p(nullptr, "leader board progress", 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(widget_test::CachedPictures(),
              (std::vector<std::string>{"resources/gui/ZBProgressBarPB.png",
                                        "resources/gui/ZBProgressBarBG.png"}));
    EXPECT_EQ(p.text(), "");
}

TEST_F(ProgressBarTest, DrawPlacesAndShowsTheComposedImage)
{
    std::unique_ptr<ZBProgressBar> p(make(0.5f));
    p->setX(0.25f);
    p->draw();
    // What is on the screen is the composed image, so its own state tells whether draw() and
    // drawOff() took effect.
    EXPECT_TRUE(p->composedImage()->isOn());
    p->drawOff();
    EXPECT_FALSE(p->composedImage()->isOn());
}

} // namespace
