/*
 * Holds a styled string in one of three states and hands out its measurements and its rendered
 * picture. Without a family or text object it is inert; with a family alone it rests as an empty
 * string whose style lives in the members; with a text object the renderer's copy is what counts.
 * object() makes the step from resting to live, and nothing leads back. Setters that affect the
 * size remeasure at once but only mark the picture stale, and textobject() renders it when
 * somebody asks.
 */
#include "gui/ZBText.h"

#include "graphics/Graphics.h"
#include "graphics/Text.h"
#include "graphics/font/FontFamily.h"
#include "platform/GameWindow.h"

namespace GUI
{

namespace
{

std::string const DEFAULT_FONT_FAMILY = "resources/fonts/verasans.fontfamily";
ZBColor const DEFAULT_COLOR = {0, 0, 0};
int const DEFAULT_SIZE = 80;

char const* const NO_TEXT = "ZBText::text(): No text to get";
char const* const NO_SIZE = "ZBText::size(): No text to get the size of";
// Both width messages say "height": other code matches these texts.
char const* const NO_WIDTH = "ZBText::width(): No text to get the height of";
char const* const NO_HEIGHT = "ZBText::height(): No text to get the height of";

} // namespace

ZBText::ZBText() : mTextObject(nullptr), mColor{0, 0, 0}, mDirty(true)
{
    build(std::string(), DEFAULT_FONT_FAMILY, DEFAULT_COLOR, DEFAULT_SIZE, DEFAULT_SIZE);
}

ZBText::ZBText(std::string const& text) : mTextObject(nullptr), mColor{0, 0, 0}, mDirty(true)
{
    build(text, DEFAULT_FONT_FAMILY, DEFAULT_COLOR, DEFAULT_SIZE, DEFAULT_SIZE);
}

ZBText::ZBText(std::string const& text, std::string const& fontFamily, ZBColor const& color,
               int width, int height)
    : mTextObject(nullptr), mColor{0, 0, 0}, mDirty(true)
{
    build(text, fontFamily, color, width, height);
}

ZBText::~ZBText()
{
    release(mTextObject);
}

std::string const& ZBText::defaultFontFamily()
{
    return DEFAULT_FONT_FAMILY;
}

// Asks for the first face as well as the family; build() applies the same test before it lets an
// empty text rest.
bool ZBText::defaultFamilyLoads()
{
    Render::FontFamily* const family =
        Render::Graphics::Instance()->LoadFontFamily(DEFAULT_FONT_FAMILY);
    return family && (*family)[0];
}

void ZBText::build(std::string const& text, std::string const& fontFamily, ZBColor const& color,
                   int width, int height)
{
    if (text.empty())
    {
        // Rests from the start. Measuring an empty string only asks the family for its face,
        // so a text object would have failed only for a family without one.
        Render::FontFamily* const family = Render::Graphics::Instance()->LoadFontFamily(fontFamily);
        // Returning here leaves mFamily null, so the text is inert and not resting.
        if (!family || !(*family)[0])
            return;
        mFamily = family;
        mFontFamily = fontFamily;
        mColor = color;
        mCharWidth = width;
        mCharHeight = height;
        mBold = false;
        mItalic = false;
        mDirty = true;
        return;
    }
    // The family goes first because it creates the text object; the calls after it do nothing
    // without one.
    setFontFamily(fontFamily);
    setText(text);
    setColor(color);
    setSize(width, height);
}

void ZBText::release(Render::Text* text)
{
    if (!text)
        return;
    text->m_Image.Reset(nullptr);
    delete text;
}

// Const because queries need it too: the object is made from the kept style on first need and
// stored in a mutable member. Gives null only for an inert text.
Render::Text* ZBText::object() const
{
    if (mTextObject || !mFamily)
        return mTextObject;
    // The steps a text made with words takes, which the family checked at construction allows.
    Render::Text* const fresh = new Render::Text(mFamily);
    // The object is adopted only after it has been measured; on a throw it is freed and the text
    // goes on resting, so a later call can try again.
    try
    {
        fresh->m_CharWidth = mCharWidth;
        fresh->m_CharHeight = mCharHeight;
        fresh->m_Bold = mBold;
        fresh->m_Italic = mItalic;
        fresh->SetColor(mColor.r, mColor.g, mColor.b);
        fresh->ComputeDimensions();
    }
    catch (...)
    {
        release(fresh);
        throw;
    }
    mTextObject = fresh;
    mDirty = true;
    return mTextObject;
}

// The reference points into the text object or at a shared empty string: it changes with setText()
// and dangles after setFontFamily() replaces the object, so copy what must last.
std::string const& ZBText::text() const
{
    static std::string const empty;
    if (resting())
        return empty;
    if (!mTextObject)
        throw NO_TEXT;
    return mTextObject->m_Text;
}

void ZBText::size(int& width, int& height) const
{
    if (resting())
    {
        width = mCharWidth;
        height = mCharHeight;
        return;
    }
    if (!mTextObject)
        throw NO_SIZE;
    width = mTextObject->m_CharWidth;
    height = mTextObject->m_CharHeight;
}

bool ZBText::bold() const
{
    return resting() ? mBold : mTextObject && mTextObject->m_Bold;
}

bool ZBText::italic() const
{
    return resting() ? mItalic : mTextObject && mTextObject->m_Italic;
}

float ZBText::width() const
{
    // An empty text measures nothing in any style.
    if (resting())
        return 0.0f;
    if (!mTextObject)
        throw NO_WIDTH;
    // Pixels over the window's width: 40 pixels in an 800 pixel window give 0.05. The casts avoid
    // an integer division, which would give 0.
    return static_cast<float>(mTextObject->m_Width) /
           static_cast<float>(Window::GameWindow::Instance()->m_width);
}

float ZBText::height() const
{
    if (resting())
        return 0.0f;
    if (!mTextObject)
        throw NO_HEIGHT;
    return static_cast<float>(mTextObject->m_Height) /
           static_cast<float>(Window::GameWindow::Instance()->m_height);
}

float ZBText::width(std::string const& other)
{
    if (!object())
        throw NO_WIDTH;
    // A copy, since setText() overwrites the string. Measuring a different string marks the
    // picture stale, so it costs a new rendering at the next textobject().
    std::string const saved = mTextObject->m_Text;
    setText(other);
    float const result = width();
    setText(saved);
    return result;
}

float ZBText::height(std::string const& other)
{
    if (!object())
        throw NO_HEIGHT;
    std::string const saved = mTextObject->m_Text;
    setText(other);
    float const result = height();
    setText(saved);
    return result;
}

void ZBText::measureCharacters(std::string const& line, std::vector<int>& extent,
                               std::vector<int>& kerning) const
{
    if (!object())
        throw NO_WIDTH;
    mTextObject->MeasureCharacters(line, extent, kerning);
}

Render::Text* ZBText::textobject() const
{
    object();
    if (mTextObject && mDirty)
    {
        mTextObject->Render();
        // Cleared only after Render() returns, so a throw leaves the text marked for another
        // attempt.
        mDirty = false;
    }
    return mTextObject;
}

Render::Texture::Image const* ZBText::renderedImage() const
{
    Render::Text* const text = textobject();
    // A text that measures nothing keeps whatever picture it had before.
    if (!text || text->m_Width <= 0 || text->m_Height <= 0)
        return nullptr;
    return text->m_Image.get();
}

void ZBText::setText(std::string const& text)
{
    if (resting() && text.empty())
        return;
    if (!object() || mTextObject->m_Text == text)
        return;
    mTextObject->m_Text = text;
    mTextObject->ComputeDimensions();
    mDirty = true;
}

void ZBText::setSize(int width, int height)
{
    if (resting() && mCharWidth == width && mCharHeight == height)
        return;
    // object() runs first and carries the kept style over, so only the new size is left to apply.
    // From here on the kept size members are no longer read.
    if (!object() || (mTextObject->m_CharWidth == width && mTextObject->m_CharHeight == height))
        return;
    mTextObject->m_CharWidth = width;
    mTextObject->m_CharHeight = height;
    mTextObject->ComputeDimensions();
    mDirty = true;
}

// Colour does not affect the size, so a resting text just stores it and nothing is measured again.
void ZBText::setColor(ZBColor color)
{
    if (resting())
    {
        mColor = color;
        mDirty = true;
        return;
    }
    if (!mTextObject)
        return;
    mTextObject->SetColor(color.r, color.g, color.b);
    mColor = color;
    mDirty = true;
}

void ZBText::setBold(bool on)
{
    if (resting() && mBold == on)
        return;
    if (!object() || mTextObject->m_Bold == on)
        return;
    mTextObject->m_Bold = on;
    mTextObject->ComputeDimensions();
    mDirty = true;
}

void ZBText::setItalic(bool on)
{
    if (resting() && mItalic == on)
        return;
    if (!object() || mTextObject->m_Italic == on)
        return;
    mTextObject->m_Italic = on;
    mTextObject->ComputeDimensions();
    mDirty = true;
}

void ZBText::setFontFamily(std::string const& path)
{
    Render::FontFamily* const family = Render::Graphics::Instance()->LoadFontFamily(path);
    if (!family)
        return;
    try
    {
        // The replacement is built and measured before the old object is released, so a family
        // that fails leaves the text unchanged.
        Render::Text* const fresh = new Render::Text(family);
        try
        {
            fresh->ComputeDimensions();
        }
        catch (...)
        {
            release(fresh);
            throw;
        }
        release(mTextObject);
        mTextObject = fresh;
        mFamily = family;
        mDirty = true;
        mFontFamily = path;
    }
    catch (...)
    {
        // The text keeps the text object it had, or stays without one.
    }
}

} // namespace GUI
