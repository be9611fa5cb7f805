// Styled text on the game's font family: defaults, measuring in window
// units, rendering only when asked after a change, and a text whose family
// cannot be loaded.
#include "widget_test_support.h"

#include "graphics/Image.h"
#include "graphics/Text.h"
#include "gui/ZBText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using GUI::ZBColor;
using GUI::ZBText;

class StyledTextTest : public widget_test::WidgetTest
{
};

Render::Texture::Image const* Picture(ZBText const& text)
{
    return text.textobject()->m_Image.get();
}

TEST_F(StyledTextTest, DefaultsAreAnEmptyBlackTextOfTheGamesFamily)
{
    ZBText text;
    EXPECT_EQ(text.text(), "");
    EXPECT_TRUE((text.color() == ZBColor{0, 0, 0}));
    EXPECT_EQ(text.fontFamily(), "resources/fonts/verasans.fontfamily");
    int w = 0, h = 0;
    text.size(w, h);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 80);
    EXPECT_EQ(text.width(), 0);
}

TEST_F(StyledTextTest, WidthsAndHeightsAreWindowUnits)
{
    ZBText text("Porchlark", "resources/fonts/verasans.fontfamily", ZBColor{255, 0, 0}, 120, 120);
    Render::Text const* const t = text.textobject();
    ASSERT_GT(t->m_Width, 0);
    EXPECT_FLOAT_EQ(text.width(), t->m_Width / 800.0f);
    EXPECT_FLOAT_EQ(text.height(), t->m_Height / 600.0f);
    EXPECT_TRUE((text.color() == ZBColor{255, 0, 0}));
}

TEST_F(StyledTextTest, ItRendersOnlyAfterAChange)
{
    ZBText text("abc");
    Render::Texture::Image const* const first = Picture(text);
    EXPECT_EQ(Picture(text), first);
    text.setText("abc");
    EXPECT_EQ(Picture(text), first);
    text.setText("abcd");
    Render::Texture::Image const* const second = Picture(text);
    EXPECT_NE(second, first);
    text.setColor(ZBColor{0, 0, 0});
    EXPECT_NE(Picture(text), second);
}

TEST_F(StyledTextTest, StyleChangesMeasureAgainAtOnce)
{
    ZBText text("Wide words");
    float const regular = text.width();
    text.setBold(true);
    EXPECT_NE(text.width(), regular);
    text.setBold(false);
    EXPECT_FLOAT_EQ(text.width(), regular);
    text.setSize(160, 160);
    EXPECT_GT(text.width(), regular * 1.5f);
}

TEST_F(StyledTextTest, MeasuringAnotherStringKeepsTheText)
{
    ZBText text("ab");
    Render::Texture::Image const* const before = Picture(text);
    float const longer = text.width(std::string("abababab"));
    EXPECT_GT(longer, text.width());
    EXPECT_GT(text.height(std::string("gj")), 0);
    EXPECT_EQ(text.text(), "ab");
    EXPECT_NE(Picture(text), before);
}

TEST_F(StyledTextTest, AMissingFamilyLeavesAnInertText)
{
    ZBText text("x", "resources/fonts/no-such.fontfamily", ZBColor{9, 9, 9}, 80, 80);
    EXPECT_EQ(text.textobject(), nullptr);
    EXPECT_EQ(text.renderedImage(), nullptr);
    EXPECT_TRUE((text.color() == ZBColor{0, 0, 0}));
    EXPECT_EQ(text.fontFamily(), "");
    auto message = [](auto&& call)
    {
        try
        {
            call();
        }
        catch (char const* m)
        {
            return std::string(m);
        }
        return std::string("nothing thrown");
    };
    EXPECT_EQ(message([&] { text.text(); }), "ZBText::text(): No text to get");
    EXPECT_EQ(message([&] { text.width(); }), "ZBText::width(): No text to get the height of");
    EXPECT_EQ(message([&] { text.height(); }), "ZBText::height(): No text to get the height of");
    EXPECT_EQ(message(
                  [&]
                  {
                      int w, h;
                      text.size(w, h);
                  }),
              "ZBText::size(): No text to get the size of");
    text.setText("y");
    text.setColor(ZBColor{1, 2, 3});
    EXPECT_TRUE((text.color() == ZBColor{0, 0, 0}));
}

} // namespace
