// The five seconds a match runs on after its win: the host's rules take no
// second win, and the handout for a completed list is not given again.
#include "game_support.h"

#include "game/GameEventHelpers.h"
#include "game/NetPlayer.h"

#include <algorithm>
#include <vector>

namespace
{

using game_test::GameTest;

class AfterWinTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_game->m_sendMessage = [](network::NetworkMessage const&) {};
        m_game->m_level.m_NormalHotspots = {{40.0, 0.0}, {40.0, 20.0}, {40.0, -20.0}};
        m_game->ComputeStationBaseHeights();
        // Far from the drop box and the station until a test brings them.
        MatchOfPlayers(4, -3.0);
        for (auto& entry : m_game->m_players)
        {
            BasicPlayer* const p = entry.second;
            p->m_Circle.center = p->m_Circle.center + BasicPlayer::vec2(-30.0, 30.0);
            p->mInventoryCapacity = 10;
            p->CreatePorchlarkList(5);
            p->mBoostMeter = 10.0;
        }
        m_game->m_dropBox = new Station();
        m_game->m_dropBox->m_Circle.radius = 3.0;
        m_game->m_dropBox->m_Circle.center = BasicPlayer::vec2(0.0, 0.0);
    }

    void TearDown() override
    {
        m_game->m_effectTimer.ClearAllTimers();
        GameTest::TearDown();
    }

    BasicPlayer& P(int id) { return *m_game->m_players.at(id); }

    // One frame of the host's rules in which player `id` presses search
    // (the frame before it held nothing).
    void Search(int id)
    {
        for (bool press : {false, true})
        {
            InputPackage package;
            package.mActionBits = press ? InputPackage::Search : 0;
            dynamic_cast<NetPlayer&>(P(id)).UseInputPackage(package);
            m_game->m_gameMessages.clear();
            m_game->ServerGetAllInput();
            m_game->HandleGameMessagesServer();
        }
    }

    std::size_t Events(GameMessagesTypes kind) const
    {
        return static_cast<std::size_t>(
            std::count_if(m_game->m_gameMessages.begin(), m_game->m_gameMessages.end(),
                          [&](GameMessage const& m) { return m.mType == kind; }));
    }
};

// Player 1 has won. Player 2 brings its whole list to the drop box in the
// seconds after: the box takes nothing, nobody else wins, player 2 keeps
// what it carries.
TEST_F(AfterWinTest, AfterAWinTheDropBoxTakesNothingMore)
{
    m_game->m_roundWon = true;
    m_game->m_winnerId = 1;
    for (Item const& entry : P(2).mPorchlarkList)
        P(2).AddToInventory(gameevents::MakeItem(entry.element));
    P(2).m_Circle.center = m_game->m_dropBox->m_Circle.center;
    Search(2);
    EXPECT_EQ(0u, Events(ItemsDelivered));
    EXPECT_EQ(0u, Events(RoundWon));
    EXPECT_EQ(1, m_game->m_winnerId);
    EXPECT_EQ(0, P(2).CountListItems(false));
    EXPECT_EQ(5u, P(2).mInventory.size());
}

// Player 1 finds the last item of its list: the others get a full boost
// meter and a snake can, once. A find after that (the list is complete,
// the match runs on) hands nothing out again.
TEST_F(AfterWinTest, TheHandoutForACompletedListIsGivenOnce)
{
    std::vector<GameListElement> wanted;
    for (Item const& entry : P(1).mPorchlarkList)
        wanted.push_back(entry.element);
    for (std::size_t i = 0; i + 1 < wanted.size(); ++i)
        P(1).AddToInventory(gameevents::MakeItem(wanted[i]));
    P(1).mEffectFlags |= BasicPlayer::NoKeySequence;
    Station* const station = new Station();
    station->SetColor(wanted.back().GetColor());
    station->m_Circle.radius = 1.0;
    m_game->m_stations.push_back(station);
    m_game->m_stationSpots.push_back(0);
    m_game->ChangeStation(0, 0);

    for (int find = 1; find <= 2; ++find)
    {
        SCOPED_TRACE("find " + std::to_string(find));
        for (int id : {2, 3})
        {
            P(id).mBoostMeter = 10.0;
            P(id).SetCurGag(NoGag);
        }
        std::size_t const carried = P(1).mInventory.size();
        P(1).m_Circle.center = station->m_Circle.center;
        Search(1);
        ASSERT_EQ(carried + 1, P(1).mInventory.size()) << "player 1 found nothing";
        bool const first = find == 1;
        EXPECT_EQ(first ? 1u : 0u, Events(LastItemCollected));
        for (int id : {2, 3})
        {
            EXPECT_EQ(first ? 100.0 : 10.0, P(id).mBoostMeter) << "player " << id;
            EXPECT_EQ(first ? SnakeCan : NoGag, P(id).mCurGag) << "player " << id;
        }
    }
}

} // namespace
