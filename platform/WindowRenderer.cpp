#include "platform/WindowRenderer.h"

namespace Window
{

namespace
{
class NoRenderer : public WindowRenderer
{
public:
    void Create(int, int, void (*)()) override {}
    void SetSize(int, int) override {}
    void Destroy() override {}
};

NoRenderer s_none;
WindowRenderer* s_installed = &s_none;
} // namespace

void WindowRenderer::Install(WindowRenderer* renderer)
{
    s_installed = renderer ? renderer : &s_none;
}

WindowRenderer& WindowRenderer::Installed()
{
    return *s_installed;
}

} // namespace Window
