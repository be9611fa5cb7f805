// The leader board: ranking by delivered items, the rows' places and slides,
// what shows, the followed player's highlight and the grey row of a player
// who left.
#include "hud_support.h"

#include "game/hud/LeaderBoardEffect.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBProgressBar.h"
#include "gui/ZBText.h"

using hud_test::HudTest;
using hud_test::TintOf;

namespace
{
int CountOf(std::vector<std::string> const& calls, std::string const& call)
{
    int n = 0;
    for (std::string const& c : calls)
        n += c == call;
    return n;
}
} // namespace

TEST_F(HudTest, TheRankingGoesByDeliveredItemsWithTheLowerIdWinningTies)
{
    int const delivered[] = {2, 5, 5, 0};
    for (int id = 0; id < 4; ++id)
        GiveList(AddPlayer(id), 10, delivered[id]);
    cHUD& hud = Hud();
    hud.SetupLeaderBoard();
    m_graphics->m_Calls.clear();
    SetTime(1000);
    hud.SortLeaderBoard();
    int const places[] = {2, 0, 1, 3};
    for (int id = 0; id < 4; ++id)
        EXPECT_EQ(hud.mLeaderBoard[id]->mPlace, places[id]) << id;
    EXPECT_EQ(CountOf(m_graphics->m_Calls, "UpdateScreenSprites"), 1);
    // Player 3 kept its place: its row neither slides nor changes depth.
    EXPECT_EQ(hud.mLeaderBoard[3]->mFromPlace, 3);
}

TEST_F(HudTest, SetUpGivesPlacesInIdOrderAndKeepsRowsWithoutAPlayerHidden)
{
    for (int id : {0, 2, 5})
        GiveList(AddPlayer(id, "Name" + std::to_string(id)), 10);
    cHUD& hud = Hud();
    hud.SetupLeaderBoard();
    hud.ShowLeaderBoard(true);
    EXPECT_EQ(hud.mLeaderBoard[0]->mPlace, 0);
    EXPECT_EQ(hud.mLeaderBoard[2]->mPlace, 1);
    EXPECT_EQ(hud.mLeaderBoard[5]->mPlace, 2);
    for (int id = 0; id < 8; ++id)
    {
        bool const used = id == 0 || id == 2 || id == 5;
        EXPECT_EQ(hud.mLeaderBoard[id]->mActive, used) << id;
        EXPECT_EQ(hud.mLeaderBoard[id]->mDisplayed, used) << id;
    }
    EXPECT_EQ(hud.mLeaderBoard[2]->mProgressBar->text(), "Name2");
    EXPECT_EQ(hud.mLeaderBoard[2]->mNumberLabel->text()->text(), "0");
    // Row at place 1: one bar height and one gap below the top row.
    LeaderBoardEffect const& row = *hud.mLeaderBoard[2];
    float const h = row.mProgressBar->height();
    EXPECT_NEAR(row.mProgressBar->y(), 0.05 + (h + 0.005), 1e-6);
    EXPECT_NEAR(row.mProgressBar->x() + row.mProgressBar->width(), 0.995, 1e-6);
}

TEST_F(HudTest, AReAimedSlideGoesOnFromWhereTheRowIsWithoutAJump)
{
    GiveList(AddPlayer(0), 10);
    LeaderBoardEffect row;
    row.SetupLeaderBoard(m_players[0].get(), 2);
    int const t0 = 10000;
    row.SetPosition(5, t0);
    EXPECT_EQ(row.mMoveStart, t0);
    row.SetPosition(1, t0 + 500);
    EXPECT_EQ(row.mMoveStart, t0 + 125);
    EXPECT_EQ(row.mFromPlace, 5);
    EXPECT_EQ(row.mPlace, 1);
    float const h = row.mProgressBar->height();
    row.UpdateEffect(t0 + 500);
    EXPECT_NEAR(row.mProgressBar->y(), 3.5 * (h + 0.005) + 0.05, 1e-5);
    row.UpdateEffect(t0 + 1124);
    EXPECT_NE(row.mFromPlace, row.mPlace);
    row.UpdateEffect(t0 + 1125);
    EXPECT_EQ(row.mFromPlace, 1);
    EXPECT_NEAR(row.mProgressBar->y(), 1.0 * (h + 0.005) + 0.05, 1e-5);
    // Sending it to where it stands changes nothing.
    row.SetPosition(1, t0 + 2000);
    EXPECT_EQ(row.mMoveStart, t0 + 125);
}

TEST_F(HudTest, ARowWigglesOnlyWhileItsPlayerCarriesItems)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    GiveList(player, 10, 10);
    LeaderBoardEffect row;
    row.SetupLeaderBoard(&player, 0);
    float const rest = row.mProgressBar->x();
    EXPECT_FLOAT_EQ(row.mProgressBar->percentage(), 1.0f);
    player.mInventory.push_back(MakeItem(0, 0));
    row.UpdateLeaderBoard(&player, 1000);
    EXPECT_EQ(row.mWiggleStart, 1000);
    EXPECT_FLOAT_EQ(row.mWiggleSpeed, 15.0f); // 10 + 20 * 1/4
    row.UpdateLeaderBoard(&player, 1100);
    EXPECT_LT(row.mProgressBar->x(), rest);
    EXPECT_GE(row.mProgressBar->x(), rest - 0.02 - 1e-6);
    player.mInventory.clear();
    row.UpdateLeaderBoard(&player, 1200);
    EXPECT_FLOAT_EQ(row.mProgressBar->x(), rest);
}

TEST_F(HudTest, APlayerWithoutListOrCapacityShowsAnEmptyBarAndTheBaseWiggle)
{
    hud_test::IdlePlayer& player = AddPlayer(0);
    player.mInventoryCapacity = 0;
    LeaderBoardEffect row;
    row.SetupLeaderBoard(&player, 0);
    EXPECT_FLOAT_EQ(row.mProgressBar->percentage(), 0.0f);
    player.mInventory.push_back(MakeItem(0, 0));
    row.UpdateLeaderBoard(&player, 1000);
    EXPECT_FLOAT_EQ(row.mWiggleSpeed, 10.0f);
}

TEST_F(HudTest, FollowingAPlayerHighlightsItsRowAndOnlyThat)
{
    AddPlayer(0);
    AddPlayer(1);
    cHUD& hud = Hud();
    hud.SetPlayer(m_players[0].get(), 0, false);
    EXPECT_TRUE(TintOf(hud.mLeaderBoard[0]->mProgressBar).on);
    hud.SetPlayer(m_players[1].get(), 1, false);
    EXPECT_FALSE(TintOf(hud.mLeaderBoard[0]->mProgressBar).on);
    hud_test::Tint const tint = TintOf(hud.mLeaderBoard[1]->mProgressBar);
    EXPECT_TRUE(tint.on);
    EXPECT_EQ(tint.r, 255);
    EXPECT_EQ(tint.g, 255);
    EXPECT_EQ(tint.b, 0);
    // An id without a row highlights nothing.
    hud.SetPlayer(nullptr, -1, false);
    for (int id = 0; id < 8; ++id)
        EXPECT_FALSE(TintOf(hud.mLeaderBoard[id]->mProgressBar).on) << id;
}

// A player who left the match keeps its row with its count, tinted grey,
// and shows no marker on the map (under the s'mores treat the others' do).
TEST_F(HudTest, APlayerWhoLeftKeepsAGreyRowAndNoMarkerOnTheMap)
{
    for (int id = 0; id < 3; ++id)
        GiveList(AddPlayer(id), 10, id);
    cHUD& hud = Hud();
    hud.SetMiniMap("resources/gui/minimap.png", 40.0, 40.0);
    m_players[0]->mEffectFlags = 4;
    hud.SetPlayer(m_players[0].get(), 0, false);
    hud.SetupLeaderBoard();
    hud.ShowLeaderBoard(true);
    hud.ShowExtraHUD(true);
    m_game.gone.insert(1);
    hud.UpdatePlayersList();
    hud.UpdateMiniMap();
    hud_test::Tint const grey = TintOf(hud.mLeaderBoard[1]->mProgressBar);
    EXPECT_TRUE(grey.on);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_LT(grey.r, 200);
    EXPECT_EQ(hud.mLeaderBoard[1]->mNumberLabel->text()->text(), "1");
    EXPECT_TRUE(hud.mLeaderBoard[1]->mDisplayed);
    EXPECT_FALSE(TintOf(hud.mLeaderBoard[2]->mProgressBar).on);
    ASSERT_EQ(hud.mOtherArrows.size(), 2u);
    EXPECT_FALSE(hud.mOtherArrows.front()->mSprite->m_Visible) << "player 1's marker";
    EXPECT_TRUE(hud.mOtherArrows.back()->mSprite->m_Visible) << "player 2's marker";
}

// Items a player carries are not yet on the board: its number, its bar and
// its place go by the items handed in at the drop box alone.
TEST_F(HudTest, TheBoardCountsDeliveredItemsNotCarriedOnes)
{
    hud_test::IdlePlayer& carrier = AddPlayer(0);
    hud_test::IdlePlayer& deliverer = AddPlayer(1);
    GiveList(carrier, 10, 1);
    GiveList(deliverer, 10, 2);
    // Three of the carrier's listed items, not handed in yet.
    for (Item const& listed : carrier.mPorchlarkList)
        if (!listed.delivered && carrier.mInventory.size() < 3)
            carrier.mInventory.push_back(listed);
    cHUD& hud = Hud();
    hud.SetupLeaderBoard();
    SetTime(1000);
    hud.SortLeaderBoard();
    hud.UpdatePlayersList();
    EXPECT_EQ(hud.mLeaderBoard[1]->mPlace, 0);
    EXPECT_EQ(hud.mLeaderBoard[0]->mPlace, 1);
    EXPECT_EQ(hud.mLeaderBoard[0]->mNumberLabel->text()->text(), "1");
    EXPECT_FLOAT_EQ(hud.mLeaderBoard[0]->mProgressBar->percentage(), 0.1f);
    EXPECT_EQ(hud.mLeaderBoard[1]->mNumberLabel->text()->text(), "2");
}
