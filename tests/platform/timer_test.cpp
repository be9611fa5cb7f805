/*
 * Drives count-down timers with a clock the tests set through At, so a deadline can be checked to
 * the tick. A test hands events to a TimerObject, moves the clock and calls CheckTimers, which
 * runs the object's callback for events that are due. The callbacks append event ids to the shared
 * s_fired, which the test compares with what should have fired. The last two tests cover a manager
 * that checks several objects in one call, and a polling timer that is asked instead of calling
 * back.
 */
#include "FixedTicks.h"

#include "platform/PollTimer.h"
#include "platform/TimerManager.h"

#include <vector>

namespace
{
// Lives outside the fixture because the callbacks are plain functions that receive just the event;
// SetUp empties it, since it outlasts a test.
std::vector<int> s_fired;

void Record(Util::TimerEvent* event)
{
    s_fired.push_back(event->m_TimerID);
}

class Timers : public FixedTicks
{
protected:
    void SetUp() override
    {
        FixedTicks::SetUp();
        s_fired.clear();
        object.m_Callback = &Record;
    }
    Util::TimerObject object;
};

// Added at 2000 with interval 2000, the event is due at 4000: one tick is left at 3999.
TEST_F(Timers, DueAfterExactlyOneInterval)
{
    At(1000);
    cTimer::GetTimer();
    At(2000); // game time 1000
    auto* event = new Util::TimerEvent(2000, 0, 1, nullptr);
    object.AddTimerEvent(event);
    // Copied now because the last firing takes the event out of the list.
    int const id = event->m_TimerID;
    At(3999);
    object.CheckTimers();
    EXPECT_TRUE(s_fired.empty());
    EXPECT_EQ(object.GetTimeLeft(id), 1);
    At(4000);
    object.CheckTimers();
    EXPECT_EQ(s_fired, std::vector<int>{id});
    EXPECT_TRUE(object.m_TimerEvents.empty());
}

// Repeats 0 and 1 both give one firing. With 5 the event fires at 10, 20, 30, 40 and 50; the
// checks run on to 100 to catch one too many.
TEST_F(Timers, RepeatCounts)
{
    struct Case
    {
        int repeats;
        int fires;
    } const cases[] = {{0, 1}, {1, 1}, {2, 2}, {5, 5}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.repeats);
        s_fired.clear();
        At(0);
        object.AddTimerEvent(new Util::TimerEvent(10, 0, c.repeats, nullptr));
        for (unsigned int t = 10; t <= 100; t += 10)
        {
            At(t);
            object.CheckTimers();
        }
        EXPECT_EQ(static_cast<int>(s_fired.size()), c.fires);
        EXPECT_TRUE(object.m_TimerEvents.empty());
    }
}

// Missed intervals are not made up: the second check at 1000 finds nothing due, and the next
// firing comes at 1100.
TEST_F(Timers, ForeverUntilRemovedAndOverdueFiresOnce)
{
    auto* event = new Util::TimerEvent(100, 7, -1, nullptr);
    object.AddTimerEvent(event);
    At(1000); // ten intervals overdue
    object.CheckTimers();
    object.CheckTimers();
    EXPECT_EQ(s_fired.size(), 1u);
    At(1100);
    object.CheckTimers();
    EXPECT_EQ(s_fired.size(), 2u);
    int const id = event->m_TimerID;
    object.RemoveTimer(id);
    EXPECT_EQ(object.GetTimeLeft(id), -1);
}

// The first event leaves the list during the pass, yet the two behind it must still be visited, in
// the order they were added.
TEST_F(Timers, EveryDueEventFiresOnceWhenTheFirstExpires)
{
    Util::TimerEvent* events[] = {new Util::TimerEvent(10, 0, 1, nullptr),
                                  new Util::TimerEvent(10, 0, -1, nullptr),
                                  new Util::TimerEvent(10, 0, 3, nullptr)};
    std::vector<int> ids;
    for (auto* e : events)
    {
        ids.push_back(e->m_TimerID);
        object.AddTimerEvent(e);
    }
    At(10);
    object.CheckTimers();
    EXPECT_EQ(s_fired, ids);
    EXPECT_EQ(object.m_TimerEvents.size(), 2u);
}

TEST_F(Timers, IntervalsIdsAndLookups)
{
    Util::TimerEvent a(0, 0, 0, nullptr), b(-5, 0, 0, nullptr);
    EXPECT_EQ(a.m_AlarmInterval, 1);
    EXPECT_EQ(b.m_AlarmInterval, 1);
    EXPECT_EQ(b.m_TimerID, a.m_TimerID + 1);
    EXPECT_EQ(object.GetTimeLeft(123456), -1);
    EXPECT_EQ(object.GetTimerEvent(123456), nullptr);
    object.RemoveTimer(123456);
    object.ResetTimer(123456);
    EXPECT_EQ(object.AddTimerEvent(nullptr), 0);
}

// Without a restart 20 ticks would be left at 80, and 30 at 150.
TEST_F(Timers, AddingTwiceKeepsOneEntryAndResetsIt)
{
    auto* event = new Util::TimerEvent(100, 0, -1, nullptr);
    object.AddTimerEvent(event);
    At(80);
    object.AddTimerEvent(event);
    EXPECT_EQ(object.m_TimerEvents.size(), 1u);
    EXPECT_EQ(object.GetTimeLeft(event->m_TimerID), 100);
    At(150);
    object.ResetTimer(event->m_TimerID);
    EXPECT_EQ(object.GetTimeLeft(event->m_TimerID), 100);
}

TEST_F(Timers, NothingFiresWhilePaused)
{
    auto* event = new Util::TimerEvent(100, 0, -1, nullptr);
    object.AddTimerEvent(event);
    At(50);
    cTimer::GetTimer()->Pause();
    At(500);
    object.CheckTimers();
    EXPECT_TRUE(s_fired.empty());
    EXPECT_EQ(object.GetTimeLeft(event->m_TimerID), 50);
}

// A callback may end its own event and add new ones, which cannot fire in
// the same pass.
Util::TimerObject* s_owner = nullptr;
// Setting m_Repeats to 0 ends even an event made with -1. The owner comes from s_owner, which must
// be set before the check.
void EndAndAdd(Util::TimerEvent* event)
{
    s_fired.push_back(event->m_TimerID);
    event->m_Repeats = 0;
    s_owner->AddTimerEvent(new Util::TimerEvent(1, 0, 1, nullptr));
}

TEST_F(Timers, CallbackEndsItsEventAndAddsAnother)
{
    s_owner = &object;
    object.m_Callback = &EndAndAdd;
    object.AddTimerEvent(new Util::TimerEvent(10, 0, -1, nullptr));
    At(10);
    object.CheckTimers();
    EXPECT_EQ(s_fired.size(), 1u);
    ASSERT_EQ(object.m_TimerEvents.size(), 1u);
}

TEST_F(Timers, ManagerIsASingletonOverRegisteredObjects)
{
    ASSERT_THROW(Util::TimerManager::Instance(), Util::TimerManager::SetUpFailure);
    Util::TimerManager* manager = Util::TimerManager::Create();
    EXPECT_THROW(Util::TimerManager::Create(), Util::TimerManager::SetUpFailure);
    EXPECT_EQ(Util::TimerManager::Instance(), manager);

    Util::TimerObject other;
    other.m_Callback = &Record;
    manager->RegisterTimerObject(&object);
    manager->RegisterTimerObject(&object);
    manager->RegisterTimerObject(nullptr);
    manager->RegisterTimerObject(&other);
    EXPECT_EQ(manager->m_TimerObjects.size(), 2u);
    auto* first = new Util::TimerEvent(10, 0, 1, nullptr);
    auto* second = new Util::TimerEvent(10, 0, 1, nullptr);
    object.AddTimerEvent(first);
    other.AddTimerEvent(second);
    // Taken before the check, which expires both events.
    int const ids[] = {first->m_TimerID, second->m_TimerID};
    At(10);
    manager->CheckTimers();
    EXPECT_EQ(s_fired, (std::vector<int>{ids[0], ids[1]}));

    Util::TimerObject stranger;
    EXPECT_EQ(manager->UnregisterTimerObject(&stranger), nullptr);
    EXPECT_EQ(manager->UnregisterTimerObject(&other), &other);
    delete manager;
    // Cleared by hand so that the static pointer does not keep the address of the deleted manager.
    Util::TimerManager::s_TimerManager = nullptr;
}

// Unlike TimerObject, this timer needs more than its interval: started at 1000 with 4000, it is
// not due at 5000 but at 5001. A true answer restarts it from that moment, hence 9002 next.
TEST_F(Timers, PollingTimerFiresStrictlyAfterItsInterval)
{
    At(1000);
    utility::timer<unsigned int, SDL::SDL_timer_func, 1000u> t(4000);
    At(5000);
    EXPECT_FALSE(t.elapsed());
    At(5001);
    EXPECT_TRUE(t.elapsed());
    At(9001);
    EXPECT_FALSE(t.elapsed());
    At(9002);
    EXPECT_TRUE(t.elapsed());
    t.stop();
    At(100000);
    EXPECT_FALSE(t.elapsed());
    t.start();
    At(104000);
    EXPECT_FALSE(t.elapsed());
    At(104001);
    EXPECT_TRUE(t.elapsed());
}
} // namespace
