// The keyboard on the menu's pages as a player meets it: a page that shows
// gives its first text field the keys, with the old entry chosen so that
// typing replaces it; a field shows a caret while the keys come to it; and
// an open dialog answers Enter with its first button and Escape with its
// only one.
#include "page_file_support.h"
#include "widget_pixels_support.h"
#include "widget_test_support.h"

#include "gui/ZBDialog.h"
#include "gui/ZBImage.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "platform/InputEvent.h"
#include "platform/InputMgr.h"

#include "support/MenuInput.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

namespace
{
using namespace GUI;

std::string const Pages = "<ZBGUI default=\"Main\" >\n"
                          "<ZBPAGE name=\"Main\" >\n"
                          "<ZBPUSHBUTTON name=\"go pb\" x=\"0.1\" y=\"0.1\" text=\"Go\" />\n"
                          "</ZBPAGE>\n"
                          "<ZBPAGE name=\"Form\" >\n"
                          "<ZBDIALOG name=\"form - help dlg\" title=\"Help\" text=\"h\" >\n"
                          "<ZBPUSHBUTTON name=\"form - help close pb\" text=\"Close\" "
                          "clicked=\"form - help dlg\" />\n"
                          "</ZBDIALOG>\n"
                          "<ZBDIALOG name=\"form - ask dlg\" title=\"Sure?\" text=\"q\" >\n"
                          "<ZBPUSHBUTTON name=\"form - ask yes pb\" text=\"Yes\" />\n"
                          "<ZBPUSHBUTTON name=\"form - ask no pb\" text=\"No\" />\n"
                          "</ZBDIALOG>\n"
                          "<ZBLABEL name=\"form - caption lbl\" x=\"0.1\" y=\"0.05\" "
                          "text=\"Name@100\" />\n"
                          "<ZBLINEEDIT name=\"form - name le\" x=\"0.1\" y=\"0.2\" maxChars=\"16\" "
                          "text=\"Old@100\" />\n"
                          "<ZBLINEEDIT name=\"form - other le\" x=\"0.1\" y=\"0.5\" "
                          "maxChars=\"16\" text=\"Other@100\" />\n"
                          "<ZBPUSHBUTTON name=\"form - ok pb\" x=\"0.6\" y=\"0.7\" text=\"OK\" />\n"
                          "</ZBPAGE>\n"
                          "</ZBGUI>\n";

// Counts what it hears.
struct Counter
{
    void Count() { ++n; }
    void Text(std::string const&) { ++n; }
    int n = 0;
};

class MenuKeys : public widget_test::WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        menu = ZBMenu::GetMenu();
        menu->MakeMenu(page_test::WritePage("menu_keys.xml", Pages));
        ASSERT_NE(menu->page("Form"), nullptr);
    }
    void TearDown() override
    {
        ZBMenu::DestroyMenu();
        Input::cInputMgr::DeleteInputMgr();
        WidgetTest::TearDown();
    }

    void Key(SDLKey key, char typed = 0) { menu_input::Key(*menu, key, typed); }
    void Type(std::string const& text) { menu_input::Type(*menu, text); }
    void Click(ZBWidget* w) { menu_input::Click(*menu, *w); }
    template <typename T> T* W(std::string const& name) { return menu->widget<T>(name); }

    // Pixels of the field's middle row as dark as its text: the letters and
    // the caret.
    static int DarkInMiddleRow(ZBLineEdit const& field)
    {
        ZBImage const* const image = field.screenImage();
        int const w = static_cast<int>(image->width() * 800);
        int const y = static_cast<int>(image->height() * 600 / 2);
        int dark = 0;
        for (int x = 0; x < w; ++x)
        {
            widget_test::Rgba const c = widget_test::PixelOf(*image, x, y);
            dark += c.a > 0 && c.r + c.g + c.b < 120;
        }
        return dark;
    }

    ZBMenu* menu = nullptr;
};

TEST_F(MenuKeys, AShownPageGivesItsFirstFieldTheKeysAndTypingReplacesTheOldEntry)
{
    auto* const name = W<ZBLineEdit>("form - name le");
    auto* const other = W<ZBLineEdit>("form - other le");
    menu->setPage("Form", false);
    EXPECT_TRUE(name->hasFocus());
    EXPECT_TRUE(name->isSelected());
    EXPECT_FALSE(other->hasFocus());
    Type("Ann");
    EXPECT_EQ(name->text(), "Ann");
    EXPECT_EQ(other->text(), "Other");
    // Typing on adds to the new entry.
    Type("a");
    EXPECT_EQ(name->text(), "Anna");
    // A Backspace on a chosen entry empties it.
    menu->setPage("Main", false);
    EXPECT_FALSE(name->hasFocus());
    menu->setPage("Form", false);
    Key(SDLK_BACKSPACE, 8);
    EXPECT_EQ(name->text(), "");
}

TEST_F(MenuKeys, AClickMovesTheKeysAndTheCaretToTheFieldClicked)
{
    auto* const name = W<ZBLineEdit>("form - name le");
    auto* const other = W<ZBLineEdit>("form - other le");
    menu->setPage("Form", false);
    Click(other);
    EXPECT_FALSE(name->hasFocus());
    EXPECT_FALSE(name->isSelected());
    EXPECT_TRUE(other->hasFocus());
    // Clicked, the field keeps its entry and types at its end.
    Type("s");
    EXPECT_EQ(other->text(), "Others");
    EXPECT_EQ(name->text(), "Old");
    Click(W<ZBPushButton>("form - ok pb"));
    EXPECT_FALSE(other->hasFocus());
}

TEST_F(MenuKeys, AFieldShowsACaretOnlyWhileTheKeysComeToIt)
{
    auto* const other = W<ZBLineEdit>("form - other le");
    other->setText("");
    menu->setPage("Form", false);
    int const without = DarkInMiddleRow(*other);
    Click(other);
    int const with = DarkInMiddleRow(*other);
    EXPECT_GT(with, without) << "no caret in the empty field";
    Click(W<ZBPushButton>("form - ok pb"));
    EXPECT_EQ(DarkInMiddleRow(*other), without);
}

TEST_F(MenuKeys, AnOpenDialogTakesEnterForItsFirstButtonAndEscapeForItsOnlyOne)
{
    menu->setPage("Form", false);
    auto* const help = W<ZBDialog>("form - help dlg");
    auto* const ask = W<ZBDialog>("form - ask dlg");
    auto* const name = W<ZBLineEdit>("form - name le");
    Counter yes, no;
    W<ZBPushButton>("form - ask yes pb")->clicked.hook(&yes, &Counter::Count);
    W<ZBPushButton>("form - ask no pb")->clicked.hook(&no, &Counter::Count);

    for (SDLKey key : {SDLK_ESCAPE, SDLK_RETURN, SDLK_KP_ENTER})
    {
        help->activate();
        Key(key, key == SDLK_ESCAPE ? 27 : 13);
        EXPECT_FALSE(help->isActive()) << key;
    }
    // Not typed into the field behind.
    EXPECT_EQ(name->text(), "Old");

    ask->activate();
    Key(SDLK_ESCAPE, 27);
    EXPECT_TRUE(ask->isActive());
    EXPECT_EQ(yes.n + no.n, 0);
    Key(SDLK_RETURN, 13);
    EXPECT_EQ(yes.n, 1);
    EXPECT_EQ(no.n, 0);
    ask->deActivate();

    // With no dialog open Enter is the field's.
    Counter entered;
    name->activated.hook(&entered, &Counter::Text);
    Key(SDLK_RETURN, 13);
    EXPECT_EQ(entered.n, 1);
}

} // namespace
