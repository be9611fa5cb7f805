/*
 * Shows a scrollable list of one-line choices with an optional scrollbar, all painted into one
 * composed image. Changes go through composite, which fits the image and marks a paint as due;
 * draw and composedImage carry it out. mTopIndex and mSelectedIndex count from the front of
 * mChoices, so dropping choices there has to shift both. The scroll buttons are not drawn as
 * widgets of their own: the list box paints their pictures, sorts mouse events by region and
 * passes on those that fall on a button, whose click signals come back as scroll steps.
 */
#include "gui/ZBListBox.h"

#include "gui/ZBImage.h"
#include "gui/TextRuler.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBText.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace GUI
{

namespace
{

std::string const DEFAULT_IMAGE_CHOICE_BG = "resources/gui/ZBListBoxChoiceBG.png";
std::string const DEFAULT_IMAGE_CHOICE_SELECTED_BG = "resources/gui/ZBListBoxChoiceSelectedBG.png";
std::string const DEFAULT_IMAGE_SCROLL_MIDDLE = "resources/gui/ZBListBoxScrollMiddle.png";
std::string const DEFAULT_IMAGE_SCROLL_TAB = "resources/gui/ZBListBoxScrollTab.png";
std::string const DEFAULT_IMAGE_SCROLLUP_UP = "resources/gui/ZBListBoxScrollUpUp.png";
std::string const DEFAULT_IMAGE_SCROLLUP_DOWN = "resources/gui/ZBListBoxScrollUpDown.png";
std::string const DEFAULT_IMAGE_SCROLLUP_OVER = "resources/gui/ZBListBoxScrollUpOver.png";
std::string const DEFAULT_IMAGE_SCROLLDOWN_UP = "resources/gui/ZBListBoxScrollDownUp.png";
std::string const DEFAULT_IMAGE_SCROLLDOWN_DOWN = "resources/gui/ZBListBoxScrollDownDown.png";
std::string const DEFAULT_IMAGE_SCROLLDOWN_OVER = "resources/gui/ZBListBoxScrollDownOver.png";

int const DEFAULT_ROWS = 5;
// More rows than a texture page can show are never needed.
int const MAX_ROWS = 256;
float const TEXT_INSET = 0.01f;
// keepNewestChoices recognises the later rows of a wrapped text by this prefix, so both places
// must use the same one. A choice that itself begins with three spaces is taken for such a row.
std::string const WRAP_INDENT = "   ";

ZBImage* defaultPicture(std::string const& fileName)
{
    // The caller owns the new picture.
    return new ZBImage(fileName, "", true);
}

ZBPushButton* defaultButton(std::string const& name, std::string const& up, std::string const& down,
                            std::string const& over)
{
    ZBImage* const upImage = defaultPicture(up);
    ZBImage* const downImage = defaultPicture(down);
    ZBImage* const overImage = defaultPicture(over);
    // The button gets no parent, so it lives outside the widget tree; the list box deletes it and
    // hands it its mouse events.
    return new ZBPushButton(nullptr, name, new ZBText(std::string()), upImage, downImage,
                            overImage);
}

} // namespace

ZBListBox::ZBListBox(ZBWidget* parent, std::string const& name, int choicesAtOnce,
                     bool haveScrollbar, ZBImage* imageChoiceBG, ZBImage* imageChoiceSelectedBG,
                     ZBPushButton* scrollUpPB, ZBPushButton* scrollDownPB,
                     ZBImage* imageScrollMiddle, ZBImage* imageScrollTab, bool wrap)
    : ZBMultiChoice(parent, name), mTopIndex(0), mImageChoiceBG(imageChoiceBG),
      mImageChoiceSelectedBG(imageChoiceSelectedBG), mImageScrollMiddle(imageScrollMiddle),
      mImageScrollTab(imageScrollTab), mScrollUpPB(scrollUpPB), mScrollDownPB(scrollDownPB),
      mChoicesAtOnce(0), mSelectedIndex(-1), mHaveScrollbar(haveScrollbar), mWrapText(wrap),
      mAlive(std::make_shared<bool>(true))
{
    // Every picture and button must exist before composite below, because the geometry reads their
    // sizes even when there is no scrollbar.
    if (!mImageChoiceBG)
        mImageChoiceBG = defaultPicture(DEFAULT_IMAGE_CHOICE_BG);
    if (!mImageChoiceSelectedBG)
        mImageChoiceSelectedBG = defaultPicture(DEFAULT_IMAGE_CHOICE_SELECTED_BG);
    if (!mImageScrollMiddle)
        mImageScrollMiddle = defaultPicture(DEFAULT_IMAGE_SCROLL_MIDDLE);
    if (!mImageScrollTab)
        mImageScrollTab = defaultPicture(DEFAULT_IMAGE_SCROLL_TAB);
    if (!mScrollUpPB)
        mScrollUpPB = defaultButton("ZBListBox Scroll Up", DEFAULT_IMAGE_SCROLLUP_UP,
                                    DEFAULT_IMAGE_SCROLLUP_DOWN, DEFAULT_IMAGE_SCROLLUP_OVER);
    if (!mScrollDownPB)
        mScrollDownPB = defaultButton("ZBListBox Scroll Down", DEFAULT_IMAGE_SCROLLDOWN_UP,
                                      DEFAULT_IMAGE_SCROLLDOWN_DOWN, DEFAULT_IMAGE_SCROLLDOWN_OVER);
    // A negative count means the default of 5 rows and 300 is cut to 256, while 0 is kept as it
    // is.
    mChoicesAtOnce = choicesAtOnce < 0 ? DEFAULT_ROWS : std::min(choicesAtOnce, MAX_ROWS);

    mousePressed.hook(this, &ZBListBox::mousePressHandler);
    // Both click signals lead to the same step, so a double click scrolls as well.
    mScrollUpPB->clicked.hook(this, &ZBListBox::doScrollUp);
    mScrollUpPB->doubleClicked.hook(this, &ZBListBox::doScrollUp);
    mScrollDownPB->clicked.hook(this, &ZBListBox::doScrollDown);
    mScrollDownPB->doubleClicked.hook(this, &ZBListBox::doScrollDown);
    mouseMoved.hook(this, &ZBListBox::mouseOverHandler);
    mouseExited.hook(this, &ZBListBox::mouseOutHandler);

    composite();
    computeWidth();
    computeHeight();
}

// Lowering the shared flag tells a handler still running further up the stack, which holds its own
// copy, that the list box is gone.
ZBListBox::~ZBListBox()
{
    *mAlive = false;
    delete mImageChoiceBG;
    delete mImageChoiceSelectedBG;
    delete mScrollUpPB;
    delete mScrollDownPB;
    delete mImageScrollMiddle;
    delete mImageScrollTab;
}

// Geometry

float ZBListBox::rowWidth() const
{
    // The wider background counts, so a row keeps its place whichever of the two it is painted
    // with.
    return std::max(mImageChoiceBG->width(), mImageChoiceSelectedBG->width());
}

float ZBListBox::barWidth() const
{
    // Without a scrollbar the buttons and pictures still exist but take up no width.
    if (!mHaveScrollbar)
        return 0.0f;
    return std::max({mImageScrollMiddle->width(), mImageScrollTab->width(), mScrollDownPB->width(),
                     mScrollUpPB->width()});
}

float ZBListBox::rowHeight() const
{
    return std::max(mImageChoiceBG->height(), mImageChoiceSelectedBG->height());
}

float ZBListBox::totalHeight() const
{
    // The list is never lower than its two buttons together. With buttons of 0.03 and rows of
    // 0.04, five rows give 0.20, but a single row gives 0.06.
    return std::max(static_cast<float>(mChoicesAtOnce) * rowHeight(),
                    mScrollUpPB->height() + mScrollDownPB->height());
}

float ZBListBox::trackHeight() const
{
    // This reads the widget's height, so computeHeight must have run since the last change of
    // size.
    return height() - mScrollUpPB->height() - mScrollDownPB->height();
}

ZBListBox::Region ZBListBox::regionAt(float rx, float ry) const
{
    // Positions are relative to the list's corner. With buttons 0.03 high and a track of 0.14, a
    // point right of the rows is on the up button at 0.02, on the track at 0.10 and on the down
    // button at 0.18. Without a scrollbar every point belongs to the rows.
    if (!(rx > mImageChoiceBG->width()) || !mHaveScrollbar)
        return Region::Rows;
    if (ry < mScrollUpPB->height())
        return Region::UpButton;
    if (ry > mScrollUpPB->height() + trackHeight())
        return Region::DownButton;
    return Region::Track;
}

// Drawing and size

void ZBListBox::draw()
{
    // The rows may have changed since the last frame, so a paint that is due must come before the
    // image is shown.
    paintIfPending();
    mComposed.drawAt(absolutePosition());
}

void ZBListBox::drawOff()
{
    mComposed.drawOff();
}

void ZBListBox::computeWidth()
{
    fitWidth(mComposed.width());
}

void ZBListBox::computeHeight()
{
    fitHeight(mComposed.height());
}

void ZBListBox::composite()
{
    // The size is known at once (the widget's width and height follow it);
    // the rows are painted once before the picture is next shown or read,
    // however many changes came in between: a chat that takes many lines
    // in one frame paints its rows once, not once a line.
    mComposed.fit(rowWidth() + barWidth(), totalHeight());
    mPaintPending = true;
}

ZBImage* ZBListBox::composedImage() const
{
    // Whoever reads the picture must not see old rows, so a due paint is done here too, although
    // the method is const.
    paintIfPending();
    return mComposed.get();
}

void ZBListBox::paintIfPending() const
{
    // While there is no image the mark stays set, so the paint is made up for once one exists.
    if (!mPaintPending || !mComposed.get())
        return;
    mPaintPending = false;
    float const rowW = rowWidth();
    float const totalH = totalHeight();

    // The first row shown, reached from the nearer end of the list: a chat
    // that follows its newest line never walks its whole history.
    int const count = static_cast<int>(mChoices.size());
    // With 1000 choices and a top index of 995, this steps back 5 from the end instead of forward
    // 995. A top index past the end yields end, and the loop below then paints empty rows.
    auto choice = mChoices.begin();
    if (mTopIndex >= count)
        choice = mChoices.end();
    else if (mTopIndex <= count / 2)
        std::advance(choice, mTopIndex);
    else
        choice = std::prev(mChoices.end(), count - mTopIndex);
    ZBText text(std::string{});
    float y = 0.0f;
    // The counter runs over list indices rather than screen rows, so it compares directly with
    // mSelectedIndex; a selection of -1 matches none. Rows beyond the last choice still get their
    // background.
    for (int i = mTopIndex; i < mTopIndex + mChoicesAtOnce; ++i)
    {
        ZBImage const& bg = i == mSelectedIndex ? *mImageChoiceSelectedBG : *mImageChoiceBG;
        mComposed->draw(bg, 0.0f, y, false, false);
        if (choice != mChoices.end())
        {
            text.setText(*choice);
            if (text.width() > bg.width())
            {
                // The longest start that fits, at least one character, or
                // nothing when not even that fits.
                TextRuler const ruler(text, *choice);
                // The text is cut for display only; the stored choice stays whole.
                std::size_t n = choice->size();
                while (n > 1 && ruler.width(0, n) > bg.width())
                    --n;
                text.setText(ruler.width(0, n) > bg.width() ? std::string() : choice->substr(0, n));
            }
            mComposed->draw(text, TEXT_INSET, y + std::fabs(bg.height() - text.height()) * 0.5f,
                            false, true);
            ++choice;
        }
        y += bg.height();
    }

    if (mHaveScrollbar)
        paintScrollbar(rowW, totalH);
}

void ZBListBox::paintScrollbar(float rowW, float totalH) const
{
    ZBImage const* const up = mScrollUpPB->composedImage();
    ZBImage const* const down = mScrollDownPB->composedImage();
    mComposed->draw(*up, rowW, 0.0f, false, false);
    // The down button is placed from the bottom edge, so it ends flush with the list.
    mComposed->draw(*down, rowW, totalH - down->height(), false, false);

    float const upH = mScrollUpPB->height();
    float const h = totalH - upH - mScrollDownPB->height();
    float const tileH = mImageScrollMiddle->height();
    // Whole tiles come first, then one piece for the rest. A track of 0.14 with tiles of 0.04
    // takes 3 tiles and a piece 0.02 high. The test also keeps a picture of no height from
    // dividing by zero.
    if (tileH > 0.0f && h > 0.0f)
    {
        int const n = static_cast<int>(h / tileH);
        float y = upH;
        for (int i = 0; i < n; ++i)
        {
            mComposed->draw(*mImageScrollMiddle, rowW, y, false, false);
            y += tileH;
        }
        mComposed->draw(*mImageScrollMiddle, rowW, y, mImageScrollMiddle->width(),
                        h - static_cast<float>(n) * tileH, false, true);
    }

    int const count = numChoices();
    if (count > 0)
    {
        // A top index left past the end puts the tab at the end of the track.
        int const top = std::min(mTopIndex, count - 1);
        float const room =
            mComposed->height() - mScrollDownPB->height() - upH - mImageScrollTab->height();
        // The tab moves by the share of choices above the top row: with room for 0.10, 20 choices
        // and a top index of 5 it sits 0.025 below the up button. An empty list has no tab, which
        // also avoids a division by zero.
        float const tabY = upH + room * static_cast<float>(top) / static_cast<float>(count);
        mComposed->draw(*mImageScrollTab, rowW, tabY, false, false);
    }
}

// Choices

void ZBListBox::insertChoice(std::string const& text)
{
    ZBText t(std::string{});
    float const available = width() - mScrollUpPB->width() - TEXT_INSET;
    // Each row after the first is indented; every row takes at least one
    // character of the text, so wrapping always ends.
    std::string prefix;
    std::string rest = text;
    // Without wrapping, or with no room to wrap in, the text is stored as a single row and is cut
    // only when painted.
    if (!mWrapText || !(available > 0.0f))
    {
        ZBMultiChoice::insertChoice(text);
        composite();
        return;
    }
    // The text's glyphs are measured once; a row after the first measures
    // only its indent and its first character.
    TextRuler const ruler(t, text);
    // start is the place of rest within the whole text; the two must advance together, because the
    // ruler measures by position in the whole text. If 10 characters fit a first row and 8 fit
    // after the indent, 25 characters become rows of 10, 8 and 7.
    std::size_t start = 0;
    while (true)
    {
        // rest is not empty here once a prefix is set, since the loop returns as soon as the text
        // is used up; rest[0] relies on that.
        std::unique_ptr<TextRuler const> const lead =
            prefix.empty() ? nullptr : std::make_unique<TextRuler const>(t, prefix + rest[0]);
        // The row's width with `count` characters of the text.
        auto const rowWidth = [&](std::size_t count)
        { return lead ? ruler.widthAfter(*lead, start, count) : ruler.width(start, count); };
        // What is left fits, so it becomes the last row after the loop. An empty text ends up as
        // one empty row.
        if (!(rowWidth(rest.size()) > available))
            break;
        // The longest start that fits, but never less than one character
        // of the text.
        std::size_t n = rest.size();
        while (n > 1 && rowWidth(n) > available)
            --n;
        ZBMultiChoice::insertChoice(prefix + rest.substr(0, n));
        rest = rest.substr(n);
        start += n;
        prefix = WRAP_INDENT;
        // This happens when the last character alone is wider than the room. Returning here avoids
        // adding a row that holds only the indent.
        if (rest.empty())
        {
            composite();
            return;
        }
    }
    ZBMultiChoice::insertChoice(prefix + rest);
    composite();
}

void ZBListBox::removeChoice(std::string const& text)
{
    // A text that is not in the list causes no repaint.
    if (indexFromChoice(text) == -1)
        return;
    ZBMultiChoice::removeChoice(text);
    composite();
}

void ZBListBox::clearChoices()
{
    // The selection has to go with the choices, as its index would otherwise point at whatever is
    // inserted next. No signal is sent.
    mChoices.clear();
    mSelectedIndex = -1;
    composite();
}

void ZBListBox::keepNewestChoices(int rows)
{
    if (rows < 0)
        return;
    int dropped = 0;
    // Choices go from the front, the oldest end, and a count of 0 empties the list.
    while (static_cast<int>(mChoices.size()) > rows)
    {
        mChoices.pop_front();
        ++dropped;
    }
    // A wrapped text goes whole: its indented rows follow its first one.
    if (dropped > 0 && mWrapText)
        while (!mChoices.empty() &&
               mChoices.front().compare(0, WRAP_INDENT.size(), WRAP_INDENT) == 0)
        {
            mChoices.pop_front();
            ++dropped;
        }
    if (dropped == 0)
        return;
    // Both indices shift with the list. After dropping 3, a top index of 50 becomes 47 and a
    // selection of 10 becomes 7, while a selected row among those dropped leaves none selected.
    // The top index stops at 0.
    mTopIndex = std::max(0, mTopIndex - dropped);
    mSelectedIndex = mSelectedIndex < dropped ? -1 : mSelectedIndex - dropped;
    composite();
}

std::string ZBListBox::choiceFromIndex(unsigned int index) const
{
    // The list is walked from the front. An index past the end gives an empty text, which a caller
    // cannot tell from an empty choice.
    unsigned int i = 0;
    for (std::string const& choice : mChoices)
        if (i++ == index)
            return choice;
    return std::string();
}

void ZBListBox::setChoiceText(unsigned int index, std::string const& text)
{
    // An index past the end changes nothing, and the new text stays one row without being wrapped.
    unsigned int i = 0;
    for (std::string& choice : mChoices)
        if (i++ == index)
        {
            choice = text;
            return;
        }
}

int ZBListBox::indexFromChoice(std::string const& text) const
{
    // Of several equal choices the first one is found; -1 means there is none.
    int i = 0;
    for (std::string const& choice : mChoices)
    {
        if (choice == text)
            return i;
        ++i;
    }
    return -1;
}

std::string ZBListBox::selectedChoice() const
{
    if (mChoices.empty())
        return std::string();
    auto it = mChoices.begin();
    for (int i = 0; i < mSelectedIndex && it != mChoices.end(); ++i)
        ++it;
    return it == mChoices.end() ? std::string() : *it;
}

// The index is not checked and no signal is sent here; both are left to the callers.
void ZBListBox::select(int index)
{
    mSelectedIndex = index;
    composite();
}

void ZBListBox::setSelectedIndex(int index)
{
    if (index < 0 || index >= numChoices())
        return;
    select(index);
    // A receiver of indexChanged may delete this list box. The local copy keeps the flag itself
    // alive, so it can be read afterwards without touching a member.
    std::shared_ptr<bool> const alive = mAlive;
    indexChanged.emit(index);
    if (!*alive)
        return;
    // The text is read after the first signal, so it reflects what receivers did to the list, and
    // it is passed as a copy that later changes cannot disturb.
    std::string const chosen = choiceFromIndex(static_cast<unsigned int>(index));
    itemChanged.emit(chosen);
}

// Scrolling

void ZBListBox::setTopIndex(int index)
{
    // There is no upper limit: a top index past the end is kept and paints empty rows.
    if (index < 0)
        return;
    mTopIndex = index;
    composite();
}

void ZBListBox::setBottomIndex(unsigned int index)
{
    if (index > static_cast<unsigned int>(numChoices()) - 1u)
        return;
    // The subtraction is done in a signed type, since an unsigned one would wrap below zero. With
    // 5 rows, index 9 gives a top of 5, showing 5 to 9; index 2 gives -2, which becomes 0.
    long long const top = static_cast<long long>(index) - mChoicesAtOnce + 1;
    mTopIndex = top < 0 ? 0 : static_cast<int>(top);
}

void ZBListBox::doScrollUp()
{
    if (mTopIndex <= 0)
        return;
    --mTopIndex;
    composite();
    computeWidth();
    computeHeight();
}

void ZBListBox::doScrollDown()
{
    // Scrolling ends once the last choice is on the last row: with 12 choices and 5 rows, 7 is the
    // furthest top index reached this way.
    if (mTopIndex + mChoicesAtOnce >= numChoices())
        return;
    ++mTopIndex;
    composite();
    computeWidth();
    computeHeight();
}

void ZBListBox::setChoicesAtOnce(int n)
{
    if (n < 0)
        return;
    // The limit is the constructor's, but a negative count is ignored here instead of choosing the
    // default. composite must come before the size calls, which read the image it fits.
    mChoicesAtOnce = std::min(n, MAX_ROWS);
    composite();
    computeHeight();
    computeWidth();
}

// Mouse

void ZBListBox::mousePressHandler(MouseButtonEvent event)
{
    ZBPoint const at = absolutePosition();
    float const rx = event.x - at.x;
    float const ry = event.y - at.y;
    switch (regionAt(rx, ry))
    {
    case Region::UpButton:
        // The button handles the event itself; a click it recognises comes back through the hooks
        // to doScrollUp.
        mScrollUpPB->mousePressed.emit(event);
        return;
    case Region::DownButton:
        mScrollDownPB->mousePressed.emit(event);
        return;
    case Region::Track:
    {
        float const track = trackHeight();
        if (!(track > 0.0f))
            return;
        // The place on the track picks the top row in proportion. With a button of 0.03 and a
        // track of 0.14, a point at 0.10 gives 0.5, and of 40 choices number 20 comes to the top.
        // Press and release both act here.
        float const fraction = (ry - mScrollUpPB->height()) / track;
        if (!(fraction >= 0.0f && fraction <= 1.0f))
            return;
        int const t = static_cast<int>(fraction * static_cast<float>(numChoices()));
        if (t == mTopIndex)
            return;
        mTopIndex = t;
        composite();
        computeWidth();
        computeHeight();
        return;
    }
    case Region::Rows:
        break;
    }
    // Rows are chosen on release, so the press is ignored.
    if (event.pressed)
        return;
    float const rowH = mImageChoiceBG->height();
    // The negated tests also refuse values that are not numbers. The upper bound of 4096 rows
    // keeps the conversion to int below within range.
    if (!(rowH > 0.0f) || !(ry >= 0.0f) || !(ry / rowH < static_cast<float>(MAX_ROWS * 16)))
        return;
    // With rows 0.04 high and a top index of 7, a point at 0.10 lies in screen row 2 and so means
    // choice 9. Empty rows and the row already selected send no signal.
    int const t = static_cast<int>(ry / rowH) + mTopIndex;
    if (t == mSelectedIndex || t >= numChoices())
        return;
    select(t);
    computeWidth();
    computeHeight();
    // The same guard as in setSelectedIndex: a receiver may delete the list box between the two
    // signals.
    std::shared_ptr<bool> const alive = mAlive;
    indexChanged.emit(t);
    if (!*alive)
        return;
    std::string const chosen = choiceFromIndex(static_cast<unsigned int>(t));
    itemChanged.emit(chosen);
}

// Tells a button still marked as under the pointer that the pointer has left, since the list box
// passes mouse events on to its buttons itself.
void ZBListBox::exitButtons()
{
    if (mScrollDownPB->isMouseOver())
        mScrollDownPB->mouseExited.emit();
    if (mScrollUpPB->isMouseOver())
        mScrollUpPB->mouseExited.emit();
}

void ZBListBox::mouseOverHandler(MouseButtonEvent event)
{
    ZBPoint const at = absolutePosition();
    float const rx = event.x - at.x;
    float const ry = event.y - at.y;
    switch (regionAt(rx, ry))
    {
    case Region::UpButton:
        mScrollUpPB->mouseMoved.emit(event);
        return;
    case Region::DownButton:
        mScrollDownPB->mouseMoved.emit(event);
        return;
    case Region::Track:
        exitButtons();
        // Dragging along the track is treated like a click at each new place, so the tab follows
        // the pointer. The point is on the track again in that call, so no row can be chosen by
        // it.
        if (event.pressed)
            mousePressHandler(MouseButtonEvent{event.button, false, event.x, event.y});
        return;
    case Region::Rows:
        exitButtons();
        return;
    }
}

void ZBListBox::mouseOutHandler()
{
    // A pointer that leaves the list straight from a button reaches no other region, so the button
    // is released here.
    exitButtons();
}

} // namespace GUI
