/*
 * Plays a list of pictures in turn by the clock while standing in for one picture. The picture
 * accessors pass through current(), which also keeps mCurrent inside the list. Both drawOn and
 * Update can advance mCurrent, counting whole periods since the shared mLastTime, but only Update
 * emits frameChanged. UpdateAllAnimations walks the static list and links each walk into sWalks,
 * so that the destructor can move a walk off an entry before erasing it.
 */
#include "gui/ZBImageAnimation.h"

#include "platform/GameClock.h"

#include <algorithm>

namespace GUI
{

std::list<ZBImageAnimation*> ZBImageAnimation::mAllAnimations;
ZBImageAnimation::Walk* ZBImageAnimation::sWalks = nullptr;
unsigned long long ZBImageAnimation::sMade = 0;

namespace
{

int const DEFAULT_FRAME_RATE = 10;

int now()
{
    return static_cast<int>(cTimer::GetTimer()->GetTime());
}

// Whole periods between two clock readings; a clock that went back counts
// as none.
int elapsedSteps(int from, int to, int period)
{
    // Subtracting as unsigned keeps the difference right when the clock value wraps past the int
    // range. With a period of 100, 250 ms gives 2 steps.
    int const elapsed =
        static_cast<int>(static_cast<unsigned int>(to) - static_cast<unsigned int>(from));
    return elapsed > 0 ? elapsed / period : 0;
}

} // namespace

ZBImageAnimation::ZBImageAnimation(std::vector<ZBImage*> const& images, int frameRate,
                                   std::string const& name)
    : ZBImage(0.0f, 0.0f, "", true), mSerial(sMade++), mFrameRate(frameRate), mLastTime(now()),
      mCurrent(0)
{
    setName(name);
    if (mFrameRate < 0)
        mFrameRate = 0;
    for (ZBImage* const frame : images)
        if (frame)
            mImages.push_back(frame);
    for (ZBImage* const frame : mImages)
        frame->drawOff();
    // The list only grows at its end, so serials rise along it. The kept iterator lets the
    // destructor erase without a search and recognise a walk about to visit this animation.
    mEntry = mAllAnimations.insert(mAllAnimations.end(), this);
}

ZBImageAnimation::ZBImageAnimation(std::string const& name, ZBImage* image)
    : ZBImageAnimation(std::vector<ZBImage*>{image}, DEFAULT_FRAME_RATE, name)
{
}

ZBImageAnimation::~ZBImageAnimation()
{
    // In order; a frame put in twice is deleted once.
    for (auto it = mImages.begin(); it != mImages.end(); ++it)
        if (std::find(mImages.begin(), it, *it) == it)
            delete *it;
    mImages.clear();
    // Nested walks may all point at this entry, so each is moved on before the erase makes its
    // iterator invalid.
    for (Walk* walk = sWalks; walk; walk = walk->outer)
        if (walk->next == mEntry)
            ++walk->next;
    mAllAnimations.erase(mEntry);
}

int ZBImageAnimation::period() const
{
    if (mFrameRate <= 0)
        return 1;
    // Integer division: rate 30 gives 33 ms. The lower bound of 1 also keeps elapsedSteps from
    // dividing by zero.
    return std::max(1, 1000 / mFrameRate);
}

ZBImage* ZBImageAnimation::current() const
{
    if (mImages.empty())
        return nullptr;
    if (mCurrent < 0 || mCurrent >= static_cast<int>(mImages.size()))
        mCurrent = static_cast<int>(mImages.size()) - 1;
    return mImages[mCurrent];
}

Render::Texture::Image* ZBImageAnimation::textureImage() const
{
    ZBImage* const frame = current();
    return frame ? frame->textureImage() : nullptr;
}

ZBImage::Rectangle const& ZBImageAnimation::textureRect() const
{
    ZBImage* const frame = current();
    return frame ? frame->textureRect() : mTextureRect;
}

int ZBImageAnimation::texture()
{
    ZBImage* const frame = current();
    return frame ? frame->texture() : -1;
}

float ZBImageAnimation::width() const
{
    ZBImage* const frame = current();
    return frame ? frame->width() : 0.0f;
}

float ZBImageAnimation::height() const
{
    ZBImage* const frame = current();
    return frame ? frame->height() : 0.0f;
}

void ZBImageAnimation::setLocation(float x, float y)
{
    // Every frame is moved, not just the current one, so the picture stays in place when the frame
    // changes.
    for (ZBImage* const frame : mImages)
        frame->setLocation(x, y);
}

void ZBImageAnimation::setDimensions(float width, float height)
{
    for (ZBImage* const frame : mImages)
        frame->setDimensions(width, height);
}

void ZBImageAnimation::drawOff()
{
    if (ZBImage* const frame = current())
        frame->drawOff();
}

void ZBImageAnimation::reloadTexture()
{
    if (ZBImage* const frame = current())
        frame->reloadTexture();
}

void ZBImageAnimation::drawOn()
{
    if (!current())
        return;
    int const time = now();
    int const count = static_cast<int>(mImages.size());
    // With 4 frames, mCurrent 2 and 350 ms elapsed at period 100, 3 steps lead to (3 + 2) % 4 = 1.
    int const index = (elapsedSteps(mLastTime, time, period()) % count + mCurrent) % count;
    mImages[index]->drawOn();
    if (index != mCurrent)
    {
        mImages[mCurrent]->drawOff();
        // The time moves only with the index, so draws closer together than a period still add up
        // to a step.
        mLastTime = time;
        mCurrent = index;
    }
}

void ZBImageAnimation::Update()
{
    int const time = now();
    int const steps = elapsedSteps(mLastTime, time, period());
    if (ZBImage* const frame = current())
    {
        // Read before drawOff, so a hidden animation advances without appearing.
        bool const wasOn = frame->isOn();
        frame->drawOff();
        int const count = static_cast<int>(mImages.size());
        mCurrent = (mCurrent + steps % count) % count;
        if (wasOn)
            mImages[mCurrent]->drawOn();
    }
    if (steps > 0)
    {
        mLastTime = time;
        // Emitted once however many steps passed, and last, so a receiver sees the new frame and
        // may destroy this animation without Update touching a member afterwards.
        frameChanged.emit();
    }
}

void ZBImageAnimation::UpdateAllAnimations()
{
    // A frameChanged receiver may create or destroy animations: the new ones
    // come after every animation of this walk in the list, and a destroyed
    // one moves the walk past itself.
    struct Guard
    {
        Walk walk;
        Guard() : walk{mAllAnimations.begin(), sWalks} { sWalks = &walk; }
        ~Guard() { sWalks = walk.outer; }
    } guard;
    unsigned long long const madeBefore = sMade;
    Walk& walk = guard.walk;
    while (walk.next != mAllAnimations.end() && (*walk.next)->mSerial < madeBefore)
    {
        ZBImageAnimation* const animation = *walk.next;
        // Moved on before Update, since a receiver may destroy this very animation.
        ++walk.next;
        animation->Update();
    }
}

void ZBImageAnimation::insertImage(ZBImage* image, int index)
{
    if (!image || index < 0 || index >= static_cast<int>(mImages.size()))
        return;
    ZBImage* const old = mImages[index];
    if (old == image)
        return;
    // Replaced before the search, so the old frame is deleted only if no other index still holds
    // it.
    mImages[index] = image;
    if (std::find(mImages.begin(), mImages.end(), old) == mImages.end())
        delete old;
}

void ZBImageAnimation::removeImage(int index)
{
    if (index < 0 || index >= static_cast<int>(mImages.size()))
        return;
    removeImage(mImages[index]);
}

void ZBImageAnimation::removeImage(ZBImage* image)
{
    auto const found = std::find(mImages.begin(), mImages.end(), image);
    // Only the first match goes. mCurrent is left as it is until current() next checks it.
    if (found != mImages.end())
        mImages.erase(found);
}

ZBImage* ZBImageAnimation::image(int index) const
{
    if (index < 0 || index >= static_cast<int>(mImages.size()))
        return nullptr;
    return mImages[index];
}

} // namespace GUI
