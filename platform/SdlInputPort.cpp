#include "platform/SdlInputPort.h"

#include "platform/InstalledSlot.h"

namespace Platform
{

void SdlInputPort::DiscardEvents(Uint32 mask)
{
    SDL_Event event;
    // Bounded: the queue holds at most a few hundred events.
    for (int i = 0; i < 1024 && SDL_PeepEvents(&event, 1, SDL_GETEVENT, mask) > 0; ++i)
    {
    }
}

void SdlInputPort::Install(SdlInputPort* backend)
{
    utility::InstalledSlot<SdlInputPort>::Install(backend);
}

SdlInputPort& SdlInputPort::Installed()
{
    return utility::InstalledSlot<SdlInputPort>::Installed();
}

} // namespace Platform
