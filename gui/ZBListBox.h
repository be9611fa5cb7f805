// GUI::ZBListBox: a vertical list of text choices showing a fixed number of
// rows at a time, with an optional scroll bar on its right (an up button, a
// tiled track with a tab, a down button). A row is selected when a mouse
// button is released over it; long texts can be wrapped into several rows
// as they are inserted. The whole look is painted into one composed image
// of its own after something that shows changes, once, before the image is
// next drawn or read (composedImage).
//
// Contract:
// - The list box owns its four pictures and its two scroll buttons (which
//   have no parent and are never drawn on their own: the list box paints
//   their looks and passes mouse input on to them). Null ones become the
//   defaults.
// - Selecting by mouse or setSelectedIndex emits indexChanged and then
//   itemChanged; scrolling, inserting, removing and clearing emit nothing.
//   setSelectedIndex emits even for the index already selected and never
//   scrolls. removeChoice and clearChoices leave topIndex alone.
// - Adding a row and showing the newest rows cost the same however long
//   the list is (no walk over the whole list).
// - selectedChoice() with nothing selected answers the first choice.
// - The composed image's size depends on the pictures, the buttons, the
//   scroll bar and the row count only; it is reused while that holds and
//   is not cleared.
// - Rows shown are at most 256. Wrapping takes at least one character per
//   row and stops when the list box has no room for text at all.
// - Receivers of the two signals may destroy the list box.
#pragma once

#include "gui/ComposedImage.h"
#include "gui/ZBMultiChoice.h"

#include <memory>
#include <string>

namespace GUI
{

class ZBImage;
class ZBPushButton;

class ZBListBox : public ZBMultiChoice
{
public:
    ZBListBox(ZBWidget* parent, std::string const& name, int choicesAtOnce, bool haveScrollbar,
              ZBImage* imageChoiceBG, ZBImage* imageChoiceSelectedBG, ZBPushButton* scrollUpPB,
              ZBPushButton* scrollDownPB, ZBImage* imageScrollMiddle, ZBImage* imageScrollTab,
              bool wrap);
    ~ZBListBox() override;

    void draw() override;
    void drawOff() override;
    void computeWidth() override;
    void computeHeight() override;
    void insertChoice(std::string const& text) override;
    void removeChoice(std::string const& text) override;

    void clearChoices();
    // Drops the oldest rows until at most `rows` remain (with wrapping on,
    // also the indented rows of a text whose first row went), keeping the
    // rows shown and the selection on the same texts where they remain.
    void keepNewestChoices(int rows);
    std::string choiceFromIndex(unsigned int index) const;
    void setChoiceText(unsigned int index, std::string const& text);
    int indexFromChoice(std::string const& text) const;
    std::string selectedChoice() const;
    int selectedIndex() const { return mSelectedIndex; }
    void setSelectedIndex(int index);

    int topIndex() const { return mTopIndex; }
    void setTopIndex(int index);
    void setBottomIndex(unsigned int index);
    void doScrollUp();
    void doScrollDown();
    int choicesAtOnce() const { return mChoicesAtOnce; }
    void setChoicesAtOnce(int n);
    bool wrapText() const { return mWrapText; }
    void setWrapText(bool wrap) { mWrapText = wrap; }
    bool haveScrollbar() const { return mHaveScrollbar; }

    ZBImage* imageChoiceBG() const { return mImageChoiceBG; }
    ZBImage* imageChoiceSelectedBG() const { return mImageChoiceSelectedBG; }
    ZBImage* imageScrollMiddle() const { return mImageScrollMiddle; }
    ZBImage* imageScrollTab() const { return mImageScrollTab; }
    ZBPushButton* scrollUpPB() const { return mScrollUpPB; }
    ZBPushButton* scrollDownPB() const { return mScrollDownPB; }
    // The composed picture, its rows painted.
    ZBImage* composedImage() const;

    void composite();

    void mousePressHandler(MouseButtonEvent event);
    void mouseOverHandler(MouseButtonEvent event);
    void mouseOutHandler();

private:
    float rowWidth() const;
    float barWidth() const;
    float rowHeight() const;
    float totalHeight() const;
    float trackHeight() const;
    // Which part of the list box a point relative to it lies in.
    enum class Region
    {
        Rows,
        UpButton,
        Track,
        DownButton
    };
    Region regionAt(float rx, float ry) const;
    void select(int index);
    void paintScrollbar(float rowW, float totalH) const;
    // Paints the rows and the scroll bar into the composed picture when a
    // change since the last paint has not shown yet.
    void paintIfPending() const;
    void exitButtons();

    int mTopIndex;
    ZBImage* mImageChoiceBG;
    ZBImage* mImageChoiceSelectedBG;
    ZBImage* mImageScrollMiddle;
    ZBImage* mImageScrollTab;
    ZBPushButton* mScrollUpPB;
    ZBPushButton* mScrollDownPB;
    int mChoicesAtOnce;
    int mSelectedIndex;
    bool mHaveScrollbar;
    bool mWrapText;
    ComposedImage mComposed;
    mutable bool mPaintPending = false;
    // False once the list box is destroyed; copies outlive it.
    std::shared_ptr<bool> mAlive;
};

} // namespace GUI
