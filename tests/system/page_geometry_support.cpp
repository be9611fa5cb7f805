/*
 * Lays out a page on a null renderer and scales the widget's centre, held as fractions of the
 * window, to pixels.
 */
#include "page_geometry.h"

#include "graphics/null/NullGraphics.h"
#include "gui/ZBGUIFile.h"
#include "gui/ZBPoint.h"
#include "gui/ZBWidget.h"
#include "support/GuiTeardown.h"
#include "support/SizedWindow.h"

bool WidgetCentreOnTheWindow(std::string const& pageFile, std::string const& id, int width,
                             int height, int& x, int& y)
{
    sized_window::SizedWindow const window(width, height);
    Render::NullGraphics::Create(width, height);
    bool found = false;
    {
        // The inner scope destroys the page before the renderer is closed below.
        GUI::ZBGUIFile file(pageFile);
        file.MakeMenu();
        if (GUI::ZBWidget* const w = file.widget(id))
        {
            GUI::ZBPoint const p = w->absolutePosition();
            // At width 800, p.x 0.25 and a widget width of 0.5 give 400.
            x = static_cast<int>((p.x + w->width() / 2) * width);
            y = static_cast<int>((p.y + w->height() / 2) * height);
            found = true;
        }
    }
    gui_teardown::Close(gui_teardown::InputManager | gui_teardown::Renderer);
    return found;
}
