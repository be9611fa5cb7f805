// A client's mirror of the host's events at its edges: the junk trick's
// count byte, a cushion that went off where the client saw nobody, events
// naming one station past the end of a list, and a station update with more
// stations than the level has spots; and the host's rule that a station
// emptied by one player ends the searches of the others typing there.
#include "game_support.h"

#include "game/GagStation.h"
#include "game/NetPlayer.h"
#include "game/PlayerRandom.h"
#include "network/NetworkMessage.h"
#include "platform/ReportCap.h"

#include <string>
#include <vector>

namespace
{
using game_test::IdlePlayer;

class MirrorTest : public game_test::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_game->m_sendMessage = [this](network::NetworkMessage const& m) { m_sent.push_back(m); };
        Level& level = m_game->m_level;
        level.m_FirstDimension = level.m_SecondDimension = 100.0;
        level.m_NormalHotspots = {{0.0, 0.0}, {10.0, 0.0}, {20.0, 0.0}};
        level.m_TotHotspots = {{{0.0, 10.0}, {0.0, 0.5}}, {{10.0, 10.0}, {1.0, 1.5}}};
        level.m_GagHotspots = {{0.0, 20.0}, {10.0, 20.0}, {20.0, 20.0}};
        m_game->ComputeStationBaseHeights();
        PlayerRandom::Use(nullptr);
    }

    void TearDown() override
    {
        PlayerRandom::Use(nullptr);
        GameTest::TearDown();
    }

    // Players 0..n-1, 0 this machine's, the others remote; room for eight
    // items each.
    void Players(int n)
    {
        for (int id = 0; id < n; ++id)
        {
            m_game->m_players[id] =
                id == 0 ? static_cast<BasicPlayer*>(new LocalPlayer()) : new NetPlayer();
            m_game->m_players[id]->mInventoryCapacity = 8;
            m_game->m_players[id]->m_Circle.radius = 0.45;
        }
        m_game->m_localPlayerId = 0;
        m_game->m_followedPlayerId = 0;
    }

    BasicPlayer& P(int id) { return *m_game->m_players.at(id); }

    // The players and cushions of one case go; the level stays.
    void EndCase()
    {
        for (auto& entry : m_game->m_players)
            delete entry.second;
        m_game->m_players.clear();
        for (Station* cushion : m_game->m_whoopieStations)
            delete cushion;
        m_game->m_whoopieStations.clear();
    }

    // The host's station update, as a client's frame reads it.
    void StationUpdate(std::vector<int> stations, std::vector<int> doors, std::vector<int> gags)
    {
        network::NetworkMessage update;
        network::PrepareStationPeriodicUpdate(&update, stations, doors, gags);
        update.From = 0;
        m_game->m_networkMessages.push_back(update);
        m_game->HandleGameMessagesClient();
    }

    // The stderr lines of one event handled by a client.
    std::string ClientStep(GameMessage const& m)
    {
        Platform::ForgetReportedLines(); // each case's line is printed
        ::testing::internal::CaptureStderr();
        m_game->m_gameMessages.push_back(m);
        m_game->HandleGameMessagesClient();
        m_game->m_gameMessages.clear();
        return ::testing::internal::GetCapturedStderr();
    }

    // Each player's inventory, as kind and variant pairs.
    std::string Inventories()
    {
        std::string out;
        for (auto const& entry : m_game->m_players)
        {
            out += std::to_string(entry.first) + ":";
            for (Item const& item : entry.second->mInventory)
                out += " " + std::to_string(item.element.kind) + "/" +
                       std::to_string(item.element.variant);
            out += "; ";
        }
        return out;
    }

    std::string Spots()
    {
        std::string out;
        for (std::vector<int> const* list :
             {&m_game->m_stationSpots, &m_game->m_doorSpots, &m_game->m_gagStationSpots})
        {
            for (int spot : *list)
                out += std::to_string(spot) + " ";
            out += "| ";
        }
        return out;
    }

    std::vector<network::NetworkMessage> m_sent;
};

// The host's junk trick on six players, one of them immune from a
// peppermint, with a count of junk that names a player id: the client gives
// the junk to the players the host gave it to, and no junk to the player
// whose id is the count.
TEST_F(MirrorTest, AClientGivesTheJunkOfTheJunkTrickOnlyToThePlayersTheHostFilled)
{
    for (int count : {3, 4, 5})
    {
        SCOPED_TRACE("junk count " + std::to_string(count));
        Players(6);
        P(count).mEffectFlags |= BasicPlayer::Immunity;
        PlayerRandom::Use([count] { return count - 3; });
        m_game->ActivateTrick(TrickJunk, 1, 0);
        ASSERT_EQ(1u, m_game->m_gameMessages.size());
        GameMessage const trick = m_game->m_gameMessages.front();
        ASSERT_EQ(count, trick.mData.back());
        m_game->m_gameMessages.clear();
        std::string const host = Inventories();
        EXPECT_TRUE(P(count).mInventory.empty());

        for (auto& entry : m_game->m_players)
            entry.second->mInventory.clear();
        EXPECT_EQ("", ClientStep(trick));
        EXPECT_EQ(host, Inventories());
        EndCase();
    }
}

// A cushion victim event from the host: with one cushion in the match it is
// that one that went off, wherever the client last saw the victim; with
// several, only one of the owner's under the victim, and none when none is.
TEST_F(MirrorTest,
       ACushionThatWentOffOnTheHostGoesFromTheClientAsTheHostSaysWhereverTheVictimSeemed)
{
    struct Case
    {
        char const* what;
        std::vector<int> owners;     // one cushion each, at (30 + 10 k, 30)
        double victimX;              // the victim's x on the client, y 30
        std::vector<int> ownersLeft; // the cushions kept
    } const cases[] = {
        {"the only cushion, the victim far off", {1}, -40.0, {}},
        {"the only cushion, the victim on it", {1}, 30.0, {}},
        {"two cushions, the victim far off", {1, 2}, -40.0, {1, 2}},
        {"two cushions, the victim on the owner's", {2, 1}, 40.0, {2}},
        {"two cushions, the victim on another's", {1, 2}, 40.0, {1, 2}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        Players(3);
        for (std::size_t k = 0; k < c.owners.size(); ++k)
        {
            Station* const cushion = new Station();
            cushion->m_Circle.radius = 1.5;
            cushion->m_Circle.center = BasicPlayer::vec2(30.0 + 10.0 * double(k), 30.0);
            cushion->m_WhoopieOwner = c.owners[k];
            m_game->m_whoopieStations.push_back(cushion);
        }
        P(2).m_Circle.center = BasicPlayer::vec2(c.victimX, 30.0);
        GameMessage went(GagHit, 1, WhoopieCushion);
        went.mData = {2};
        ClientStep(went);
        std::vector<int> left;
        for (Station const* cushion : m_game->m_whoopieStations)
            left.push_back(cushion->m_WhoopieOwner);
        EXPECT_EQ(c.ownersLeft, left);
        ASSERT_EQ(1u, P(2).mInventory.size()) << "the victim's junk";
        EXPECT_EQ(6, P(2).mInventory.front().element.kind);
        EXPECT_EQ(2, P(2).mInventory.front().element.variant);
        EndCase();
    }
}

// Only a lying or broken host names a station one past the end of a list;
// the client refuses the event, says so, and its stations stay where they
// were. The station before it still moves.
TEST_F(MirrorTest, AnEventNamingOnePastTheLastStationOfAListIsRefused)
{
    Players(2);
    StationUpdate({0, 1}, {0}, {0, 1});
    ASSERT_EQ(2u, m_game->m_stations.size());
    ASSERT_EQ(1u, m_game->m_doors.size());
    ASSERT_EQ(2u, m_game->m_gagStations.size());
    std::string const before = Spots();
    struct Case
    {
        char const* what;
        GameMessage event;
    };
    auto event = [](GameMessagesTypes kind, int index, std::vector<char> data)
    {
        GameMessage m(kind, -1, index);
        m.mData = data;
        return m;
    };
    Case const cases[] = {
        {"item station 2 of 2", event(StationMoved, 2, {2})},
        {"door 1 of 1", event(DoorMoved, 1, {0, 1})},
        {"gag station 2 of 2", event(GagStationUsed, 2, {2})},
        {"gag station -1", event(GagStationUsed, -1, {2})},
    };
    for (Case const& c : cases)
    {
        std::string const said = ClientStep(c.event);
        EXPECT_NE(std::string::npos, said.find("dropped: no such station"))
            << c.what << ": " << said;
        EXPECT_EQ(before, Spots()) << c.what;
    }
    ClientStep(event(GagStationUsed, 1, {2}));
    EXPECT_EQ(2, m_game->m_gagStationSpots[1]) << "the last gag station moves";
    EXPECT_EQ(m_game->m_level.m_GagHotspots[2], m_game->m_gagStations[1]->m_Circle.center);
}

// A station update with more stations of a kind than the level has spots
// for them, each spot a real one, is dropped whole: the client keeps the
// stations it had.
TEST_F(MirrorTest, AStationUpdateWithMoreStationsThanSpotsIsDroppedAndTheStationsKept)
{
    Players(2);
    StationUpdate({0, 1, 2}, {0, 1}, {2, 0});
    std::string const before = Spots();
    ASSERT_EQ("0 1 2 | 0 1 | 2 0 | ", before);
    struct Case
    {
        char const* what;
        std::vector<int> stations, doors, gags;
    } const cases[] = {
        {"four item stations on three spots", {0, 1, 2, 0}, {0, 1}, {2, 0}},
        {"three doors on two spots", {0, 1, 2}, {0, 1, 0}, {2, 0}},
        {"four gag stations on three spots", {0, 1, 2}, {0, 1}, {2, 0, 1, 2}},
    };
    for (Case const& c : cases)
    {
        Platform::ForgetReportedLines(); // each case's line is printed
        ::testing::internal::CaptureStderr();
        StationUpdate(c.stations, c.doors, c.gags);
        std::string const said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, said.find("station update from 0 dropped")) << c.what;
        EXPECT_EQ(before, Spots()) << c.what;
        EXPECT_EQ(3u, m_game->m_stations.size()) << c.what;
        EXPECT_EQ(2u, m_game->m_doors.size()) << c.what;
        EXPECT_EQ(2u, m_game->m_gagStations.size()) << c.what;
    }
}

// Player 1 empties item station 0 while player 3 is still typing there.
// Player 3's answer, arriving after, is a search of a station that has gone:
// it counts in nobody's figures and the clients hear nothing of it.
TEST_F(MirrorTest, TheAnswerOfAPlayerStillTypingAtAStationAnotherJustEmptiedCountsNowhere)
{
    Level& level = m_game->m_level;
    level.m_NormalHotspots.clear();
    for (int i = 0; i < 14; ++i)
        level.m_NormalHotspots.push_back({10.0 * i, 5.0});
    m_game->InitalizeCurrentStationsServer();
    Station* const station = m_game->m_stations[0];
    for (int id : {1, 3})
    {
        BasicPlayer* const p = new IdlePlayer();
        p->InitalizeCharacter(Tomboy);
        p->mBoostMeter = 100.0;
        p->m_Circle.center = station->m_Circle.center;
        m_game->m_players[id] = p;
        GameListElement needed;
        needed.kind = station->m_Color - 1;
        p->mPorchlarkList = {Item{needed, false, false}, Item{needed, false, false}};
        Game::SearchSequenceData& search = m_game->m_searchSequences[id];
        search.keys = {1, 2, 3};
        search.station = station;
        search.type = Game::NormalStation;
    }
    m_game->m_searchSequences[1].completed = true;
    P(3).mSequencePosition = 2;
    SetTime(1000);
    m_game->m_playerStats[3].searchStart = 400;

    m_game->ServerGetAllInput();
    ASSERT_EQ(1u, P(1).mInventory.size()) << "player 1 collected";
    EXPECT_EQ(-1, P(3).mSequencePosition);

    m_game->m_gameMessages.clear();
    m_sent.clear();
    GameMessage answer(SearchResult, 3, 0);
    answer.mData = {1, 2, 3};
    ::testing::internal::CaptureStderr();
    m_game->m_gameMessages.push_back(answer);
    m_game->HandleGameMessagesServer();
    std::string const said = ::testing::internal::GetCapturedStderr();
    InGamePlayerStats const& figures = m_game->m_playerStats[3];
    EXPECT_EQ(0, figures.searches);
    EXPECT_EQ(0, figures.searchesDone);
    EXPECT_EQ(0, figures.searchTime);
    EXPECT_TRUE(m_sent.empty()) << m_sent.size() << " messages sent";
    EXPECT_NE(std::string::npos, said.find("for no open search dropped")) << said;
    EXPECT_TRUE(P(3).mInventory.empty());
}

} // namespace
