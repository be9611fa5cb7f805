// GUI::ZBImageAnimation: a picture made of several frames shown in turn at a
// fixed frame rate. It stands wherever a widget takes a picture: through the
// virtual accessors of ZBImage the widget sees the current frame's picture,
// rectangle, texture and size whenever it composes its look.
//
// Contract:
// - The animation owns its frames and deletes them with itself; frames taken
//   out with removeImage belong to the caller again, a frame replaced by
//   insertImage is deleted.
// - Every live animation is listed in mAllAnimations (creation order);
//   UpdateAllAnimations, called once per frame by the menu's draw, advances
//   each by the number of whole frame periods of game time since its last
//   change. Time left over beyond the last whole period is dropped. The
//   walk is one pass over the list: animations made by a frameChanged
//   receiver meanwhile wait for the next call, destroyed ones are passed
//   over. mAllAnimations is the animations' own to change.
// - The period is 1000 / frame rate ms, at least 1 ms (rate 0 or above
//   1000 gives 1 ms).
// - The base picture has no slot and no sprite, so isOn() is always false.
// - An animation without frames answers as an empty picture (no texture,
//   size 0); a current index left past the end by removals is held at the
//   last frame.
#pragma once

#include "gui/ZBImage.h"
#include "platform/ZBSignal.h"

#include <list>
#include <string>
#include <vector>

namespace GUI
{

class ZBImageAnimation : public ZBImage
{
public:
    // Takes over every frame (null entries are skipped); a negative rate is
    // stored as 0.
    ZBImageAnimation(std::vector<ZBImage*> const& images, int frameRate, std::string const& name);
    // One frame, at the page files' default rate of 10 frames a second.
    ZBImageAnimation(std::string const& name, ZBImage* image);
    ~ZBImageAnimation() override;

    Render::Texture::Image* textureImage() const override;
    Rectangle const& textureRect() const override;
    int texture() override;
    float width() const override;
    float height() const override;
    void setLocation(float x, float y) override;
    void setDimensions(float width, float height) override;
    void drawOn() override;
    void drawOff() override;
    void reloadTexture() override;

    // Replaces the frame at index (which is deleted); other indices and a
    // null image are ignored.
    void insertImage(ZBImage* image, int index);
    // Take a frame out without deleting it.
    void removeImage(int index);
    void removeImage(ZBImage* image);
    // Null for an index outside the list.
    ZBImage* image(int index) const;
    int numImages() const { return static_cast<int>(mImages.size()); }
    int currentIndex() const { return mCurrent; }
    int frameRate() const { return mFrameRate; }

    void Update();
    static void UpdateAllAnimations();

    static std::list<ZBImageAnimation*> mAllAnimations;

private:
    int period() const;
    // The current frame, or null when there is none; pulls mCurrent back
    // into the list.
    ZBImage* current() const;

    // An UpdateAllAnimations in progress (a receiver may start another one):
    // the next animation it visits, moved on when that one is destroyed.
    struct Walk
    {
        std::list<ZBImageAnimation*>::iterator next;
        Walk* outer;
    };
    static Walk* sWalks;
    // Creation numbers, so that a walk knows where the animations it found
    // end.
    static unsigned long long sMade;

    std::list<ZBImageAnimation*>::iterator mEntry;
    unsigned long long mSerial;
    std::vector<ZBImage*> mImages;
    int mFrameRate;
    int mLastTime;
    mutable int mCurrent;

public:
    ZBSignalVoid frameChanged;
};

} // namespace GUI
