// The figures of a played match against the rules that count them: a hosted
// match of eight computer players on the suburb, every event of every frame
// read as the HUD reads it, and each player's items found and delivered and
// gold delivered worked out again from those events.
#include "game_support.h"

#include <cstdlib>
#include <map>

namespace
{

int const FrameMs = 20;

// Stands in for the HUD: reads the frame's events when the HUD would.
struct EventReader : game_test::RecordingHud
{
    void Update(int time, bool full) override
    {
        RecordingHud::Update(time, full);
        bool moved = false;
        for (GameMessage const& m : game->m_gameMessages)
        {
            // A find that went into the inventory moves its station first.
            if (m.mType == ItemCollected && moved)
                ++found[m.mPlayer];
            if (m.mType == ItemsDelivered && m.mData.size() >= 2)
            {
                delivered[m.mPlayer] += m.mData[0];
                gold[m.mPlayer] += m.mData[1];
                listed[m.mPlayer] += m.mValue;
            }
            if (m.mType == InventoriesExchanged)
                ++exchanges;
            moved = m.mType == StationMoved;
        }
    }
    Game* game = nullptr;
    std::map<int, int> found, delivered, gold, listed;
    int exchanges = 0;
};

class MatchFiguresTest : public game_test::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_reader.game = m_game.get();
        GameHUDPort::Install(&m_reader);
    }
    EventReader m_reader;
};

TEST_F(MatchFiguresTest, AHostedMatchCountsWhatItsEventsSay)
{
    std::srand(11);
    m_game->SetPorchlarkListSize(30);
    m_game->SetupServerGame();
    for (int id = 0; id < 8; ++id)
        m_game->m_playerOptions.push_back(
            Game::PlayerOption{static_cast<CharacterTypes>(id % 4), 0, 1, "AI Player", id, 0});
    m_game->m_state = CountdownState;
    m_game->m_countdownSetup = true;
    SetTime(0);
    m_game->Countdown();
    SetTime(5001);
    m_game->Countdown();
    ASSERT_EQ(3, m_game->m_state);
    for (int t = 5001;
         t < 5001 + 10 * 60 * 1000 && m_game->m_state == InGameState && !m_game->m_roundWon;)
    {
        t += FrameMs;
        SetTime(t);
        m_game->GameUpdate();
    }
    int found = 0;
    for (auto const& entry : m_game->m_players)
    {
        int const id = entry.first;
        SCOPED_TRACE("player " + std::to_string(id));
        InGamePlayerStats const s = m_game->m_playerStats[id];
        EXPECT_EQ(m_reader.found[id], s.itemsFound);
        EXPECT_EQ(m_reader.delivered[id], s.itemsDelivered);
        EXPECT_EQ(m_reader.gold[id], s.goldDelivered);
        EXPECT_EQ(m_reader.listed[id], entry.second->CountListItems(false));
        // Only the exchange trick hands a player items it did not find.
        if (m_reader.exchanges == 0)
        {
            EXPECT_LE(s.itemsDelivered, s.itemsFound);
        }
        EXPECT_LE(entry.second->CountListItems(false), s.itemsDelivered);
        found += s.itemsFound;
    }
    EXPECT_GT(found, 20) << "the computer players found hardly anything";
}

} // namespace
