// Line edits: typing and its limit, Backspace and Enter, setText with its
// cut and its equality test, the view that follows the end of the text, and
// the two backgrounds.
#include "widget_pixels_support.h"
#include "widget_test_support.h"

#include "gui/ZBImage.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using GUI::ZBImage;
using GUI::ZBLineEdit;
using GUI::ZBText;
using Key = GUI::ZBWidget::KeyButtonEvent;
using widget_test::PixelOf;
using widget_test::Rgba;

// Both signals of an entry write to one log, so a test can check their texts, their number and
// their order together.
class LineEditTest : public widget_test::WidgetTest
{
public:
    // A 100 x 20 pixel entry (0.125 wide): white, yellow under the pointer.
    ZBLineEdit* make(int maxChars, std::string const& text = "", int width = 100)
    {
        // The width is part of the file name, so entries of different widths do not overwrite each
        // other's picture.
        std::string const bg = widget_test::WritePicture("le-bg" + std::to_string(width), width, 20,
                                                         255, 255, 255, 255);
        // The larger background sizes the entry, so this one must not be wider than the first:
        // with a width of 2, a 10-pixel picture would make the entry 10 wide.
        int const overWidth = width < 10 ? width : 10;
        std::string const over = widget_test::WritePicture("le-over" + std::to_string(overWidth),
                                                           overWidth, 10, 255, 255, 0, 255);
        // The entry has no parent; the tests hold it in a unique_ptr.
        ZBLineEdit* const e =
            new ZBLineEdit(nullptr, "e", new ZBText(text), new ZBImage(bg, "", false), maxChars,
                           new ZBImage(over, "", false));
        // Hooked after construction, so the log holds only what happens to the finished entry.
        e->textChanged.hook(this, &LineEditTest::changed);
        e->activated.hook(this, &LineEditTest::entered);
        return e;
    }
    static void type(ZBLineEdit& e, std::string const& keys)
    {
        // A press without its release is enough to type. A '\r' in the string is character 13 and
        // so works as Enter.
        for (char c : keys)
            e.keyPressed.emit(Key{c, c, true});
    }
    static void backspace(ZBLineEdit& e) { e.keyPressed.emit(Key{8, 8, true}); }
    // The visible part must be the longest run from the first visible
    // character that fits the width minus 0.01.
    static void expectFittedView(ZBLineEdit& e)
    {
        std::string const& text = e.text();
        int const first = e.firstCharIndex();
        // These must end the helper at once, since compare() and substr() below throw when the
        // start lies beyond the text. They leave only this helper, not the test that called it.
        ASSERT_GE(first, 0);
        ASSERT_LE(first, static_cast<int>(text.size()));
        // A copy of what the entry shows, which may be shorter than its full text.
        std::string const shown = e.textStyle()->text();
        EXPECT_EQ(text.compare(first, shown.size(), shown), 0);
        // For the 100-pixel entry this is 0.125 - 0.01 = 0.115.
        float const usable = e.width() - 0.01f;
        EXPECT_LE(e.textStyle()->width(shown), usable);
        // Only when characters remain after the visible part can one more be tried. That one must
        // no longer fit, or the view would be shorter than it could be.
        if (first + shown.size() < text.size())
        {
            EXPECT_GT(e.textStyle()->width(text.substr(first, shown.size() + 1)), usable);
        }
    }

    void changed(std::string const& t) { log.push_back("changed " + t); }
    void entered(std::string const& t) { log.push_back("activated " + t); }
    std::vector<std::string> log;
};

TEST_F(LineEditTest, TypingAppendsAndAnnouncesEachChange)
{
    std::unique_ptr<ZBLineEdit> e(make(-1));
    type(*e, "ab");
    EXPECT_EQ(e->text(), "ab");
    // One signal for a key, carrying the whole text so far and not just the new character.
    EXPECT_EQ(log, (std::vector<std::string>{"changed a", "changed ab"}));
}

TEST_F(LineEditTest, KeysThatChangeNothing)
{
    struct Case
    {
        char const* what;
        Key key;
    };
    // In the ctrl-a case the key is the letter's 97 but the character is the control code 1, so
    // the character decides whether something is typed. The line feed, 10, is not taken for Enter,
    // which is 13.
    for (Case const& c : std::vector<Case>{{"release", Key{'x', 'x', false}},
                                           {"no character (F1)", Key{282, 0, true}},
                                           {"backspace release", Key{8, 8, false}},
                                           {"backspace on empty", Key{8, 8, true}},
                                           {"tab", Key{9, 9, true}},
                                           {"escape", Key{27, 27, true}},
                                           {"delete", Key{127, 127, true}},
                                           {"ctrl-a", Key{97, 1, true}},
                                           {"line feed", Key{10, 10, true}}})
    {
        log.clear();
        // A new entry for each case keeps one key from influencing the next.
        std::unique_ptr<ZBLineEdit> e(make(-1));
        e->keyPressed.emit(c.key);
        EXPECT_EQ(e->text(), "") << c.what;
        EXPECT_TRUE(log.empty()) << c.what;
    }
}

// Tab is the chat key of a match: in the lobby's chat entry it must neither
// type a tab nor take the place of a chosen text.
// Delete and the other control keys likewise keep a chosen text.
TEST_F(LineEditTest, ControlKeysKeepAChosenText)
{
    for (char control : {'\t', '\x1b', '\x7f'})
    {
        log.clear();
        std::unique_ptr<ZBLineEdit> e(make(-1, "old"));
        e->selectAll();
        e->keyPressed.emit(Key{control, control, true});
        EXPECT_EQ(e->text(), "old") << int(control);
        // The first letter replaces the chosen "old", so the log starts with "changed h" and not
        // "changed oldh". That proves the control key left the choice in place as well as the
        // text.
        type(*e, "hello\r");
        EXPECT_EQ(log,
                  (std::vector<std::string>{"changed h", "changed he", "changed hel",
                                            "changed hell", "changed hello", "activated hello"}))
            << int(control);
    }
}

TEST_F(LineEditTest, TheLimit)
{
    std::unique_ptr<ZBLineEdit> zero(make(0));
    type(*zero, "abc");
    EXPECT_EQ(zero->text(), "");
    EXPECT_TRUE(log.empty());
    // "hello" differs from the empty text, so it counts as a change and is announced, although the
    // limit of 0 then cuts it to nothing.
    zero->setText("hello");
    EXPECT_EQ(zero->text(), "");
    EXPECT_EQ(log, std::vector<std::string>{"changed "});

    log.clear();
    std::unique_ptr<ZBLineEdit> three(make(3));
    type(*three, "abcd");
    EXPECT_EQ(three->text(), "abc");
    EXPECT_EQ(log.size(), 3u); // the dropped character says nothing
    // Backspace still works on a full entry.
    backspace(*three);
    EXPECT_EQ(three->text(), "ab");
    EXPECT_EQ(log.back(), "changed ab");

    for (int negative : {-1, -2, -100})
    {
        std::unique_ptr<ZBLineEdit> free(make(negative));
        // Any negative limit is stored as -1 and means no limit; the setter below does the same.
        EXPECT_EQ(free->maxChars(), -1);
        free->setText(std::string(80, 'i'));
        EXPECT_EQ(free->text().size(), 80u);
    }
    three->setMaxChars(-7);
    EXPECT_EQ(three->maxChars(), -1);
}

TEST_F(LineEditTest, ZeroLimitLeavesAnEmptyTextWhenAnotherIsSet)
{
    std::unique_ptr<ZBLineEdit> e(make(0, "start"));
    EXPECT_EQ(e->text(), "start"); // the constructor's text stays whole
    // Setting a text applies the limit that the constructor did not, so "start" gives way to an
    // empty text, not to a shortened one.
    e->setText("other");
    EXPECT_EQ(e->text(), "");
    EXPECT_EQ(log, std::vector<std::string>{"changed "});
}

TEST_F(LineEditTest, EnterActivatesWithTheFullText)
{
    std::unique_ptr<ZBLineEdit> e(make(-1));
    e->keyPressed.emit(Key{13, 13, true});
    std::string const longText(40, 'm');
    type(*e, longText);
    // Drops the 40 changes and the first activation, so that only the second Enter is left to
    // judge.
    log.clear();
    e->keyPressed.emit(Key{13, 13, true});
    // The signal carries all 40 characters, whatever part of them is in view.
    EXPECT_EQ(log, std::vector<std::string>{"activated " + longText});
    EXPECT_EQ(e->text(), longText);
}

TEST_F(LineEditTest, EnterOnAnEmptyEntryActivatesWithNothing)
{
    std::unique_ptr<ZBLineEdit> e(make(-1));
    e->keyPressed.emit(Key{13, 13, true});
    EXPECT_EQ(log, std::vector<std::string>{"activated "});
}

TEST_F(LineEditTest, SetTextComparesBeforeItCuts)
{
    std::unique_ptr<ZBLineEdit> e(make(3));
    e->setText("abc");
    // Equal to the current text, so nothing is announced.
    e->setText("abc");
    EXPECT_EQ(log, std::vector<std::string>{"changed abc"});
    // The uncut "abcd" is compared with "abc" and differs, so a change is announced even though
    // the cut brings back the same text.
    e->setText("abcd");
    EXPECT_EQ(e->text(), "abc");
    EXPECT_EQ(log, (std::vector<std::string>{"changed abc", "changed abc"}));
}

// Sets the text from inside the signal of that same text, so setText is entered again before the
// outer call has returned. Only the equality test in setText ends this.
class Writeback
{
public:
    explicit Writeback(ZBLineEdit* e) : entry(e) {}
    // Bounds the entry to two characters, as the options page does.
    void onChange(std::string const& t)
    {
        ++calls;
        entry->setText(t.substr(0, 2));
    }
    ZBLineEdit* entry;
    int calls = 0;
};

TEST_F(LineEditTest, AHandlerThatWritesTheTextBackEndsTheChain)
{
    std::unique_ptr<ZBLineEdit> e(make(-1));
    Writeback w(e.get());
    e->textChanged.hook(&w, &Writeback::onChange);
    // "12345" makes the first call, which sets "12"; that makes the second call, which sets "12"
    // again. The texts are now equal, so no third call follows.
    e->setText("12345");
    EXPECT_EQ(e->text(), "12");
    EXPECT_EQ(w.calls, 2);
}

TEST_F(LineEditTest, TheViewFollowsTheEndAndBackspaceScrollsBack)
{
    std::unique_ptr<ZBLineEdit> e(make(-1));
    type(*e, "abc");
    EXPECT_EQ(e->firstCharIndex(), 0);
    std::string const more = "defghijklmnopqrstuvwxyz0123456789";
    for (char c : more)
    {
        // One character at a time, so the view is checked at every length and not only at the end.
        type(*e, std::string(1, c));
        expectFittedView(*e);
        // Just far enough: the tail from the first visible one fits, one
        // character earlier would not.
        int const first = e->firstCharIndex();
        float const usable = e->width() - 0.01f;
        EXPECT_LE(e->textStyle()->width(e->text().substr(first)), usable);
        if (first > 0)
        {
            EXPECT_GT(e->textStyle()->width(e->text().substr(first - 1)), usable);
        }
    }
    // Without a scrolled view the loop below would prove nothing about scrolling back.
    ASSERT_GT(e->firstCharIndex(), 0);
    int previous = e->firstCharIndex();
    while (!e->text().empty())
    {
        backspace(*e);
        expectFittedView(*e);
        EXPECT_LE(e->firstCharIndex(), previous);
        // A Backspace may bring back at most one character at the front, so the view does not
        // jump.
        EXPECT_GE(e->firstCharIndex(), previous - 1);
        previous = e->firstCharIndex();
    }
    EXPECT_EQ(e->firstCharIndex(), 0);
}

TEST_F(LineEditTest, SetTextShowsTheStartOfTheNewText)
{
    std::unique_ptr<ZBLineEdit> e(make(-1));
    type(*e, std::string(40, 'w'));
    // The view must have moved first, or an index of 0 after setText would show nothing.
    ASSERT_GT(e->firstCharIndex(), 0);
    e->setText(std::string(40, 'v'));
    EXPECT_EQ(e->firstCharIndex(), 0);
    expectFittedView(*e);
}

TEST_F(LineEditTest, TheConstructorsTextStaysWholeUntilTheFirstChange)
{
    std::string const longText(60, 'x');
    std::unique_ptr<ZBLineEdit> e(make(5, longText));
    // 60 characters against a limit of 5: the constructor neither cuts the text nor fits the view.
    EXPECT_EQ(e->text(), longText);
    EXPECT_EQ(e->textStyle()->text(), longText);
    EXPECT_EQ(e->firstCharIndex(), 0);
    backspace(*e);
    // Backspace takes away one character and does not enforce the limit, so 59 remain and not 5.
    // The view is fitted from this change on.
    EXPECT_EQ(e->text(), std::string(59, 'x'));
    expectFittedView(*e);
}

TEST_F(LineEditTest, SetFirstCharIndexAcceptsOnlyAnIndexInsideTheVisiblePart)
{
    std::unique_ptr<ZBLineEdit> e(make(-1));
    type(*e, "abcd");
    // With "abcd" in view the valid indices are 0 to 3, so 4 is the first one too large. A refused
    // index leaves the old one in place.
    for (int bad : {-1, 4, 9})
    {
        e->setFirstCharIndex(bad);
        EXPECT_EQ(e->firstCharIndex(), 0) << bad;
    }
    e->setFirstCharIndex(2);
    EXPECT_EQ(e->firstCharIndex(), 2);
    EXPECT_EQ(e->textStyle()->text(), "abcd"); // takes effect at the next change
    type(*e, "e");
    // The index 2 set above now counts: the view starts at "c" and takes in the new "e".
    EXPECT_EQ(e->textStyle()->text(), "cde");
}

TEST_F(LineEditTest, ACharacterWiderThanTheEntryKeepsTheViewInsideTheText)
{
    // Two pixels wide: nothing fits, and the usable width is negative.
    std::unique_ptr<ZBLineEdit> e(make(-1, "", 2));
    // The width is 2 / 800 = 0.0025, so the usable width is 0.0025 - 0.01 = -0.0075.
    ASSERT_LT(e->width(), 0.01f);
    type(*e, "WW");
    // The view may move up to the end of the text, here 2, but not past it.
    EXPECT_LE(e->firstCharIndex(), 2);
    EXPECT_EQ(e->textStyle()->text(), "");
    backspace(*e);
    backspace(*e);
    EXPECT_EQ(e->text(), "");
    EXPECT_EQ(e->firstCharIndex(), 0);
    // The entry must still take characters after having been emptied.
    type(*e, "a");
    EXPECT_EQ(e->text(), "a");
}

TEST_F(LineEditTest, TheLargerBackgroundSizesTheEntryAndThePointerSwapsThem)
{
    std::unique_ptr<ZBLineEdit> e(make(-1));
    // 100 x 20 and 10 x 10: the larger in each direction.
    EXPECT_FLOAT_EQ(e->width(), 100.0f / 800.0f);
    EXPECT_FLOAT_EQ(e->height(), 20.0f / 600.0f);
    // This reference is used only before the pointer moves; the later checks ask for the image
    // again, because the swap may replace it.
    ZBImage const& screen = *e->screenImage();
    EXPECT_EQ(PixelOf(screen, 5, 5), (Rgba{255, 255, 255, 255}));
    e->mouseMoved.emit(
        GUI::ZBWidget::MouseButtonEvent{GUI::ZBWidget::MouseButtonEvent::None, false, 0, 0});
    // Pixel (5, 5) lies inside the 10 x 10 yellow picture as well as the white one, so it tells
    // which is shown.
    EXPECT_EQ(PixelOf(*e->screenImage(), 5, 5), (Rgba{255, 255, 0, 255}));
    // The size takes both backgrounds into account, so swapping them must not change it.
    EXPECT_FLOAT_EQ(e->width(), 100.0f / 800.0f);
    e->mouseExited.emit();
    EXPECT_EQ(PixelOf(*e->screenImage(), 5, 5), (Rgba{255, 255, 255, 255}));
}

TEST_F(LineEditTest, NullArgumentsGetTheDefaults)
{
    ZBLineEdit e(nullptr, "e", nullptr, nullptr, -1, nullptr);
    // Both defaults are loaded by the constructor, not only when the pointer first enters.
    EXPECT_EQ(widget_test::CachedPictures(),
              (std::vector<std::string>{"resources/gui/ZBLineEditBG.png",
                                        "resources/gui/ZBLineEditOverBG.png"}));
    EXPECT_EQ(e.text(), "");
}

// The first field of a page comes up with its text chosen: Enter there
// activates that text and keeps it.
TEST_F(LineEditTest, EnterOnAChosenTextActivatesThatText)
{
    std::unique_ptr<ZBLineEdit> e(make(-1, "Hannelore"));
    e->selectAll();
    e->keyPressed.emit(Key{13, 13, true});
    // No "changed" line: Enter is not typed over the chosen text.
    EXPECT_EQ(log, std::vector<std::string>{"activated Hannelore"});
    EXPECT_EQ(e->text(), "Hannelore");
}

} // namespace
