/*
 * Runs static clean-ups in a fixed sequence, testing one bit of the mask before each optional one;
 * a mask of 0 leaves just the two picture steps.
 */
#include "support/GuiTeardown.h"

#include "graphics/Graphics.h"
#include "gui/ZBImage.h"
#include "gui/ZBMenu.h"
#include "platform/InputMgr.h"

namespace gui_teardown
{

void Close(unsigned parts)
{
    if (parts & Menu)
        GUI::ZBMenu::DestroyMenu();
    GUI::ZBImage::DeleteAllTextures();
    GUI::ZBImage::DeleteImageCache();
    if (parts & InputManager)
        Input::cInputMgr::DeleteInputMgr();
    if (parts & Renderer)
        Render::Graphics::Destroy();
}

} // namespace gui_teardown
