// porchlark-review: draws what a player sees and saves it as pictures, for a
// person to look at. Run from the repository root with an output folder:
//
//   porchlark-review /tmp/porchlark-review
//   porchlark-review /tmp/porchlark-review 640x480
//
// Given a window size, it draws only the pages and the dialogs, at that
// size. Otherwise it writes
//   pages/<file>-<page>.png    every page of both page files, at 800 x 600,
//                              shown by the menu over the level as the game
//                              shows it, help dialogs closed;
//   dialogs/<file>-<dialog>.png
//                              every dialog of both page files (help and
//                              message dialogs), open over its own page;
//   level-menu.png             the level from the main-menu camera;
//   level-top.png              the level from straight above, north up;
//   characters/<c>-<anim>.png  each character in each animation, three
//                              moments of it side by side;
//   match/<moment>.png         a match alone against the computer players
//                              and moments of Watch a Match, played by the
//                              real game (MatchPictures.h).
// Anything that fails to load ends the run with one line on stderr and exit
// status 1. It needs a display (scripts/review runs it under Xvfb).
#include "tools/review/MatchPictures.h"
#include "support/GuiTeardown.h"
#include "tools/review/Snapshot.h"

#include "support/GlWindow.h"

#include "game/Level.h"
#include "graphics/GraphicObject.h"
#include "graphics/mesh/OpenGLAnimMesh.h"
#include "graphics/mesh/OpenGLAnimMeshObject.h"
#include "graphics/opengl/OpenGLGraphics.h"
#include "gui/ZBCanvas.h"
#include "gui/ZBDialog.h"
#include "gui/ZBImage.h"
#include "gui/ZBMenu.h"
#include "platform/GameClock.h"
#include "platform/GameWindow.h"
#include "platform/InputMgr.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using vec3 = math::vector<double, 3>;

int Width = 800;
int Height = 600;

char const* const SceneFile = "resources/levels/suburbs/suburbs.scn";
char const* const PageFiles[] = {"resources/gui/frontend.xml", "resources/gui/ingame.xml"};

struct Character
{
    char const* name;
    double scale;
};
Character const Characters[] = {
    {"tomboy", 0.0254}, {"greaser", 0.035}, {"cowboy", 0.0254}, {"schoolgirl", 0.0254}};

// In the order of the animation list of every character file.
char const* const Animations[] = {"stand",      "run",          "run_loaded",   "run_heavy",
                                  "search",     "handle_items", "throw_gag",    "hit_by_gag",
                                  "knock_door", "bored",        "out_of_breath"};

// What went wrong, for the one line on stderr.
struct Failure
{
    std::string what;
};

class Reviewer
{
public:
    Reviewer(std::string outDir, bool pagesOnly) : m_out(std::move(outDir)), m_pagesOnly(pagesOnly)
    {
    }
    ~Reviewer() { Close(); }

    int Written() const { return m_written; }

    void Run()
    {
        for (char const* folder : {"", "pages", "dialogs", "characters"})
            Folder(folder);
        if (m_pagesOnly)
        {
            Open();
            LoadLevel();
            ShootPages();
            m_level.FreeScene();
            return;
        }
        // The match first: its game runs in a child forked before this
        // process has a window of its own.
        Review::MatchPictures match(m_out);
        std::string const stopped = match.Shoot();
        if (!stopped.empty())
            throw Failure{stopped};
        m_written += match.Written();
        Open();
        LoadLevel();
        ShootLevel();
        ShootPages();
        m_level.FreeScene();
        ShootCharacters();
    }

private:
    void Open()
    {
        gl_window::Options options;
        options.width = Width;
        options.height = Height;
        options.reportRefusals = false;
        // Xvfb now and then refuses the first connection.
        options.retryDelayMs = 200;
        m_gl = gl_window::Open(options);
        if (!Window::GameWindow::s_window)
            throw Failure{std::string("cannot open the window: ") + SDL_GetError()};
        if (!m_gl)
            throw Failure{"the window has no OpenGL renderer"};
    }

    void Close()
    {
        if (GUI::ZBMenu::gMenu)
            CloseMenu();
        Input::cInputMgr::DeleteInputMgr();
        delete Window::GameWindow::s_window;
        Window::GameWindow::s_window = nullptr;
    }

    void CloseMenu() { gui_teardown::Close(gui_teardown::Menu); }

    void Look(vec3 eye, vec3 centre, vec3 up)
    {
        Render::camera view;
        view.eye = eye;
        view.center = centre;
        view.up = up;
        m_gl->SetCamera(view);
    }

    // Draws the frame and reads it back before it is presented.
    Review::Snapshot Frame()
    {
        m_gl->RenderScene();
        glFinish();
        Review::Snapshot shot = Review::Snapshot::ReadFrame(Width, Height);
        Window::SDLGameWindow::SwapBuffers();
        return shot;
    }

    void Save(Review::Snapshot const& shot, std::string const& name)
    {
        std::string error;
        if (!shot.SavePng(m_out + "/" + name, error))
            throw Failure{error};
        ++m_written;
    }

    void Folder(std::string const& name)
    {
        std::string const path = name.empty() ? m_out : m_out + "/" + name;
        if (!Review::MakeFolders(path))
            throw Failure{"cannot make the folder \"" + path + "\""};
    }

    void LoadLevel()
    {
        if (!m_level.LoadSceneFile(SceneFile) || !m_level.m_WorldObject)
            throw Failure{std::string("cannot load the level \"") + SceneFile + "\""};
        // The placement the game gives the suburb's world object.
        Render::WorldObject* const world = m_level.m_WorldObject;
        world->m_SkyBoxScale = vec3(100.0, 100.0, 100.0);
        world->m_SkyBoxOffset = vec3(0.0, -5.0, 0.0);
        world->m_Rotation = vec3(-90.0, 0.0, 0.0);
        world->SetupSkyBox(6, 3.0, true);
        world->SetScale(vec3(0.0254, 0.0254, 0.0254));
    }

    void MenuCamera() { Look(vec3(9.5, 3.0, -4.2), vec3(0.0, 3.0, 0.0), vec3(0.0, 1.0, 0.0)); }

    void ShootLevel()
    {
        MenuCamera();
        Save(Frame(), "level-menu.png");
        // Straight down on the middle, level north (+y, which is -z on
        // screen) at the top; high enough to take in all of its 84 units.
        Look(vec3(0.0, 80.0, 0.001), vec3(0.0, 0.0, 0.0), vec3(0.0, 0.0, -1.0));
        Save(Frame(), "level-top.png");
    }

    static std::string FileStem(std::string const& path)
    {
        std::size_t const slash = path.rfind('/');
        std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
        std::size_t const dot = stem.rfind('.');
        return dot == std::string::npos ? stem : stem.substr(0, dot);
    }

    // Page names hold spaces ("Loading Game"); file names get underscores.
    static std::string PictureName(std::string const& name)
    {
        std::string out;
        for (char c : name)
            out += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
        return out;
    }

    static bool EndsWith(std::string const& s, std::string const& tail)
    {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }

    // The page a widget sits on: its topmost parent.
    static GUI::ZBWidget const* PageOf(GUI::ZBWidget const* widget)
    {
        while (widget->parentWidget())
            widget = widget->parentWidget();
        return widget;
    }

    // A few frames, as the game would have drawn before anyone looks:
    // animations and packed pictures settle; then the one to keep.
    Review::Snapshot Settled(GUI::ZBMenu* menu)
    {
        for (int i = 0; i < 3; ++i)
        {
            menu->draw();
            Frame();
        }
        menu->draw();
        return Frame();
    }

    void ShootPages()
    {
        MenuCamera();
        for (char const* file : PageFiles)
        {
            GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
            menu->MakeMenu(file);
            if (menu->loadedFiles().empty())
                throw Failure{std::string("cannot load the page file \"") + file + "\""};
            GUI::ZBGUIFile* const pages = menu->loadedFiles().front();
            std::string const stem = FileStem(file);
            for (GUI::ZBCanvas* page : pages->pages())
            {
                menu->setPage(page->name(), false);
                for (GUI::ZBWidget* widget : pages->widgets())
                {
                    auto* const dialog = dynamic_cast<GUI::ZBDialog*>(widget);
                    if (dialog && dialog->isActive() && EndsWith(dialog->name(), " - help dlg"))
                        dialog->toggleActive();
                }
                Save(Settled(menu), "pages/" + stem + "-" + PictureName(page->name()) + ".png");
                // Then each dialog of the page, open over it alone, as the
                // game opens it (F1 for help, a refusal for a message).
                for (GUI::ZBWidget* widget : pages->widgets())
                {
                    auto* const dialog = dynamic_cast<GUI::ZBDialog*>(widget);
                    if (!dialog || PageOf(dialog) != page)
                        continue;
                    for (GUI::ZBWidget* other : pages->widgets())
                        if (auto* const open = dynamic_cast<GUI::ZBDialog*>(other);
                            open && open->isActive() && PageOf(open) == page)
                            open->deActivate();
                    dialog->activate();
                    Save(Settled(menu),
                         "dialogs/" + stem + "-" + PictureName(dialog->name()) + ".png");
                    dialog->deActivate();
                }
            }
            CloseMenu();
        }
    }

    void ShootCharacters()
    {
        glClearColor(0.22f, 0.24f, 0.32f, 1.0f);
        m_gl->UseInterpolation(true);
        // A three-quarter view of the front, from a child's shoulder height.
        // With rotation (-90, 0, 0) a model faces level +y, which is world +z
        // (a player's follow camera stands at lower z, behind the player).
        Look(vec3(1.3, 1.1, 2.4), vec3(0.0, 0.75, 0.0), vec3(0.0, 1.0, 0.0));
        int now = 1000;
        for (Character const& c : Characters)
        {
            std::string const folder = std::string("resources/characters/") + c.name + "/";
            std::string const meshPath = folder + c.name + ".animesh";
            std::ifstream stream(meshPath);
            if (!stream)
                throw Failure{"cannot open the character \"" + meshPath + "\""};
            int const mesh = m_gl->LoadAnimMesh(stream);
            auto const found = m_gl->Meshes().find(mesh);
            auto const* const model = found == m_gl->Meshes().end()
                                          ? nullptr
                                          : dynamic_cast<Render::OpenGLAnimMesh*>(found->second);
            if (mesh == Render::Graphics::NullResourceID || !model)
                throw Failure{"cannot load the character \"" + meshPath + "\""};
            if (model->m_Animations.size() != std::size(Animations))
                throw Failure{"\"" + meshPath + "\" has " +
                              std::to_string(model->m_Animations.size()) + " animations, not 11"};
            std::string const texturePath = folder + c.name + "_texture1.png";
            int const texture = m_gl->LoadTexture(texturePath, true, false, false, false);
            if (texture == Render::Graphics::NullResourceID)
                throw Failure{"cannot load the texture \"" + texturePath + "\""};

            Render::AnimMeshObject* const object = m_gl->CreateAnimMeshObject(mesh, texture);
            object->m_Position = vec3(0.0, 0.0, 0.0);
            object->m_Rotation = vec3(-90.0, 0.0, 0.0);
            object->SetScale(vec3(c.scale, c.scale, c.scale));
            Frame(); // the frustum the animation update culls with

            for (std::size_t a = 0; a < std::size(Animations); ++a)
            {
                int const frames = model->FrameCount(static_cast<int>(a));
                if (frames <= 0)
                    throw Failure{"\"" + meshPath + "\": the animation " + Animations[a] +
                                  " has no frames"};
                object->m_Animation = static_cast<int>(a);
                object->m_NextAnimation = static_cast<int>(a);
                now += 100000;
                m_gl->UpdateAllAnimation(now); // starts the animation's clock
                // Three moments, a quarter, a half and three quarters in.
                int const column = 300;
                Review::Snapshot strip(3 * column, Height);
                for (int k = 1; k <= 3; ++k)
                {
                    double const at = frames * k / 4.0 * Render::OpenGLAnimMeshObject::FramePeriodD;
                    m_gl->UpdateAllAnimation(now + static_cast<int>(at) + 1);
                    strip.Paste(Frame().Columns((Width - column) / 2, column), (k - 1) * column, 0);
                }
                Save(strip, std::string("characters/") + c.name + "-" + Animations[a] + ".png");
            }
            m_gl->DeleteObject(object);
        }
    }

    std::string m_out;
    bool m_pagesOnly;
    Render::OpenGLGraphics* m_gl = nullptr;
    Level m_level;
    int m_written = 0;
};

} // namespace

int main(int argc, char** argv)
{
    char x = 0;
    if (argc < 2 || argc > 3 || argv[1][0] == '\0' ||
        (argc == 3 && (std::sscanf(argv[2], "%d%c%d", &Width, &x, &Height) != 3 || x != 'x' ||
                       Width < 320 || Height < 240 || Width > 4096 || Height > 4096)))
    {
        std::fprintf(stderr, "usage: porchlark-review <output folder> [WIDTHxHEIGHT]\n");
        return 2;
    }
    try
    {
        Reviewer reviewer(argv[1], argc == 3);
        reviewer.Run();
        std::printf("porchlark-review: %d pictures in %s\n", reviewer.Written(), argv[1]);
    }
    catch (Failure const& failure)
    {
        std::fprintf(stderr, "porchlark-review: %s\n", failure.what.c_str());
        return 1;
    }
    catch (char const* text)
    {
        std::fprintf(stderr, "porchlark-review: %s\n", text);
        return 1;
    }
    catch (...)
    {
        std::fprintf(stderr, "porchlark-review: stopped by an unexpected error\n");
        return 1;
    }
    return 0;
}
