/*
 * Builds and takes down the small world that each HUD test runs in. SetUp holds the tick count,
 * makes the timer, window, null renderer and menu page, and installs the match and the sound
 * recorder as the HUD's ports; TearDown undoes this, with the HUD first. In between, tests move
 * the clock, fill m_game with players and events, and read labels, bar and effects back. Players
 * belong to m_players, while m_game.players holds plain pointers to them.
 */
#include "hud_support.h"

#include "game/Hotspot.h"
#include "support/GuiTeardown.h"
#include "game/hud/HUDEffect.h"
#include "game/hud/HUDSoundPort.h"
#include "graphics/scene/Sprite.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBProgressBar.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"

#include <cstdlib>
#include <unistd.h>

namespace hud_test
{

namespace
{
// Tick count at which the game clock reads 0.
unsigned int const ClockStart = 5000;
} // namespace

void HudTest::SetUp()
{
    // The page file below is named by a path relative to the source folder.
    ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
    // The ticks are fixed before the timer is made anew, so that it starts at ClockStart and
    // carries nothing over from an earlier test.
    Platform::SetFixedTicks(ClockStart);
    cTimer::DestroyTimer();
    cTimer::GetTimer();
    m_window = std::make_unique<SizedWindow>(800, 600);
    m_graphics = Render::NullGraphics::Create(800, 600);
    GUI::ZBMenu::GetMenu()->MakeMenu("resources/gui/ingame.xml");
    HUDGamePort::Install(&m_game);
    HUDSoundPort::Install(&m_hudSound);
    // A fixed seed makes std::rand give the same numbers in each test.
    std::srand(1);
}

void HudTest::TearDown()
{
    // The HUD goes while its players and ports still exist; then the map of plain pointers is
    // emptied before their owners.
    cHUD::DeleteHUD();
    m_game.players.clear();
    m_players.clear();
    HUDGamePort::Install(nullptr);
    HUDSoundPort::Install(nullptr);
    GUI::ZBMenu::DestroyMenu();
    // A test may have taken the renderer down itself, with what needs it.
    bool renderer = true;
    try
    {
        // Called only to see whether it throws: without a renderer, the texture and renderer
        // clean-up below is skipped.
        Render::Graphics::Instance();
    }
    catch (Render::Graphics::SetUpFailure const&)
    {
        renderer = false;
    }
    if (renderer)
    {
        Hotspot::UnloadTexture();
        gui_teardown::Close(gui_teardown::Renderer);
    }
    m_window.reset();
    cTimer::DestroyTimer();
    Platform::UseRealTicks();
}

void HudTest::SetTime(int ms)
{
    // SetTime(300) puts the tick count at 5300, which the game clock reads as 300.
    Platform::SetFixedTicks(ClockStart + static_cast<unsigned int>(ms));
}

unsigned int HudTest::Now()
{
    return cTimer::GetTimer()->GetTime();
}

Tint TintOf(GUI::ZBProgressBar const* bar)
{
    // With no picture the colours stay -1, which no real colour byte can be.
    Tint out{false, -1, -1, -1};
    if (!bar || !bar->composedImage() || !bar->composedImage()->mSprite)
        return out;
    Render::Texture::SpriteObject const& sprite = *bar->composedImage()->mSprite;
    out.on = sprite.m_UseColor;
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5, then 128.
    out.r = static_cast<int>(sprite.m_Color[0] * 255.0f + 0.5f);
    out.g = static_cast<int>(sprite.m_Color[1] * 255.0f + 0.5f);
    out.b = static_cast<int>(sprite.m_Color[2] * 255.0f + 0.5f);
    return out;
}

IdlePlayer& HudTest::AddPlayer(int id, std::string const& name)
{
    auto player = std::make_unique<IdlePlayer>();
    player->mName = name;
    player->mInventoryCapacity = 4;
    player->mBoostMeter = 50.0;
    player->mCamera.center = math::vector<double, 3>(0.0, 0.0, 0.0);
    player->mCamera.eye = math::vector<double, 3>(-1.0, 0.0, 0.0);
    player->mCamera.up = math::vector<double, 3>(0.0, 1.0, 0.0);
    // Derives the camera's vectors from the three points just set, so it has to follow them. The
    // player looks along +x.
    player->mCamera.ComputeNewVectors();
    // The reference stays good as m_players grows, since only the owning pointer moves.
    IdlePlayer& made = *player;
    m_game.players[id] = player.get();
    m_players.push_back(std::move(player));
    return made;
}

Item HudTest::MakeItem(int kind, int variant, bool gold)
{
    Item item;
    item.element.kind = kind;
    // Gold is recorded twice, as bit 8 of the variant and as the item's own flag: variant 1 in
    // gold becomes 9.
    item.element.variant = variant | (gold ? 8 : 0);
    item.gold = gold;
    return item;
}

void HudTest::GiveList(BasicPlayer& player, int count, int delivered)
{
    player.mPorchlarkList.clear();
    for (int i = 0; i < count; ++i)
    {
        // The variant goes up after each round of six kinds: item 7 is kind 1, variant 1. Pairs
        // repeat from item 30 on.
        Item item = MakeItem(i % 6, (i / 6) % 5);
        item.delivered = i < delivered;
        player.mPorchlarkList.push_back(item);
    }
}

GameMessage& HudTest::Event(GameMessagesTypes type, int player, int value,
                            std::vector<char> const& data)
{
    m_game.messages.emplace_back(type, player, value);
    m_game.messages.back().mData = data;
    return m_game.messages.back();
}

GUI::ZBLabel* HudTest::Label(std::string const& id)
{
    return GUI::ZBMenu::GetMenu()->widget<GUI::ZBLabel>(id);
}

GUI::ZBProgressBar* HudTest::Bar()
{
    return GUI::ZBMenu::GetMenu()->widget<GUI::ZBProgressBar>("ingame - boost progbar");
}

std::string HudTest::PictureOf(std::string const& id)
{
    GUI::ZBLabel* const label = Label(id);
    return label && label->image() ? label->image()->fileName() : std::string();
}

std::vector<HUDEffect*> HudTest::EffectsOfKind(int kind)
{
    std::vector<HUDEffect*> out;
    for (HUDEffect* effect : Hud().mEffects)
        if (effect->mKind == kind)
            out.push_back(effect);
    return out;
}

} // namespace hud_test
