// The readers of page-file attribute values: styled texts with size and
// colour, colours, numbers and image lists.
#include "widget_test_support.h"

#include "gui/FromString.h"
#include "gui/XML.h"
#include "gui/ZBGUIFile.h"
#include "gui/ZBImageAnimation.h"
#include "gui/ZBText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using GUI::ZBColor;
using GUI::ZBGUIFile;

// Hands attribute strings to the static readers of ZBGUIFile and to FromString and checks what
// they return, with no page file loaded. The text and colour tests walk tables and name the row at
// fault through SCOPED_TRACE. The image tests build an XML::Element in memory with Element() and
// pass it to ExtractImages, which gives back an animation the test then owns, or null, and reports
// the frame rate through its last argument. Malformed input is expected to end in zeros, defaults
// or null.
class PageValuesTest : public widget_test::WidgetTest
{
};

// One attribute value and what must come out of it. A value carries a single size, so it is
// checked against both the width and the height of the text.
struct TextCase
{
    char const* value;
    char const* text;
    int size; // 80 is the default: no size was set
    ZBColor color;
};

// '@' starts the size and '#' the colour, while "@@" stands for a plain '@' in the text. Once a
// value holds "@@", a later single '@' is text too: "a@@b@c" gives "a@b@c" at size 80.
TEST_F(PageValuesTest, TextValuesGiveTextSizeAndColour)
{
    // Colour parts wrap at 256: 300 becomes 44 and -1 becomes 255. A '@' without digits sets size
    // 0, but "@-1" leaves the default 80. A colour of only two numbers is dropped whole, so
    // "Score#12,34" stays black.
    TextCase const cases[] = {
        {"Score", "Score", 80, {0, 0, 0}},
        {"Score@24", "Score", 24, {0, 0, 0}},
        {"Score@24#255,0,0", "Score", 24, {255, 0, 0}},
        {"Score#0,0,255", "Score", 80, {0, 0, 255}},
        {"a@@b", "a@b", 80, {0, 0, 0}},
        {"a@@b#0,255,0", "a@b", 80, {0, 255, 0}},
        {"a@@b@c", "a@b@c", 80, {0, 0, 0}},
        {"Score@", "Score", 0, {0, 0, 0}},
        {"Score@x", "Score", 0, {0, 0, 0}},
        {"Score@-1", "Score", 80, {0, 0, 0}},
        {"Score#12,34", "Score", 80, {0, 0, 0}},
        {"#300,0,0", "", 80, {44, 0, 0}},
        {"x#256,-1,0", "x", 80, {0, 255, 0}},
        {"x#255, 128,0 ", "x", 80, {255, 128, 0}},
        {"Hi#1,2,3@20", "Hi#1,2,3", 20, {1, 2, 3}},
        {"", "", 80, {0, 0, 0}},
        // Sizes beyond what a page can show are cut, and no digit string
        // overflows the reader.
        {"Big@99999999999999999999", "Big", ZBGUIFile::MaxTextSize, {0, 0, 0}},
        {"c#99999999999999999999,0,0", "c", 80, {255, 0, 0}},
    };
    for (TextCase const& c : cases)
    {
        SCOPED_TRACE(c.value);
        // The reader returns a bare pointer, so each row frees its own text here.
        std::unique_ptr<GUI::ZBText> text(ZBGUIFile::GetZBText(c.value));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), c.text);
        int w = 0;
        int h = 0;
        text->size(w, h);
        EXPECT_EQ(w, c.size);
        EXPECT_EQ(h, c.size);
        EXPECT_TRUE(text->color() == c.color);
        // No part of the value selects the font; all rows expect the same family.
        EXPECT_EQ(text->fontFamily(), "resources/fonts/verasans.fontfamily");
    }
}

// Unlike the colour inside a styled text, a short list keeps what it has: "7,8" gives 7, 8, 0.
// Reading ends at the first part that is no number, so the 9 of "5,x,9" is lost.
TEST_F(PageValuesTest, ColoursReadThreeNumbersWithAnySeparator)
{
    struct
    {
        char const* value;
        ZBColor color;
    } const cases[] = {
        {"1,2,3", {1, 2, 3}},
        {" 10 ; 20 ; 30", {10, 20, 30}},
        {"300,256,-1", {44, 0, 255}},
        {"7,8", {7, 8, 0}},
        {"7", {7, 0, 0}},
        {"red", {0, 0, 0}},
        {"", {0, 0, 0}},
        {"5,x,9", {5, 0, 0}},
    };
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_TRUE(ZBGUIFile::ColorFromString(c.value) == c.color);
    }
}

// Reading stops at the first character that cannot continue the number: "3.7" gives the int 3, and
// " 1.5e1x" the float 15. An int out of range gives 0, not the nearest limit, whereas the same
// digits give 255 as a colour part.
TEST_F(PageValuesTest, NumbersReadTheLongestStartAndOtherwiseZero)
{
    EXPECT_EQ(GUI::FromString<int>("10fps"), 10);
    EXPECT_EQ(GUI::FromString<int>("3.7"), 3);
    EXPECT_EQ(GUI::FromString<int>("  -4"), -4);
    EXPECT_EQ(GUI::FromString<int>(""), 0);
    EXPECT_EQ(GUI::FromString<int>("abc"), 0);
    EXPECT_EQ(GUI::FromString<int>("99999999999999999999"), 0);
    EXPECT_FLOAT_EQ(GUI::FromString<float>("0.25"), 0.25f);
    EXPECT_FLOAT_EQ(GUI::FromString<float>(" 1.5e1x"), 15.0f);
    EXPECT_FLOAT_EQ(GUI::FromString<float>(""), 0.0f);
    EXPECT_FLOAT_EQ(GUI::FromString<float>("x1"), 0.0f);
}

// Stands in for a parsed tag; the attributes keep the order in which the test lists them.
XML::Element Element(std::vector<XML::Attribute> attributes)
{
    XML::Element e;
    e.name = "ZBPUSHBUTTON";
    e.attributes.assign(attributes.begin(), attributes.end());
    return e;
}

TEST_F(PageValuesTest, ImageListsBecomeAnimationsOfTheirFiles)
{
    XML::Element const e = Element({{"imagesUp", "button-up.png#button-down.png#button-over.png"},
                                    {"imagesDown", "button-down.png"}});
    // Starts at a value no caller wants, so the 10 checked below must have been written by
    // ExtractImages: this element has no framerate attribute.
    int rate = -1;
    std::unique_ptr<GUI::ZBImageAnimation> up(ZBGUIFile::ExtractImages(e, "ok", "imagesUp", rate));
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(rate, 10);
    EXPECT_EQ(up->frameRate(), 10);
    EXPECT_EQ(up->name(), "ok image animation");
    ASSERT_EQ(up->numImages(), 3);
    EXPECT_EQ(up->image(0)->fileName(), "resources/gui/button-up.png");
    EXPECT_EQ(up->image(1)->fileName(), "resources/gui/button-down.png");
    EXPECT_EQ(up->image(2)->fileName(), "resources/gui/button-over.png");
    EXPECT_GT(up->width(), 0.0f);

    std::unique_ptr<GUI::ZBImageAnimation> down(
        ZBGUIFile::ExtractImages(e, "ok", "imagesDown", rate));
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->numImages(), 1);
    // An attribute the element lacks gives null rather than an animation without images.
    EXPECT_EQ(ZBGUIFile::ExtractImages(e, "ok", "imagesOver", rate), nullptr);
}

TEST_F(PageValuesTest, EveryListOfAnElementSharesItsFrameRate)
{
    // The framerate stands between the two lists, so the first list must find it although it comes
    // later in the element.
    XML::Element const e =
        Element({{"imagesUp", "button-up.png"}, {"framerate", "25"}, {"imagesDown", "b.png"}});
    int rate = 0;
    std::unique_ptr<GUI::ZBImageAnimation> up(ZBGUIFile::ExtractImages(e, "b", "imagesUp", rate));
    EXPECT_EQ(rate, 25);
    std::unique_ptr<GUI::ZBImageAnimation> down(
        ZBGUIFile::ExtractImages(e, "b", "imagesDown", rate));
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(up->frameRate(), 25);
    EXPECT_EQ(down->frameRate(), 25);
}

TEST_F(PageValuesTest, EmptyPiecesAndPathsOutOfTheFolderAreSkipped)
{
    // List "a" splits into four pieces, two of them empty, which leaves two images. In "b", the
    // last path enters x, climbs back and then climbs once more, ending above the folder just like
    // the first.
    XML::Element const e = Element({{"a", "button-up.png##button-down.png#"},
                                    {"b", "../../secret.png#/etc/passwd#x/../../y.png"},
                                    {"c", "#"},
                                    {"d", "sub/..x.png"}});
    int rate = 0;
    std::unique_ptr<GUI::ZBImageAnimation> a(ZBGUIFile::ExtractImages(e, "w", "a", rate));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->numImages(), 2);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ZBGUIFile::ExtractImages(e, "w", "b", rate), nullptr);
    std::string const errors = ::testing::internal::GetCapturedStderr();
    // The message quotes the path as written and names the widget, so an author can find the entry
    // in the page file.
    EXPECT_NE(errors.find("\"../../secret.png\" of w lies outside resources/gui/"),
              std::string::npos);
    EXPECT_NE(errors.find("\"/etc/passwd\""), std::string::npos);
    // A list of nothing but empty pieces counts as no list at all.
    EXPECT_EQ(ZBGUIFile::ExtractImages(e, "w", "c", rate), nullptr);

    // A name that merely contains two dots stays inside the folder.
    std::unique_ptr<GUI::ZBImageAnimation> d(ZBGUIFile::ExtractImages(e, "w", "d", rate));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->numImages(), 1);
}

} // namespace
