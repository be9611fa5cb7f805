/*
 * Measures a line once and answers the width of any piece from running pen positions. Both width
 * functions subtract two positions, correct the kerning at the cut, and let toWidth turn pixels
 * into a fraction of the window width noted at construction.
 */
#include "gui/TextRuler.h"

#include "graphics/Text.h"
#include "gui/ZBText.h"
#include "platform/GameWindow.h"

#include <algorithm>
#include <climits>

namespace GUI
{

TextRuler::TextRuler(ZBText const& style, std::string const& line)
    : mWindowWidth(Window::GameWindow::Instance()->m_width)
{
    std::vector<int> extent;
    style.measureCharacters(line, extent, mKerning);
    mPen.resize(extent.size() + 1, 0);
    for (std::size_t i = 0; i < extent.size(); ++i)
        mPen[i + 1] = mPen[i] + extent[i] + mKerning[i];
}

float TextRuler::width(std::size_t first, std::size_t count) const
{
    if (first >= size())
        return 0.0f;
    count = std::min(count, size() - first);
    // With extents 10, 8, 9 and kernings 0, -1, -2 the pens are 0, 10, 17, 24; the last two
    // characters measure 24 - 10 + 1 = 15.
    if (count == 0)
        return 0.0f;
    // The piece's first character has no one before it to kern with.
    return toWidth(mPen[first + count] - mPen[first] - mKerning[first]);
}

float TextRuler::widthAfter(TextRuler const& leadAndFirst, std::size_t first,
                            std::size_t count) const
{
    if (first >= size() || count == 0)
        return leadAndFirst.width(0, leadAndFirst.size());
    count = std::min(count, size() - first);
    // The lead's ruler already includes the character at first, so only what follows it is added.
    return toWidth(leadAndFirst.mPen.back() + mPen[first + count] - mPen[first + 1]);
}

float TextRuler::toWidth(long long pen) const
{
    if (pen > INT_MAX)
        throw Render::Text::font_error();
    int const pixels = static_cast<int>(std::max(pen, 0LL));
    return static_cast<float>(pixels) / static_cast<float>(mWindowWidth);
}

} // namespace GUI
