// Timed events on game time.
//
// A Util::TimerObject owns Util::TimerEvents and reports each due one through
// its callback; the Util::TimerManager singleton checks every registered
// object once a frame. An event is due once a full interval has passed since
// its last alarm (or since it was added); the next interval counts from the
// check that fired it, so an event overdue by several intervals fires once.
// Callbacks may add events but must not remove, clear or destroy anything of
// the timer object or manager whose pass is running.
#pragma once

#include <list>

namespace Util
{

class TimerEvent
{
public:
    TimerEvent(int interval, int type, int repeats, void* data);
    virtual ~TimerEvent() {}

    void SetAlarmInterval(int interval);
    // Due when now >= last alarm + interval; then counts down the repeats
    // and makes now the last alarm.
    bool CheckAlarm(int now);

    int m_TimerID;
    int m_LastAlarm;
    int m_AlarmInterval;
    int m_Type;
    int m_Repeats; // alarms still to come; 0: the coming one is the last; < 0: forever
    void* m_Data;

    static int ms_NextTimerID;
};

class TimerObject
{
public:
    TimerObject();
    virtual void TimerEventCallback(TimerEvent* event);
    virtual int GetCurrentTime();
    virtual ~TimerObject();

    // Takes ownership. Always returns 0.
    int AddTimerEvent(TimerEvent* event);
    void ResetTimer(int id);
    TimerEvent* GetTimerEvent(int id) const;
    void RemoveTimer(int id);
    // Milliseconds to the next alarm (0 or less when overdue); -1 for an unknown id.
    int GetTimeLeft(int id);
    void ClearAllTimers();
    void CheckTimers();

    void (*m_Callback)(TimerEvent*);
    std::list<TimerEvent*> m_TimerEvents;

private:
    TimerObject(TimerObject const&) = delete;
    TimerObject& operator=(TimerObject const&) = delete;
};

class TimerManager
{
public:
    struct SetUpFailure
    {
    };

    static TimerManager* Create();
    static TimerManager* Instance();
    ~TimerManager();

    void RegisterTimerObject(TimerObject* object);
    TimerObject* UnregisterTimerObject(TimerObject* object);
    void CheckTimers();

    std::list<TimerObject*> m_TimerObjects;

    // Cleared by whoever deletes the manager (the game's clean-up).
    static TimerManager* s_TimerManager;

private:
    TimerManager() {}
};

} // namespace Util
