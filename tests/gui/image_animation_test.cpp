// Frame animations: frame periods on the fixed game clock, dropped left-over
// time, visibility following the current frame, the frame list, and the
// process-wide list that the menu advances.
#include "widget_test_support.h"

#include "gui/ZBImageAnimation.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

namespace
{
using GUI::ZBImage;
using GUI::ZBImageAnimation;

class ImageAnimationTest : public widget_test::WidgetTest
{
protected:
    // Frames of distinct widths, so that the current one can be told apart.
    std::vector<ZBImage*> frames(int n)
    {
        std::vector<ZBImage*> made;
        for (int i = 0; i < n; ++i)
            made.push_back(new ZBImage(0.01f * static_cast<float>(i + 1), 0.01f, "", true));
        return made;
    }

public:
    int changes = 0;
    void count() { ++changes; }
};

TEST_F(ImageAnimationTest, RateTenUpdatedEvery16msChangesOnTheSeventhUpdate)
{
    At(1000);
    std::vector<ZBImage*> const f = frames(3);
    ZBImageAnimation anim(f, 10, "a");
    anim.frameChanged.hook(this, &ImageAnimationTest::count);
    std::vector<int> index;
    for (unsigned t = 16; t <= 224; t += 16)
    {
        At(1000 + t);
        anim.Update();
        index.push_back(anim.currentIndex());
    }
    // Updates at 16 .. 96 stay on A; 112 moves to B; 224 (not 208) to C,
    // since the 12 ms past the first period were dropped.
    std::vector<int> const expected{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2};
    EXPECT_EQ(index, expected);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(anim.width(), f[2]->width());
}

TEST_F(ImageAnimationTest, ALongGapMovesSeveralFramesButSignalsOnce)
{
    At(0);
    ZBImageAnimation anim(frames(3), 10, "a");
    anim.frameChanged.hook(this, &ImageAnimationTest::count);
    At(250);
    anim.Update();
    EXPECT_EQ(anim.currentIndex(), 2);
    EXPECT_EQ(changes, 1);
    // The 50 ms left over are dropped: the next frame is due at 350.
    At(349);
    anim.Update();
    EXPECT_EQ(anim.currentIndex(), 2);
    At(350);
    anim.Update();
    EXPECT_EQ(anim.currentIndex(), 0);
}

TEST_F(ImageAnimationTest, PeriodsByRate)
{
    struct Case
    {
        int rate;
        int storedRate;
        unsigned elapsed;
        int index; // of 7 frames
    };
    // Rate 0 and rates above 1000 step every millisecond.
    for (Case const& c : std::vector<Case>{
             {0, 0, 5, 5}, {-3, 0, 3, 3}, {1000, 1000, 4, 4}, {5000, 5000, 6, 6}, {4, 4, 499, 1}})
    {
        At(0);
        ZBImageAnimation anim(frames(7), c.rate, "a");
        EXPECT_EQ(anim.frameRate(), c.storedRate);
        At(c.elapsed);
        anim.Update();
        EXPECT_EQ(anim.currentIndex(), c.index) << "rate " << c.rate;
    }
}

TEST_F(ImageAnimationTest, ASingleFrameStillSignalsEachPeriod)
{
    At(0);
    ZBImageAnimation anim("one", new ZBImage(0.02f, 0.02f, "", true));
    EXPECT_EQ(anim.name(), "one");
    anim.frameChanged.hook(this, &ImageAnimationTest::count);
    for (unsigned t = 100; t <= 300; t += 100)
    {
        At(t);
        anim.Update();
    }
    EXPECT_EQ(anim.currentIndex(), 0);
    EXPECT_EQ(changes, 3);
}

TEST_F(ImageAnimationTest, VisibilityFollowsTheCurrentFrame)
{
    At(0);
    std::vector<ZBImage*> const f = frames(2);
    f[0]->drawOn();
    ZBImageAnimation anim(f, 10, "a");
    EXPECT_FALSE(f[0]->isOn()); // every frame starts off
    anim.drawOn();
    EXPECT_TRUE(f[0]->isOn());
    EXPECT_FALSE(anim.isOn());
    At(100);
    anim.Update();
    EXPECT_FALSE(f[0]->isOn());
    EXPECT_TRUE(f[1]->isOn());
    // drawOn shows the frame that is due and moves on to it.
    At(200);
    anim.drawOn();
    EXPECT_EQ(anim.currentIndex(), 0);
    EXPECT_TRUE(f[0]->isOn());
    EXPECT_FALSE(f[1]->isOn());
    anim.drawOff();
    EXPECT_FALSE(f[0]->isOn());
}

TEST_F(ImageAnimationTest, TheFrameList)
{
    std::vector<ZBImage*> const f = frames(3);
    ZBImageAnimation anim(f, 10, "a");
    EXPECT_EQ(anim.image(-1), nullptr);
    EXPECT_EQ(anim.image(3), nullptr);
    EXPECT_EQ(anim.image(1), f[1]);

    anim.removeImage(-1);
    anim.removeImage(3);
    EXPECT_EQ(anim.numImages(), 3);

    std::unique_ptr<ZBImage> taken(f[1]);
    anim.removeImage(1);
    EXPECT_EQ(anim.numImages(), 2);
    EXPECT_EQ(anim.image(1), f[2]);
    std::unique_ptr<ZBImage> also(f[2]);
    anim.removeImage(f[2]);
    anim.removeImage(f[2]);
    EXPECT_EQ(anim.numImages(), 1);

    // The index past the end and a null picture are refused; the replaced
    // frame is deleted by the animation (the sanitiser runs would see a leak).
    anim.insertImage(new ZBImage(0.05f, 0.05f, "", true), 0);
    EXPECT_NE(anim.image(0), f[0]);
    anim.insertImage(nullptr, 0);
    ZBImage* const extra = new ZBImage(0.05f, 0.05f, "", true);
    anim.insertImage(extra, 1);
    EXPECT_EQ(anim.numImages(), 1);
    delete extra;
}

TEST_F(ImageAnimationTest, WithoutFramesItAnswersAsAnEmptyPicture)
{
    At(0);
    ZBImageAnimation anim(std::vector<ZBImage*>{}, 10, "empty");
    At(500);
    anim.Update();
    anim.drawOn();
    anim.drawOff();
    anim.setLocation(0.5f, 0.5f);
    EXPECT_EQ(anim.width(), 0.0f);
    EXPECT_EQ(anim.height(), 0.0f);
    EXPECT_EQ(anim.textureImage(), nullptr);
    EXPECT_EQ(anim.texture(), -1);
}

TEST_F(ImageAnimationTest, AnIndexLeftPastTheEndIsHeldAtTheLastFrame)
{
    At(0);
    std::vector<ZBImage*> const f = frames(3);
    ZBImageAnimation anim(f, 10, "a");
    At(200);
    anim.Update();
    ASSERT_EQ(anim.currentIndex(), 2);
    std::unique_ptr<ZBImage> taken(f[2]);
    anim.removeImage(2);
    EXPECT_EQ(anim.width(), f[1]->width());
    At(300);
    anim.Update();
    EXPECT_EQ(anim.currentIndex(), 0);
}

TEST_F(ImageAnimationTest, UpdateAllReachesOnlyLiveAnimations)
{
    At(0);
    ZBImageAnimation* const a = new ZBImageAnimation(frames(2), 10, "a");
    ZBImageAnimation b(frames(2), 10, "b");
    ASSERT_EQ(ZBImageAnimation::mAllAnimations.size(), 2u);
    EXPECT_EQ(ZBImageAnimation::mAllAnimations.front(), a);
    delete a;
    EXPECT_EQ(ZBImageAnimation::mAllAnimations.size(), 1u);
    At(100);
    ZBImageAnimation::UpdateAllAnimations();
    EXPECT_EQ(b.currentIndex(), 1);
}

TEST_F(ImageAnimationTest, ComposingFromAnAnimationUsesTheCurrentFrame)
{
    At(0);
    std::string const red = widget_test::WritePicture("anim-red", 4, 4, 255, 0, 0, 255);
    std::string const blue = widget_test::WritePicture("anim-blue", 8, 4, 0, 0, 255, 255);
    ZBImageAnimation anim(
        std::vector<ZBImage*>{new ZBImage(red, "", false), new ZBImage(blue, "", false)}, 10, "a");
    EXPECT_FLOAT_EQ(anim.width(), 4.0f / 800.0f);
    At(100);
    anim.Update();
    EXPECT_FLOAT_EQ(anim.width(), 8.0f / 800.0f);
    EXPECT_EQ(anim.textureImage(), anim.image(1)->textureImage());
}

} // namespace

namespace
{

// A frameChanged receiver that destroys the animation after its own, makes
// a new one and advances every animation itself, in the middle of a walk.
class BusyReceiverTest : public ImageAnimationTest
{
public:
    void meddle()
    {
        delete victim;
        victim = nullptr;
        made.reset(new ZBImageAnimation(frames(2), 10, "made"));
        GUI::ZBImageAnimation::UpdateAllAnimations();
    }
    ZBImageAnimation* victim = nullptr;
    std::unique_ptr<ZBImageAnimation> made;
};

TEST_F(BusyReceiverTest, AWalkSurvivesReceiversThatDestroyMakeAndWalkAgain)
{
    At(0);
    ZBImageAnimation a(frames(2), 10, "a");
    ZBImageAnimation b(frames(2), 10, "b");
    victim = new ZBImageAnimation(frames(2), 10, "c");
    ZBImageAnimation d(frames(2), 10, "d");
    int changesOfD = 0;
    struct Counter
    {
        int* n;
        void count() { ++*n; }
    } counter{&changesOfD};
    d.frameChanged.hook(&counter, &Counter::count);
    b.frameChanged.hook(this, &BusyReceiverTest::meddle);
    At(100);
    ZBImageAnimation::UpdateAllAnimations();
    EXPECT_EQ(a.currentIndex(), 1);
    EXPECT_EQ(b.currentIndex(), 1);
    EXPECT_EQ(d.currentIndex(), 1);
    // d moved in the inner walk; the outer one found it with no time gone.
    EXPECT_EQ(changesOfD, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->currentIndex(), 0);
    EXPECT_EQ(ZBImageAnimation::mAllAnimations,
              (std::list<ZBImageAnimation*>{&a, &b, &d, made.get()}));
    made.reset();
    At(200);
    ZBImageAnimation::UpdateAllAnimations();
    EXPECT_EQ(a.currentIndex(), 0);
    EXPECT_EQ(d.currentIndex(), 0);
    made.reset();
}

} // namespace
