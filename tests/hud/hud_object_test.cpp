// The HUD object: what a new HUD holds, the single instance and its failed
// builds, its release, and the frame update's contract with the game.
#include "hud_support.h"
#include "support/GuiTeardown.h"

#include "support/TestTemp.h"
#include "game/Hotspot.h"
#include "game/hud/HUDEffect.h"
#include "game/hud/LeaderBoardEffect.h"
#include "game/links/GameHUDAdapter.h"
#include "graphics/scene/Sprite.h"
#include "gui/ZBCanvas.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBText.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using hud_test::HudTest;

// The ASSERT lines guard the sizes and pointers that the checks below them rely on, so a HUD built
// wrongly ends the test instead of being read out of range or through a null pointer. The EXPECT
// lines let the rest of the test go on.
TEST_F(HudTest, ANewHudHoldsItsSlotsRowsDotsAndTimersAndShowsNothing)
{
    cHUD& hud = Hud();
    EXPECT_EQ(hud.mInventorySlotUsed, std::vector<bool>(15, false));
    EXPECT_EQ(hud.mPlarkListRows.size(), 30u);
    ASSERT_EQ(hud.mMiniMapDots.size(), 8u);
    char const* const dots[] = {"red",  "green",  "yellow", "purple",
                                "blue", "orange", "gag",    "white"};
    // The place in the vector is tied to the colour: entry 3 must load
    // resources/hotspots/minimappurple.png. Swapping two dots fails here although the count stays
    // 8.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(hud.mMiniMapDots[i]->fileName(),
                  std::string("resources/hotspots/minimap") + dots[i] + ".png");
    EXPECT_EQ(hud.mEffectTimers, std::vector<HUDEffect*>(7, nullptr));
    ASSERT_EQ(hud.mLeaderBoard.size(), 8u);
    for (auto const& row : hud.mLeaderBoard)
        EXPECT_FALSE(row.second->mDisplayed) << row.first;
    EXPECT_EQ(hud.mPlayer, nullptr);
    // The id starts at 0 with no player, while following nobody later leaves -1. The id alone
    // therefore does not tell whether someone is followed; mPlayer does.
    EXPECT_EQ(hud.mPlayerId, 0);
    EXPECT_FALSE(hud.mPlarkListShown);
    EXPECT_DOUBLE_EQ(hud.mMiniMapWidth, 1.0);
    EXPECT_EQ(hud.mMiniMapImage, nullptr);
    ASSERT_NE(hud.mPlayerArrow, nullptr);
    EXPECT_EQ(hud.mPlayerArrow->fileName(), "resources/gui/hud-playerarrow.png");
    ASSERT_NE(hud.mPlayerArrow->mSprite, nullptr);
    EXPECT_FALSE(hud.mPlayerArrow->mSprite->m_Visible);
}

TEST_F(HudTest, TheThreeParticleGeneratorsDrawBlendedOnTheOverlay)
{
    cHUD& hud = Hud();
    struct Expected
    {
        Render::ParticleGenerator* generator;
        char const* file;
        int most;
    };
    for (Expected const e : {Expected{hud.mWhoopieParticles, "whoopie", 2000},
                             Expected{hud.mStarParticles, "star", 1000},
                             Expected{hud.mBagOCoalParticles, "bagocoal", 500}})
    {
        // A null generator ends the whole test, since the lines below read through it; the message
        // names the picture it belongs to.
        ASSERT_NE(e.generator, nullptr) << e.file;
        EXPECT_EQ(e.generator->m_MaxParticles, e.most);
        EXPECT_TRUE(e.generator->m_Screen);
        EXPECT_TRUE(e.generator->m_Blend);
        EXPECT_DOUBLE_EQ(e.generator->m_Position[2], 5.0);
        EXPECT_DOUBLE_EQ(e.generator->m_Direction.length(), 0.0);
    }
    // The whole log is compared, so the order and the number of the loads count too: one more
    // texture loaded during the build fails the test.
    std::vector<std::string> const wanted = {"resources/particles/whoopie.png 0 1 0 1",
                                             "resources/particles/star.png 0 1 0 1",
                                             "resources/particles/bagocoal.png 0 1 0 1"};
    EXPECT_EQ(m_graphics->m_TextureLoads, wanted);
}

TEST_F(HudTest, GetHudBuildsOnceAndDeletingTwiceIsHarmless)
{
    cHUD* const first = cHUD::GetHUD();
    EXPECT_EQ(cHUD::GetHUD(), first);
    // One build loads three textures. The second GetHUD call returned the same object and must
    // have added none.
    EXPECT_EQ(m_graphics->m_TextureLoads.size(), 3u);
    cHUD::DeleteHUD();
    EXPECT_EQ(cHUD::Existing(), nullptr);
    cHUD::DeleteHUD();
    EXPECT_EQ(cHUD::Existing(), nullptr);
    cHUD& again = Hud();
    EXPECT_TRUE(again.mEffects.empty());
    // Deleting the HUD does not shorten the load log, so a full second build brings it from 3 to
    // 6.
    EXPECT_EQ(m_graphics->m_TextureLoads.size(), 6u);
}

namespace
{
// A copy of the source tree's resources made of links, without the star
// particle picture.
std::string ResourcesWithoutStar()
{
    // Everything in the resources folder is linked whole except particles, which is made as a real
    // directory and filled picture by picture. Linking that folder too would bring the star
    // picture back.
    std::string const root = TestTempPath("no-star");
    std::string const res = root + "/resources";
    mkdir(root.c_str(), 0755);
    mkdir(res.c_str(), 0755);
    std::string const source = std::string(PORCHLARK_SOURCE_DIR) + "/resources";
    DIR* const dir = opendir(source.c_str());
    while (dirent* const entry = readdir(dir))
    {
        std::string const name = entry->d_name;
        if (name == "." || name == ".." || name == "particles")
            continue;
        symlink((source + "/" + name).c_str(), (res + "/" + name).c_str());
    }
    closedir(dir);
    mkdir((res + "/particles").c_str(), 0755);
    for (char const* kept : {"whoopie.png", "bagocoal.png"})
        symlink((source + "/particles/" + kept).c_str(), (res + "/particles/" + kept).c_str());
    // The folder above resources is returned, because the HUD's paths start with "resources/" and
    // are looked up from the working directory the caller changes to.
    return root;
}
} // namespace

// Star is the second of the three particle pictures to load, so the build fails with the whoopie
// one already loaded. The single instance must stay unset after that, or the next call would hand
// out a HUD that was never finished.
TEST_F(HudTest, AMissingParticlePictureFailsTheBuildAndTheNextCallTriesAgain)
{
    std::string const root = ResourcesWithoutStar();
    ASSERT_EQ(0, chdir(root.c_str()));
    EXPECT_THROW(cHUD::GetHUD(), Render::Graphics::BadResourceID);
    EXPECT_EQ(cHUD::Existing(), nullptr);
    // The working directory belongs to the whole process, so it is set back before the second
    // attempt, which then finds all three pictures again.
    ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
    EXPECT_NE(cHUD::GetHUD(), nullptr);
    EXPECT_NE(cHUD::Existing(), nullptr);
}

// The game's link goes on without a HUD it cannot build, and builds it at
// the next call once the picture is back.
TEST_F(HudTest, TheLinkSkipsAHudThatCannotBeBuiltAndTriesAgain)
{
    Links::GameHUDAdapter link;
    std::string const root = ResourcesWithoutStar();
    ASSERT_EQ(0, chdir(root.c_str()));
    // Both calls go through the link while the star picture is missing. BadResourceID, which
    // GetHUD throws directly in the test above, must not reach the link's caller.
    EXPECT_NO_THROW(link.ShowExtraHUD(true));
    EXPECT_NO_THROW(link.Update(0, false));
    EXPECT_EQ(cHUD::Existing(), nullptr);
    ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
    // This third call is the first one made with the picture in place, and it builds the HUD as a
    // side effect.
    link.SetupLeaderBoard();
    EXPECT_NE(cHUD::Existing(), nullptr);
}

TEST_F(HudTest, DeletingAfterTheRendererWentSkipsTheGeneratorsWithoutError)
{
    AddPlayer(0);
    Hud().SetPlayer(m_players[0].get(), 0, true);
    Hud().AddPressAnyKey();
    // What the game has released by then: its players and the menu.
    Hud().SetPlayer(nullptr, -1, false);
    // The HUD has let go of the player by now, so its pointer does not outlive him when these
    // lists are emptied.
    m_game.players.clear();
    m_players.clear();
    Hotspot::UnloadTexture();
    // The renderer goes before the HUD here, so DeleteHUD meets generators whose renderer no
    // longer exists.
    gui_teardown::Close(gui_teardown::Menu | gui_teardown::Renderer);
    EXPECT_NO_THROW(cHUD::DeleteHUD());
    EXPECT_EQ(cHUD::Existing(), nullptr);
}

TEST_F(HudTest, DeletingReleasesTheGeneratorsAndTheirTextures)
{
    cHUD& hud = Hud();
    // The texture's number is copied out first, because hud refers to a destroyed object once
    // DeleteHUD has run.
    int const texture = hud.mStarParticles->m_ResourceID;
    // The texture has to be found before the deletion; otherwise finding nothing afterwards would
    // prove nothing.
    ASSERT_NE(m_graphics->GetImageFromTexture(texture), nullptr);
    cHUD::DeleteHUD();
    EXPECT_EQ(m_graphics->GetImageFromTexture(texture), nullptr);
}

// --- frame update and the followed player

TEST_F(HudTest, AnUpdateWithNobodyFollowedChangesNoWidget)
{
    cHUD& hud = Hud();
    m_game.timeLeft = 125;
    Event(ChatText, 0, -1, {'h', 'i'});
    hud.ShowPlarkListPage(true);
    // Both snapshots are taken after the time, the chat event and the page are set up, so a
    // difference further down can come only from Update.
    std::string const before = Label("ingame - cur time lbl")->text()->text();
    std::string const slot = PictureOf("ingame - inventory 3");
    hud.Update(0, true);
    EXPECT_EQ(Label("ingame - cur time lbl")->text()->text(), before);
    EXPECT_TRUE(hud.mChatMessages.empty());
    EXPECT_EQ(PictureOf("ingame - inventory 3"), slot);
}

TEST_F(HudTest, FollowingNobodyEmptiesTheQueueAndLeavesThePlainBar)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    player.mBoostMeter = 100.0;
    cHUD& hud = Hud();
    hud.SetPlayer(&player, 0, true);
    hud.AddPressAnyKey();
    // The full meter must have set its flag first, or the cleared flags below would pass without
    // anything having been cleared.
    ASSERT_TRUE(hud.mBoostFull);
    hud.SetPlayer(nullptr, -1, true);
    EXPECT_TRUE(hud.mEffects.empty());
    EXPECT_FALSE(hud.mBoostFull || hud.mBoostLow || hud.mBoostOut);
    EXPECT_FALSE(hud_test::TintOf(Bar()).on);
    EXPECT_EQ(hud.GetPlayer(), nullptr);
    EXPECT_EQ(hud.mPlayerId, -1);
}

// Unlike the change to nobody above, setting the same player again must not empty the queue, even
// when the last argument goes from false to true. A size of 1 also shows that the effect was not
// added twice.
TEST_F(HudTest, FollowingTheSamePlayerAgainKeepsTheQueue)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    cHUD& hud = Hud();
    hud.SetPlayer(&player, 0, false);
    hud.AddPressAnyKey();
    hud.SetPlayer(&player, 0, true);
    EXPECT_EQ(hud.mEffects.size(), 1u);
}

TEST_F(HudTest, AnEventIsAppliedOnceEvenWhenALandingAsksForACompleteRefresh)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    cHUD& hud = Hud();
    hud.SetPlayer(&player, 0, true);
    // Junk landing now asks for a complete refresh inside this update.
    HUDEffect* const junk = new HUDEffect(HUDEffect::JunkToSlot, "resources/gui/garbagebag.png", 0);
    // Four switches take the effect to its end before it is queued, so the first Update already
    // treats it as over.
    for (int i = 0; i < 4; ++i)
        junk->SwitchType();
    ASSERT_TRUE(junk->IsEventOver());
    hud.mEffects.push_back(junk);
    Event(ChatText, 0, -1, {'o', 'n', 'c', 'e'});
    Event(ItemCollected, 0, hud_test::ItemByte(1, 0));
    hud.Update(0, false);
    // If the refresh went through the events a second time, the chat line would be stored twice
    // and two items would be reserved for one collected.
    EXPECT_EQ(hud.mChatMessages.size(), 1u);
    EXPECT_EQ(hud.mEffects.size(), 1u);
    EXPECT_EQ(hud.mItemsReserved, 1);
}

TEST_F(HudTest, TheExtraHudShowsOtherArrowsOnlyUnderTheSmores)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    AddPlayer(1);
    AddPlayer(2);
    cHUD& hud = Hud();
    hud.SetMiniMap("resources/gui/minimap.png", 40.0, 40.0);
    hud.SetPlayer(&player, 0, true);
    // Three players less the followed one leave two arrows.
    ASSERT_EQ(hud.mOtherArrows.size(), 2u);
    hud.ShowExtraHUD(true);
    EXPECT_TRUE(hud.mPlayerArrow->mSprite->m_Visible);
    EXPECT_DOUBLE_EQ(hud.mPlayerArrow->mSprite->m_Position[2], 50.0);
    for (GUI::ZBImage* arrow : hud.mOtherArrows)
        EXPECT_FALSE(arrow->mSprite->m_Visible);
    // Bit value 4 is the s'mores effect. It is set after the first call, so ShowExtraHUD has to
    // run again before the other arrows appear.
    player.mEffectFlags = 4;
    hud.ShowExtraHUD(true);
    for (GUI::ZBImage* arrow : hud.mOtherArrows)
        EXPECT_TRUE(arrow->mSprite->m_Visible);
    // The effect is still on here, so hiding the extra HUD must win over it.
    hud.ShowExtraHUD(false);
    EXPECT_FALSE(hud.mPlayerArrow->mSprite->m_Visible);
    for (GUI::ZBImage* arrow : hud.mOtherArrows)
        EXPECT_FALSE(arrow->mSprite->m_Visible);
}
