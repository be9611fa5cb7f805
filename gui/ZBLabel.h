// GUI::ZBLabel: the passive display widget, one styled text over an optional
// picture. It handles no input and has no signals of its own.
//
// Whenever its content changes the label composes picture and text into
// screen images of its own (its composed images); draw only places them side
// by side at the label's position and switches them on. A text wider than
// the widest screen image (ZBImage::maxWidth) is cut into several images
// laid left to right, at most MaxPieces of them; such a long label shows no
// picture and says so on stderr. A picture wider than a page's slot is cut
// the same way into slot-wide pieces, so that it shows whole.
//
// Contract:
// - The label owns its text, its picture and its composed images. A null
//   text becomes an empty text in the default style; the picture may be
//   null. setImage takes a picture nothing else owns.
// - Its width is the sum of the composed images' widths, its height the
//   tallest; both are passed up to the parent at every change.
// - New composed images are off until the next draw. A change made directly
//   on text() shows at the next composite. setZ reaches only the images that
//   exist now: set the depth again after changing the text.
// - Errors of the text (a font family that could not be loaded) pass out
//   unchanged; a label whose construction fails leaves its parent frame.
#pragma once

#include "gui/ComposedImage.h"
#include "gui/ZBWidget.h"

#include <vector>

namespace GUI
{

struct ZBColor;
class ZBImage;
class ZBText;

class ZBLabel : public ZBWidget
{
public:
    // More pieces than this would lie outside any window.
    static constexpr int MaxPieces = 8;

    ZBLabel(ZBWidget* parent, std::string const& name, ZBText* text, ZBImage* image);
    ~ZBLabel() override;

    void draw() override;
    void drawOff() override;
    void computeWidth() override;
    void computeHeight() override;

    ZBText* text() const { return mText; }
    ZBImage* image() const { return mImage; }
    // Nothing at all happens when the text (and colour) are the current ones.
    void setText(std::string const& text);
    void setText(std::string const& text, ZBColor const& color);
    // Null, or the picture already held, is ignored.
    void setImage(ZBImage* image);
    void setZ(float z);
    // The pictures on screen, left to right; none for a label of no size.
    std::vector<ZBImage*> pieces() const;

protected:
    std::vector<ComposedImage> mComposed;

private:
    void composite();
    void clearComposed();
    // Cuts the text to the longest start of `rest` no wider than `maxWidth`.
    void fitStart(std::string const& rest, float maxWidth);

    ZBText* mText;
    ZBImage* mImage;
};

} // namespace GUI
