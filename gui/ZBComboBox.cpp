/*
 * Paints the whole drop-down, closed line or open list, into one composed image and repaints it
 * when the choice, the list or the state changes. expand and collapse work in a fixed order: set
 * mState, compose, take the size from the new image, then emit. mousePressHandler opens a closed
 * box, and on an open one turns the pointer's height into a row, selects it, reports it and
 * collapses.
 */
#include "gui/ZBComboBox.h"

#include "gui/ZBImage.h"
#include "gui/ZBText.h"

#include <algorithm>
#include <cmath>

namespace GUI
{

namespace
{

std::string const DEFAULT_IMAGE_BASE_BG = "resources/gui/ZBComboBoxBaseBG.png";
std::string const DEFAULT_IMAGE_CHOICES_BG = "resources/gui/ZBComboBoxChoicesBG.png";

float const TEXT_INSET = 0.01f;
// A row number past any list, still an int when it is reported.
float const MostRows = 1.0e9f;

} // namespace

ZBComboBox::ZBComboBox(ZBWidget* parent, std::string const& name, ZBImage* base, ZBImage* choices,
                       ZBText* text)
    : ZBMultiChoice(parent, name), mState(Collapsed), mBase(base), mChoicesBG(choices), mText(text),
      mAlive(std::make_shared<bool>(true))
{
    if (!mBase)
        mBase = new ZBImage(ZBImage::SharedPicture{}, DEFAULT_IMAGE_BASE_BG);
    if (!mChoicesBG)
        mChoicesBG = new ZBImage(ZBImage::SharedPicture{}, DEFAULT_IMAGE_CHOICES_BG);
    if (!mText)
        mText = new ZBText(std::string());
    mousePressed.hook(this, &ZBComboBox::mousePressHandler);
    // Needs the pictures and the text from above, and must precede the two size calls, which read
    // the composed image.
    composite();
    computeWidth();
    computeHeight();
}

ZBComboBox::~ZBComboBox()
{
    *mAlive = false;
    delete mBase;
    delete mChoicesBG;
    delete mText;
}

void ZBComboBox::composite()
{
    float w = mBase->width();
    float h = mBase->height();
    if (mState == Expanded)
    {
        w = mBase->width() >= mChoicesBG->width() ? mBase->width() : mChoicesBG->width();
        // Three choices with rows 20 high under a base 30 high make 20 * 3 + 30 = 90.
        h = mChoicesBG->height() * static_cast<float>(numChoices()) + mBase->height();
    }
    // Made anew at every change, size kept or not: the new sprite stays off
    // until the next draw.
    mComposed.renew(w, h);
    mComposed->draw(*mBase, 0.0f, 0.0f, false, false);
    if (mState == Collapsed)
    {
        mText->setText(mCurrentChoice);
        mComposed->draw(*mText, TEXT_INSET, (h - mText->height()) * 0.5f, false, true);
    }
    else
    {
        // Rows begin right under the base, at 30, 50 and 70 for a base of 30 and rows of 20;
        // mousePressHandler relies on the same spacing to find a row.
        float y = mBase->height();
        for (std::string const& choice : mChoices)
        {
            // Rows past the largest image are cut off anyway.
            if (y >= mComposed->height() && mComposed->height() > 0.0f)
                break;
            mComposed->draw(*mChoicesBG, 0.0f, y, false, false);
            // One text object serves every row, so each choice must be drawn before the next
            // replaces it.
            mText->setText(choice);
            mComposed->draw(*mText, TEXT_INSET,
                            y + std::fabs((mChoicesBG->height() - mText->height()) * 0.5f), false,
                            true);
            y += mChoicesBG->height();
        }
    }
    mComposed->reloadTexture();
}

void ZBComboBox::draw()
{
    mComposed.drawAt(absolutePosition());
}

void ZBComboBox::drawOff()
{
    mComposed.drawOff();
}

void ZBComboBox::computeWidth()
{
    fitWidth(mComposed.width());
}

void ZBComboBox::computeHeight()
{
    fitHeight(mComposed.height());
}

void ZBComboBox::insertChoice(std::string const& text)
{
    // Asked before the insertion, because the new entry would change the answer.
    if (empty())
        mCurrentChoice = text;
    ZBMultiChoice::insertChoice(text);
    composite();
    // The closed image takes its height from the base alone, so a longer list matters only while
    // open.
    if (mState == Expanded)
        computeHeight();
}

void ZBComboBox::removeChoice(std::string const& text)
{
    // An unknown text leaves the list as it is and saves a repaint.
    if (std::find(mChoices.begin(), mChoices.end(), text) == mChoices.end())
        return;
    ZBMultiChoice::removeChoice(text);
    composite();
    if (mState == Expanded)
        computeHeight();
}

void ZBComboBox::clearChoices()
{
    if (mChoices.empty())
        return;
    mChoices.clear();
    composite();
}

void ZBComboBox::expand()
{
    if (mState == Expanded)
        return;
    mState = Expanded;
    composite();
    computeWidth();
    computeHeight();
    expanded.emit();
}

void ZBComboBox::collapse()
{
    if (mState == Collapsed)
        return;
    mState = Collapsed;
    composite();
    computeWidth();
    computeHeight();
    collapsed.emit();
}

void ZBComboBox::setState(State state)
{
    if (state == Collapsed)
        collapse();
    else if (state == Expanded)
        expand();
}

void ZBComboBox::setSelectedIndex(unsigned int index)
{
    auto it = mChoices.begin();
    for (unsigned int i = 0; i < index && it != mChoices.end(); ++i)
        ++it;
    // An index past the list stops at the end and changes nothing: with three choices, index 7
    // ends the walk after three steps.
    if (it == mChoices.end() || *it == mCurrentChoice)
        return;
    mCurrentChoice = *it;
    composite();
}

void ZBComboBox::setSelectedChoice(std::string const& text)
{
    if (text == mCurrentChoice)
        return;
    mCurrentChoice = text;
    composite();
}

void ZBComboBox::mousePressHandler(MouseButtonEvent event)
{
    // Acts on the release only, so one press and release pair cannot open the list and close it
    // again.
    if (event.button != MouseButtonEvent::Left || event.pressed)
        return;
    if (mState == Collapsed)
    {
        expand();
        return;
    }
    // Height of the pointer below the top of the box, the measure in which the rows were painted.
    float const relY = event.y - absolutePosition().y;
    float const rowH = mChoicesBG->height();
    if (relY > mBase->height() && rowH > 0.0f)
    {
        // A release below the last row (the image keeps its height after
        // clearChoices) changes no choice but is reported all the same: the
        // current choice and the row under the pointer.
        float const rows = std::min((relY - mBase->height()) / rowH, MostRows);
        // The cast drops the fraction: relY 75, base 30 and rows of 20 give 2.25, so row 2, the
        // third choice. The cap comes first because converting a float too large for the integer
        // type is undefined.
        unsigned int const row = static_cast<unsigned int>(rows);
        setSelectedIndex(row);
        std::shared_ptr<bool> const alive = mAlive;
        // A copy, so the text being reported stays valid even if a receiver destroys the box or
        // changes its choice.
        std::string const chosen = mCurrentChoice;
        itemChanged.emit(chosen);
        if (!*alive)
            return;
        indexChanged.emit(static_cast<int>(row));
        if (!*alive)
            return;
    }
    // Also reached by a release on the top line; does nothing if a receiver has already collapsed
    // the box.
    collapse();
}

} // namespace GUI
