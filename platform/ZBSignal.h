// Signals and slots: the program's one observer mechanism.
//
// A GUI::ZBSignal<T> calls its receivers synchronously when emitted: first
// every slot taking the argument, then every argument-less slot, then the
// forwarded signals and forwarded void signals, each group in hook order.
// Hooking creates a slot object that the signal owns and deletes; the objects
// and functions the slots call are not owned. Hooking a null object, member
// function or function is ignored.
//
// Emission is safe against its receivers: a slot may hook new receivers
// (they are called in the same emission), unhook receivers (they are not
// called again, and a running slot is only deleted once the emission is
// over), or destroy the signal itself (the emission then stops after the
// running slot). Exceptions from receivers pass out of emit() unchanged.
//
// A signal also keeps at most one argument-less receiver inside itself (hookOwn), for an
// object that wires its own signal: a widget's pointer state. It needs no lists, runs as the
// first argument-less receiver (before every hooked one), counts as a receiver and goes with
// unhookAll. Without lists an emission that only reaches it does not see receivers that it
// hooks itself.
//
// It keeps its GUI namespace although it lives in the base layer: input,
// widgets, the front end, the lobby and the game core all observe through
// it, and their code names it GUI::ZBSignal.
#pragma once

#include <list>
#include <memory>
#include <type_traits>

namespace GUI
{

class ZBSignalVoid;

template <typename T> class ZBSlot
{
public:
    virtual void call(T arg) const = 0;
    virtual ~ZBSlot() {}
};

template <typename C, typename T> class ZBMethodSlot : public ZBSlot<T>
{
public:
    ZBMethodSlot(void (C::*m)(T), C* o) : method(m), object(o) {}
    void call(T arg) const override
    {
        if (object && method)
            (object->*method)(arg);
    }
    void (C::*method)(T);
    C* object;
};

template <typename C, typename T> class ZBMethodSlotVoid : public ZBSlot<T>
{
public:
    ZBMethodSlotVoid(void (C::*m)(), C* o) : method(m), object(o) {}
    void call(T) const override
    {
        if (object && method)
            (object->*method)();
    }
    void (C::*method)();
    C* object;
};

template <typename T> class ZBFunctionSlot : public ZBSlot<T>
{
public:
    explicit ZBFunctionSlot(void (*f)(T)) : function(f) {}
    void call(T arg) const override
    {
        if (function)
            function(arg);
    }
    void (*function)(T);
};

class ZBFunctionSlotVoid : public ZBSlot<char>
{
public:
    explicit ZBFunctionSlotVoid(void (*f)()) : function(f) {}
    void call(char) const override
    {
        if (function)
            function();
    }
    void (*function)();
};

namespace detail
{

// The receivers of one signal, kept apart from the signal so that an
// emission can outlive the signal it started from. Entries removed during an
// emission are blanked and swept, and their slots deleted, when the
// outermost emission ends.
template <typename T> struct SignalLists
{
    std::list<ZBSlot<T>*> slots;
    std::list<void*> forwardedSignals; // ZBSignal<T>*
    std::list<ZBSlot<char>*> voidSlots;
    std::list<ZBSignalVoid*> forwardedVoidSignals;
    std::list<ZBSlot<T>*> ownedSlots;
    std::list<ZBSlot<char>*> ownedVoidSlots;

    int depth = 0;
    bool alive = true;
    std::list<ZBSlot<T>*> deadSlots;
    std::list<ZBSlot<char>*> deadVoidSlots;

    template <typename L> static void sweep(L& list) { list.remove(nullptr); }

    void add(ZBSlot<T>* slot)
    {
        slots.push_back(slot);
        ownedSlots.push_back(slot);
    }
    void addVoid(ZBSlot<char>* slot)
    {
        voidSlots.push_back(slot);
        ownedVoidSlots.push_back(slot);
    }

    std::size_t receivers() const
    {
        std::size_t n = 0;
        for (auto* s : slots)
            n += s != nullptr;
        for (auto* s : voidSlots)
            n += s != nullptr;
        return n;
    }

    void release(ZBSlot<T>* slot)
    {
        if (depth > 0)
            deadSlots.push_back(slot);
        else
            delete slot;
    }
    void release(ZBSlot<char>* slot, int)
    {
        if (depth > 0)
            deadVoidSlots.push_back(slot);
        else
            delete slot;
    }

    template <typename L> void drop(L& list)
    {
        if (depth > 0)
            for (auto& entry : list)
                entry = nullptr;
        else
            list.clear();
    }

    void clearAll()
    {
        for (ZBSlot<T>*& slot : ownedSlots)
            if (slot)
                release(slot);
        for (ZBSlot<char>*& slot : ownedVoidSlots)
            if (slot)
                release(slot, 0);
        drop(slots);
        drop(forwardedSignals);
        drop(voidSlots);
        drop(forwardedVoidSignals);
        drop(ownedSlots);
        drop(ownedVoidSlots);
    }

    // Called as the outermost emission ends.
    void settle()
    {
        sweep(slots);
        sweep(forwardedSignals);
        sweep(voidSlots);
        sweep(forwardedVoidSignals);
        sweep(ownedSlots);
        sweep(ownedVoidSlots);
        for (ZBSlot<T>* slot : deadSlots)
            delete slot;
        for (ZBSlot<char>* slot : deadVoidSlots)
            delete slot;
        deadSlots.clear();
        deadVoidSlots.clear();
    }

    ~SignalLists()
    {
        for (ZBSlot<T>* slot : deadSlots)
            delete slot;
        for (ZBSlot<char>* slot : deadVoidSlots)
            delete slot;
    }
};

// Keeps the lists alive and counted while an emission walks them.
template <typename T> class EmitGuard
{
public:
    explicit EmitGuard(std::shared_ptr<SignalLists<T>> lists) : m_lists(std::move(lists))
    {
        ++m_lists->depth;
    }
    ~EmitGuard()
    {
        if (--m_lists->depth == 0)
            m_lists->settle();
    }
    SignalLists<T>& lists() const { return *m_lists; }
    bool alive() const { return m_lists->alive; }

private:
    std::shared_ptr<SignalLists<T>> m_lists;
};

// Walks a live list: entries appended during the walk are reached, blanked
// ones skipped; stops at once when the signal has been destroyed.
template <typename L, typename G, typename F> void walk(L& list, G const& guard, F each)
{
    for (auto it = list.begin(); it != list.end() && guard.alive(); ++it)
        if (*it)
            each(*it);
}

} // namespace detail

template <typename T> class ZBSignal
{
public:
    // The lists come with the first receiver: most widgets' signals never get one, and a page
    // of many widgets would otherwise hold a set of empty lists for each.
    ZBSignal() = default;
    virtual ~ZBSignal()
    {
        if (!m_lists)
            return;
        unhookAll();
        m_lists->alive = false;
    }

    template <typename C, typename M, typename = std::enable_if_t<std::is_base_of<M, C>::value>>
    void hook(C* object, void (M::*method)(T))
    {
        if (!object || !method)
            return;
        lists().add(new ZBMethodSlot<M, T>(method, object));
    }

    template <typename C, typename M, typename = std::enable_if_t<std::is_base_of<M, C>::value>>
    void hook(C* object, void (M::*method)())
    {
        if (!object || !method)
            return;
        lists().addVoid(new ZBMethodSlotVoid<M, char>(method, object));
    }

    void hook(void (*function)(T))
    {
        if (!function)
            return;
        lists().add(new ZBFunctionSlot<T>(function));
    }

    void hook(void (*function)())
    {
        if (!function)
            return;
        lists().addVoid(new ZBFunctionSlotVoid(function));
    }

    // Emits `target` with the same argument after this signal's own
    // receivers. Refused when it would make a cycle.
    bool forward(ZBSignal<T>* target)
    {
        if (!target || target->reaches(this))
            return false;
        lists().forwardedSignals.push_back(target);
        return true;
    }
    bool forward(ZBSignalVoid* target);

    void emit(T arg) const;

    // Replaces the receiver kept inside the signal; `Method` is called on `object` (virtually
    // when it is virtual). A null object clears it.
    template <typename C, void (C::*Method)()> void hookOwn(C* object)
    {
        m_ownObject = object;
        m_ownCall = object ? &callOwn<C, Method> : nullptr;
    }

    // Removes one method slot of `object` and `method` (the first hooked).
    template <typename C> void unhook(C* object, void (C::*method)(T))
    {
        if (!object || !method || !m_lists)
            return;
        auto matches = [&](ZBSlot<T>* slot)
        {
            auto const* m = dynamic_cast<ZBMethodSlot<C, T> const*>(slot);
            return m && m->object == object && m->method == method;
        };
        detail::SignalLists<T>& l = *m_lists;
        for (auto it = l.slots.begin(); it != l.slots.end(); ++it)
        {
            if (*it && matches(*it))
            {
                if (l.depth > 0)
                    *it = nullptr;
                else
                    l.slots.erase(it);
                break;
            }
        }
        for (auto it = l.ownedSlots.begin(); it != l.ownedSlots.end(); ++it)
        {
            if (*it && matches(*it))
            {
                ZBSlot<T>* const slot = *it;
                if (l.depth > 0)
                    *it = nullptr;
                else
                    l.ownedSlots.erase(it);
                l.release(slot);
                break;
            }
        }
    }

    void unhookAll()
    {
        m_ownCall = nullptr;
        m_ownObject = nullptr;
        if (m_lists)
            m_lists->clearAll();
    }

    // Whether emitting this signal would reach `other` (itself included).
    bool reaches(void const* other) const
    {
        if (other == this)
            return true;
        if (!m_lists)
            return false;
        for (void* s : m_lists->forwardedSignals)
            if (s && static_cast<ZBSignal<T> const*>(s)->reaches(other))
                return true;
        return false;
    }

    std::size_t receiverCount() const
    {
        return (m_ownCall ? 1 : 0) + (m_lists ? m_lists->receivers() : 0);
    }

protected:
    // Calls the receiver kept inside the signal, if any.
    void emitOwn() const
    {
        if (m_ownCall)
            m_ownCall(m_ownObject);
    }

private:
    ZBSignal(ZBSignal const&) = delete;
    ZBSignal& operator=(ZBSignal const&) = delete;

    template <typename C, void (C::*Method)()> static void callOwn(void* object)
    {
        (static_cast<C*>(object)->*Method)();
    }

    detail::SignalLists<T>& lists()
    {
        if (!m_lists)
            m_lists = std::make_shared<detail::SignalLists<T>>();
        return *m_lists;
    }

    std::shared_ptr<detail::SignalLists<T>> m_lists;
    void (*m_ownCall)(void*) = nullptr;
    void* m_ownObject = nullptr;
};

// A signal without argument. Its receivers live in lists of its own; the
// lists inherited from ZBSignal<char> stay empty.
class ZBSignalVoid : public ZBSignal<char>
{
public:
    ZBSignalVoid() = default; // lists with the first receiver, as for ZBSignal
    ~ZBSignalVoid() override
    {
        if (!m_own)
            return;
        m_own->clearAll();
        m_own->alive = false;
    }

    template <typename C, typename M, typename = std::enable_if_t<std::is_base_of<M, C>::value>>
    void hook(C* object, void (M::*method)())
    {
        if (!object || !method)
            return;
        own().addVoid(new ZBMethodSlotVoid<M, char>(method, object));
    }

    void hook(void (*function)())
    {
        if (!function)
            return;
        own().addVoid(new ZBFunctionSlotVoid(function));
    }

    bool forward(ZBSignalVoid* target)
    {
        if (!target || target->reachesVoid(this))
            return false;
        own().forwardedVoidSignals.push_back(target);
        return true;
    }

    void emit() const
    {
        if (!m_own)
        {
            emitOwn();
            return;
        }
        detail::EmitGuard<char> guard(m_own);
        emitOwn();
        if (!guard.alive())
            return;
        detail::walk(guard.lists().voidSlots, guard, [](ZBSlot<char>* s) { s->call(0); });
        detail::walk(guard.lists().forwardedVoidSignals, guard, [](ZBSignalVoid* s) { s->emit(); });
    }

    void unhookAll()
    {
        ZBSignal<char>::unhookAll();
        if (m_own)
            m_own->clearAll();
    }

    bool reachesVoid(ZBSignalVoid const* other) const
    {
        if (other == this)
            return true;
        if (!m_own)
            return false;
        for (ZBSignalVoid* s : m_own->forwardedVoidSignals)
            if (s && s->reachesVoid(other))
                return true;
        return false;
    }

    std::size_t receiverCount() const
    {
        return ZBSignal<char>::receiverCount() + (m_own ? m_own->receivers() : 0);
    }

private:
    detail::SignalLists<char>& own()
    {
        if (!m_own)
            m_own = std::make_shared<detail::SignalLists<char>>();
        return *m_own;
    }

    std::shared_ptr<detail::SignalLists<char>> m_own;
};

template <typename T> bool ZBSignal<T>::forward(ZBSignalVoid* target)
{
    if (!target)
        return false;
    lists().forwardedVoidSignals.push_back(target);
    return true;
}

template <typename T> void ZBSignal<T>::emit(T arg) const
{
    if (!m_lists)
    {
        emitOwn();
        return;
    }
    detail::EmitGuard<T> guard(m_lists);
    detail::walk(guard.lists().slots, guard, [&](ZBSlot<T>* s) { s->call(arg); });
    if (!guard.alive())
        return;
    emitOwn();
    detail::walk(guard.lists().voidSlots, guard, [](ZBSlot<char>* s) { s->call(0); });
    detail::walk(guard.lists().forwardedSignals, guard,
                 [&](void* s) { static_cast<ZBSignal<T> const*>(s)->emit(arg); });
    detail::walk(guard.lists().forwardedVoidSignals, guard, [](ZBSignalVoid* s) { s->emit(); });
}

} // namespace GUI
