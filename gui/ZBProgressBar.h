// GUI::ZBProgressBar: shows a fraction from 0 to 1 as a bar picture cut to
// that fraction of the widget's width, over a background picture, with a
// line of text centred on top. Page files build them ("ZBPROGRESSBAR"), the
// HUD drives its boost meter and leader-board rows with them.
//
// Contract:
// - The widget owns its text, both pictures and its composed screen image;
//   a null text or picture given to the constructor becomes the default
//   (an empty text, the progress bar's default skins).
// - setPercentage clamps to 0..1 and always stores; it redraws and emits
//   percentageChanged only when the value is at least 0.01 away from the
//   fraction of the last drawing. The constructor stores its value as it is.
// - A text that is exactly "%" shows the fraction as a percentage, written
//   afresh at every drawing ("25%", "12.3%": three significant digits).
// - The composed image is reused while its size holds and is not cleared;
//   a change of size makes a new one, shown from the next draw (depth and
//   tint set earlier stay with the old one).
// - Errors of the text (no font loaded) pass through from the drawing.
#pragma once

#include "gui/ComposedImage.h"
#include "gui/ZBWidget.h"

#include <string>

namespace GUI
{

struct ZBColor;
class ZBImage;
class ZBText;

class ZBProgressBar : public ZBWidget
{
public:
    ZBProgressBar(ZBWidget* parent, std::string const& name, float percentage, ZBText* text,
                  ZBImage* background, ZBImage* bar);
    ~ZBProgressBar() override;

    void draw() override;
    void drawOff() override;
    void computeWidth() override;
    void computeHeight() override;

    void setPercentage(float fraction);
    float percentage() const { return mPercentage; }
    std::string const& text() const;
    ZBImage* imagePB() const { return mImagePB; }
    ZBImage* imageBG() const { return mImageBG; }
    void setText(std::string const& text);
    void setImagePB(ZBImage* picture);
    void setImageBG(ZBImage* picture);
    void setZ(float z);
    void setOverlayColor(ZBColor const& colour, bool on);

    // The picture on screen, for those who place or inspect it.
    ZBImage* composedImage() const { return mComposed.get(); }

private:
    void composite();

    float mPercentage;
    ZBImage* mImagePB;
    ZBImage* mImageBG;
    ZBText* mText;
    ComposedImage mComposed;
    float mLastDrawn;
    // The text stands for the current percentage ("%").
    bool mShowsPercent;

public:
    ZBSignal<float> percentageChanged;
};

} // namespace GUI
