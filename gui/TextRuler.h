// GUI::TextRuler: the widths of many pieces of one line in one text style,
// for the widgets that fit text by trying cut after cut (the list box's
// wrapping and cutting, the line edit's visible part).
//
// Contract:
// - Built with one pass over the line's glyphs; width(first, count) then
//   costs nothing more and equals, bit for bit, what the style's
//   ZBText::width(piece) answers for line.substr(first, count), in the
//   window size of the moment the ruler was built.
// - A style without a font throws what ZBText::width throws; a piece too
//   wide to measure throws Render::Text::font_error, as measuring it would.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace GUI
{

class ZBText;

class TextRuler
{
public:
    TextRuler(ZBText const& style, std::string const& line);

    // count is cut to what the line holds after first.
    float width(std::size_t first, std::size_t count) const;
    // The width of a lead (a row's indent, say) followed by
    // line.substr(first, count), count at least 1, where `leadAndFirst`
    // measured the lead followed by the line's character at first: the
    // rest of the piece then needs no glyph measured again.
    float widthAfter(TextRuler const& leadAndFirst, std::size_t first, std::size_t count) const;
    std::size_t size() const { return mKerning.size(); }

private:
    float toWidth(long long pen) const;

    // mPen[i]: the pen after the first i characters, kerning included.
    std::vector<long long> mPen;
    std::vector<int> mKerning;
    int mWindowWidth;
};

} // namespace GUI
