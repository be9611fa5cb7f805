// GUI::ZBLineEdit: the one-line text entry. It keeps the full text, shows
// the part of it that fits its background, follows the end of the text
// while the user types, swaps to its over background while the pointer is
// on it, and announces Enter (activated) and every change (textChanged).
//
// Contract:
// - It takes no focus of its own: the menu sends key events to the widget
//   of the last mouse-button event (or to the first text field of a page it
//   shows), and the entry's own keyPressed signal drives keyPressHandler.
//   Between focusGained and focusLost the entry shows a caret after its
//   text.
// - selectAll marks the whole text as chosen (shown on a highlight): the
//   next typed character replaces it, a Backspace empties the entry. Any
//   change or the loss of the keys ends the choice. Releases and keys without a character are
//   ignored; Backspace is the character 8, Enter the character 13; Tab
//   (the character 9, the chat key of a match) types nothing and keeps a
//   chosen text; every other character, control characters included, is
//   appended while the limit allows.
// - maxChars -1 means no limit; setText cuts to the limit, typing stops at
//   it; setMaxChars does not cut the current text. The constructor's text
//   stays whole until the first change.
// - setText with the current text does nothing, so a textChanged handler
//   that writes back the text it received ends the chain.
// - The first visible character always lies within the text; the visible
//   part is the longest run from it that fits the width minus 0.01.
// - The entry's size is that of its screen image: the larger width and the
//   larger height of its two backgrounds. Drawing never reaches outside it.
// - The entry owns its text style and both pictures. Errors of a text style
//   without a font pass through to the caller.
#pragma once

#include "gui/ComposedImage.h"
#include "gui/ZBWidget.h"

#include <cstddef>
#include <string>

namespace GUI
{

class TextRuler;
class ZBImage;
class ZBText;

class ZBLineEdit : public ZBWidget
{
public:
    ZBLineEdit(ZBWidget* parent, std::string const& name, ZBText* text, ZBImage* background,
               int maxChars, ZBImage* overBackground);
    ~ZBLineEdit() override;

    void draw() override;
    void drawOff() override;
    void computeWidth() override;
    void computeHeight() override;
    void setMouseOver() override;
    void setMouseOut() override;

    std::string const& text() const { return mText; }
    void setText(std::string const& text);
    void keyPressHandler(KeyButtonEvent event);
    void selectAll();
    bool hasFocus() const { return mFocused; }
    bool isSelected() const { return mSelected; }

    int firstCharIndex() const { return mFirstCharIndex; }
    int maxChars() const { return mMaxChars; }
    // Only an index inside the visible part is taken; it shows from the next
    // change on.
    void setFirstCharIndex(int index);
    void setMaxChars(int maxChars);

    ZBText* textStyle() const { return mTextStyle; }
    ZBImage* imageBG() const { return mImageBG; }
    ZBImage* imageOverBG() const { return mImageOverBG; }
    ZBImage* screenImage() const { return mComposed.get(); }

private:
    float usableWidth() const;
    // The width of the text from the first visible character to its end.
    float tailWidth();
    // Whether the text from the first visible character on fits; `tail`
    // measured the text from `skip` characters before it.
    bool AllTextFits(TextRuler const& tail, std::size_t skip) const;
    bool TextLessThanHalf();
    void UpdateZBText();
    void composite();
    void clampFirstChar();
    void gainFocus();
    void loseFocus();

    std::string mText;
    ZBText* mTextStyle;
    ZBImage* mImageBG;
    ZBImage* mImageOverBG;
    int mFirstCharIndex;
    int mMaxChars;
    bool mFocused;
    bool mSelected;
    ComposedImage mComposed;

public:
    ZBSignal<std::string const&> activated;
    ZBSignal<std::string const&> textChanged;
};

} // namespace GUI
