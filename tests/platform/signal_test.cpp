/*
 * Pins down the calling order, lifetime and reentrancy rules of GUI::ZBSignal and
 * GUI::ZBSignalVoid. Receivers append to the shared list s_calls, which the fixture empties before
 * each test, and a test compares that list with the expected sequence after emit. Beyond plain
 * hooks, the cases cover forwarding from signal to signal, receivers that hook, unhook or destroy
 * the signal while it is calling them, and the single receiver kept through hookOwn.
 */
#include "platform/ZBSignal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> s_calls;

void Free(int v)
{
    s_calls.push_back("free" + std::to_string(v));
}
void FreeVoid()
{
    s_calls.push_back("freeVoid");
}

// The name goes in front of the recorded call, so objects can be told apart in s_calls; Typed also
// records its argument, which shows that emit passed it on.
struct Receiver
{
    virtual ~Receiver() {}
    std::string name;
    explicit Receiver(std::string n = "r") : name(std::move(n)) {}
    void Typed(int v) { s_calls.push_back(name + ".T" + std::to_string(v)); }
    void V1() { s_calls.push_back(name + ".V1"); }
    void V2() { s_calls.push_back(name + ".V2"); }
    // Records "base" so that a call missing the override in Derived shows up in the list.
    virtual void Virtual(int) { s_calls.push_back("base"); }
};

struct Derived : Receiver
{
    void Virtual(int) override { s_calls.push_back("derived"); }
};

class Signals : public ::testing::Test
{
protected:
    void SetUp() override { s_calls.clear(); }
};

// Receivers taking the int form one group and run first; the argumentless ones follow. Within each
// group the order of hooking holds, so V1, hooked first, still comes after Free.
TEST_F(Signals, TypedReceiversRunBeforeArgumentlessOnes)
{
    GUI::ZBSignal<int> signal;
    Receiver r;
    signal.hook(&r, &Receiver::V1);
    signal.hook(&r, &Receiver::Typed);
    signal.hook(&r, &Receiver::V2);
    signal.hook(&Free);
    signal.hook(&FreeVoid);
    signal.emit(7);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"r.T7", "free7", "r.V1", "r.V2", "freeVoid"}));
}

// Null objects and null functions are dropped when hooked, not skipped at emit, so the count stays
// 0. The casts give the bare nullptr a type for choosing the overload.
TEST_F(Signals, NullReceiversAreIgnored)
{
    GUI::ZBSignal<int> signal;
    Receiver r;
    signal.hook(static_cast<Receiver*>(nullptr), &Receiver::Typed);
    signal.hook(&r, static_cast<void (Receiver::*)(int)>(nullptr));
    signal.hook(static_cast<void (*)(int)>(nullptr));
    signal.hook(static_cast<void (*)()>(nullptr));
    EXPECT_EQ(signal.receiverCount(), 0u);
    signal.emit(1);
    EXPECT_TRUE(s_calls.empty());
}

TEST_F(Signals, VirtualMemberReachesTheOverride)
{
    GUI::ZBSignal<int> signal;
    Derived d;
    // The member is named through the base class, but a call through a member pointer still
    // dispatches on the object's real type.
    signal.hook(&d, &Receiver::Virtual);
    signal.emit(0);
    EXPECT_EQ(s_calls, std::vector<std::string>{"derived"});
}

TEST_F(Signals, UnhookRemovesOneHookAtATime)
{
    GUI::ZBSignal<int> signal;
    Receiver r, other("o");
    signal.hook(&r, &Receiver::Typed);
    signal.hook(&r, &Receiver::Typed);
    // Takes away one of the two equal hooks. The next two calls match no hook, one by its object
    // and one by its null pointer, so a single T3 remains.
    signal.unhook(&r, &Receiver::Typed);
    signal.unhook(&other, &Receiver::Typed);
    signal.unhook(static_cast<Receiver*>(nullptr), &Receiver::Typed);
    signal.emit(3);
    EXPECT_EQ(s_calls, std::vector<std::string>{"r.T3"});
}

TEST_F(Signals, VoidSignalAndForwarding)
{
    GUI::ZBSignalVoid empty;
    empty.emit();
    GUI::ZBSignalVoid clicked, relay;
    Receiver r;
    clicked.hook(&r, &Receiver::V1);
    relay.hook(&r, &Receiver::V2);
    EXPECT_TRUE(clicked.forward(&relay));
    // clicked already leads to relay, so this link would make an emission run in circles; forward
    // refuses it by returning false, as it does for a signal forwarded to itself.
    EXPECT_FALSE(relay.forward(&clicked)); // would be a cycle
    EXPECT_FALSE(clicked.forward(&clicked));
    clicked.emit();
    EXPECT_EQ(s_calls, (std::vector<std::string>{"r.V1", "r.V2"}));

    s_calls.clear();
    GUI::ZBSignal<int> a, b;
    a.hook(&r, &Receiver::V1);
    b.hook(&r, &Receiver::Typed);
    EXPECT_TRUE(a.forward(&b));
    EXPECT_FALSE(b.forward(&a));
    // A typed signal can also feed a void one, which gets the emission without the int. The
    // signal's own receivers run before any forwarding: V1 of a comes before the typed receiver of
    // b. relay still holds its V2 from above.
    EXPECT_TRUE(a.forward(&relay));
    a.emit(5);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"r.V1", "r.T5", "r.V2"}));
}

// Signals that never had a receiver answer every call, and one used only to pass an
// emission on still passes it on and still refuses a cycle through it.
TEST_F(Signals, SignalsWithoutReceiversWorkAndStillForward)
{
    Receiver r;
    {
        GUI::ZBSignal<int> idle;
        GUI::ZBSignalVoid idleVoid;
        idle.emit(1);
        idleVoid.emit();
        idle.unhook(&r, &Receiver::Typed);
        idle.unhookAll();
        idleVoid.unhookAll();
        EXPECT_EQ(idle.receiverCount(), 0u);
        EXPECT_EQ(idleVoid.receiverCount(), 0u);
        EXPECT_FALSE(idle.reaches(&r));
        EXPECT_FALSE(idleVoid.reachesVoid(nullptr));
    }
    EXPECT_TRUE(s_calls.empty());

    GUI::ZBSignal<int> first, middle, last;
    last.hook(&r, &Receiver::Typed);
    EXPECT_TRUE(first.forward(&middle));
    EXPECT_TRUE(middle.forward(&last));
    // last and first are linked only through middle, so the cycle check has to follow the whole
    // chain.
    EXPECT_FALSE(last.forward(&first));
    GUI::ZBSignalVoid relay, end;
    end.hook(&r, &Receiver::V1);
    EXPECT_TRUE(relay.forward(&end));
    EXPECT_FALSE(end.forward(&relay));
    EXPECT_TRUE(middle.forward(&relay));
    // The 3 travels through first and middle to last; the branch through relay to end then drops
    // it and calls V1.
    first.emit(3);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"r.T3", "r.V1"}));
}

// Receivers that change the signal that is calling them.
struct Hooker
{
    GUI::ZBSignal<int>* signal = nullptr;
    // Has to outlive the emission, since the signal calls it after HookMore has returned.
    Receiver late{"late"};
    // Keeps a later emission from hooking late a second time.
    bool done = false;
    void HookMore(int)
    {
        s_calls.push_back("hooker");
        if (!done)
        {
            done = true;
            signal->hook(&late, &Receiver::Typed);
        }
    }
};

// The new hook joins the end of the list and the running emission still reaches it, so late runs
// after first.
TEST_F(Signals, ReceiverHookedDuringEmissionRunsInThatEmission)
{
    GUI::ZBSignal<int> signal;
    Hooker h;
    h.signal = &signal;
    Receiver first("first");
    signal.hook(&h, &Hooker::HookMore);
    signal.hook(&first, &Receiver::Typed);
    signal.emit(1);
    EXPECT_EQ(s_calls, (std::vector<std::string>{"hooker", "first.T1", "late.T1"}));
}

struct SelfRemover
{
    GUI::ZBSignal<int>* signal = nullptr;
    Receiver* next = nullptr;
    void Remove(int)
    {
        s_calls.push_back("remover");
        // Unhooks the slot that is running at this moment, then one whose turn has not come yet.
        signal->unhook(this, &SelfRemover::Remove);
        signal->unhook(next, &Receiver::Typed);
    }
};

TEST_F(Signals, ReceiversUnhookedDuringEmissionAreNotCalledAgain)
{
    GUI::ZBSignal<int> signal;
    Receiver next("next");
    SelfRemover remover;
    remover.signal = &signal;
    remover.next = &next;
    signal.hook(&remover, &SelfRemover::Remove);
    signal.hook(&next, &Receiver::Typed);
    signal.emit(1);
    signal.emit(2);
    // The first emission calls remover alone, as next is gone before its turn; the second finds
    // nobody.
    EXPECT_EQ(s_calls, std::vector<std::string>{"remover"});
    EXPECT_EQ(signal.receiverCount(), 0u);
}

// The quit path: a click handler destroys the widget that owns the signal
// (and so the signal and the running slot), then throws to end the game.
struct Button
{
    GUI::ZBSignalVoid clicked;
};
struct QuitHandler
{
    // Points at the test's own unique_ptr, so that resetting it destroys the Button in the middle
    // of its emission.
    std::unique_ptr<Button>* owner = nullptr;
    void Quit()
    {
        owner->reset();
        throw std::string("game over");
    }
};

// The exception has to pass through emit to the caller although the signal no longer exists, and
// the receiver named after must not run. The handler belongs to the test, not to Button, so it
// outlives the reset.
TEST_F(Signals, SlotDestroyingItsSignalAndThrowingIsSafe)
{
    auto button = std::make_unique<Button>();
    QuitHandler quit;
    quit.owner = &button;
    Receiver after("after");
    button->clicked.hook(&quit, &QuitHandler::Quit);
    button->clicked.hook(&after, &Receiver::V1);
    EXPECT_THROW(button->clicked.emit(), std::string);
    EXPECT_EQ(button, nullptr);
    EXPECT_TRUE(s_calls.empty());
}

struct TypedOwner
{
    GUI::ZBSignal<int> changed;
};
struct Destroyer
{
    std::unique_ptr<TypedOwner>* owner = nullptr;
    void Destroy(int) { owner->reset(); }
};

// Here the slot returns normally, so emit gets control back after its signal is gone and has to
// stop there. Going on would add after.T4 and after.V1 to the list.
TEST_F(Signals, SlotDestroyingItsSignalStopsTheEmission)
{
    auto owner = std::make_unique<TypedOwner>();
    Destroyer d;
    d.owner = &owner;
    Receiver after("after");
    owner->changed.hook(&d, &Destroyer::Destroy);
    owner->changed.hook(&after, &Receiver::Typed);
    owner->changed.hook(&after, &Receiver::V1);
    owner->changed.emit(4);
    EXPECT_EQ(owner, nullptr);
    EXPECT_TRUE(s_calls.empty());
}

struct CountedSlotTarget
{
    // Counts constructor calls less destructor calls. The implicit copy constructor does not add
    // to it, so destroying a copy would also lower the count.
    static int alive;
    CountedSlotTarget() { ++alive; }
    ~CountedSlotTarget() { --alive; }
    void On(int) {}
};
int CountedSlotTarget::alive = 0;

TEST_F(Signals, DestroyingASignalLeavesTheCalledObjectsAlone)
{
    CountedSlotTarget target;
    {
        GUI::ZBSignal<int> signal;
        signal.hook(&target, &CountedSlotTarget::On);
        signal.hook(&target, &CountedSlotTarget::On);
    }
    // Two hooks on the same target and still 1: a signal does not own the objects it calls.
    EXPECT_EQ(CountedSlotTarget::alive, 1);
}

TEST_F(Signals, AKeptReceiverRunsFirstAmongTheArgumentlessOnesAndCountsAsOne)
{
    Receiver own("own");
    Receiver r;
    struct Case
    {
        char const* what;
        bool withHooks;
        std::vector<std::string> calls;
    };
    for (Case const& c : std::vector<Case>{
             {"alone", false, {"own.V2"}},
             {"with hooks", true, {"r.T3", "own.V2", "r.V1"}},
         })
    {
        s_calls.clear();
        GUI::ZBSignal<int> signal;
        GUI::ZBSignalVoid plain;
        // Replaced by the next hookOwn, so own.V1 must not appear in any expected list.
        signal.hookOwn<Receiver, &Receiver::V1>(&own);
        // The last one kept replaces the one before.
        signal.hookOwn<Receiver, &Receiver::V2>(&own);
        plain.hookOwn<Receiver, &Receiver::V2>(&own);
        if (c.withHooks)
        {
            signal.hook(&r, &Receiver::V1);
            signal.hook(&r, &Receiver::Typed);
            plain.hook(&r, &Receiver::V1);
        }
        // The kept receiver counts as one, and signal gets two hooks more, which makes 3. plain
        // gets just one more, hence 2 in the line for it below.
        std::size_t const count = c.withHooks ? 3u : 1u;
        EXPECT_EQ(signal.receiverCount(), count) << c.what;
        EXPECT_EQ(plain.receiverCount(), count - (c.withHooks ? 1u : 0u)) << c.what;
        signal.emit(3);
        EXPECT_EQ(s_calls, c.calls) << c.what;
        s_calls.clear();
        plain.emit();
        EXPECT_EQ(s_calls, (c.withHooks ? std::vector<std::string>{"own.V2", "r.V1"}
                                        : std::vector<std::string>{"own.V2"}))
            << c.what;
        // Clears the kept receiver along with the hooked ones, as the zero counts and the silent
        // emissions afterwards show.
        signal.unhookAll();
        plain.unhookAll();
        EXPECT_EQ(signal.receiverCount(), 0u) << c.what;
        EXPECT_EQ(plain.receiverCount(), 0u) << c.what;
        s_calls.clear();
        signal.emit(3);
        plain.emit();
        EXPECT_TRUE(s_calls.empty()) << c.what;
    }
}

TEST_F(Signals, ASlotDestroyingItsSignalStopsBeforeTheKeptReceiver)
{
    auto owner = std::make_unique<TypedOwner>();
    Destroyer d;
    d.owner = &owner;
    Receiver own("own");
    owner->changed.hookOwn<Receiver, &Receiver::V1>(&own);
    // Hooked after the kept receiver but run before it, because it takes the int; the signal is
    // gone when the turn of own would come.
    owner->changed.hook(&d, &Destroyer::Destroy);
    owner->changed.emit(4);
    EXPECT_EQ(owner, nullptr);
    EXPECT_TRUE(s_calls.empty());
}
} // namespace
