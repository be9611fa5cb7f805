// The option words the game understands. The shipped program hands over
// its own fixed list; any caller may pass others.
#include "game/Game.h"
#include "game/PlayerRandom.h"

#include "platform/GameWindow.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>

namespace
{
// A decimal int at the start of `text`, read as a formatted stream read
// does (white space, a sign, digits; anything after is ignored).
bool ReadNumber(char const* text, int& out)
{
    std::istringstream in(text);
    int value = 0;
    if (!(in >> value))
        return false;
    out = value;
    return true;
}

bool Prefix(char const* word, char const* option)
{
    return std::strncmp(word, option, std::strlen(option)) == 0;
}

// The window refuses sizes the renderer cannot take.
bool UsableSize(int pixels)
{
    return pixels > 0 && pixels <= 16384;
}
} // namespace

void Game::HandleArguments(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        char const* const word = argv[i];
        if (!word)
            continue;
        if (std::strcmp(word, "-debug") == 0)
            m_debug = true;
        else if (std::strcmp(word, "-noframerate") == 0)
            m_showFrameRate = false;
        else if (std::strcmp(word, "-nocountdown") == 0)
            m_skipCountdown = true;
        else if (std::strcmp(word, "-srand") == 0)
            PlayerRandom::SeedRand(PlayerRandom::SeedClock());
        else if (std::strcmp(word, "-drop") == 0)
        {
        }
        else if (Prefix(word, "-w"))
        {
            Window::GameWindow* const window = Window::GameWindow::Instance();
            int width = window->m_width;
            if (ReadNumber(word + 2, width) && UsableSize(width))
                window->SetWindowSize(width, window->m_height);
        }
        else if (Prefix(word, "-h"))
        {
            Window::GameWindow* const window = Window::GameWindow::Instance();
            int height = window->m_height;
            if (ReadNumber(word + 2, height) && UsableSize(height))
                window->SetWindowSize(window->m_width, height);
        }
        else if (Prefix(word, "-noplayerlimit"))
        {
            // The options are read before the game makes the lobby: the
            // lobby is made here, so the limit has one to land in.
            GameFrontEndPort& frontEnd = GameFrontEndPort::Installed();
            frontEnd.CreateLobby();
            frontEnd.SetPlayerLimit(0);
        }
        else if (Prefix(word, "-nosplash"))
            m_showSplash = false;
        else if (Prefix(word, "-gdcdemo"))
        {
            m_menuPage = "Main";
            m_mainMenuState = AttractMenuState;
        }
        else if (Prefix(word, "-netspeed"))
        {
            // The host divides a second by the rate: it must stay at least 1.
            int rate = 0;
            if (ReadNumber(word + 9, rate) && rate >= 1 && rate <= 1000)
                m_networkUpdateRate = rate;
        }
    }
}
