// Styled text on the game's font family: defaults, measuring in window
// units, rendering only when asked after a change, and a text whose family
// cannot be loaded.
#include "widget_test_support.h"

#include "graphics/Image.h"
#include "graphics/Text.h"
#include "gui/ZBText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using GUI::ZBColor;
using GUI::ZBText;

// Adds nothing of its own; it gives these tests their suite name and the window and renderer of
// WidgetTest.
class StyledTextTest : public widget_test::WidgetTest
{
};

// Hands out the address of the rendered image, so two equal results mean that nothing was rendered
// in between. A text whose family failed to load has a null textobject() and must not be passed
// here.
Render::Texture::Image const* Picture(ZBText const& text)
{
    return text.textobject()->m_Image.get();
}

TEST_F(StyledTextTest, DefaultsAreAnEmptyBlackTextOfTheGamesFamily)
{
    ZBText text;
    EXPECT_EQ(text.text(), "");
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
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
    // Guards the comparisons below, which would hold trivially if nothing had been measured and
    // both sides were 0.
    ASSERT_GT(t->m_Width, 0);
    // Widths are divided by the window's width and heights by its height, so 200 pixels are 0.25
    // across but a third of the way down.
    EXPECT_FLOAT_EQ(text.width(), t->m_Width / 800.0f);
    EXPECT_FLOAT_EQ(text.height(), t->m_Height / 600.0f);
    EXPECT_TRUE((text.color() == ZBColor{255, 0, 0}));
}

TEST_F(StyledTextTest, ItRendersOnlyAfterAChange)
{
    ZBText text("abc");
    Render::Texture::Image const* const first = Picture(text);
    EXPECT_EQ(Picture(text), first);
    // Setting the same string again is not a change and keeps the image.
    text.setText("abc");
    EXPECT_EQ(Picture(text), first);
    text.setText("abcd");
    Render::Texture::Image const* const second = Picture(text);
    EXPECT_NE(second, first);
    // Unlike setText, setColor counts as a change even when the colour is the black the text
    // already had.
    text.setColor(ZBColor{0, 0, 0});
    EXPECT_NE(Picture(text), second);
}

TEST_F(StyledTextTest, StyleChangesMeasureAgainAtOnce)
{
    ZBText text("Wide words");
    // No picture is asked for between the style changes and the measurements, so width() itself
    // has to take the new style into account.
    float const regular = text.width();
    text.setBold(true);
    EXPECT_NE(text.width(), regular);
    text.setBold(false);
    EXPECT_FLOAT_EQ(text.width(), regular);
    text.setSize(160, 160);
    // The size doubles from the default 80 to 160. The factor 1.5 leaves room for glyph widths
    // that do not scale exactly.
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
    // Measuring another string keeps the text but not its rendered image, so a picture pointer
    // taken before such a call must be fetched again.
    EXPECT_NE(Picture(text), before);
}

TEST_F(StyledTextTest, AMissingFamilyLeavesAnInertText)
{
    ZBText text("x", "resources/fonts/no-such.fontfamily", ZBColor{9, 9, 9}, 80, 80);
    EXPECT_EQ(text.textobject(), nullptr);
    EXPECT_EQ(text.renderedImage(), nullptr);
    // The colour given to the constructor is lost along with the family: the text reports black,
    // not 9, 9, 9.
    EXPECT_TRUE((text.color() == ZBColor{0, 0, 0}));
    EXPECT_EQ(text.fontFamily(), "");
    // Runs a call and returns the message it throws. The messages are thrown as plain C strings,
    // so catching std::exception would miss them.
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
        // A text of its own for this outcome, so a call that returns normally cannot be mistaken
        // for one of the expected messages.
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
    // The setters are silently ignored on an inert text, while the getters above throw.
    text.setText("y");
    text.setColor(ZBColor{1, 2, 3});
    EXPECT_TRUE((text.color() == ZBColor{0, 0, 0}));
}

// An empty text keeps no renderer text until it needs one; given a string
// later, it draws exactly what a text made with that string draws, in the
// style it was made with and changed to while empty.
TEST_F(StyledTextTest, AnEmptyTextGivenAStringLaterDrawsAsOneMadeWithIt)
{
    // One style change in two roles: whileEmpty runs before the string is set, onTheOther on a
    // text that was built with its string.
    struct Case
    {
        char const* what;
        void (*whileEmpty)(ZBText&);
        void (*onTheOther)(ZBText&);
    };
    std::vector<Case> const cases{
        {"as made", [](ZBText&) {}, [](ZBText&) {}},
        {"coloured",
         [](ZBText& t) {
             t.setColor(ZBColor{200, 40, 9});
         },
         [](ZBText& t) {
             t.setColor(ZBColor{200, 40, 9});
         }},
        {"resized", [](ZBText& t) { t.setSize(120, 100); }, [](ZBText& t) { t.setSize(120, 100); }},
        {"bold", [](ZBText& t) { t.setBold(true); }, [](ZBText& t) { t.setBold(true); }},
    };
    for (Case const& c : cases)
    {
        // Colour and size differ from the defaults, so a constructor argument forgotten while the
        // text was empty would show in the comparisons.
        ZBText empty("", "resources/fonts/verasans.fontfamily", ZBColor{0, 90, 0}, 90, 90);
        EXPECT_EQ(empty.width(), 0) << c.what;
        EXPECT_EQ(empty.height(), 0) << c.what;
        c.whileEmpty(empty);
        empty.setText("Trick");
        ZBText made("Trick", "resources/fonts/verasans.fontfamily", ZBColor{0, 90, 0}, 90, 90);
        c.onTheOther(made);
        EXPECT_EQ(empty.width(), made.width()) << c.what;
        EXPECT_EQ(empty.height(), made.height()) << c.what;
        EXPECT_TRUE(empty.color() == made.color()) << c.what;
        EXPECT_EQ(empty.bold(), made.bold()) << c.what;
        Render::Texture::Image const& a = *Picture(empty);
        Render::Texture::Image const& b = *Picture(made);
        // The sizes must agree before the bytes are compared, as each string below is read with
        // the length of its own image.
        ASSERT_EQ(a.m_Width, b.m_Width) << c.what;
        ASSERT_EQ(a.m_Height, b.m_Height) << c.what;
        // One byte per pixel, an index into the palette. The explicit length keeps zero bytes from
        // ending the string early.
        EXPECT_EQ(std::string(reinterpret_cast<char const*>(a.m_Data),
                              static_cast<std::size_t>(a.m_Width * a.m_Height)),
                  std::string(reinterpret_cast<char const*>(b.m_Data),
                              static_cast<std::size_t>(b.m_Width * b.m_Height)))
            << c.what;
        // All 256 palette entries of 4 bytes are compared as well, since equal indices with
        // another palette would draw other colours.
        EXPECT_EQ(std::string(reinterpret_cast<char const*>(a.m_Palette), 256 * 4),
                  std::string(reinterpret_cast<char const*>(b.m_Palette), 256 * 4))
            << c.what;
    }
    // Without a string it still answers for its style.
    ZBText quiet("", "resources/fonts/verasans.fontfamily", ZBColor{1, 2, 3}, 70, 60);
    // Width and height differ so that swapped values would be noticed.
    int w = 0, h = 0;
    quiet.size(w, h);
    EXPECT_EQ(w, 70);
    EXPECT_EQ(h, 60);
    EXPECT_EQ(quiet.text(), "");
    // An empty text still produces its renderer object when asked, unlike a text whose family is
    // missing.
    EXPECT_NE(quiet.textobject(), nullptr);
}

} // namespace
