/*
 * Fires timed events by comparing game time with each event's last alarm. The manager's pass walks
 * its registered objects; each object reads the clock once, tests its events against that reading
 * and hands due ones to TimerEventCallback, which by default calls m_Callback. An object deletes
 * the events it holds, but the manager only points at its objects, so an object must be
 * unregistered before it is destroyed.
 */
#include "platform/TimerManager.h"

#include "platform/GameClock.h"

#include <algorithm>

namespace Util
{

int TimerEvent::ms_NextTimerID = 0;

TimerEvent::TimerEvent(int interval, int type, int repeats, void* data)
    : m_TimerID(ms_NextTimerID++), m_LastAlarm(0), m_AlarmInterval(1), m_Type(type),
      m_Repeats(repeats), m_Data(data)
{
    SetAlarmInterval(interval);
}

void TimerEvent::SetAlarmInterval(int interval)
{
    // At least 1, because an event with interval 0 would be due again at the same `now` and could
    // fire repeatedly when CheckTimers restarts its walk.
    m_AlarmInterval = interval > 0 ? interval : 1;
}

bool TimerEvent::CheckAlarm(int now)
{
    // With a last alarm at 100 and an interval of 50, a check at 230 fires once and the next alarm
    // is due at 280.
    if (now < m_LastAlarm + m_AlarmInterval)
        return false;
    // A count of 2 fires twice, leaving 1 and then 0, at which CheckTimers deletes the event. A
    // negative count is left alone.
    if (m_Repeats > 0)
        --m_Repeats;
    m_LastAlarm = now;
    return true;
}

TimerObject::TimerObject() : m_Callback(nullptr) {}

TimerObject::~TimerObject()
{
    ClearAllTimers();
}

void TimerObject::TimerEventCallback(TimerEvent* event)
{
    if (m_Callback)
        m_Callback(event);
}

int TimerObject::GetCurrentTime()
{
    return static_cast<int>(cTimer::GetTimer()->GetTime());
}

int TimerObject::AddTimerEvent(TimerEvent* event)
{
    if (!event)
        return 0;
    // Set before the duplicate test, so adding a listed event again restarts its interval; a
    // second entry would get it deleted twice.
    event->m_LastAlarm = GetCurrentTime();
    if (std::find(m_TimerEvents.begin(), m_TimerEvents.end(), event) != m_TimerEvents.end())
        return 0;
    m_TimerEvents.push_back(event);
    return 0;
}

void TimerObject::ResetTimer(int id)
{
    if (TimerEvent* event = GetTimerEvent(id))
        event->m_LastAlarm = GetCurrentTime();
}

TimerEvent* TimerObject::GetTimerEvent(int id) const
{
    for (TimerEvent* event : m_TimerEvents)
        if (event->m_TimerID == id)
            return event;
    return nullptr;
}

void TimerObject::RemoveTimer(int id)
{
    for (auto it = m_TimerEvents.begin(); it != m_TimerEvents.end(); ++it)
    {
        if ((*it)->m_TimerID == id)
        {
            TimerEvent* const event = *it;
            m_TimerEvents.erase(it);
            delete event;
            return;
        }
    }
}

int TimerObject::GetTimeLeft(int id)
{
    TimerEvent const* const event = GetTimerEvent(id);
    if (!event)
        return -1;
    return event->m_AlarmInterval - (GetCurrentTime() - event->m_LastAlarm);
}

void TimerObject::ClearAllTimers()
{
    for (TimerEvent* event : m_TimerEvents)
        delete event;
    m_TimerEvents.clear();
}

void TimerObject::CheckTimers()
{
    int const now = GetCurrentTime();
    auto it = m_TimerEvents.begin();
    while (it != m_TimerEvents.end())
    {
        TimerEvent* const event = *it;
        // The repeats are read after the callback, so a callback can end its
        // event by setting them to 0. Events that fired earlier in this pass
        // have their last alarm at `now` and are not due again on the restart.
        if (event->CheckAlarm(now))
        {
            // The callback may append events: list iterators stay valid, and a new event's last
            // alarm is not before `now`, so it waits for a later pass.
            TimerEventCallback(event);
            if (event->m_Repeats == 0)
            {
                m_TimerEvents.erase(it);
                delete event;
                it = m_TimerEvents.begin();
                continue;
            }
        }
        ++it;
    }
}

TimerManager* TimerManager::s_TimerManager = nullptr;

TimerManager* TimerManager::Create()
{
    if (s_TimerManager)
        throw SetUpFailure();
    s_TimerManager = new TimerManager();
    return s_TimerManager;
}

TimerManager* TimerManager::Instance()
{
    if (!s_TimerManager)
        throw SetUpFailure();
    return s_TimerManager;
}

TimerManager::~TimerManager()
{
    m_TimerObjects.clear();
}

void TimerManager::RegisterTimerObject(TimerObject* object)
{
    if (!object)
        return;
    if (std::find(m_TimerObjects.begin(), m_TimerObjects.end(), object) != m_TimerObjects.end())
        return;
    m_TimerObjects.push_back(object);
}

// Hands the object back undeleted, or null when it was not registered.
TimerObject* TimerManager::UnregisterTimerObject(TimerObject* object)
{
    auto it = std::find(m_TimerObjects.begin(), m_TimerObjects.end(), object);
    if (it == m_TimerObjects.end())
        return nullptr;
    m_TimerObjects.erase(it);
    return object;
}

void TimerManager::CheckTimers()
{
    for (TimerObject* object : m_TimerObjects)
        object->CheckTimers();
}

} // namespace Util
