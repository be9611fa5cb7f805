// The menu on the real renderer under a real window: the fixture page file
// is loaded, real SDL mouse and key events go through the SDL queue and the
// input manager to the widgets, a page changes behind its turning capture,
// and a drawn page is read back pixel by pixel.
#include "support/GlWindowTest.h"
#include "support/SdlEvents.h"
#include "support/GuiTeardown.h"
#include "page_file_support.h"

#include "graphics/Graphics.h"
#include "graphics/opengl/OpenGLGraphics.h"
#include "graphics/scene/Sprite.h"
#include "gui/ZBDialog.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"
#include "gui/ZBProgressBar.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBText.h"
#include "platform/GameClock.h"
#include "platform/InputMgr.h"
#include "platform/Ticks.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using namespace GUI;

int g_clicks = 0;
void CountClick()
{
    ++g_clicks;
}
void NextPage()
{
    ZBMenu::GetMenu()->setPage("Second", true);
}

class MenuGL : public GlWindowTest
{
protected:
    void SetUp() override
    {
        Platform::SetFixedTicks(10000);
        cTimer::DestroyTimer();
        ASSERT_NO_FATAL_FAILURE(GlWindowTest::SetUp());
        input = Input::cInputMgr::GetInputMgr();
        input->CheckInput(); // what the new window brought with it
        menu = ZBMenu::GetMenu();
        ::testing::internal::CaptureStderr();
        menu->MakeMenu(page_test::EveryElement);
        ASSERT_EQ(::testing::internal::GetCapturedStderr(), "");
        ASSERT_NE(menu->current(), nullptr);
        menu->draw();
    }
    void TearDown() override
    {
        gui_teardown::Close(gui_teardown::Menu | gui_teardown::InputManager);
        GlWindowTest::TearDown();
        cTimer::DestroyTimer();
        Platform::UseRealTicks();
    }

    static ZBPoint Centre(ZBWidget* w)
    {
        ZBPoint const p = w->absolutePosition();
        return ZBPoint{p.x + w->width() / 2, p.y + w->height() / 2};
    }
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 0); }
    static void MouseButton(ZBPoint at, bool down)
    {
        Push(ButtonEvent(SDL_BUTTON_LEFT, down, static_cast<int>(at.x * 800),
                         static_cast<int>(at.y * 600)));
    }
    static void Motion(ZBPoint at)
    {
        Push(MotionEvent(3, 0, 0, static_cast<int>(at.x * 800), static_cast<int>(at.y * 600)));
    }
    static void Click(ZBPoint at)
    {
        MouseButton(at, true);
        MouseButton(at, false);
    }
    static void Key(SDLKey key, char c)
    {
        for (bool const down : {true, false})
            Push(KeyEvent(key, down, static_cast<Uint16>(c)));
    }
    // One frame of the game: input, then the GUI, then the picture.
    void Frame()
    {
        input->CheckInput();
        menu->draw();
        Render::Graphics::Instance()->RenderAll();
    }
    template <typename T> T* W(std::string const& name)
    {
        T* const w = menu->widget<T>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The pixel at window fraction (x, y) from the top left.
    static void Pixel(ZBPoint at, unsigned char rgba[4])
    {
        glReadPixels(static_cast<int>(at.x * 800), 599 - static_cast<int>(at.y * 600), 1, 1,
                     GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }

    Input::cInputMgr* input = nullptr;
    ZBMenu* menu = nullptr;
};

TEST_F(MenuGL, SdlEventsClickTypeSelectAndTurnThePage)
{
    // A push button's clicked, and its connection to the help dialog.
    ZBPushButton* const help = W<ZBPushButton>("main - help pb");
    g_clicks = 0;
    help->clicked.hook(&CountClick);
    Motion(Centre(help));
    Click(Centre(help));
    Frame();
    EXPECT_EQ(g_clicks, 1);
    EXPECT_TRUE(W<ZBDialog>("main - help dlg")->isActive());
    EXPECT_EQ(menu->tooltip()->text()->text(), "Opens the help");
    W<ZBDialog>("main - help dlg")->toggleActive();

    // Typing into the line edit after a click on it, Enter adding the line
    // to the list box.
    ZBLineEdit* const entry = W<ZBLineEdit>("main - entry le");
    Click(Centre(entry));
    Key(SDLK_b, 'b');
    Key(SDLK_o, 'o');
    Key(SDLK_o, 'o');
    Frame();
    EXPECT_EQ(entry->text(), "boo");
    Key(SDLK_RETURN, 13);
    Frame();
    ZBListBox* const chat = W<ZBListBox>("main - chat lb");
    ASSERT_EQ(chat->numChoices(), 4);
    EXPECT_EQ(chat->choiceFromIndex(3), "boo");

    // A click on the list box's second row selects it on the release, and
    // its connection shows the choice in the label.
    ZBPoint const top = chat->absolutePosition();
    float const row = chat->imageChoiceBG()->height();
    ZBPoint const second{top.x + 0.02f, top.y + row * 1.5f};
    Click(second);
    Frame();
    EXPECT_EQ(chat->selectedIndex(), 1);
    EXPECT_EQ(W<ZBLabel>("main - chosen lbl")->text()->text(), "second");

    // A click that changes the page starts the turn of the old screen.
    W<ZBPushButton>("main - next pb")->clicked.hook(&NextPage);
    Click(Centre(W<ZBPushButton>("main - next pb")));
    Frame();
    EXPECT_EQ(menu->current()->name(), "Second");
    ASSERT_TRUE(menu->inTransition());
    Render::Texture::SpriteObject* const turn = menu->transitionSprite();
    ASSERT_NE(turn, nullptr);
    EXPECT_TRUE(turn->m_Visible);
    // The screen it turns is on the card alone.
    Render::Texture::OpenGLTexture const* const capture =
        m_graphics->FindTexture(turn->m_ResourceID);
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(capture->PixelsLetGo());
    Platform::AdvanceFixedTicks(250);
    Frame();
    EXPECT_DOUBLE_EQ(menu->transitionSprite()->m_Rotation[1], 45.0);
    Platform::AdvanceFixedTicks(251);
    Frame();
    EXPECT_FALSE(menu->inTransition());
    Frame();
    EXPECT_EQ(menu->widget<ZBWidget>("second - back pb")->parentWidget(),
              menu->widget<ZBWidget>("second - grid"));
}

TEST_F(MenuGL, TheDrawnPageShowsItsDefaultSkins)
{
    Frame();
    Frame();
    // The mirror bar is at 0 and has the default skins: only the night-blue
    // background shows, with its black caption in the middle.
    ZBProgressBar* const mirror = W<ZBProgressBar>("main - mirror pgb");
    ZBPoint const p = mirror->absolutePosition();
    unsigned char bar[4];
    unsigned char caption[4];
    Pixel(ZBPoint{p.x + mirror->width() * 0.2f, p.y + mirror->height() * 0.5f}, bar);
    Pixel(ZBPoint{p.x + mirror->width() * 0.5f, p.y + mirror->height() * 0.5f}, caption);
    EXPECT_GT(bar[2], 80);
    EXPECT_GT(bar[2], bar[0] + 40) << int{bar[0]} << "," << int{bar[1]} << "," << int{bar[2]};
    EXPECT_LT(caption[2], bar[2]);

    // The boost bar's own pictures show the fill from the left.
    ZBProgressBar* const boost = W<ZBProgressBar>("main - boost pgb");
    ZBPoint const b = boost->absolutePosition();
    unsigned char filled[4];
    unsigned char empty[4];
    Pixel(ZBPoint{b.x + boost->width() * 0.1f, b.y + boost->height() * 0.5f}, filled);
    Pixel(ZBPoint{b.x + boost->width() * 0.9f, b.y + boost->height() * 0.5f}, empty);
    EXPECT_NE(std::string(filled, filled + 3), std::string(empty, empty + 3));

    // Far from every widget the screen keeps the clear colour.
    unsigned char nothing[4];
    Pixel(ZBPoint{0.98f, 0.98f}, nothing);
    EXPECT_LT(nothing[0] + nothing[1] + nothing[2], 30);

    // The check box: a bone-white box in its corner, the pumpkin tick.
    ZBWidget* const box = W<ZBWidget>("main - sound cb");
    ZBPoint const c = box->absolutePosition();
    unsigned char corner[4];
    Pixel(ZBPoint{c.x + 4.0f / 800, c.y + 4.0f / 600}, corner);
    EXPECT_GT(corner[0], 180);
    EXPECT_GT(corner[1], 170);
    EXPECT_GT(corner[2], 150);
}

} // namespace
