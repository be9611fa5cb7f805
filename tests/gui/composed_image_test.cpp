// The composed picture a widget owns: kept while its size holds, made anew
// (switched off) when it changes, and safe to use before it exists.
#include "widget_pixels_support.h"
#include "widget_test_support.h"

#include "gui/ComposedImage.h"
#include "gui/ZBColor.h"
#include "gui/ZBImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using GUI::ComposedImage;
using GUI::ZBImage;

class ComposedImageTest : public widget_test::WidgetTest
{
};

TEST_F(ComposedImageTest, WithoutAPictureNothingIsShownOrMeasured)
{
    ComposedImage picture;
    EXPECT_EQ(picture.get(), nullptr);
    EXPECT_EQ(picture.width(), 0.0f);
    EXPECT_EQ(picture.height(), 0.0f);
    picture.drawAt(GUI::ZBPoint{0.1f, 0.1f});
    picture.drawOff();
}

TEST_F(ComposedImageTest, FitKeepsThePictureOnlyWhileItsMeasuredSizeHolds)
{
    struct Case
    {
        float width;
        float height;
        bool madeAnew;
    };
    // 0.1 x 0.1 of 800 x 600 fits a page; 1.0 wide is cut to the page and so
    // never measures what was asked.
    std::vector<Case> const cases{{0.1f, 0.1f, true},  {0.1f, 0.1f, false}, {0.2f, 0.1f, true},
                                  {0.2f, 0.1f, false}, {0.2f, 0.05f, true}, {1.0f, 0.1f, true},
                                  {1.0f, 0.1f, true},  {0.0f, 0.0f, true},  {0.0f, 0.0f, false}};
    // A kept picture stays switched on; a new one starts off (one of no
    // size has no sprite and is never on).
    ComposedImage picture;
    for (Case const& c : cases)
    {
        picture.drawAt(GUI::ZBPoint{0.0f, 0.0f});
        EXPECT_EQ(picture.fit(c.width, c.height), c.madeAnew) << c.width << " x " << c.height;
        ASSERT_NE(picture.get(), nullptr);
        EXPECT_EQ(picture->isOn(), !c.madeAnew && c.width > 0.0f) << c.width << " x " << c.height;
    }
}

TEST_F(ComposedImageTest, RenewMakesANewSwitchedOffPictureOfTheSameSize)
{
    ComposedImage picture;
    picture.renew(0.1f, 0.1f);
    picture.drawAt(GUI::ZBPoint{0.25f, 0.5f});
    ASSERT_TRUE(picture->isOn());
    float const w = picture.width();
    picture.renew(0.1f, 0.1f);
    EXPECT_FALSE(picture->isOn());
    EXPECT_EQ(picture.width(), w);
}

TEST_F(ComposedImageTest, SharingShowsOnePictureForEqualKeysEachThroughItsOwnSprite)
{
    ComposedImage first;
    ComposedImage second;
    EXPECT_TRUE(first.share("look", 0.1f, 0.1f)); // the first paints it
    first->colorFill(GUI::ZBColor{9, 8, 7});
    first->AlphaImage(255, false);
    first.drawAt(GUI::ZBPoint{0.25f, 0.5f});
    EXPECT_FALSE(second.share("look", 0.1f, 0.1f));
    EXPECT_FALSE(second.share("look", 0.1f, 0.1f)); // already shown: kept
    ASSERT_NE(first.get(), second.get());
    EXPECT_EQ(first->textureImage(), second->textureImage());
    EXPECT_TRUE(first->textureRect() == second->textureRect());
    EXPECT_EQ(second.width(), first.width());
    EXPECT_FALSE(second->isOn());
    EXPECT_EQ(widget_test::PixelOf(*second, 3, 3).r, 9);

    // fit never paints into a shared picture: it makes one of the widget's own.
    ZBImage::Rectangle const shared = second->textureRect();
    EXPECT_TRUE(second.fit(0.1f, 0.1f));
    EXPECT_FALSE(second->textureRect() == shared);
    EXPECT_TRUE(first->textureRect() == shared);

    // A new key on a shown picture: shown in the same place.
    second.drawAt(GUI::ZBPoint{0.25f, 0.5f});
    EXPECT_TRUE(second.share("another look", 0.2f, 0.1f));
    EXPECT_TRUE(second->isOn());
    // The last one showing "look" goes; made again, it takes the same slot, cleared.
    first = ComposedImage();
    ComposedImage third;
    EXPECT_TRUE(third.share("look", 0.1f, 0.1f));
    EXPECT_TRUE(third->textureRect() == shared);
    EXPECT_EQ(widget_test::PixelOf(*third, 3, 3), (widget_test::Rgba{0, 0, 0, 0}));
}

TEST_F(ComposedImageTest, APictureOfNoSizeIsNotShared)
{
    ComposedImage first;
    ComposedImage second;
    EXPECT_TRUE(first.share("nothing", 0.0f, 0.0f));
    EXPECT_TRUE(second.share("nothing", 0.0f, 0.0f));
    EXPECT_EQ(first->textureImage(), nullptr);
}

} // namespace
