/*
 * These tests drive the input manager against a fake SDL whose queue, key states, joysticks and
 * pointer are set by hand. Queued events travel through CheckInput into the current raw list and
 * the raw signal, then on to the signals bound to them. The second route is polling, where
 * GetSignalAmount asks how strongly the inputs bound to a signal are applied. The manager is a
 * singleton created on first use, so the tests with joysticks fill in the fake before they first
 * ask for it, and each test deletes it at the end.
 */
#include "support/FakeInput.h"
#include "support/SizedWindow.h"

#include "platform/InputMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace Input;

// Points at the running test's log so that recorders and the raw handler write into one sequence.
// It is null between tests, and Action uses it unchecked.
std::vector<std::string>* s_log = nullptr;

// A signal receiver that notes its own amounts and adds its name to the shared log, which makes
// the order across several receivers visible.
struct Recorder
{
    std::string name;
    std::vector<float> amounts;
    void Action(float amount)
    {
        amounts.push_back(amount);
        s_log->push_back(name);
    }
};

class InputManager : public ::testing::Test
{
protected:
    void SetUp() override { s_log = &log; }
    void TearDown() override
    {
        // Without this, the bindings, hooks and joysticks of one test would carry over into the
        // next. It also runs before the fixture's members are destroyed, while the fake and the
        // window still exist.
        cInputMgr::DeleteInputMgr();
        s_log = nullptr;
    }
    cInputMgr* Manager() { return cInputMgr::GetInputMgr(); }

    sized_window::SizedWindow window{800, 600};
    FakeInput sdl;
    std::vector<std::string> log;
    std::vector<cInputEvent const*> raw;

public:
    void OnRaw(cInputEvent const* e)
    {
        raw.push_back(e);
        log.push_back("raw");
    }
};

TEST_F(InputManager, OneObjectPerPossibleInput)
{
    EXPECT_EQ(Manager()->GetEventCount(), 667u);
    EXPECT_EQ(cInputMgr::GetInputMgrPtr(), Manager());
}

TEST_F(InputManager, JoysticksAddTheirInputsAndUnopenableOnesAreSkipped)
{
    FakeJoystick pad;
    pad.axes = 2;
    pad.buttons = 4;
    pad.hats = 1;
    FakeJoystick broken;
    broken.opens = false;
    broken.axes = 6;
    sdl.joysticks = {broken, pad};
    // The joystick that fails to open stands first, which shows that the scan goes on past it. Its
    // six axes add nothing; all 16 extra inputs come from the second one.
    EXPECT_EQ(Manager()->GetEventCount(), 667u + 16u);
}

TEST_F(InputManager, PressAndReleaseInOneFrameAreBothReported)
{
    Manager()->mInputSignal.hook(this, &InputManager::OnRaw);
    sdl.Push(KeyEvent(SDLK_a, true));
    sdl.Push(KeyEvent(SDLK_a, false));
    Manager()->CheckInput();
    auto const& list = Manager()->GetCurRawInput();
    // Press and release are separate objects, so the second event does not overwrite the first and
    // the list keeps their order.
    ASSERT_EQ(list.size(), 2u);
    auto const* down = dynamic_cast<cKeyButtonEvent const*>(list.front());
    auto const* up = dynamic_cast<cKeyButtonEvent const*>(list.back());
    ASSERT_TRUE(down && up);
    EXPECT_TRUE(down->mPressed);
    EXPECT_FALSE(up->mPressed);
    EXPECT_EQ(raw.size(), 2u);
    // The raw list covers a single pass: with nothing queued, the next call leaves it empty.
    Manager()->CheckInput();
    EXPECT_TRUE(Manager()->GetCurRawInput().empty());
}

TEST_F(InputManager, BoundSignalsFireAfterTheRawSignalInBindingOrder)
{
    GUI::ZBSignal<float> jump, shout;
    Recorder a{"jump", {}}, b{"shout", {}};
    jump.hook(&a, &Recorder::Action);
    shout.hook(&b, &Recorder::Action);
    Manager()->mInputSignal.hook(this, &InputManager::OnRaw);
    cKeyButtonEvent const space(SDLK_SPACE, true);
    Manager()->BindKey(space, jump);
    Manager()->BindKey(space, shout);

    sdl.Push(KeyEvent(SDLK_SPACE, true));
    Manager()->CheckInput();
    EXPECT_EQ(log, (std::vector<std::string>{"raw", "jump", "shout"}));
    EXPECT_EQ(a.amounts, std::vector<float>{1.0f});

    // Unbinding removes the links from inputs to signals but leaves the raw hook, so the same key
    // now logs "raw" alone.
    Manager()->UnbindAllKeys();
    log.clear();
    sdl.Push(KeyEvent(SDLK_SPACE, true));
    Manager()->CheckInput();
    EXPECT_EQ(log, std::vector<std::string>{"raw"});
}

TEST_F(InputManager, BindingUsesTheManagersOwnObject)
{
    GUI::ZBSignal<float> action;
    cKeyButtonEvent const mine(SDLK_a, true);
    Manager()->BindKey(mine, action);
    auto const bound = Manager()->GetBindings(&action);
    ASSERT_EQ(bound.size(), 1u);
    // The event passed to BindKey serves only to look up the equal object inside the manager; the
    // binding refers to that object and not to the caller's.
    EXPECT_NE(bound.front(), &mine);
    EXPECT_TRUE(*bound.front() == static_cast<cInputEvent const&>(mine));

    GUI::ZBSignal<float> other;
    // A raw SDL event can name the input as well: a motion of 0,9 finds the manager's mouse motion
    // object.
    Manager()->BindKey(MotionEvent(0, 9), other);
    auto const byEvent = Manager()->GetBindings(&other);
    ASSERT_EQ(byEvent.size(), 1u);
    EXPECT_NE(dynamic_cast<cMouseMotionEvent*>(byEvent.front()), nullptr);
}

TEST_F(InputManager, UnknownInputsBindNothing)
{
    GUI::ZBSignal<float> action;
    // An input for which the manager has no object is ignored without an error, and a signal with
    // no bindings polls as 0.
    Manager()->BindKey(cKeyButtonEvent(static_cast<SDLKey>(400), true), action);
    Manager()->BindKey(cJoyButtonEvent(0, 1), action); // no joystick
    EXPECT_TRUE(Manager()->GetBindings(&action).empty());
    EXPECT_EQ(Manager()->GetSignalAmount(action), 0.0f);
}

TEST_F(InputManager, PolledAmountIsTheStrongestBoundInput)
{
    GUI::ZBSignal<float> fire;
    Manager()->BindKey(cKeyButtonEvent(SDLK_a, true), fire);
    Manager()->BindKey(cMouseButtonEvent(1, true), fire);
    EXPECT_EQ(Manager()->GetSignalAmount(fire), 0.0f);
    sdl.keys[SDLK_a] = 1;
    EXPECT_EQ(Manager()->GetSignalAmount(fire), 1.0f);
    // Either input alone is enough for the full amount, so an idle binding does not pull the
    // result down.
    sdl.keys[SDLK_a] = 0;
    sdl.mouseButtons = SDL_BUTTON(1);
    EXPECT_EQ(Manager()->GetSignalAmount(fire), 1.0f);
    sdl.mouseButtons = 0;
    EXPECT_EQ(Manager()->GetSignalAmount(fire), 0.0f);

    GUI::ZBSignal<float> onRelease;
    // Polling looks at whether the key is down now, so even a binding made for the release gives 1
    // while the key is held.
    Manager()->BindKey(cKeyButtonEvent(SDLK_b, false), onRelease);
    sdl.keys[SDLK_b] = 1;
    EXPECT_EQ(Manager()->GetSignalAmount(onRelease), 1.0f);
}

TEST_F(InputManager, MouseMotionIsPolledPerFrame)
{
    GUI::ZBSignal<float> down, up;
    Manager()->BindKey(cMouseMotionEvent(cMouseMotionEvent::Down, false), down);
    Manager()->BindKey(cMouseMotionEvent(cMouseMotionEvent::Up, false), up);
    // Relative motion is sampled by CheckInput, after which 30/600 = 0.05 is reported for down and
    // nothing for the opposite direction.
    sdl.relY = 30;
    Manager()->CheckInput();
    EXPECT_FLOAT_EQ(Manager()->GetSignalAmount(down), 0.05f);
    EXPECT_EQ(Manager()->GetSignalAmount(up), 0.0f);
}

TEST_F(InputManager, AxisDeadZone)
{
    FakeJoystick pad;
    pad.axes = 1;
    pad.axis = {0};
    sdl.joysticks = {pad};
    GUI::ZBSignal<float> right, left;
    Manager()->BindKey(cJoyAxisMotionEvent(0, 0, true), right);
    Manager()->BindKey(cJoyAxisMotionEvent(0, 0, false), left);
    // The expected amounts are the deflection less a dead zone of 0.6, with no rescaling. Full
    // right gives 32767/32767 - 0.6 = 0.4, and full left 32768/32767 - 0.6 = 0.40003. At 19660 the
    // deflection is 0.599994, still inside the zone, so both sides read 0.
    struct Case
    {
        Sint16 value;
        float right, left;
    } const cases[] = {{32767, 0.4f, 0}, {19660, 0, 0}, {-32768, 0, 0.40003f}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.value);
        // The fake is changed in place with no CheckInput in between, so the axis has to be read
        // at the moment of polling.
        sdl.joysticks[0].axis[0] = c.value;
        EXPECT_NEAR(Manager()->GetSignalAmount(right), c.right, 1e-5);
        EXPECT_NEAR(Manager()->GetSignalAmount(left), c.left, 1e-5);
    }
    // One step further, 19661/32767 = 0.600024 is just outside the zone. The remainder is tiny, so
    // only its being above 0 is checked.
    sdl.joysticks[0].axis[0] = 19661;
    EXPECT_GT(Manager()->GetSignalAmount(right), 0.0f);
}

TEST_F(InputManager, ButtonsHatsAndBallsPoll)
{
    FakeJoystick pad;
    pad.buttons = 2;
    pad.button = {0, 1};
    pad.hats = 1;
    // A hat position matches as a whole value: 3 satisfies the binding for 3 but not the one for
    // 1, although it contains that bit.
    pad.hat = {3};
    pad.balls = 1;
    // Trackball motion is scaled like the mouse: 80/800 = 0.1 towards the left.
    pad.ball = {{-80, 0}};
    sdl.joysticks = {pad};
    GUI::ZBSignal<float> b1, b0, upRight, up, ballLeft;
    Manager()->BindKey(cJoyButtonEvent(0, 1), b1);
    Manager()->BindKey(cJoyButtonEvent(0, 0), b0);
    Manager()->BindKey(cJoyHatEvent(3, 0, 0), upRight);
    Manager()->BindKey(cJoyHatEvent(1, 0, 0), up);
    Manager()->BindKey(cJoyBallEvent(cJoyBallEvent::Left, 0, 0), ballLeft);
    Manager()->CheckInput(); // samples the trackball
    EXPECT_EQ(Manager()->GetSignalAmount(b1), 1.0f);
    EXPECT_EQ(Manager()->GetSignalAmount(b0), 0.0f);
    EXPECT_EQ(Manager()->GetSignalAmount(upRight), 1.0f);
    EXPECT_EQ(Manager()->GetSignalAmount(up), 0.0f);
    EXPECT_FLOAT_EQ(Manager()->GetSignalAmount(ballLeft), 0.1f);
}

TEST_F(InputManager, PointerLockFollowsFocus)
{
    cInputMgr* const m = Manager();
    m->LockMouse(true);
    EXPECT_TRUE(m->IsMouseLocked());
    // Losing focus releases the pointer but does not forget the request, which is why a later
    // activation can lock it again without another LockMouse call.
    sdl.Push(ActiveEvent(0, SDL_APPINPUTFOCUS));
    m->CheckInput();
    EXPECT_FALSE(m->IsMouseLocked());
    EXPECT_FALSE(m->HasFocus());
    sdl.Push(ActiveEvent(1, SDL_APPINPUTFOCUS)); // focus alone does not re-lock
    m->CheckInput();
    EXPECT_FALSE(m->IsMouseLocked());
    sdl.Push(ActiveEvent(1, SDL_APPACTIVE));
    m->CheckInput();
    EXPECT_TRUE(m->IsMouseLocked());
    m->LockMouse(false);
    EXPECT_FALSE(m->IsMouseLocked());

    sdl.Push(ActiveEvent(0, SDL_APPINPUTFOCUS));
    m->CheckInput();
    m->LockMouse(true); // without focus: only requested
    EXPECT_FALSE(m->IsMouseLocked());
    // One event may carry both state bits, and the lock requested while unfocused is then granted.
    sdl.Push(ActiveEvent(1, SDL_APPACTIVE | SDL_APPINPUTFOCUS));
    m->CheckInput();
    EXPECT_TRUE(m->IsMouseLocked());
}

TEST_F(InputManager, WarpMotionNeverCountsButKeysAndQuitSurviveIt)
{
    cInputMgr* const m = Manager();
    m->LockMouse(true);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    sdl.warpRelX = -80;
    // These events enter the fake's queue while the manager is warping the pointer, that is, in
    // the middle of CheckInput.
    sdl.onWarp = {MotionEvent(-80, 0), KeyEvent(SDLK_q, true), quit};
    sdl.relX = 80;
    m->CheckInput();
    EXPECT_FLOAT_EQ(m->GetMouseDX(), 0.1f); // measured before the warp
    EXPECT_EQ(sdl.warps, 1);

    // The second pass must not inject the same events again. It delivers those left by the first
    // warp: the motion is discarded, while the key and the quit event survive in order.
    sdl.onWarp.clear();
    m->CheckInput();
    EXPECT_EQ(m->GetMouseDX(), 0.0f);
    auto const& list = m->GetCurRawInput();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(dynamic_cast<cKeyButtonEvent const*>(list.front()), nullptr);
    EXPECT_NE(dynamic_cast<cQuitEvent const*>(list.back()), nullptr);
}

TEST_F(InputManager, AWindowedMoveTurnsThoughItsWarpArrivesAFrameLater)
{
    cInputMgr* const m = Manager();
    GUI::ZBSignal<float> left, right;
    m->BindKey(cMouseMotionEvent(cMouseMotionEvent::Left, false), left);
    m->BindKey(cMouseMotionEvent(cMouseMotionEvent::Right, false), right);
    m->LockMouse(true);
    sdl.windowed = true;
    sdl.mouseX = 400;
    sdl.mouseY = 300;

    sdl.Move(40, 0);
    m->CheckInput();
    EXPECT_FLOAT_EQ(m->GetSignalAmount(right), 0.05f);

    // The warp's own motion back to the centre comes in now: it is no turn.
    m->CheckInput();
    EXPECT_EQ(m->GetSignalAmount(left), 0.0f);
    EXPECT_EQ(m->GetSignalAmount(right), 0.0f);
    EXPECT_TRUE(m->GetCurRawInput().empty());

    // A move right after a warp arrives behind the warp's motion and counts.
    sdl.Move(-40, 0);
    m->CheckInput();
    sdl.Move(16, 0);
    m->CheckInput();
    // Only the new move counts: 16/800 = 0.02. Had the earlier warp's return of 40 pixels been
    // added, the result would be 56/800 = 0.07.
    EXPECT_FLOAT_EQ(m->GetSignalAmount(right), 0.02f);
    EXPECT_EQ(m->GetSignalAmount(left), 0.0f);
    EXPECT_EQ(m->GetCurRawInput().size(), 1u);
}

struct Thrower
{
    void Throw(cInputEvent const*) { throw 42; }
};

TEST_F(InputManager, AThrowingReceiverLeavesTheRestQueued)
{
    Thrower t;
    Manager()->mInputSignal.hook(&t, &Thrower::Throw);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    sdl.Push(quit);
    sdl.Push(KeyEvent(SDLK_a, true));
    EXPECT_THROW(Manager()->CheckInput(), int);
    // The quit event is in the list although its receiver threw, so an event is recorded before it
    // is signalled. The key is still in SDL's queue, so events are fetched one by one and a later
    // pass can pick it up.
    ASSERT_EQ(Manager()->GetCurRawInput().size(), 1u);
    EXPECT_NE(dynamic_cast<cQuitEvent const*>(Manager()->GetCurRawInput().front()), nullptr);
    EXPECT_EQ(sdl.queue.size(), 1u);
}

TEST_F(InputManager, ModifiersAndCursor)
{
    // One side of each pair is set, which tells the left and right queries apart from the "either"
    // ones.
    sdl.mods = static_cast<SDLMod>(KMOD_RSHIFT | KMOD_CAPS | KMOD_LALT);
    cInputMgr* const m = Manager();
    EXPECT_FALSE(m->LeftShiftDown());
    EXPECT_TRUE(m->RightShiftDown());
    EXPECT_TRUE(m->EitherShiftDown());
    EXPECT_TRUE(m->CapsLockDown());
    EXPECT_FALSE(m->NumLockDown());
    EXPECT_TRUE(m->EitherAltDown());
    EXPECT_FALSE(m->EitherCtrlDown());
    EXPECT_EQ(sdl.cursor, SDL_ENABLE);
    m->ShowMouse(false);
    EXPECT_EQ(sdl.cursor, SDL_DISABLE);
}

TEST_F(InputManager, KeyCodesBeyondTheTablePollNothing)
{
    // Every slot is set to pressed, so a lookup that strayed into the table would return 1.
    // SDLK_LAST itself is the first index past its end.
    sdl.keys.assign(SDLK_LAST, 1);
    cKeyButtonEvent beyond(static_cast<SDLKey>(SDLK_LAST), true),
        far(static_cast<SDLKey>(511), true);
    EXPECT_EQ(Manager()->GetKeyAmount(&beyond), 0.0f);
    EXPECT_EQ(Manager()->GetKeyAmount(&far), 0.0f);
    // Null, and an event that has no state to poll, both give 0.
    EXPECT_EQ(Manager()->GetKeyAmount(nullptr), 0.0f);
    cQuitEvent quit;
    EXPECT_EQ(Manager()->GetKeyAmount(&quit), 0.0f);
}
} // namespace
