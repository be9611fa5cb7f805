/*
 * The entry works with two texts: mText holds everything that was entered, while mTextStyle holds
 * only the visible run that starts at mFirstCharIndex. Keys and setText edit mText, UpdateZBText
 * cuts the run that fits into mTextStyle, and composite paints background, highlight, text and
 * caret into mComposed, which draw merely places. The first index has to be clamped to the text
 * before anything is measured from it, and composite has to run before the size is computed,
 * because the size is read from the composed image. Receivers of the signals get copies, so they
 * may change the entry while being told.
 */
#include "gui/ZBLineEdit.h"

#include "gui/TextRuler.h"
#include "gui/ZBImage.h"
#include "gui/ZBText.h"
#include "platform/GameWindow.h"

#include <algorithm>

namespace GUI
{

namespace
{

std::string const DEFAULT_IMAGE_BG = "resources/gui/ZBLineEditBG.png";
std::string const DEFAULT_IMAGE_OVER_BG = "resources/gui/ZBLineEditOverBG.png";

char const BACKSPACE = 8;
char const ENTER = 13;
char const DELETE = 127;
float const TEXT_INSET = 0.01f;

// A control character types nothing (Tab, Escape, Delete would show as a
// box); Backspace and Enter are the two this entry acts on.
bool TypesNothing(char character)
{
    if (character == BACKSPACE || character == ENTER)
        return false;
    // Where char is signed, bytes from 128 up are negative. The test for zero or more keeps them
    // out of the control range, so they can still be typed.
    return (character >= 0 && character < ' ') || character == DELETE;
}

// The caret: two pixels wide, this share of the entry's height, in the
// text's colour.
int const CARET_PIXELS = 2;
float const CARET_HEIGHT = 0.6f;
// Behind a chosen text: a light pumpkin the dark text reads well on.
ZBColor const SELECTION_COLOR{250, 196, 120};

} // namespace

ZBLineEdit::ZBLineEdit(ZBWidget* parent, std::string const& name, ZBText* text, ZBImage* background,
                       int maxChars, ZBImage* overBackground)
    : ZBWidget(parent, name), mTextStyle(nullptr), mImageBG(background),
      mImageOverBG(overBackground), mFirstCharIndex(0), mMaxChars(-1), mFocused(false),
      mSelected(false)
{
    // A null background is replaced by the default picture, so every later step may use both
    // pointers without a test. Given or default, the destructor deletes them.
    if (!mImageBG)
        mImageBG = new ZBImage(ZBImage::SharedPicture{}, DEFAULT_IMAGE_BG);
    if (!mImageOverBG)
        mImageOverBG = new ZBImage(ZBImage::SharedPicture{}, DEFAULT_IMAGE_OVER_BG);
    setMaxChars(maxChars);
    mTextStyle = text ? text : new ZBText(std::string());
    mText = mTextStyle->text();
    // The widget's size is taken from the composed image, so the image must be fitted before the
    // two compute calls.
    composite();
    computeWidth();
    computeHeight();
    keyPressed.hook(this, &ZBLineEdit::keyPressHandler);
    focusGained.hook(this, &ZBLineEdit::gainFocus);
    focusLost.hook(this, &ZBLineEdit::loseFocus);
}

ZBLineEdit::~ZBLineEdit()
{
    delete mTextStyle;
    delete mImageBG;
    delete mImageOverBG;
}

void ZBLineEdit::draw()
{
    mComposed.drawAt(absolutePosition());
}

void ZBLineEdit::drawOff()
{
    mComposed.drawOff();
}

void ZBLineEdit::computeWidth()
{
    fitWidth(mComposed.width());
}

void ZBLineEdit::computeHeight()
{
    fitHeight(mComposed.height());
}

void ZBLineEdit::setMouseOver()
{
    // The repaint is needed only when the state really flips, since composite chooses the
    // background by mouseOver.
    if (!changeMouseOver(true))
        return;
    composite();
    computeWidth();
    computeHeight();
}

void ZBLineEdit::setMouseOut()
{
    if (!changeMouseOver(false))
        return;
    composite();
    computeWidth();
    computeHeight();
}

void ZBLineEdit::setFirstCharIndex(int index)
{
    // The bound is the length of the visible run: with 10 characters shown, 0 to 9 are taken. In
    // an empty entry every index is refused.
    if (index < 0 || index >= static_cast<int>(mTextStyle->text().size()))
        return;
    mFirstCharIndex = index;
}

void ZBLineEdit::setMaxChars(int maxChars)
{
    mMaxChars = maxChars < 0 ? -1 : maxChars;
}

void ZBLineEdit::gainFocus()
{
    if (mFocused)
        return;
    mFocused = true;
    composite();
}

void ZBLineEdit::loseFocus()
{
    // A text can be chosen without the entry having focus, so either flag alone is enough to need
    // the repaint.
    if (!mFocused && !mSelected)
        return;
    mFocused = false;
    mSelected = false;
    composite();
}

// An empty entry can be marked too; composite then paints no highlight, and the next Backspace
// only clears the mark.
void ZBLineEdit::selectAll()
{
    if (mSelected)
        return;
    mSelected = true;
    composite();
}

void ZBLineEdit::setText(std::string const& text)
{
    if (text == mText)
        return;
    // A new text ends the choice and is cut to the limit: with a limit of 5, "abcdefg" is kept as
    // "abcde".
    mSelected = false;
    if (mMaxChars != -1 && text.size() > static_cast<std::size_t>(mMaxChars))
        mText = text.substr(0, static_cast<std::size_t>(mMaxChars));
    else
        mText = text;
    // The view goes back to the start of the text, unlike typing, which follows its end.
    mFirstCharIndex = 0;
    UpdateZBText();
    // A receiver may set the text again; the others still hear this one.
    std::string const changed = mText;
    textChanged.emit(changed);
}

void ZBLineEdit::keyPressHandler(KeyButtonEvent event)
{
    if (!event.pressed || TypesNothing(event.character))
        return;
    // A chosen text goes at the first key that edits: a Backspace takes it
    // all, a character takes its place.
    bool replaced = false;
    // Enter leaves the choice standing. For other keys the whole text goes first, and replaced
    // records that something was removed, so that the Backspace branch below does not take a
    // further character and the change is still announced.
    if (mSelected && event.character != ENTER)
    {
        mSelected = false;
        replaced = !mText.empty();
        mText.clear();
        mFirstCharIndex = 0;
        if (event.character == BACKSPACE && !replaced)
        {
            composite();
            return;
        }
    }
    if (event.character == BACKSPACE)
    {
        if (!replaced)
        {
            if (mText.empty())
                return;
            mText.pop_back();
            // The index may now lie one past the shorter text, and tailWidth would throw on such a
            // start. When what remains fills at most half of the usable width, one earlier
            // character is brought back into view per Backspace.
            clampFirstChar();
            if (TextLessThanHalf() && mFirstCharIndex > 0)
                --mFirstCharIndex;
        }
    }
    else if (event.character == ENTER)
    {
        // The copy keeps the announced text intact if a receiver clears or replaces the entry's
        // text.
        std::string const entered = mText;
        activated.emit(entered);
        return;
    }
    else
    {
        if (mMaxChars != -1 && mText.size() >= static_cast<std::size_t>(mMaxChars))
        {
            if (replaced)
                textChanged.emit(mText);
            return;
        }
        mText.push_back(event.character);
        clampFirstChar();
        // Bring the end into view; a character that cannot fit at all
        // leaves the view empty rather than running past the text.
        // The text from the first visible character on is measured once.
        std::size_t const first = static_cast<std::size_t>(mFirstCharIndex);
        TextRuler const tail(*mTextStyle, mText.substr(first));
        while (!AllTextFits(tail, static_cast<std::size_t>(mFirstCharIndex) - first) &&
               mFirstCharIndex < static_cast<int>(mText.size()))
            ++mFirstCharIndex;
    }
    // The first index is settled by now, so the visible run can be cut from it.
    UpdateZBText();
    composite();
    computeWidth();
    computeHeight();
    std::string const changed = mText;
    textChanged.emit(changed);
}

float ZBLineEdit::usableWidth() const
{
    // The inset is the gap left of the text, so an entry 0.30 wide has 0.29 for characters.
    return width() - TEXT_INSET;
}

void ZBLineEdit::clampFirstChar()
{
    // An index equal to the length is allowed: it means an empty view, and substr accepts it as a
    // start.
    if (mFirstCharIndex < 0)
        mFirstCharIndex = 0;
    if (mFirstCharIndex > static_cast<int>(mText.size()))
        mFirstCharIndex = static_cast<int>(mText.size());
}

float ZBLineEdit::tailWidth()
{
    return mTextStyle->width(mText.substr(static_cast<std::size_t>(mFirstCharIndex)));
}

bool ZBLineEdit::AllTextFits(TextRuler const& tail, std::size_t skip) const
{
    return tail.width(skip, tail.size()) <= usableWidth();
}

bool ZBLineEdit::TextLessThanHalf()
{
    return tailWidth() <= usableWidth() * 0.5f;
}

void ZBLineEdit::UpdateZBText()
{
    clampFirstChar();
    // The run is shortened from its end until it fits. With 12 characters and a first index of 4,
    // n starts at 8; if only 6 fit, characters 4 to 9 are shown.
    std::size_t const first = static_cast<std::size_t>(mFirstCharIndex);
    std::size_t n = mText.size() - first;
    // Stops at the empty part, which an entry narrower than the inset
    // cannot fit either.
    if (n > 0)
    {
        TextRuler const tail(*mTextStyle, mText.substr(first));
        while (n > 0 && tail.width(0, n) > usableWidth())
            --n;
    }
    mTextStyle->setText(mText.substr(first, n));
    composite();
}

void ZBLineEdit::composite()
{
    // Taking the larger of both sizes keeps the entry from changing size when the pointer enters
    // or leaves.
    float const w =
        mImageBG->width() >= mImageOverBG->width() ? mImageBG->width() : mImageOverBG->width();
    float const h =
        mImageBG->height() >= mImageOverBG->height() ? mImageBG->height() : mImageOverBG->height();
    mComposed.fit(w, h);
    mComposed->draw(mouseOver ? *mImageOverBG : *mImageBG, 0.0f, 0.0f, false, false);
    // The highlight must be painted before the text, or it would cover it. An empty text counts as
    // 0 wide, which puts the caret at the inset.
    float const textW = mText.empty() ? 0.0f : mTextStyle->width();
    if (mSelected && !mText.empty())
        mComposed->fillRect(SELECTION_COLOR, TEXT_INSET, (h - mTextStyle->height()) * 0.5f, textW,
                            mTextStyle->height());
    if (!mText.empty())
        mComposed->draw(*mTextStyle, TEXT_INSET, (h - mTextStyle->height()) * 0.5f, false, true);
    if (mFocused)
    {
        Window::GameWindow const* const window = Window::GameWindow::Instance();
        // Widths are shares of the window's width, so in a window 800 pixels wide the caret is 2 /
        // 800 = 0.0025. The minimum below keeps it inside the right edge when the text fills the
        // entry.
        float const caretW = static_cast<float>(CARET_PIXELS) / static_cast<float>(window->m_width);
        float const x = std::min(TEXT_INSET + textW, w - caretW);
        // The caret is centred by leaving half of the remaining 0.4 above it: at a height of 0.05
        // it starts at 0.01 and is 0.03 tall.
        mComposed->fillRect(mTextStyle->color(), x, h * (1.0f - CARET_HEIGHT) * 0.5f, caretW,
                            h * CARET_HEIGHT);
    }
}

} // namespace GUI
