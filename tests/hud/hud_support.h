// Shared pieces of the HUD tests: the in-game page file loaded into the GUI
// menu over the null renderer and an 800 x 600 window that only has a size,
// the game clock held at exact values, a match the test fills in (players,
// events, stations, timed effects) and the sounds the HUD asked for.
#pragma once

#include "game/BasicPlayer.h"
#include "game/hud/HUDGamePort.h"
#include "game/hud/HUDSoundPort.h"
#include "support/IdlePlayer.h"
#include "support/HudMatch.h"
#include "game/hud/cHUD.h"
#include "graphics/null/NullGraphics.h"
#include "support/SizedWindow.h"
#include "platform/TimerManager.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace GUI
{
class ZBLabel;
class ZBProgressBar;
} // namespace GUI

namespace hud_test
{

using sized_window::SizedWindow;

using idle_player::IdlePlayer;

struct PlayedSound
{
    std::string name;
    double x;
    double y;
    double z;
};

// The HUD's sound: writes down what it was asked to play (or throws, as a
// sound without a free source does, when `fails`); the listener is at (7, 8, 9).
struct RecordingHudSound : HUDSoundPort
{
    explicit RecordingHudSound(std::vector<PlayedSound>& sounds) : sounds(sounds) {}
    void PlayHudEffect(std::string const& name, double x, double y, double z) override
    {
        if (fails)
            throw 3;
        sounds.push_back(PlayedSound{name, x, y, z});
    }
    math::vector<double, 3> ListenerPosition() override
    {
        return math::vector<double, 3>(7.0, 8.0, 9.0);
    }
    std::vector<PlayedSound>& sounds;
    bool fails = false;
};

// An item in the one-byte form the events carry.
inline char ItemByte(int kind, int variant)
{
    GameListElement e;
    e.kind = kind;
    e.variant = variant;
    return e.GetNumberOfElement();
}

// The overlay tint of a bar's screen picture, colour bytes 0..255.
struct Tint
{
    bool on;
    int r;
    int g;
    int b;
};
Tint TintOf(GUI::ZBProgressBar const* bar);

class HudTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The game clock reads `ms`.
    static void SetTime(int ms);
    static unsigned int Now();

    cHUD& Hud() { return *cHUD::GetHUD(); }
    // A player of the match under that id (the game's players map).
    IdlePlayer& AddPlayer(int id, std::string const& name = "P");
    // A list of `count` items of kinds 0..5 in turn, the first `delivered`
    // of them delivered.
    static void GiveList(BasicPlayer& player, int count, int delivered = 0);
    static Item MakeItem(int kind, int variant, bool gold = false);
    // An event of the frame.
    GameMessage& Event(GameMessagesTypes type, int player, int value,
                       std::vector<char> const& data = {});

    static GUI::ZBLabel* Label(std::string const& id);
    static GUI::ZBProgressBar* Bar();
    // The file of a label's picture, "" without one.
    static std::string PictureOf(std::string const& id);
    // The HUD's effects of a kind, in queue order.
    std::vector<HUDEffect*> EffectsOfKind(int kind);

    std::unique_ptr<SizedWindow> m_window;
    Render::NullGraphics* m_graphics = nullptr;
    hud_match::HudMatch m_game;
    std::vector<std::unique_ptr<IdlePlayer>> m_players;
    std::vector<PlayedSound> m_sounds;
    RecordingHudSound m_hudSound{m_sounds};
};

} // namespace hud_test
