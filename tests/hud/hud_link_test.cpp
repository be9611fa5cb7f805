// The game's HUD link: every call reaches the one HUD, Delete lets it go and
// the next call builds a new one, and the game view shows the game's own
// match to it.
#include "hud_support.h"

#include "game/Game.h"
#include "game/links/HUDGameAdapter.h"
#include "game/links/GameHUDAdapter.h"

using hud_test::HudTest;

// The checks use `cHUD::Existing()`, which reports the HUD without building one, so a null result
// really means there is none.
TEST_F(HudTest, TheLinkDeletesTheHudAndTheNextCallBuildsANewOne)
{
    Links::GameHUDAdapter link;
    AddPlayer(0, "Dive");
    link.SetPlayer(m_players[0].get(), 0, true);
    cHUD* const first = cHUD::Existing();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(m_players[0].get(), first->mPlayer);
    link.ShowPlarkListPage(true);
    EXPECT_TRUE(first->mPlarkListShown);

    link.SetPlayer(nullptr, -1, false);
    link.Delete();
    EXPECT_EQ(nullptr, cHUD::Existing());
    // A second `Delete` with no HUD left must do nothing, and above all not build one just to
    // delete it.
    link.Delete();
    EXPECT_EQ(nullptr, cHUD::Existing());

    // Any call on the link may be the one that builds the HUD. The new one starts with no player
    // and the list page hidden.
    link.Update(static_cast<int>(Now()), false);
    ASSERT_NE(nullptr, cHUD::Existing());
    EXPECT_EQ(nullptr, cHUD::Existing()->mPlayer);
    EXPECT_FALSE(cHUD::Existing()->mPlarkListShown);
}

TEST(HudGameView, TheHudSeesTheGamesPlayersEventsTimeAndTimers)
{
    Game game;
    Links::HUDGameAdapter view(game);
    HUDGamePort const* const before = &HUDGamePort::Installed();
    view.Install();
    EXPECT_EQ(&view, &HUDGamePort::Installed());
    game.m_timeLeft = 125;
    // A null entry stands for a player id without an object; the eclipse query for id 3 below must
    // answer false for it.
    game.m_players[3] = nullptr;
    game.m_gameMessages.emplace_back();
    HUDGamePort const& seen = HUDGamePort::Installed();
    EXPECT_EQ(125, seen.TimeLeft());
    // Comparing addresses shows that the view hands out the game's own containers, not copies.
    EXPECT_EQ(&game.m_players, &seen.Players());
    EXPECT_EQ(&game.m_gameMessages, &seen.GameMessages());
    EXPECT_EQ(&game.m_effectTimer, seen.EffectTimers());
    EXPECT_TRUE(seen.ItemStationSpots().empty());
    EXPECT_FALSE(seen.IsUnderTotalEclipse(3));
    game.m_players.clear();
    {
        // Installing a second adapter replaces `view`, and its destruction at the end of the block
        // does not bring `view` back.
        Links::HUDGameAdapter gone(game);
        gone.Install();
    }
    EXPECT_NE(&view, &HUDGamePort::Installed());
    EXPECT_NE(nullptr, before);
}
