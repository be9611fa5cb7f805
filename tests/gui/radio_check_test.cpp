// Radio buttons and check boxes: groups per frame, the order of the
// signals, the composed mark, the picture setters, and wiring a button's
// signal back to itself around a loop.
#include "widget_pixels_support.h"
#include "widget_test_support.h"

#include "gui/ZBCheckBox.h"
#include "gui/ZBHBox.h"
#include "gui/ZBImage.h"
#include "gui/ZBRadioButton.h"
#include "gui/ZBVBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using GUI::ZBCheckBox;
using GUI::ZBImage;
using GUI::ZBRadioButton;
using Event = GUI::ZBWidget::MouseButtonEvent;
using widget_test::PixelOf;
using widget_test::Rgba;

// BG and MARK differ in red, green and blue, so one pixel is enough to tell which picture was
// drawn there. EMPTY is the fully transparent pixel expected where neither picture reaches.
Rgba const BG{200, 200, 200, 255};
Rgba const MARK{10, 20, 30, 255};
Rgba const EMPTY{0, 0, 0, 0};

// Sets alpha to 0; applied to both sides of a comparison, it leaves only red, green and blue to be
// compared.
Rgba colour(Rgba c)
{
    return Rgba{c.r, c.g, c.b, 0};
}

// Writes the signals of one widget into a string shared by several recorders, so the order across
// widgets can be read from it: "b-c+" means b was unchecked before c was checked. The string is
// borrowed and has to outlive the recorder.
class Recorder
{
public:
    Recorder(std::string* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void onChecked() { *m_log += m_name + "+"; }
    void onUnChecked() { *m_log += m_name + "-"; }

private:
    std::string* m_log;
    std::string m_name;
};

class RadioCheckTest : public widget_test::WidgetTest
{
public:
    // The file name comes from the name alone, so a second call with the same name but another
    // size or colour writes to that same file name. The alpha written is 255 whatever c.a holds.
    ZBImage* picture(std::string const& name, int w, int h, Rgba c)
    {
        return new ZBImage(widget_test::WritePicture("rc-" + name, w, h,
                                                     static_cast<unsigned char>(c.r),
                                                     static_cast<unsigned char>(c.g),
                                                     static_cast<unsigned char>(c.b), 255),
                           "", false);
    }
    // Recorders are hooked after the constructor has returned, so the log holds only what happens
    // to a finished widget. A widget made with a null parent belongs to the caller, and the tests
    // keep such widgets in a unique_ptr.
    template <typename B> B* make(GUI::ZBWidget* parent, std::string const& name, bool checked)
    {
        B* const b =
            new B(parent, name, checked, picture("mark", 4, 4, MARK), picture("bg", 10, 10, BG));
        watch(*b, name);
        return b;
    }
    // The signals keep a plain pointer to the recorder. Each recorder therefore sits in its own
    // allocation, whose address stays the same when the vector grows.
    template <typename B> void watch(B& b, std::string const& name)
    {
        m_recorders.push_back(std::make_unique<Recorder>(&log, name));
        b.checked.hook(m_recorders.back().get(), &Recorder::onChecked);
        b.unChecked.hook(m_recorders.back().get(), &Recorder::onUnChecked);
    }
    // A press followed by a release, emitted straight on the button's own signal. No window looks
    // for the widget under the pointer, so the position 0, 0 does not matter here.
    static void click(GUI::ZBButton& b)
    {
        b.mousePressed.emit(Event{Event::Left, true, 0, 0});
        b.mousePressed.emit(Event{Event::Left, false, 0, 0});
    }

    std::string log;
    // The fixture outlives the widgets a test body declares, so the hooked recorders are still
    // there for as long as those widgets can emit.
    std::vector<std::unique_ptr<Recorder>> m_recorders;
};

// Of the two other buttons only b was checked, so only b reports being unchecked, and it does so
// before c reports its own change. Clicking the checked c again neither unchecks it nor emits
// anything: a radio button does not toggle.
TEST_F(RadioCheckTest, ClickingARadioButtonUnchecksItsGroupFirst)
{
    GUI::ZBHBox box(nullptr, "box", 0, GUI::ZBFrame::Top, GUI::ZBFrame::Left);
    make<ZBRadioButton>(&box, "a", false);
    ZBRadioButton* const b = make<ZBRadioButton>(&box, "b", true);
    ZBRadioButton* const c = make<ZBRadioButton>(&box, "c", false);
    click(*c);
    EXPECT_EQ(log, "b-c+");
    EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(c->isChecked());
    log.clear();
    click(*c);
    EXPECT_EQ(log, "");
    EXPECT_TRUE(c->isChecked());
}

// Both boxes lie in the same outer frame, yet checking b leaves a checked: the group is the direct
// parent frame, not the whole page.
TEST_F(RadioCheckTest, RadioGroupsAreFrames)
{
    GUI::ZBVBox outer(nullptr, "outer", 0, GUI::ZBFrame::Top, GUI::ZBFrame::Left);
    GUI::ZBHBox* const left =
        new GUI::ZBHBox(&outer, "left", 0, GUI::ZBFrame::Top, GUI::ZBFrame::Left);
    GUI::ZBHBox* const right =
        new GUI::ZBHBox(&outer, "right", 0, GUI::ZBFrame::Top, GUI::ZBFrame::Left);
    ZBRadioButton* const a = make<ZBRadioButton>(left, "a", true);
    ZBRadioButton* const b = make<ZBRadioButton>(right, "b", false);
    click(*b);
    EXPECT_TRUE(a->isChecked());
    EXPECT_EQ(log, "b+");

    // Without a parent there is no group to search, and checking still has to work.
    std::unique_ptr<ZBRadioButton> alone(make<ZBRadioButton>(nullptr, "alone", false));
    alone->setChecked();
    EXPECT_TRUE(alone->isChecked());
}

// The constructor does not uncheck the siblings, so a group can start with two checked buttons.
TEST_F(RadioCheckTest, ConstructionTakesTheStateAsGiven)
{
    GUI::ZBHBox box(nullptr, "box", 0, GUI::ZBFrame::Top, GUI::ZBFrame::Left);
    ZBRadioButton* const a = make<ZBRadioButton>(&box, "a", true);
    ZBRadioButton* const b = make<ZBRadioButton>(&box, "b", true);
    EXPECT_TRUE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    // Both are checked already, so these calls return without touching the rest of the group, and
    // the double state remains.
    a->setChecked();
    b->setChecked();
    EXPECT_EQ(log, "");
    ZBRadioButton* const c = make<ZBRadioButton>(&box, "c", false);
    // The first real change clears all the checked siblings, in the order they joined the box,
    // before c reports: a-, b-, c+.
    c->setChecked();
    EXPECT_EQ(log, "a-b-c+");
}

// A request for the state a widget already has emits nothing. The second half proves that the
// hooks work, with one entry for each real change.
TEST_F(RadioCheckTest, StateRequestsThatChangeNothingSayNothing)
{
    std::unique_ptr<ZBRadioButton> r(make<ZBRadioButton>(nullptr, "r", false));
    r->setCheckedState(false);
    r->setUnChecked();
    std::unique_ptr<ZBCheckBox> k(make<ZBCheckBox>(nullptr, "k", true));
    k->setChecked();
    EXPECT_EQ(log, "");
    r->setChecked();
    r->setUnChecked();
    k->setUnChecked();
    EXPECT_EQ(log, "r+r-k-");
}

TEST_F(RadioCheckTest, TheMarkIsCentredOnTheComposedImage)
{
    // A 4 x 4 mark centred on 10 x 10 starts at (10 - 4) / 2 = 3 and covers pixels 3 to 6. So (5,
    // 5) shows the mark and (1, 1) the background.
    std::unique_ptr<ZBRadioButton> r(make<ZBRadioButton>(nullptr, "r", true));
    EXPECT_EQ(PixelOf(*r->composedImage(), 5, 5), MARK);
    EXPECT_EQ(PixelOf(*r->composedImage(), 1, 1), BG);
    r->setUnChecked();
    EXPECT_EQ(PixelOf(*r->composedImage(), 5, 5), BG);

    std::unique_ptr<ZBCheckBox> k(make<ZBCheckBox>(nullptr, "k", false));
    EXPECT_EQ(PixelOf(*k->composedImage(), 5, 5), BG);
    k->setChecked();
    EXPECT_EQ(PixelOf(*k->composedImage(), 5, 5), MARK);
}

TEST_F(RadioCheckTest, AMarkLargerThanTheBackground)
{
    // Mark 20 x 4 over a 10 x 10 background: 20 x 10, mark at x 0.
    std::unique_ptr<ZBRadioButton> r(new ZBRadioButton(
        nullptr, "r", true, picture("wide", 20, 4, MARK), picture("bg", 10, 10, BG)));
    // Each side of the composed image is the larger of the two pictures: 20 from the mark, 10 from
    // the background. The mark covers rows 3 to 6, so pixel (15, 4) lies on the mark but beyond
    // the background.
    EXPECT_FLOAT_EQ(r->composedImage()->width(), 20.0f / 800.0f);
    EXPECT_FLOAT_EQ(r->width(), 10.0f / 800.0f); // the layout size is the background's
    EXPECT_FLOAT_EQ(r->height(), 10.0f / 600.0f);
    // Blended onto the blank part, the mark brings its colour (the alpha
    // there stays the blank image's).
    EXPECT_EQ(colour(PixelOf(*r->composedImage(), 15, 4)), colour(MARK));

    std::unique_ptr<ZBCheckBox> k(new ZBCheckBox(nullptr, "k", true, picture("wide", 20, 4, MARK),
                                                 picture("bg", 10, 10, BG)));
    EXPECT_FLOAT_EQ(k->width(), 20.0f / 800.0f); // the box is as large as its image
    EXPECT_EQ(colour(PixelOf(*k->composedImage(), 15, 4)), colour(MARK));
    // Unchecked, no trace of the mark is left where the background ends.
    k->setUnChecked();
    // Here the whole pixel is compared, alpha included, because nothing may have been drawn on
    // this spot.
    EXPECT_EQ(PixelOf(*k->composedImage(), 15, 4), EMPTY);
}

TEST_F(RadioCheckTest, PictureSetters)
{
    std::unique_ptr<ZBRadioButton> r(make<ZBRadioButton>(nullptr, "r", false));
    // Setting null, or the picture already held, leaves the same background in place. For the null
    // mark the test asks only that the call does no harm.
    ZBImage* const bg = r->imageBG();
    r->setImageBG(nullptr);
    r->setImageBG(bg);
    r->setImageCheck(nullptr);
    EXPECT_EQ(r->imageBG(), bg);
    // A radio button takes its new size at once, 30 / 800. The check box below composes the new
    // picture at once but keeps its old width of 10 / 800 until computeWidth() is called, so a
    // caller who changes its picture has to ask for the new size.
    r->setImageBG(picture("big", 30, 30, BG));
    EXPECT_FLOAT_EQ(r->width(), 30.0f / 800.0f);

    std::unique_ptr<ZBCheckBox> k(make<ZBCheckBox>(nullptr, "k", false));
    k->setImageBG(picture("big", 30, 30, BG));
    EXPECT_FLOAT_EQ(k->width(), 10.0f / 800.0f); // until it is asked to recompute
    EXPECT_FLOAT_EQ(k->composedImage()->width(), 30.0f / 800.0f);
    k->computeWidth();
    EXPECT_FLOAT_EQ(k->width(), 30.0f / 800.0f);
}

TEST_F(RadioCheckTest, CheckBoxClicksToggle)
{
    At(0);
    std::unique_ptr<ZBCheckBox> k(make<ZBCheckBox>(nullptr, "k", false));
    std::string order;
    // onChecked serves here as a plain counter for the clicked signal. It writes to its own
    // string, so the log keeps only the checked and unChecked entries.
    Recorder after(&order, "after");
    k->clicked.hook(&after, &Recorder::onChecked);
    At(1000);
    click(*k);
    EXPECT_TRUE(k->isChecked());
    // Two clicks 100 ms apart toggle twice.
    At(2000);
    click(*k);
    // A click this soon after the last one must still count as a toggle of its own. Three clicks
    // from unchecked give on, off, on.
    At(2100);
    click(*k);
    EXPECT_TRUE(k->isChecked());
    EXPECT_EQ(log, "k+k-k+");
    EXPECT_EQ(order, "after+after+after+");
}

TEST_F(RadioCheckTest, DefaultPicturesAndTheirNames)
{
    ZBCheckBox k(nullptr, "k", true, nullptr, nullptr);
    ZBRadioButton r(nullptr, "r", false, nullptr, nullptr);
    // The exact list shows both that each null picture was replaced by a default and that the mark
    // is asked for before the background. It follows the order in which the two widgets are built
    // above, so swapping them changes it.
    EXPECT_EQ(widget_test::CachedPictures(),
              (std::vector<std::string>{
                  "resources/gui/ZBCheckBoxCheck.png", "resources/gui/ZBCheckBoxBG.png",
                  "resources/gui/ZBRadioButtonCheck.png", "resources/gui/ZBRadioButtonBG.png"}));
    EXPECT_EQ(ZBCheckBox::defaultImageBG(), "resources/gui/ZBCheckBoxBG.png");
    EXPECT_EQ(ZBCheckBox::defaultImageCheck(), "resources/gui/ZBCheckBoxCheck.png");
}

TEST_F(RadioCheckTest, SignalsWiredInALoopEnd)
{
    // Two radio buttons of one group, each one's checked wired to the
    // other's setChecked, as a page file can do.
    GUI::ZBHBox box(nullptr, "box", 0, GUI::ZBFrame::Top, GUI::ZBFrame::Left);
    ZBRadioButton* const a = make<ZBRadioButton>(&box, "a", true);
    ZBRadioButton* const b = make<ZBRadioButton>(&box, "b", false);
    a->checked.hook(b, &ZBRadioButton::setChecked);
    b->checked.hook(a, &ZBRadioButton::setChecked);
    // The click has to return although each checked signal calls into the other button, and the
    // clicked button must end up as the checked one.
    click(*b);
    EXPECT_TRUE(b->isChecked());

    // A check box whose unChecked checks it again, through another box.
    std::unique_ptr<ZBCheckBox> k(make<ZBCheckBox>(nullptr, "k", true));
    std::unique_ptr<ZBCheckBox> m(make<ZBCheckBox>(nullptr, "m", true));
    k->unChecked.hook(m.get(), &ZBCheckBox::setUnChecked);
    m->unChecked.hook(k.get(), &ZBCheckBox::setChecked);
    // k's signal unchecks m, whose signal asks k to be checked while k is still emitting
    // unChecked. That nested request must not win: both boxes end unchecked.
    k->setUnChecked();
    EXPECT_FALSE(k->isChecked());
    EXPECT_FALSE(m->isChecked());
}

} // namespace
