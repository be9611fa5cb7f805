// Measuring pieces of one line at once must give, bit for bit, what
// measuring each piece on its own gives: the list box's wrapping and the
// line edit's view break where they always have only if it does.
#include "widget_test_support.h"

#include "gui/TextRuler.h"
#include "gui/ZBText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using GUI::TextRuler;
using GUI::ZBText;

class TextRulerTest : public widget_test::WidgetTest
{
};

// One font setting to measure with; the single size is used for both width and height.
struct Style
{
    std::string family;
    int size;
    bool bold;
    bool italic;
};

// Kerning pairs (AV, To, Wa, y.), spaces, a tab, a byte past 127 and a NUL
// (which kerns with nothing after it).
std::vector<std::string> const Lines{"",
                                     "W",
                                     "AVATAR To Wa y. LT",
                                     "  spaced  out  ",
                                     std::string("tab\tand\x01"
                                                 "ctl\xe9x"),
                                     std::string("nul\0AV", 6),
                                     "Lazy fox, 1234!"};

// The four entries go through each combination of bold and italic, each at a size of its own.
std::vector<Style> const Styles{{"resources/fonts/verasans.fontfamily", 80, false, false},
                                {"resources/fonts/verasans.fontfamily", 140, true, false},
                                {"resources/fonts/verasans.fontfamily", 60, false, true},
                                {"resources/fonts/verasans.fontfamily", 100, true, true}};

// Tries each start and length of each line in each style, with an empty ZBText as the plain
// measure to compare with.
TEST_F(TextRulerTest, EveryPieceMeasuresAsTheTextAlone)
{
    for (Style const& s : Styles)
    {
        ZBText style(std::string(), s.family, GUI::ZBColor{0, 0, 0}, s.size, s.size);
        style.setBold(s.bold);
        style.setItalic(s.italic);
        for (std::string const& line : Lines)
        {
            TextRuler const ruler(style, line);
            ASSERT_EQ(ruler.size(), line.size());
            // first may equal the line's length, where substr still returns an empty piece. count
            // runs one past the end, so for "W" the pairs include (0, 2) and (1, 1): substr cuts
            // these off at the end, and the ruler has to do the same.
            for (std::size_t first = 0; first <= line.size(); ++first)
                for (std::size_t count = 0; first + count <= line.size() + 1; ++count)
                {
                    std::string const piece = line.substr(first, count);
                    // Compared with EXPECT_EQ rather than EXPECT_FLOAT_EQ, because the widths must
                    // be identical and not merely close.
                    EXPECT_EQ(ruler.width(first, count), style.width(piece))
                        << s.size << (s.bold ? " bold" : "") << (s.italic ? " italic" : "") << " \""
                        << piece << "\"";
                }
        }
    }
}

TEST_F(TextRulerTest, APieceAfterALeadMeasuresAsTheJoinedText)
{
    ZBText style(std::string{});
    // The leads end in a blank, in a letter that can kern with what follows, and in a letter plus
    // a blank.
    for (std::string const& lead : {std::string("   "), std::string("V"), std::string("T ")})
        for (std::string const& line : Lines)
        {
            TextRuler const ruler(style, line);
            for (std::size_t first = 0; first < line.size(); ++first)
            {
                // The join between lead and piece can kern, which a ruler over the line alone
                // cannot know. This second ruler covers the lead plus the first character: for
                // lead "V" and a piece starting at the first A of "AVATAR", it measures "VA".
                TextRuler const leadAndFirst(style, lead + line[first]);
                // Starts at 1 because the piece's first character is already part of leadAndFirst.
                // For the same reason the empty line adds no case.
                for (std::size_t count = 1; first + count <= line.size(); ++count)
                {
                    std::string const joined = lead + line.substr(first, count);
                    EXPECT_EQ(ruler.widthAfter(leadAndFirst, first, count), style.width(joined))
                        << "\"" << joined << "\"";
                }
            }
        }
}

TEST_F(TextRulerTest, AStyleWithoutAFontThrowsAsMeasuringDoes)
{
    // Building the text succeeds even though the family is missing. The error appears on
    // measuring, and for a ruler already in its constructor.
    ZBText broken(std::string(), "no/such.fontfamily", GUI::ZBColor{0, 0, 0}, 80, 80);
    EXPECT_THROW(broken.width("x"), char const*);
    EXPECT_THROW(TextRuler(broken, "x"), char const*);
}

} // namespace
