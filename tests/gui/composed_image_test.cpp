// The composed picture a widget owns: kept while its size holds, made anew
// (switched off) when it changes, and safe to use before it exists.
#include "widget_test_support.h"

#include "gui/ComposedImage.h"
#include "gui/ZBImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using GUI::ComposedImage;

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

} // namespace
