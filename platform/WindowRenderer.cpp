/*
 * Routes installing and fetching the window renderer through one slot type, which is also given a
 * renderer whose calls do nothing.
 */
#include "platform/WindowRenderer.h"

#include "platform/InstalledSlot.h"

namespace Window
{

namespace
{
class NoRenderer : public WindowRenderer
{
public:
    // The callback is dropped without being called.
    void Create(int, int, void (*)()) override {}
    void SetSize(int, int) override {}
    void Destroy() override {}
};

using Slot = utility::InstalledSlot<WindowRenderer, NoRenderer>;
} // namespace

void WindowRenderer::Install(WindowRenderer* renderer)
{
    Slot::Install(renderer);
}

WindowRenderer& WindowRenderer::Installed()
{
    return Slot::Installed();
}

} // namespace Window
