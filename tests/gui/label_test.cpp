// Labels: composing text over a picture, cutting long texts into pieces,
// redrawing only on a real change, and a label whose text cannot measure.
#include "widget_test_support.h"

#include "graphics/Image.h"
#include "graphics/scene/Sprite.h"
#include "gui/ZBCanvas.h"
#include "gui/ZBColor.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using GUI::ZBCanvas;
using GUI::ZBColor;
using GUI::ZBImage;
using GUI::ZBLabel;
using GUI::ZBText;

// Takes over the constructors of ZBLabel and changes nothing else, so what a test finds out about
// a Label holds for ZBLabel itself.
class Label : public ZBLabel
{
public:
    using ZBLabel::ZBLabel;
};

// A page that counts how often its children ask it to recompute.
class CountingPage : public ZBCanvas
{
public:
    // The page has no parent, so a request to recompute ends here.
    CountingPage() : ZBCanvas(nullptr, "page") {}
    // Only counts and does not call the base method, so the page's own width is never worked out.
    // Tests compare the count before and after a step, because building a child may already have
    // asked.
    void computeWidth() override { ++widths; }
    int widths = 0;
};

// The largest red value of the visible pixels of a composed image.
int BrightestRed(ZBImage const& image)
{
    // The image is one rectangle inside a larger texture page, so rows are stepped by the page's
    // width and not by the rectangle's.
    Render::Texture::Image const* const page = image.textureImage();
    ZBImage::Rectangle const r = image.textureRect();
    // Starting from 0 means that an image without a visible pixel gives the same answer as a black
    // one.
    int red = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
        {
            // Four bytes a pixel, red first and alpha last. On a page 256 wide, the pixel at x 3,
            // y 2 starts at byte (2 * 256 + 3) * 4 = 2060.
            unsigned char const* p = page->m_Data + (y * page->m_Width + x) * 4;
            // A pixel with alpha 0 may hold any red value without showing it, so it must not
            // count.
            if (p[3] > 0)
                red = std::max(red, int{p[0]});
        }
    return red;
}

class LabelTest : public widget_test::WidgetTest
{
protected:
    // Joins n copies of s; an n of zero or less gives an empty string.
    std::string Repeat(std::string const& s, int n)
    {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    }
};

TEST_F(LabelTest, AShortLabelIsOneImageOfTheTextsSize)
{
    Label label(nullptr, "l", new ZBText("Hello"), nullptr);
    // An assertion and not an expectation, because the lines below read pieces()[0], which must
    // exist.
    ASSERT_EQ(label.pieces().size(), 1u);
    EXPECT_FLOAT_EQ(label.width(), label.text()->width());
    EXPECT_FLOAT_EQ(label.height(), label.text()->height());
    // Composing leaves the image switched off; only draw() turns it on.
    EXPECT_FALSE(label.pieces()[0]->isOn());
    label.draw();
    EXPECT_TRUE(label.pieces()[0]->isOn());
    label.drawOff();
    EXPECT_FALSE(label.pieces()[0]->isOn());
}

TEST_F(LabelTest, ANullTextBecomesAnEmptyDefaultText)
{
    Label label(nullptr, "l", nullptr, nullptr);
    ASSERT_NE(label.text(), nullptr);
    EXPECT_EQ(label.text()->text(), "");
    EXPECT_EQ(label.width(), 0);
    // Nothing to show: no picture, and every call on it still works.
    EXPECT_TRUE(label.pieces().empty());
    // With no pieces these calls have nothing to reach. The first real text afterwards must still
    // produce a piece.
    label.setZ(5.0f);
    label.draw();
    label.drawOff();
    label.setText("now");
    ASSERT_EQ(label.pieces().size(), 1u);
    EXPECT_GT(label.width(), 0);
}

TEST_F(LabelTest, TheSameTextChangesNothingAndANewOneRecomposites)
{
    CountingPage page;
    Label* const label = new Label(&page, "l", new ZBText("same"), nullptr);
    // The address stands for the composed picture: if it is unchanged after setText, nothing was
    // composed again. It is only compared, never read through, since a new composition may end the
    // old image's life.
    ZBImage const* const before = label->pieces()[0];
    int const asked = page.widths;
    label->setText("same");
    EXPECT_EQ(label->pieces()[0], before);
    EXPECT_EQ(page.widths, asked);
    float const width = label->width();
    label->setText("other text");
    EXPECT_GT(label->width(), width);
    EXPECT_GT(page.widths, asked);
    // The new pieces start switched off, so the label needs another draw() after its text changes.
    EXPECT_FALSE(label->pieces()[0]->isOn());
}

TEST_F(LabelTest, AColourChangeAloneRecomposites)
{
    Label label(nullptr, "l", new ZBText("tint"), nullptr);
    ZBImage const* const before = label.pieces()[0];
    // Black is the colour the text already has, so text and colour both match and the picture
    // stays.
    label.setText("tint", ZBColor{0, 0, 0});
    EXPECT_EQ(label.pieces()[0], before);
    EXPECT_EQ(BrightestRed(*label.pieces()[0]), 0);
    label.setText("tint", ZBColor{255, 0, 0});
    // The string is the same and only the colour differs, which must be enough to compose anew.
    // The bound asks for a strongly red pixel, not for full 255.
    EXPECT_GT(BrightestRed(*label.pieces()[0]), 200);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_TRUE((label.text()->color() == ZBColor{255, 0, 0}));
}

TEST_F(LabelTest, ALongTextIsCutIntoPiecesSideBySide)
{
    Label label(nullptr, "long", new ZBText(Repeat("abcdefghij ", 20)), nullptr);
    float const max = ZBImage::maxWidth();
    // A separate text with the same string gives the uncut width to compare with.
    ZBText probe(label.text()->text());
    // Rounds up, because a remainder needs a piece of its own: a text 2.3 times the greatest width
    // takes 3 pieces.
    int const expected = static_cast<int>(std::ceil(probe.width() / max));
    // At least two pieces are needed for pieces()[1] further down.
    ASSERT_GE(expected, 2);
    ASSERT_EQ(static_cast<int>(label.pieces().size()), expected);
    float sum = 0;
    float tallest = 0;
    for (ZBImage const* piece : label.pieces())
    {
        EXPECT_LE(piece->width(), max);
        sum += piece->width();
        tallest = std::max(tallest, piece->height());
    }
    EXPECT_FLOAT_EQ(label.width(), sum);
    EXPECT_FLOAT_EQ(label.height(), tallest);
    // Cutting affects only the pictures; text() still returns all 220 characters.
    EXPECT_EQ(label.text()->text(), Repeat("abcdefghij ", 20));

    label.setX(0.1f);
    label.draw();
    double const s = Render::Texture::SpriteObject::Screen_Size;
    // The label's x is a fraction of the screen, so it is multiplied by Screen_Size before it is
    // compared with the sprite's position.
    EXPECT_NEAR(label.pieces()[0]->mSprite->m_Position[0],
                label.pieces()[0]->mSprite->m_Scale[0] - 5.77 + 0.1 * s, 1e-6);
    // The second piece begins where the first ends, at the label's x plus the first width. That
    // sum is made in float, hence the wider tolerance below.
    float const secondX = 0.1f + label.pieces()[0]->width();
    EXPECT_NEAR(label.pieces()[1]->mSprite->m_Position[0],
                label.pieces()[1]->mSprite->m_Scale[0] - 5.77 + secondX * s, 1e-5);
}

TEST_F(LabelTest, AnEndlessTextMakesNoMoreThanTheMostPieces)
{
    Label label(nullptr, "huge", new ZBText(Repeat("W", 600)), nullptr);
    // The count stops exactly at the limit, however much text is left.
    EXPECT_EQ(static_cast<int>(label.pieces().size()), ZBLabel::MaxPieces);
}

TEST_F(LabelTest, ALongLabelWithAPictureSaysSoAtEveryComposite)
{
    std::string const path = widget_test::WritePicture("bg", 10, 10, 0, 0, 255, 255);
    // Capturing has to start before the constructor runs, because the first composite, and with it
    // the first message, happens there.
    testing::internal::CaptureStderr();
    Label label(nullptr, "caption", new ZBText(Repeat("abcdefghij ", 20)),
                new ZBImage(path, "", false));
    // As long as the first text but with other letters, so it counts as a change and is cut into
    // pieces again.
    label.setText(Repeat("klmnopqrst ", 20));
    std::string const line =
        "ZBLabel \"caption\": Images are currently not allowed on long labels.\n";
    // One line comes from the constructor and one from setText.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line + line);
    EXPECT_GE(label.pieces().size(), 2u);
}

TEST_F(LabelTest, APictureLargerThanTheTextGivesTheLabelItsSize)
{
    std::string const big = widget_test::WritePicture("big", 300, 200, 0, 0, 255, 255);
    Label label(nullptr, "l", new ZBText("hi"), new ZBImage(big, "", false));
    // Sizes are fractions of the 800 x 600 screen: 300 pixels give 0.375 of the width and 200 give
    // a third of the height.
    EXPECT_FLOAT_EQ(label.width(), 300.0f / 800);
    EXPECT_FLOAT_EQ(label.height(), 200.0f / 600);

    std::string const flat = widget_test::WritePicture("flat", 300, 2, 0, 0, 255, 255);
    // Width and height are decided separately: this picture is wider than the text but only 2
    // pixels high, so the text sets the height.
    Label wide(nullptr, "w", new ZBText("hi"), new ZBImage(flat, "", false));
    EXPECT_FLOAT_EQ(wide.width(), 300.0f / 800);
    EXPECT_FLOAT_EQ(wide.height(), wide.text()->height());
}

TEST_F(LabelTest, SetImageIgnoresNullAndThePictureItHolds)
{
    std::string const path = widget_test::WritePicture("p", 300, 200, 0, 0, 255, 255);
    ZBImage* const picture = new ZBImage(path, "", false);
    Label label(nullptr, "l", new ZBText("hi"), picture);
    ZBImage const* const before = label.pieces()[0];
    label.setImage(nullptr);
    // Handing back the picture already held must not compose again or give it up, since the label
    // goes on using it.
    label.setImage(picture);
    EXPECT_EQ(label.image(), picture);
    EXPECT_EQ(label.pieces()[0], before);
    std::string const small = widget_test::WritePicture("small", 2, 2, 0, 0, 255, 255);
    label.setImage(new ZBImage(small, "", false));
    // With a picture of 2 x 2 the text is the larger one again, which shows that the old 300-pixel
    // picture no longer counts.
    EXPECT_FLOAT_EQ(label.width(), label.text()->width());
}

TEST_F(LabelTest, SetZReachesOnlyTheImagesThatExistNow)
{
    Label label(nullptr, "l", new ZBText("depth"), nullptr);
    label.setZ(5);
    EXPECT_EQ(label.pieces()[0]->mSprite->m_Position[2], 5);
    label.setText("new depth");
    // Pieces made by setText start at depth 0, so a caller who needs another depth must call setZ
    // again after a change of text.
    EXPECT_EQ(label.pieces()[0]->mSprite->m_Position[2], 0);
}

// Without its font family a text cannot measure; the page must not keep the
// label that failed.
TEST_F(LabelTest, ALabelThatCannotMeasureLeavesItsPage)
{
    ZBCanvas page(nullptr, "page");
    ZBText* const text =
        new ZBText("x", "resources/fonts/no-such.fontfamily", ZBColor{0, 0, 0}, 80, 80);
    // When a constructor throws, its finished base parts are destroyed but its own destructor does
    // not run. An entry left in the page would then point to freed memory.
    EXPECT_THROW(new ZBLabel(&page, "broken", text, nullptr), char const*);
    EXPECT_TRUE(page.widgets().empty());
}

} // namespace

namespace
{

// The inner pixels of an image's picture, row by row, from column `from` on
// `columns` wide, as RGBA bytes.
std::vector<int> InnerColumns(ZBImage const& image, int from, int columns)
{
    std::vector<int> bytes;
    Render::Texture::Image const* const pixels = image.textureImage();
    ZBImage::Rectangle const r = image.textureRect();
    // Leaves out the one-pixel border around the picture: a rectangle 130 high gives the 128 rows
    // between its first and last.
    for (int y = r.y + 1; y < r.y + r.h - 1; ++y)
        for (int x = r.x + 1 + from; x < r.x + 1 + from + columns; ++x)
        {
            unsigned char const* p = pixels->m_Data + (y * pixels->m_Width + x) * 4;
            bytes.insert(bytes.end(), {p[0], p[1], p[2], p[3]});
        }
    return bytes;
}

} // namespace

// At 1024 x 768 the logo (470 pixels of the 800-pixel design) is 602 pixels
// wide, more than a page's slot holds: the label shows it whole, in pieces
// side by side, each piece the next columns of the picture.
TEST_F(LabelTest, APictureWiderThanASlotShowsWholeInPieces)
{
    // The window size must be set before any image is built, because the scaled pixel sizes follow
    // from it: 470 * 1024 / 800 = 601.6, so 602.
    m_window->m_width = 1024;
    m_window->m_height = 768;
    std::string const file = "resources/gui/logo.png";
    // The uncut picture serves as the reference for the columns of the pieces.
    ZBImage const picture(file, "", false);
    ASSERT_FLOAT_EQ(picture.width(), 602.0f / 1024);
    Label label(nullptr, "logo", nullptr, new ZBImage(file, "", false));
    std::vector<ZBImage*> const pieces = label.pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(label.width() * 1024, 602.0f, 1.0f);
    EXPECT_FLOAT_EQ(label.height(), 128.0f / 768);
    int column = 0;
    for (ZBImage const* piece : pieces)
    {
        // The rectangle includes a border column on either side, which is no part of the picture.
        int const columns = piece->textureRect().w - 2;
        ASSERT_LE(piece->textureRect().w, ZBImage::PageSize);
        EXPECT_EQ(InnerColumns(*piece, 0, columns), InnerColumns(picture, column, columns))
            << "from column " << column;
        // The next piece must go on at exactly this column. A final sum of 602 shows that no
        // column is missing or shown twice.
        column += columns;
    }
    EXPECT_EQ(column, 602);
}
