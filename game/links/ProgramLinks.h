// ProgramLinks: the shipped program's links of the game object to sound,
// the network, the in-game HUD and the front end, made and installed
// together.
//
// Install must run before Game::GameInitialize: the front end's handlers
// are connected to the page files as the first one loads. It installs each
// link with the static Install of its interface (game/GamePorts.h,
// game/hud/HUDGamePort.h, profiles/SoundSettingsPort.h, gui/HooksPort.h).
// The links live as long as this object; the destructor takes out those
// still installed. Main thread only.
#pragma once

#include "game/links/GameFrontEndAdapter.h"
#include "game/links/HUDGameAdapter.h"
#include "game/links/GameHUDAdapter.h"
#include "game/links/GameNetworkAdapter.h"
#include "game/links/SoundAdapter.h"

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
    SoundAdapter m_sound;
    GameNetworkAdapter m_network;
    GameHUDAdapter m_hud;
    GameFrontEndAdapter m_frontEnd;
    HUDGameAdapter m_view;
};

} // namespace Links
