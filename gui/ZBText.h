// GUI::ZBText: a string with its look (font family file, colour, size, bold,
// italic), wrapping one Render::Text of the renderer. Widgets own one for
// their caption or content; the HUD, the lobby and the name tags use them
// directly.
//
// Contract:
// - Every effective change measures the text again at once, so width() and
//   height() (window units) always reflect it; the picture is rendered only
//   when asked for (textobject()), once per run of changes.
// - Without a font family (the file is missing or bad) a text is inert:
//   changes are ignored, textobject() gives null, and the queries that need
//   the renderer's text throw the C strings quoted in ZBText.cpp.
// - Sizes go to the renderer in 1/64 point at a resolution of the window's
//   pixel size: the default 80 x 80 gives about 14 x 10 pixels at 800 x 600.
// - A text is handled by pointer and never copied.
// - A text constructed empty makes its renderer text (and that text's
//   picture) only when something first needs it, in the style it was given:
//   a page of many empty labels or captions would otherwise hold a picture
//   for each. Nothing outside sees the difference.
#pragma once

#include "gui/ZBColor.h"

#include <string>
#include <vector>

namespace Render
{
class FontFamily;
class Text;
namespace Texture
{
class Image;
}
} // namespace Render

namespace GUI
{

class ZBText
{
public:
    // The default family, empty, black, 80 x 80.
    ZBText();
    explicit ZBText(std::string const& text);
    ZBText(std::string const& text, std::string const& fontFamily, ZBColor const& color, int width,
           int height);
    ~ZBText();

    // The family every text made without one is set in: the menu's first
    // label needs it, so a game whose renderer cannot load it cannot show a
    // page (see defaultFamilyLoads).
    static std::string const& defaultFontFamily();
    // Whether the renderer has that family with at least one face.
    static bool defaultFamilyLoads();

    std::string const& text() const;
    std::string const& fontFamily() const { return mFontFamily; }
    ZBColor color() const { return mColor; }
    void size(int& width, int& height) const;
    // False without a text object.
    bool bold() const;
    bool italic() const;
    float width() const;
    float height() const;
    // The size `other` would have in this style; the text itself is kept.
    float width(std::string const& other);
    float height(std::string const& other);
    // Each character's part of the width of `line` in this style (see
    // Render::Text::MeasureCharacters); TextRuler adds them up.
    void measureCharacters(std::string const& line, std::vector<int>& extent,
                           std::vector<int>& kerning) const;
    // Rendered first when something changed since the last rendering.
    Render::Text* textobject() const;
    // The rendered picture to compose from; null without a text object or
    // when the text measures nothing (an empty or blank string).
    Render::Texture::Image const* renderedImage() const;

    void setText(std::string const& text);
    void setSize(int width, int height);
    // Marks the text even when the colour is the same.
    void setColor(ZBColor color);
    void setBold(bool on);
    void setItalic(bool on);
    // A new text object on the family; nothing changes when it cannot be
    // loaded. The string and style start afresh.
    void setFontFamily(std::string const& path);

private:
    ZBText(ZBText const&) = delete;
    ZBText& operator=(ZBText const&) = delete;

    void build(std::string const& text, std::string const& fontFamily, ZBColor const& color,
               int width, int height);
    static void release(Render::Text* text);
    // The renderer text, made in the kept style when the text rests.
    Render::Text* object() const;
    bool resting() const { return !mTextObject && mFamily; }

    mutable Render::Text* mTextObject;
    // The family of the text object, and the style a resting text keeps.
    Render::FontFamily const* mFamily = nullptr;
    int mCharWidth = 0;
    int mCharHeight = 0;
    bool mBold = false;
    bool mItalic = false;
    ZBColor mColor;
    std::string mFontFamily;
    mutable bool mDirty;
};

} // namespace GUI
