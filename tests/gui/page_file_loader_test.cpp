// The page file loader: the fixture that uses every element and attribute,
// the four file-level messages, the name index and the nesting rules.
#include "page_file_support.h"
#include "widget_test_support.h"

#include "gui/ZBCanvas.h"
#include "gui/ZBCheckBox.h"
#include "gui/ZBComboBox.h"
#include "gui/ZBDialog.h"
#include "gui/ZBGrid.h"
#include "gui/ZBHBox.h"
#include "gui/ZBImageAnimation.h"
#include "gui/ZBLabel.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBListBox.h"
#include "gui/ZBProgressBar.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBRadioButton.h"
#include "gui/ZBText.h"
#include "gui/ZBVBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{
using namespace GUI;
using page_test::Load;
using page_test::LoadPage;

// Adds a typed lookup to the widget fixture. The tests load a page file, either the shared fixture
// or a short one written on the spot, and then ask the built file for widgets by name, so a name
// in a test must match the one in the page text exactly.
class PageFileLoaderTest : public widget_test::WidgetTest
{
protected:
    // Looks a widget up by name and casts it to T. An absent name and a widget of another class
    // both come back as null and count as one failure naming the widget. ASSERT_NE can't be used
    // in a function that returns a value, so the failure doesn't end the test; a test that must
    // stop there adds its own ASSERT_NE on the result.
    template <typename T> T* Get(ZBGUIFile const& file, std::string const& name)
    {
        T* const w = dynamic_cast<T*>(file.widget(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

// Checks the shape of the built file: no messages, the number of widgets, the default page and the
// class behind each listed name. Attribute values are left to the next test.
TEST_F(PageFileLoaderTest, TheFixtureBuildsEveryWidgetQuietly)
{
    page_test::Loaded const loaded = Load(page_test::EveryElement);
    ZBGUIFile const& f = *loaded.file;
    EXPECT_EQ(loaded.errors, "");
    EXPECT_EQ(f.title(), "Every element");
    // Pages are in this list too, next to the widgets they hold, so adding a page or a widget to
    // the fixture changes the count.
    EXPECT_EQ(f.widgets().size(), 25u);
    ASSERT_NE(f.GetDefaultPage(), nullptr);
    EXPECT_EQ(f.GetDefaultPage()->name(), "Main");
    // A page is reachable through both lookups, and both must give the same object.
    EXPECT_EQ(f.page("Second"), f.widget("Second"));

    struct
    {
        char const* name;
        // The lambdas return the cast pointer, which std::function turns into a bool: null is
        // false. A dynamic_cast also accepts a derived class, so a row proves that the widget is
        // of that kind, not that this is its exact class.
        std::function<bool(ZBWidget*)> is;
    } const kinds[] = {
        {"main - title lbl", [](ZBWidget* w) { return dynamic_cast<ZBLabel*>(w); }},
        {"main - help pb", [](ZBWidget* w) { return dynamic_cast<ZBPushButton*>(w); }},
        {"main - entry le", [](ZBWidget* w) { return dynamic_cast<ZBLineEdit*>(w); }},
        {"main - speed cb", [](ZBWidget* w) { return dynamic_cast<ZBComboBox*>(w); }},
        {"main - sound cb", [](ZBWidget* w) { return dynamic_cast<ZBCheckBox*>(w); }},
        {"main - radio hbox", [](ZBWidget* w) { return dynamic_cast<ZBHBox*>(w); }},
        {"main - music rb", [](ZBWidget* w) { return dynamic_cast<ZBRadioButton*>(w); }},
        {"main - boost pgb", [](ZBWidget* w) { return dynamic_cast<ZBProgressBar*>(w); }},
        {"main - chat lb", [](ZBWidget* w) { return dynamic_cast<ZBListBox*>(w); }},
        {"main - help dlg", [](ZBWidget* w) { return dynamic_cast<ZBDialog*>(w); }},
        {"second - canvas", [](ZBWidget* w) { return dynamic_cast<ZBCanvas*>(w); }},
        {"second - column vbox", [](ZBWidget* w) { return dynamic_cast<ZBVBox*>(w); }},
        {"second - grid", [](ZBWidget* w) { return dynamic_cast<ZBGrid*>(w); }},
    };
    for (auto const& k : kinds)
    {
        ZBWidget* const w = f.widget(k.name);
        // Stops on a missing name, so that it isn't reported as a widget of the wrong class: the
        // cast of a null pointer would simply give false below.
        ASSERT_NE(w, nullptr) << k.name;
        EXPECT_TRUE(k.is(w)) << k.name;
    }
}

// Follows attributes from the page text to the getters of the finished widgets. The expected
// numbers and words repeat those of the fixture, so the two have to be changed together.
TEST_F(PageFileLoaderTest, AttributesReachTheWidgets)
{
    page_test::Loaded const loaded = Load(page_test::EveryElement);
    ZBGUIFile const& f = *loaded.file;

    ZBLabel* const title = Get<ZBLabel>(f, "main - title lbl");
    EXPECT_FLOAT_EQ(title->x(), 0.05f);
    EXPECT_FLOAT_EQ(title->y(), 0.02f);
    EXPECT_EQ(title->tooltip(), "The title");
    EXPECT_EQ(title->text()->text(), "Porchlark");
    // The parentheses around the braced colour are needed: the preprocessor doesn't treat braces
    // as grouping, so the commas would split the macro's argument. The lists of strings below are
    // wrapped for the same reason.
    EXPECT_TRUE(title->text()->color() == (ZBColor{246, 132, 24}));
    ASSERT_NE(dynamic_cast<ZBImageAnimation*>(title->image()), nullptr);
    // The animation that holds the label's picture gets a name derived from the label's own, with
    // " image animation" added.
    EXPECT_EQ(title->image()->name(), "main - title lbl image animation");

    ZBPushButton* const help = Get<ZBPushButton>(f, "main - help pb");
    // Here the @ and the word after it stay in the text. A number after the @ acts as a text size
    // instead, as "Huge@2000000000" shows in a later test.
    EXPECT_EQ(help->text(), "Help@desk");
    auto const* over = dynamic_cast<ZBImageAnimation*>(help->imageOver());
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->numImages(), 2);
    EXPECT_EQ(over->frameRate(), 25);

    ZBLineEdit* const entry = Get<ZBLineEdit>(f, "main - entry le");
    EXPECT_EQ(entry->maxChars(), 20);
    EXPECT_EQ(entry->text(), "");

    ZBComboBox* const speed = Get<ZBComboBox>(f, "main - speed cb");
    // The comparison covers the order as well as the contents, and the first option is the current
    // one.
    EXPECT_EQ(speed->choices(), (std::list<std::string>{"low", "high"}));
    EXPECT_EQ(speed->currentChoice(), "low");

    EXPECT_TRUE(Get<ZBCheckBox>(f, "main - sound cb")->isChecked());
    EXPECT_TRUE(Get<ZBRadioButton>(f, "main - music rb")->isChecked());
    EXPECT_FALSE(Get<ZBRadioButton>(f, "main - quiet rb")->isChecked());

    ZBHBox* const row = Get<ZBHBox>(f, "main - radio hbox");
    EXPECT_EQ(row->vAlignment(), ZBFrame::Middle);
    EXPECT_FLOAT_EQ(row->spacing(), 0.02f);
    EXPECT_TRUE(row->bgColor() == (ZBColor{26, 34, 78}));
    EXPECT_EQ(row->bgAlpha(), 128);
    EXPECT_EQ(row->widgets().size(), 2u);
    // Children of a box are placed by the box; the box itself by the page.
    EXPECT_FLOAT_EQ(row->x(), 0.05f);

    ZBProgressBar* const boost = Get<ZBProgressBar>(f, "main - boost pgb");
    EXPECT_FLOAT_EQ(boost->percentage(), 0.25f);
    EXPECT_FLOAT_EQ(Get<ZBProgressBar>(f, "main - mirror pgb")->percentage(), 0.0f);

    ZBListBox* const chat = Get<ZBListBox>(f, "main - chat lb");
    EXPECT_EQ(chat->choicesAtOnce(), 4);
    EXPECT_TRUE(chat->haveScrollbar());
    EXPECT_TRUE(chat->wrapText());
    EXPECT_EQ(chat->numChoices(), 3);
    EXPECT_EQ(chat->tooltip(), "Chat lines");

    ZBDialog* const dialog = Get<ZBDialog>(f, "main - help dlg");
    EXPECT_FALSE(dialog->isActive());
    EXPECT_EQ(dialog->title(), "Help");
    EXPECT_EQ(dialog->text(), "Press F1 for help");
    EXPECT_EQ(dialog->widgets().size(), 1u);
    // The two dialogs cover both states: the one on the main page starts inactive, this one starts
    // active.
    EXPECT_TRUE(Get<ZBDialog>(f, "second - help dlg")->isActive());

    ZBVBox* const column = Get<ZBVBox>(f, "second - column vbox");
    EXPECT_EQ(column->hAlignment(), ZBFrame::Center);
    EXPECT_FLOAT_EQ(column->x(), 0.05f);
    EXPECT_EQ(column->bgAlpha(), 200);

    ZBGrid* const grid = Get<ZBGrid>(f, "second - grid");
    EXPECT_EQ(grid->cellsWide(), 2);
    EXPECT_EQ(grid->cellsHigh(), 2);
    EXPECT_FLOAT_EQ(grid->cellSpacingWidth(), 0.01f);
    EXPECT_FLOAT_EQ(grid->cellSpacingHeight(), 0.02f);
    // With four buttons in two by two cells, this orientation fills (0, 0), (0, 1), (1, 0), (1,
    // 1), the column being the first number. Filled row by row, the second button would be at (1,
    // 0) and the last check of this test would fail.
    EXPECT_EQ(grid->orientation(), ZBGrid::TopToBottom);
    EXPECT_EQ(grid->hAlignment(), ZBFrame::Center);
    EXPECT_EQ(grid->vAlignment(), ZBFrame::Middle);
    EXPECT_EQ(grid->tooltip(), "Four buttons");
    // Column by column: the second button sits under the first.
    EXPECT_EQ(grid->widgetAt(0, 1), f.widget("second - one pb"));
}

// Runs each broken input through the loader and expects the same empty result: no pages, no
// widgets, no default page.
TEST_F(PageFileLoaderTest, FileLevelProblemsAreOneLineEachAndLeaveTheFileEmpty)
{
    std::string const notGui =
        page_test::WritePage("notgui.xml", "<PAGES name=\"x\" >\n</PAGES>\n");
    std::string const empty = page_test::WritePage("empty.xml", "");
    // The page is opened before the text breaks off, yet the test expects no page at all: a file
    // that can't be read to its end must not leave a half-built menu.
    std::string const cut =
        page_test::WritePage("cut.xml", "<ZBGUI name=\"x\" >\n<ZBPAGE name=\"P\" >\n");
    struct
    {
        std::string path;
        // The whole error text is compared, spelling and final newline included, so a second
        // message or a reworded one fails the case. The empty path is the one case that must stay
        // silent.
        std::string message;
    } const cases[] = {
        {"resources/gui/none.xml", "Couldn't open XML file resources/gui/none.xml\n"},
        {notGui, "Not a ZBGUI file: " + notGui + "; its pages are not built\n"},
        {empty, "Error with the XML format: Ivalid element opening in " + empty +
                    "; its pages are not built\n"},
        {cut,
         "Error with the XML format: Unclosed element in " + cut + "; its pages are not built\n"},
        {"", ""},
    };
    for (auto const& c : cases)
    {
        SCOPED_TRACE(c.path);
        page_test::Loaded const loaded = Load(c.path);
        EXPECT_EQ(loaded.errors, c.message);
        EXPECT_TRUE(loaded.file->pages().empty());
        EXPECT_TRUE(loaded.file->widgets().empty());
        EXPECT_EQ(loaded.file->GetDefaultPage(), nullptr);
        EXPECT_EQ(loaded.file->widget(""), nullptr);
    }
}

// Two pages share the name "P" and two labels share "twin", which shows that the two lookups
// settle duplicates in opposite ways.
TEST_F(PageFileLoaderTest, TheLastWidgetOfANameWinsTheIndexAndTheFirstPageItsName)
{
    page_test::Loaded const loaded = page_test::Load(page_test::WritePage(
        "dupes.xml", "<ZBGUI default=\"missing\" >\n"
                     "<ZBPAGE name=\"P\" >\n"
                     "<ZBLABEL name=\"twin\" text=\"one\" x=\"0.1\" y=\"0.1\" />\n"
                     "<ZBLABEL name=\"twin\" text=\"two\" x=\"0.5\" y=\"0.6\" />\n"
                     "</ZBPAGE>\n"
                     "<ZBPAGE name=\"P\" />\n"
                     "</ZBGUI>\n"));
    ZBGUIFile const& f = *loaded.file;
    EXPECT_EQ(loaded.errors, "");
    // The default attribute names a page that doesn't exist. That gives a null default page,
    // without a message and without falling back to the first page.
    EXPECT_EQ(f.GetDefaultPage(), nullptr);
    // The widgets stand in the order of the text: the first page, its two labels, then the second
    // page. The checks with front, back and next rely on this order.
    ASSERT_EQ(f.widgets().size(), 4u);
    // The page lookup keeps the first "P", while the widget lookup below gives the last one, so
    // for a repeated name the two return different objects.
    EXPECT_EQ(f.page("P"), f.widgets().front());
    EXPECT_EQ(f.widget("P"), f.widgets().back());
    auto* const second = dynamic_cast<ZBLabel*>(f.widget("twin"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text()->text(), "two");
    // Placing moves the first child of the name, both times.
    auto* const first = dynamic_cast<ZBLabel*>(*std::next(f.widgets().begin()));
    // The first label is put at 0.1, 0.1. Placing the second looks for "twin" on the page, finds
    // the first label again and moves it to 0.5, 0.6. The second label is never moved and keeps x
    // at 0.
    EXPECT_FLOAT_EQ(first->x(), 0.5f);
    EXPECT_FLOAT_EQ(first->y(), 0.6f);
    EXPECT_FLOAT_EQ(second->x(), 0.0f);
}

TEST_F(PageFileLoaderTest, APushButtonThatDisplacesANamesakeLeavesItToTheFile)
{
    // The new button takes the earlier one out of the page; the file still
    // deletes it (the sanitizer build sees a leak otherwise).
    page_test::Loaded const loaded =
        LoadPage("namesakes.xml", "<ZBPUSHBUTTON name=\"twin\" text=\"one\" />\n"
                                  "<ZBPUSHBUTTON name=\"twin\" text=\"two\" />\n");
    ZBCanvas* const page = loaded.file->page("P");
    ASSERT_NE(page, nullptr);
    // The page keeps one button, but the file counts three widgets: the page and both buttons. The
    // displaced button must stay in the file's list, because that is what gets it deleted.
    EXPECT_EQ(page->widgets().size(), 1u);
    EXPECT_EQ(loaded.file->widgets().size(), 3u);
    EXPECT_EQ(dynamic_cast<ZBPushButton*>(loaded.file->widget("twin"))->text(), "two");
}

// One document puts elements in places where they don't normally belong. The checks sort them into
// those built elsewhere, those passed through to the enclosing page, those skipped with a message
// and those left out.
TEST_F(PageFileLoaderTest, NestingRules)
{
    page_test::Loaded const loaded = page_test::Load(page_test::WritePage(
        "nesting.xml", "<ZBGUI default=\"Outer\" >\n"
                       "<ZBLABEL name=\"stray\" text=\"no page\" />\n"
                       "<ZBPAGE name=\"Outer\" >\n"
                       "<ZBHBOX name=\"row\" >\n"
                       "<ZBPAGE name=\"Inner\" >\n"
                       "<ZBLABEL name=\"inner label\" text=\"in\" x=\"0.3\" />\n"
                       "</ZBPAGE>\n"
                       "</ZBHBOX>\n"
                       "<ZBGUI name=\"transparent\" >\n"
                       "<ZBLABEL name=\"through\" text=\"t\" x=\"0.2\" />\n"
                       "</ZBGUI>\n"
                       "<ZBLABEL name=\"parent\" text=\"p\" >\n"
                       "<ZBLABEL name=\"ignored child\" text=\"c\" />\n"
                       "</ZBLABEL>\n"
                       "<UNKNOWN name=\"u\" >\n"
                       "<ZBLABEL name=\"inside unknown\" text=\"u\" />\n"
                       "</UNKNOWN>\n"
                       "<ZBDIALOG name=\"dlg\" >\n"
                       "<ZBLABEL name=\"not a button\" text=\"x\" />\n"
                       "<ZBPUSHBUTTON name=\"ok\" text=\"OK\" />\n"
                       "</ZBDIALOG>\n"
                       "<ZBLISTBOX name=\"plain lb\" haveScrollbar=\"yes\" >\n"
                       "<OPTION />\n"
                       "<OPTION text=\"@kept as written#1,2,3\" />\n"
                       "<ZBLABEL name=\"not an option\" text=\"x\" />\n"
                       "</ZBLISTBOX>\n"
                       "<ZBLISTBOX name=\"default lb\" />\n"
                       "</ZBPAGE>\n"
                       "</ZBGUI>\n"));
    ZBGUIFile& f = *loaded.file;
    // The messages are searched for rather than compared whole, so this test doesn't fix what else
    // is reported or in which order.
    EXPECT_NE(loaded.errors.find("ZBLABEL \"stray\" stands outside every page; skipped\n"),
              std::string::npos);
    EXPECT_NE(loaded.errors.find("ZBLABEL \"not a button\" has no place in \"dlg\"; skipped\n"),
              std::string::npos);
    EXPECT_EQ(f.widget("stray"), nullptr);
    EXPECT_EQ(f.widget("not a button"), nullptr);
    // The button follows the rejected label inside the dialog, so skipping a child must not end
    // the reading of its siblings.
    EXPECT_NE(f.widget("ok"), nullptr);

    // A page nested in a box still becomes a page of the file. It has no parent widget, the box
    // stays empty, and the label inside is placed by its own page at 0.3.
    ASSERT_EQ(f.pages().size(), 2u);
    ZBCanvas* const inner = f.page("Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->parentWidget(), nullptr);
    EXPECT_TRUE(inner->hasWidget("inner label"));
    EXPECT_FLOAT_EQ(f.widget("inner label")->x(), 0.3f);
    EXPECT_TRUE(dynamic_cast<ZBHBox*>(f.widget("row"))->widgets().empty());

    // A nested ZBGUI element adds no level of its own: its label lands on the outer page and is
    // placed there. The unknown element further down behaves differently, and its contents are
    // dropped.
    EXPECT_TRUE(f.page("Outer")->hasWidget("through"));
    EXPECT_FLOAT_EQ(f.widget("through")->x(), 0.2f);
    EXPECT_EQ(f.widget("ignored child"), nullptr);
    EXPECT_EQ(f.widget("inside unknown"), nullptr);

    auto* const plain = dynamic_cast<ZBListBox*>(f.widget("plain lb"));
    ASSERT_NE(plain, nullptr);
    // The attribute is present, but "yes" doesn't count as true. The list box below leaves it out
    // and gets a scrollbar, so a missing attribute and an unrecognised word have different
    // results.
    EXPECT_FALSE(plain->haveScrollbar());
    // One entry remains of three children: the option without text adds nothing, and the label
    // isn't an option. The @ and # parts are stored untouched, not taken as size and colour.
    EXPECT_EQ(plain->choices(), (std::list<std::string>{"@kept as written#1,2,3"}));
    auto* const fallback = dynamic_cast<ZBListBox*>(f.widget("default lb"));
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(fallback->haveScrollbar());
    // These are the values a list box gets when its element has nothing but a name.
    EXPECT_EQ(fallback->choicesAtOnce(), 5);
    EXPECT_FALSE(fallback->wrapText());
    // The default scroll buttons are the list box's own, not the file's.
    EXPECT_EQ(f.widget("ZBListBox Scroll Up"), nullptr);
    EXPECT_EQ(fallback->scrollUpPB()->name(), "ZBListBox Scroll Up");
}

// Covers values that are missing, not numbers, or far out of range. All of them load without a
// message, so the limits are applied silently.
TEST_F(PageFileLoaderTest, ABoxWithoutSpacingHasNoneAndHostileCountsAreHeld)
{
    page_test::Loaded const loaded =
        LoadPage("counts.xml", "<ZBVBOX name=\"v\" />\n"
                               "<ZBHBOX name=\"h\" spacing=\"wide\" align=\"Bottom\" />\n"
                               "<ZBGRID name=\"g\" cellsWide=\"99999999\" cellsHigh=\"-3\" />\n"
                               "<ZBLISTBOX name=\"l\" choicesAtOnce=\"100000\" />\n"
                               "<ZBLABEL name=\"t\" text=\"Huge@2000000000\" />\n");
    ZBGUIFile const& f = *loaded.file;
    EXPECT_EQ(loaded.errors, "");
    EXPECT_FLOAT_EQ(dynamic_cast<ZBVBox*>(f.widget("v"))->spacing(), 0.0f);
    auto* const h = dynamic_cast<ZBHBox*>(f.widget("h"));
    // "wide" isn't a number and counts as 0, the same as leaving the spacing out.
    EXPECT_FLOAT_EQ(h->spacing(), 0.0f);
    EXPECT_EQ(h->vAlignment(), ZBFrame::Top); // words are compared exactly
    // Only the upper limit is checked, here and for the list box, so a smaller result would pass
    // as well. Of the negative cellsHigh the test asks no more than that it loads quietly.
    EXPECT_LE(dynamic_cast<ZBGrid*>(f.widget("g"))->cellsWide(), ZBGrid::MaxCells);
    EXPECT_LE(dynamic_cast<ZBListBox*>(f.widget("l"))->choicesAtOnce(), 256);
    int w = 0;
    int ht = 0;
    dynamic_cast<ZBLabel*>(f.widget("t"))->text()->size(w, ht);
    // The requested size of 2000000000 must come out as exactly the limit, not merely somewhere
    // below it. The height is fetched because size fills both values, but it isn't compared.
    EXPECT_EQ(w, ZBGUIFile::MaxTextSize);
}

// Labels a and b name the same picture and c names another, so the test can tell sharing by
// picture from one texture used for everything.
TEST_F(PageFileLoaderTest, WidgetsNamingOnePictureDrawFromOneDecodedCopy)
{
    page_test::Loaded const loaded =
        LoadPage("shared.xml", "<ZBLABEL name=\"a\" text=\"A\" images=\"listrow.png\" />\n"
                               "<ZBLABEL name=\"b\" text=\"B\" images=\"listrow.png\" />\n"
                               "<ZBLABEL name=\"c\" text=\"C\" images=\"field.png\" />\n");
    ZBGUIFile const& f = *loaded.file;
    EXPECT_EQ(loaded.errors, "");
    // Fetches the first frame of a label's picture. On a wrong image class it records a failure
    // and returns null, which the ASSERT_TRUE after the three calls turns into the end of the
    // test.
    auto frame = [&](char const* name)
    {
        auto* const animation = dynamic_cast<ZBImageAnimation*>(Get<ZBLabel>(f, name)->image());
        EXPECT_NE(animation, nullptr) << name;
        return animation ? animation->image(0) : nullptr;
    };
    ZBImage* const a = frame("a");
    ZBImage* const b = frame("b");
    ZBImage* const c = frame("c");
    ASSERT_TRUE(a && b && c);
    // Must come before the comparison: two null texture pointers would be equal too and would pass
    // for sharing.
    ASSERT_NE(a->textureImage(), nullptr);
    EXPECT_EQ(a->textureImage(), b->textureImage());
    EXPECT_NE(a->textureImage(), c->textureImage());
    // Each still measures as the picture with its one-pixel border.
    ZBImage const file("resources/gui/listrow.png", "", false);
    ASSERT_NE(file.textureImage(), nullptr);
    // The reference picture is loaded directly from its file, outside the page loader. Equal sizes
    // show that sharing the decoded copy doesn't change what a widget measures.
    EXPECT_EQ(a->textureRect().w, file.textureRect().w);
    EXPECT_FLOAT_EQ(b->width(), file.width());
    EXPECT_FLOAT_EQ(b->height(), file.height());
}

// An element that names an attribute twice takes the last of them, whether
// the attribute must be there or may be left out.
TEST_F(PageFileLoaderTest, OfTwoRepeatedAttributesTheLastCounts)
{
    // Each repeated attribute has two different values, so the result tells which was taken: x is
    // 0.3 rather than 0.1, and maxChars is 5 rather than 20. Text and numbers are both covered.
    page_test::Loaded const loaded = LoadPage(
        "repeated.xml",
        "<ZBLABEL name=\"twice\" text=\"first\" text=\"last\" tooltip=\"one\" tooltip=\"two\" "
        "x=\"0.1\" x=\"0.3\" y=\"0.2\" />\n"
        "<ZBLINEEDIT name=\"entry\" maxChars=\"20\" maxChars=\"5\" />\n");
    ZBGUIFile const& f = *loaded.file;
    EXPECT_EQ(loaded.errors, "");
    ZBLabel* const label = Get<ZBLabel>(f, "twice");
    // Get has already recorded a null result but lets the test run on; this ends it before the
    // pointer is used.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text()->text(), "last");
    EXPECT_EQ(label->tooltip(), "two");
    EXPECT_FLOAT_EQ(label->x(), 0.3f);
    ZBLineEdit* const entry = Get<ZBLineEdit>(f, "entry");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->maxChars(), 5);
}

} // namespace
