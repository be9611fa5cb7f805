// ProgramLinks: the shipped program's links of the game object to sound,
// the network, the in-game HUD and the front end, made and installed
// together.
//
// Install must run before Game::GameInitialize: the front end's handlers
// are connected to the page files as the first one loads. It installs each
// link with the static Install of its interface (game/GameLinks.h,
// game/hud/HUDGame.h, profiles/SoundSettingsTarget.h, gui/FrontEndHooks.h).
// The links live as long as this object; the destructor takes out those
// still installed. Main thread only.
#pragma once

#include "game/links/FrontEndLink.h"
#include "game/links/HudGameView.h"
#include "game/links/HudLink.h"
#include "game/links/NetworkLink.h"
#include "game/links/SoundLink.h"

class Game;

namespace Links
{

class ProgramLinks
{
public:
    explicit ProgramLinks(Game& game) : m_game(game), m_view(game) {}
    ~ProgramLinks();
    ProgramLinks(ProgramLinks const&) = delete;
    ProgramLinks& operator=(ProgramLinks const&) = delete;

    void Install();

private:
    Game& m_game;
    SoundLink m_sound;
    NetworkLink m_network;
    HudLink m_hud;
    FrontEndLink m_frontEnd;
    HudGameView m_view;
};

} // namespace Links
