// utility::InstalledSlot: where a seam keeps its installed object.
//
// Every seam between the subsystems is an interface with a static
// Install(object) / Installed() pair, and each keeps its object in the slot
// of its own interface type:
// - Install(object) stores it, not owned; null takes it out again.
// - Installed() answers the object, or, while none is installed, one
//   Fallback made on first use and kept to the end of the program, so
//   callers never test for null.
// - Get() answers the stored pointer itself, for the few seams whose
//   callers must tell "nobody installed" apart from any stand-in.
// Interface may be const-qualified (a read-only view). Main thread only.
#pragma once

namespace utility
{

template <class Interface, class Fallback = Interface> class InstalledSlot
{
public:
    static void Install(Interface* object) { Slot() = object; }
    static Interface* Get() { return Slot(); }
    static Interface& Installed()
    {
        Interface* const object = Slot();
        if (object)
            return *object;
        static Fallback fallback{};
        return fallback;
    }

private:
    static Interface*& Slot()
    {
        static Interface* slot = nullptr;
        return slot;
    }
};

} // namespace utility
