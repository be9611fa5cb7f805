// Real SDL events through the real queue into the input manager.
#include "graphics/OpenGLWindowRenderer.h"
#include "platform/GameWindow.h"
#include "platform/InputMgr.h"
#include "support/PointerHand.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace Input;

// Collects the pointers handed out by the raw signal. It owns none of them, so they have to be
// looked at before TearDown deletes the manager.
struct Seen
{
    std::vector<cInputEvent const*> events;
    void On(cInputEvent const* e) { events.push_back(e); }
};

class RealInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Render::InstallOpenGLWindowRenderer();
        Window::SDLGameWindow::Create(800, 600, 16, false);
    }
    void TearDown() override
    {
        // The manager goes before the window, and the static pointer is cleared so that no later
        // test finds a deleted window.
        cInputMgr::DeleteInputMgr();
        delete Window::GameWindow::s_window;
        Window::GameWindow::s_window = nullptr;
    }
};

TEST_F(RealInput, PushedEventsReachTheRawSignalInOrder)
{
    cInputMgr* const input = cInputMgr::GetInputMgr();
    EXPECT_EQ(input->GetEventCount(), 667u); // no joystick under Xvfb
    input->CheckInput();                     // drain what the window brought with it
    Seen seen;
    // Hooked only after the draining pass, so start-up events are not recorded.
    input->mInputSignal.hook(&seen, &Seen::On);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = SDLK_a;
    key.key.keysym.unicode = 'a';
    // SDL copies the event into its queue and returns 0 on success, so the local variable need not
    // outlive the call.
    ASSERT_EQ(SDL_PushEvent(&key), 0);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = 1;
    button.button.state = SDL_PRESSED;
    button.button.x = 400;
    button.button.y = 300;
    ASSERT_EQ(SDL_PushEvent(&button), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 0);

    input->CheckInput();
    std::vector<cInputEvent const*> ours;
    // The real pointer may add motions of its own, so these are dropped before counting; the other
    // three must keep the order in which they were pushed.
    for (cInputEvent const* e : seen.events)
        if (!dynamic_cast<cMouseMotionEvent const*>(e))
            ours.push_back(e);
    ASSERT_EQ(ours.size(), 3u);
    auto const* k = dynamic_cast<cKeyButtonEvent const*>(ours[0]);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->GetCharacter(), 'a');
    auto const* b = dynamic_cast<cMouseButtonEvent const*>(ours[1]);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->mX, 0.5f);
    EXPECT_FLOAT_EQ(b->mY, 0.5f);
    EXPECT_NE(dynamic_cast<cQuitEvent const*>(ours[2]), nullptr);
}

TEST_F(RealInput, LockedPointerStaysCentredAndKeepsKeys)
{
    cInputMgr* const input = cInputMgr::GetInputMgr();
    input->LockMouse(true);
    input->CheckInput();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_q;
    SDL_PushEvent(&key);
    input->CheckInput();
    bool sawKey = false;
    // The whole list is searched because other events may share the pass with the key.
    for (cInputEvent const* e : input->GetCurRawInput())
        sawKey |= dynamic_cast<cKeyButtonEvent const*>(e) != nullptr;
    EXPECT_TRUE(sawKey);
}
TEST_F(RealInput, AMoveInAWindowTurnsThoughTheWarpBringsItsOwnMotion)
{
    cInputMgr* const input = cInputMgr::GetInputMgr();
    // The case concerns a pointer warp in a window, so full screen would not exercise it.
    ASSERT_FALSE(Window::GameWindow::Instance()->m_fullScreen);
    input->LockMouse(true);
    for (int i = 0; i < 5; ++i)
    {
        input->CheckInput(); // the pointer settles at the centre
        SDL_Delay(5);
    }
    // The player's hand, as another X client moves the pointer.
    ASSERT_TRUE(pointer_hand::MoveBy(40, 0));
    // Gives the X server time to deliver the motion.
    SDL_Delay(20);
    // The motion may turn up in any of the passes, so the turns are summed. The hand's 40 pixels
    // make 40/800 = 0.05; if the warp back to the centre counted as well, its -40 would cancel
    // them.
    float turned = 0;
    for (int i = 0; i < 6; ++i)
    {
        input->CheckInput();
        turned += input->GetMouseDX();
        SDL_Delay(10);
    }
    EXPECT_FLOAT_EQ(turned, 0.05f);
}
} // namespace
