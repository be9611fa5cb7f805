/*
 * Passes both calls to a slot whose fallback is a do-nothing renderer, so callers of Installed
 * need no null check before a renderer is installed.
 */
#include "platform/RendererPort.h"

#include "platform/InstalledSlot.h"

namespace Window
{

namespace
{
class NoRenderer : public RendererPort
{
public:
    void Create(int, int, void (*)()) override {}
    void SetSize(int, int) override {}
    void Destroy() override {}
};

using Slot = utility::InstalledSlot<RendererPort, NoRenderer>;
} // namespace

void RendererPort::Install(RendererPort* renderer)
{
    Slot::Install(renderer);
}

RendererPort& RendererPort::Installed()
{
    return Slot::Installed();
}

} // namespace Window
