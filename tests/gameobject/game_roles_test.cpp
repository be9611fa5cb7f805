// The roles of a match, its players, stations, search and host rules, and
// a whole solo match on the suburb.
#include "game_support.h"
#include "support/ScriptedControls.h"

#include "game/AIPlayer.h"
#include "game/ControlSource.h"
#include "game/EffectTimerEvent.h"
#include "game/NetPlayer.h"
#include "graphics/GraphicObject.h"
#include "network/NetworkMessage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace
{
using game_test::IdlePlayer;

using game_test::Hex;

using scripted_controls::ScriptedControls;

// Drives single steps of a match by direct calls and then reads their effect from the game's two
// queues: m_outgoingMessages for what would go over the network and m_gameMessages for what the
// game tells itself.
class RolesTest : public game_test::GameTest
{
protected:
    int Now() const { return static_cast<int>(cTimer::GetTimer()->GetTime()); }

    // Queues one player for CreatePlayers. Control 0 makes a local player, 1 a computer player and
    // 2 a network player; 5 makes none. Character and palette pick the mesh and the texture.
    void Option(int control, int id, int character = 0, int palette = 0)
    {
        m_game->m_playerOptions.push_back(Game::PlayerOption{static_cast<CharacterTypes>(character),
                                                             palette, control, "p", id, 0});
    }

    // Copies the queued messages of one type in their order and leaves the queue as it is, so a
    // test that wants one frame's messages has to clear it first. Type 35 carries a player's state
    // or input, type 33 the stations.
    std::vector<network::NetworkMessage> Sent(int type) const
    {
        std::vector<network::NetworkMessage> out;
        for (network::NetworkMessage const& m : m_game->m_outgoingMessages)
            if (m.Type == type)
                out.push_back(m);
        return out;
    }

    // The order matters to the callers, which compare the whole list and so also notice an extra
    // message.
    std::vector<int> Kinds() const
    {
        std::vector<int> kinds;
        for (GameMessage const& m : m_game->m_gameMessages)
            kinds.push_back(m.mType);
        return kinds;
    }

    // Replaces the level's spots with three rows at different second coordinates, 5, -20 and 30,
    // with 10 between neighbours, so that no two spots share a place and a station's position
    // tells which spot it took.
    void Hotspots(int normal, int doors, int gags)
    {
        Level& level = m_game->m_level;
        level.m_NormalHotspots.clear();
        level.m_TotHotspots.clear();
        level.m_GagHotspots.clear();
        for (int i = 0; i < normal; ++i)
            level.m_NormalHotspots.push_back({10.0 * i, 5.0});
        for (int i = 0; i < doors; ++i)
            level.m_TotHotspots.push_back({{10.0 * i, -20.0}, {0.5, 1.5}});
        for (int i = 0; i < gags; ++i)
            level.m_GagHotspots.push_back({10.0 * i, 30.0});
    }

    // The doors and gag stations are deleted here, ahead of the base class's own clean-up. The
    // lists are emptied as well, so that no pointer to a deleted station stays in the game.
    void TearDown() override
    {
        for (Station* d : m_game->m_doors)
            delete d;
        m_game->m_doors.clear();
        for (GagStation* g : m_game->m_gagStations)
            delete g;
        m_game->m_gagStations.clear();
        GameTest::TearDown();
    }
};

TEST_F(RolesTest, OptionsBecomePlayersOfTheirKindWithSharedMeshes)
{
    m_game->m_level.m_StartLocations = {{1.0, 1.0}, {2.0, 2.0}, {3.0, 3.0}};
    m_game->m_startOrder = {0, 1, 2};
    m_game->m_nextStart = 0;
    // In medium detail the local player gets the full mesh and the others the low one. Three
    // players of one character therefore give one use of the full mesh and two uses of a single
    // low one.
    cProfileManager::GetProfileManager()->SetModelDetail(cProfileManager::MEDIUM);
    Option(0, 4, 0, 3);
    Option(1, 1);
    Option(2, 2);
    // An option whose control makes no player is still used up: id 3 gets no entry in the map, and
    // the option list ends empty.
    Option(5, 3);
    m_game->CreatePlayers();

    ASSERT_EQ(3u, m_game->m_players.size());
    EXPECT_NE(nullptr, dynamic_cast<LocalPlayer*>(m_game->m_players[4]));
    EXPECT_NE(nullptr, dynamic_cast<AIPlayer*>(m_game->m_players[1]));
    EXPECT_NE(nullptr, dynamic_cast<NetPlayer*>(m_game->m_players[2]));
    EXPECT_EQ(0u, m_game->m_players.count(3));
    EXPECT_EQ(4, m_game->m_localPlayerId);
    EXPECT_EQ(4, m_game->m_followedPlayerId);
    EXPECT_TRUE(m_game->m_playerOptions.empty());

    auto const& tracks = m_game->m_resourceTracks;
    ASSERT_EQ(1u, tracks.count("resources/characters/tomboy/tomboy.animesh"));
    ASSERT_EQ(1u, tracks.count("resources/characters/tomboy/tomboy_lod.animesh"));
    EXPECT_EQ(1, tracks.at("resources/characters/tomboy/tomboy.animesh").useCount);
    EXPECT_EQ(2, tracks.at("resources/characters/tomboy/tomboy_lod.animesh").useCount);
    // Both other players must carry the id of the one tracked mesh; a second load of the same file
    // would give them different ids.
    int const lodId = tracks.at("resources/characters/tomboy/tomboy_lod.animesh").resourceId;
    EXPECT_EQ(lodId, m_game->m_players[1]->mModel->m_ResourceID);
    EXPECT_EQ(lodId, m_game->m_players[2]->mModel->m_ResourceID);
    bool texture3 = false;
    for (std::string const& load : m_graphics->m_TextureLoads)
        texture3 |= load.rfind("resources/characters/tomboy/tomboy_texture3.png", 0) == 0;
    EXPECT_TRUE(texture3);
}

TEST_F(RolesTest, CharacterMeshesReadAheadServeMatchAfterMatchWithoutAnotherRead)
{
    // Counts mesh loads in the fake graphics' call log, which runs on through the whole test, so
    // the totals below cover the reading ahead and both matches.
    auto const meshReads = [this]
    {
        return std::count(m_graphics->m_Calls.begin(), m_graphics->m_Calls.end(),
                          std::string("LoadAnimMesh"));
    };
    // Each detail reads what it draws: low detail only the low meshes, high
    // only the full ones, and medium (both kinds) nothing more after those.
    struct
    {
        cProfileManager::LEVEL detail;
        int reads;
    } const cases[] = {
        {cProfileManager::LOW, 4}, {cProfileManager::HIGH, 4}, {cProfileManager::MEDIUM, 0}};
    // The order of the cases matters. Low detail reads four meshes and high detail the other four,
    // which leaves nothing for medium; with medium first, it would have had meshes to read.
    for (auto const& c : cases)
    {
        cProfileManager::GetProfileManager()->SetModelDetail(c.detail);
        std::size_t const before = m_game->m_resourceTracks.size();
        int ahead = 0;
        // A call reads one mesh and tells whether it did, so the loop runs until none is missing
        // for the current detail, and the number of rounds is the number of reads.
        while (m_game->LoadCharacterMeshAhead())
            ++ahead;
        EXPECT_EQ(c.reads, ahead) << "detail " << c.detail;
        int low = 0;
        for (auto const& track : m_game->m_resourceTracks)
            low += track.first.find("_lod.") != std::string::npos;
        EXPECT_EQ(before + c.reads, m_game->m_resourceTracks.size());
        EXPECT_EQ(4, low) << "the low meshes come with low detail, and only then";
    }
    EXPECT_EQ(8, meshReads());

    m_game->m_level.m_StartLocations = {{1.0, 1.0}, {2.0, 2.0}};
    std::string const full = "resources/characters/greaser/greaser.animesh";
    int const fullId = m_game->m_resourceTracks.at(full).resourceId;
    for (int match = 0; match < 2; ++match)
    {
        // The start order and the position in it are set afresh, so that both matches place their
        // players alike.
        m_game->m_startOrder = {0, 1};
        m_game->m_nextStart = 0;
        // The detail is still medium from the last case above, so the local player of character 1
        // draws the full greaser mesh whose id was noted.
        Option(0, 0, 1);
        Option(1, 1, 3);
        m_game->CreatePlayers();
        ASSERT_EQ(2u, m_game->m_players.size()) << "match " << match;
        EXPECT_EQ(fullId, m_game->m_players[0]->mModel->m_ResourceID);
        EXPECT_EQ(1, m_game->m_resourceTracks.at(full).useCount);
        m_game->m_state = InGameState;
        m_game->EndCurrentGame();
        EXPECT_TRUE(m_game->m_players.empty());
        // Ending a match gives the use back but keeps the track and its mesh. That is why the
        // second match finds the same id and the read count stays at 8.
        EXPECT_EQ(0, m_game->m_resourceTracks.at(full).useCount);
    }
    EXPECT_EQ(8, meshReads()) << "no match read a mesh of its own";
    EXPECT_EQ(8u, m_game->m_resourceTracks.size());
}

TEST_F(RolesTest, AModelTurnsTheWayItsPlayerFaces)
{
    m_game->m_level.m_StartLocations = {{0.0, 0.0}};
    m_game->m_startOrder = {0};
    Option(2, 0);
    m_game->CreatePlayers();
    BasicPlayer* const p = m_game->m_players.at(0);
    EXPECT_TRUE((math::vector<double, 3>(-90.0, 0.0, 0.0)) == p->mModel->m_Rotation);
    // The first angle stays at -90 whatever the facing. The third is the facing measured from +y
    // towards +x: (0, 1) gives 0, (1, 0) gives 90 and (-1, 0) gives -90.
    struct Case
    {
        double x, y, angle;
    } const cases[] = {{0.0, 1.0, 0.0}, {1.0, 0.0, 90.0}, {-1.0, 0.0, -90.0}};
    for (Case const& c : cases)
    {
        p->mFacing = BasicPlayer::vec2(c.x, c.y);
        m_game->UpdatePlayerModels();
        EXPECT_NEAR(-90.0, p->mModel->m_Rotation[0], 1e-9);
        EXPECT_NEAR(c.angle, p->mModel->m_Rotation[2], 1e-9) << c.x << ", " << c.y;
    }
}

TEST_F(RolesTest, TheSixthPlayerOfFiveStartLocationsTakesTheFirstOfTheOrder)
{
    for (int i = 0; i < 5; ++i)
        m_game->m_level.m_StartLocations.push_back({1.0 * i, -2.0 * i});
    // Ids 0 to 4 take the order's entries in turn, so id 4 stands at location 2. Id 5 finds the
    // order used up and wraps to its first entry, location 3. The locations all differ, so a wrong
    // one shows.
    m_game->m_startOrder = {3, 1, 4, 0, 2};
    m_game->m_nextStart = 0;
    for (int id = 0; id < 6; ++id)
        Option(2, id);
    m_game->CreatePlayers();
    ASSERT_EQ(6u, m_game->m_players.size());
    EXPECT_EQ(m_game->m_level.StartLocation(3), m_game->m_players[5]->m_Circle.center);
    EXPECT_EQ(m_game->m_level.StartLocation(2), m_game->m_players[4]->m_Circle.center);
}

TEST_F(RolesTest, TheHostSendsOnAGridOfSixteenMilliseconds)
{
    m_game->m_players[0] = new IdlePlayer();
    m_game->m_players[1] = new IdlePlayer();
    m_game->m_networkUpdateRate = 60;
    SetTime(1000);
    int const t0 = Now();
    m_game->m_lastSendTime = t0;
    // At 60 updates a second the interval is 1000 / 60 = 16 ms in whole numbers. It has to be
    // exceeded: 15 and 16 ms send nothing, 17 ms does.
    for (int d : {15, 16})
    {
        SetTime(1000 + d);
        m_game->ServerSendInfo();
        EXPECT_TRUE(m_game->m_outgoingMessages.empty()) << d << " ms";
    }
    SetTime(1017);
    m_game->ServerSendInfo();
    std::vector<network::NetworkMessage> const sent = Sent(35);
    ASSERT_EQ(2u, sent.size()) << "one message per player";
    for (network::NetworkMessage const& m : sent)
    {
        EXPECT_EQ(-1, m.To);
        EXPECT_FALSE(m.Reliable);
        EXPECT_EQ(15u, m.mData.size());
    }
    // The send time moves on by whole intervals, to 16 and not to the 17 ms at which the frame
    // came, so late frames do not slow the rate down.
    EXPECT_EQ(t0 + 16, m_game->m_lastSendTime);
    SetTime(1016 + 40);
    m_game->ServerSendInfo();
    // At 1056 the last send lies 40 ms back. Two intervals of 16 fit into that and 8 ms remain, so
    // the send time becomes 8 ms before now, still on the grid.
    EXPECT_EQ(Now() - 8, m_game->m_lastSendTime);
}

TEST_F(RolesTest, TheHostsStateOfAPlayerHasItsWireForm)
{
    BasicPlayer* const p = new IdlePlayer();
    m_game->m_players[1] = p;
    p->mControls[BasicPlayer::MoveForward] = 1.0f;
    p->mControls[BasicPlayer::Boost] = 1.0f;
    p->m_Circle.center = BasicPlayer::vec2(1.0, -2.5);
    // Heading pi: the camera looks along -x.
    p->mCamera.eye = math::vector<double, 3>(0.0, 0.0, 0.0);
    // The heading travels as a whole number of ten-thousandths: 3.14155 becomes 31415, which is
    // 7AB7 in the expected bytes.
    p->mCamera.center = math::vector<double, 3>(std::cos(3.14155), 0.0, std::sin(3.14155));
    p->mCamera.up = math::vector<double, 3>(0.0, 1.0, 0.0);
    p->mCamera.ComputeNewVectors();
    // Puts the last send far enough back for the interval to have passed; otherwise nothing would
    // be sent.
    m_game->m_lastSendTime = Now() - 100;
    m_game->ServerSendInfo();
    std::vector<network::NetworkMessage> const sent = Sent(35);
    ASSERT_EQ(1u, sent.size());
    // The 15 bytes are, in order, the id 1 in four bytes, the heading in two, one byte with two
    // bits set for the two held controls, and the position as two big-endian floats, 1.0 as
    // 3F800000 and -2.5 as C0200000.
    EXPECT_EQ("000000017AB7413F800000C0200000", Hex(sent[0].mData));
}

TEST_F(RolesTest, AClientSendsItsInputOnlyWhenAnActionChanges)
{
    m_game->SetupClientGame();
    m_game->m_networkSlot = 1;
    LocalPlayer* const p = new LocalPlayer();
    m_game->m_players[1] = p;
    m_game->m_localPlayerId = 1;
    // Plays one frame of input: the current controls become the previous ones before the new ones
    // are set, because a change is found by comparing the two. The queue is cleared, so the result
    // holds this frame's messages alone.
    auto frame = [&](int forward, int turn)
    {
        for (int i = 0; i < BasicPlayer::ControlCount; ++i)
            p->mPrevControls[i] = p->mControls[i];
        p->mControls[BasicPlayer::MoveForward] = static_cast<float>(forward);
        p->mControls[BasicPlayer::TurnLeft] = static_cast<float>(turn);
        m_game->m_outgoingMessages.clear();
        m_game->ClientSendInfo();
        return Sent(35);
    };
    std::vector<network::NetworkMessage> sent = frame(1, 0);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(0, sent[0].To);
    // A held key is not sent again, so a lost message would not be made good by the next frame; it
    // has to be reliable, unlike the host's steady stream.
    EXPECT_TRUE(sent[0].Reliable);
    // Seven bytes are the host's 15 without the two four-byte coordinates: a client reports its
    // input and leaves the position out.
    EXPECT_EQ(7u, sent[0].mData.size());
    EXPECT_TRUE(frame(1, 0).empty()) << "holding the key sends nothing more";
    EXPECT_EQ(1u, frame(0, 0).size()) << "the release is sent";
    EXPECT_TRUE(frame(0, 1).empty()) << "turning in place";
    EXPECT_TRUE(frame(0, 1).empty());
}

TEST_F(RolesTest, TheHostPlacesTwelveStationsTwoDoorsAndFiveGagStations)
{
    // There are more spots than stations of each kind, 15 for 12, 3 for 2 and 6 for 5, so that the
    // moves below have somewhere to go.
    Hotspots(15, 3, 6);
    m_game->InitalizeCurrentStationsServer();
    ASSERT_EQ(12u, m_game->m_stations.size());
    ASSERT_EQ(12u, m_game->m_stationSpots.size());
    // The colours run through 1 to 6 twice, so two item stations share each colour.
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(static_cast<int>(i % 6 + 1), m_game->m_stations[i]->m_Color);
    // A set drops duplicates, so a size of 12 means that no two stations stand on the same spot.
    EXPECT_EQ(12u,
              std::set<int>(m_game->m_stationSpots.begin(), m_game->m_stationSpots.end()).size());
    ASSERT_EQ(2u, m_game->m_doors.size());
    for (Station* d : m_game->m_doors)
        EXPECT_EQ(White, d->m_Color);
    EXPECT_NE(m_game->m_doorSpots[0], m_game->m_doorSpots[1]);
    ASSERT_EQ(5u, m_game->m_gagStations.size());
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(j, m_game->m_gagStations[j]->m_Gag);

    for (int move = 0; move < 20; ++move)
    {
        std::vector<int> const before = m_game->m_stationSpots;
        // A spot of -1 lets the game choose. The chosen spot must have been free before the move,
        // so it may not be the station's own old one, and the station itself must have gone there.
        // Twenty moves take stations 0 to 11 and then 0 to 7 again.
        int const spot = m_game->ChangeStation(move % 12, -1);
        ASSERT_GE(spot, 0);
        EXPECT_EQ(before.end(), std::find(before.begin(), before.end(), spot));
        EXPECT_EQ(m_game->m_level.m_NormalHotspots[spot],
                  m_game->m_stations[move % 12]->m_Circle.center);
    }
    // Three doors' spots for two doors: one free; gags six for five.
    EXPECT_GE(m_game->ChangeTOTStation(0, -1), 0);
    // With twelve spots left and all of them taken there is nowhere to go: the call returns -1 and
    // the station keeps its spot.
    m_game->m_level.m_NormalHotspots.resize(12);
    m_game->m_stationSpots = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(-1, m_game->ChangeStation(0, -1)) << "no free spot";
    EXPECT_EQ(0, m_game->m_stationSpots[0]);
    // Station 12 and spot 12 lie one past the end, and -2 is no spot; -1 is the one negative value
    // that means a free choice.
    EXPECT_EQ(-1, m_game->ChangeStation(12, -1));
    EXPECT_EQ(-1, m_game->ChangeStation(0, 12));
    EXPECT_EQ(-1, m_game->ChangeStation(0, -2));
}

TEST_F(RolesTest, TheStationUpdateHasItsWireForm)
{
    // The message is built from the three spot lists, so no station objects are needed here.
    m_game->m_stationSpots = {3, 0};
    m_game->m_doorSpots = {1};
    m_game->m_gagStationSpots = {2};
    m_game->SendStationUpdate();
    std::vector<network::NetworkMessage> const sent = Sent(33);
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ(-1, sent[0].To);
    EXPECT_FALSE(sent[0].Reliable);
    // Each list is written as its length and then its spots, in four-byte big-endian numbers: 2,
    // 3, 0 for the stations, 1, 1 for the doors and 1, 2 for the gag stations.
    EXPECT_EQ("00000002000000030000000000000001000000010000000100000002", Hex(sent[0].mData));
}

TEST_F(RolesTest, AClientBuildsTheStationsAnUpdateNamesAndRefusesBadOnes)
{
    Hotspots(15, 3, 6);
    network::NetworkMessage update;
    std::vector<int> stations{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, doors{2, 0},
        gags{5, 4, 3, 2, 1};
    network::PrepareStationPeriodicUpdate(&update, stations, doors, gags);
    m_game->ReceiveStationUpdate(update);
    ASSERT_EQ(12u, m_game->m_stations.size());
    EXPECT_EQ(2u, m_game->m_doors.size());
    EXPECT_EQ(5u, m_game->m_gagStations.size());
    // The first door in the list names spot 2, so door 0 must stand there: the spots are taken in
    // the message's order and not sorted.
    EXPECT_EQ(m_game->m_level.m_TotHotspots[2].first, m_game->m_doors[0]->m_Circle.center);

    // Spot 1000 does not exist among the 15 the level has.
    std::vector<int> far{1000};
    std::vector<int> none;
    network::NetworkMessage bad;
    network::PrepareStationPeriodicUpdate(&bad, far, none, none);
    network::NetworkMessage huge = bad;
    // The first four bytes are the number of stations. They become 7FFFFFFF, or 2147483647, far
    // more than the message holds, so the count must be checked before it is used to read or to
    // reserve room.
    huge.mData[0] = 0x7F;
    huge.mData[1] = huge.mData[2] = huge.mData[3] = static_cast<char>(0xFF);
    for (network::NetworkMessage const* m : {&bad, &huge})
    {
        m_game->ReceiveStationUpdate(*m);
        // A bad message is refused as a whole. The lists and stations of the good update stay,
        // doors included, although the bad message has an empty door list.
        EXPECT_EQ(stations, m_game->m_stationSpots);
        EXPECT_EQ(doors, m_game->m_doorSpots);
        EXPECT_EQ(12u, m_game->m_stations.size());
    }
}

TEST_F(RolesTest, TheKeyCountFollowsTheSearchRatingAndOnlyACompleteAnswerAtTheStationCounts)
{
    Station station;
    station.m_Circle.center = BasicPlayer::vec2(0.0, 0.0);
    // The radii are 1.5 and 0.5, so player and station touch up to a distance of 2. The positions
    // further down, 5 and 1 away, fall on either side of it.
    station.m_Circle.radius = 1.5;
    BasicPlayer* const p = new IdlePlayer();
    p->m_Circle.radius = 0.5;
    m_game->m_players[2] = p;
    for (auto rating : {std::make_pair(0, 9u), std::make_pair(5, 6u), std::make_pair(12, 3u)})
    {
        p->InitalizeCharacter(Tomboy);
        // The rating is set after InitalizeCharacter, which would otherwise put the character's
        // own in its place, and before ComputeAbilities, which works out from it what the key
        // count depends on. Ratings 0, 5 and 12 give 9, 6 and 3 keys.
        p->mStats[BasicPlayer::IntelligenceStat] = rating.first;
        p->ComputeAbilities();
        m_game->m_gameMessages.clear();
        m_game->SetupSearchSequence(2, &station, nullptr, Game::NormalStation);
        ASSERT_EQ(1u, m_game->m_gameMessages.size());
        GameMessage const& set = m_game->m_gameMessages.front();
        EXPECT_EQ(SearchSequenceSet, set.mType);
        EXPECT_EQ(rating.second, set.mData.size()) << "rating " << rating.first;
        for (char key : set.mData)
            EXPECT_TRUE(key >= 0 && key <= 4);
    }
    std::vector<char> keys = m_game->m_searchSequences[2].keys;
    // An answer that is right as far as it goes but one key short fails, and it also ends the
    // search, so the station pointer is cleared.
    std::vector<char> shorter(keys.begin(), keys.end() - 1);
    m_game->EndSearchSequence(2, &shorter);
    EXPECT_FALSE(m_game->m_searchSequences[2].completed);
    EXPECT_EQ(nullptr, m_game->m_searchSequences[2].station);

    m_game->SetupSearchSequence(2, &station, p, Game::NormalStation);
    keys = m_game->m_searchSequences[2].keys;
    p->m_Circle.center = BasicPlayer::vec2(5.0, 0.0);
    m_game->EndSearchSequence(2, &keys);
    EXPECT_FALSE(m_game->m_searchSequences[2].completed) << "typed away from the station";

    m_game->SetupSearchSequence(2, &station, p, Game::NormalStation);
    keys = m_game->m_searchSequences[2].keys;
    p->m_Circle.center = BasicPlayer::vec2(1.0, 0.0);
    m_game->EndSearchSequence(2, &keys);
    EXPECT_TRUE(m_game->m_searchSequences[2].completed);
    // No keys at all means a cancel. It must not undo a search that is already complete and still
    // waiting for the host to hand out the item.
    m_game->EndSearchSequence(2, nullptr);
    EXPECT_TRUE(m_game->m_searchSequences[2].completed) << "a later cancel keeps it";
    // Player 9 has no search. The answer is ignored, and looking for it must not add a record.
    m_game->EndSearchSequence(9, &keys);
    EXPECT_EQ(0u, m_game->m_searchSequences.count(9));
}

// Starts from a search that is already complete, so that a single ServerGetAllInput shows what the
// host makes of it without any keys being typed.
class HostRulesTest : public RolesTest
{
protected:
    // Player 1 at item station 0, its list one item of that station's colour.
    BasicPlayer* AtStation()
    {
        // Fourteen spots for twelve stations leave two free, so the station can move once its item
        // is taken.
        Hotspots(14, 0, 0);
        m_game->InitalizeCurrentStationsServer();
        BasicPlayer* const p = new IdlePlayer();
        p->InitalizeCharacter(Tomboy);
        p->mBoostMeter = 100.0;
        m_game->m_players[1] = p;
        Station* const s = m_game->m_stations[0];
        p->m_Circle.center = s->m_Circle.center;
        GameListElement needed;
        // Station colours start at 1 and item kinds at 0, so one less than the colour names an
        // item that this station gives out.
        needed.kind = s->m_Color - 1;
        p->mPorchlarkList = {Item{needed, false, false}};
        // Fills in by hand what SetupSearchSequence and a right answer from EndSearchSequence
        // would have left behind.
        Game::SearchSequenceData& entry = m_game->m_searchSequences[1];
        entry.station = s;
        entry.type = Game::NormalStation;
        entry.completed = true;
        return p;
    }
};

TEST_F(HostRulesTest, ACompletedSearchCollectsMovesTheStationAndEndsOtherSearchesThere)
{
    BasicPlayer* const p = AtStation();
    BasicPlayer* const other = new IdlePlayer();
    // Far from the station, so that the second player takes no part in the find; he matters
    // because his own search is under way at the same station.
    other->m_Circle.center = BasicPlayer::vec2(500.0, 500.0);
    other->mBoostMeter = 100.0;
    m_game->m_players[3] = other;
    other->mSequencePosition = 2;
    m_game->m_searchSequences[3].station = m_game->m_stations[0];
    m_game->m_searchSequences[3].type = Game::NormalStation;
    m_game->m_goldCountdown = 0;
    int const spotBefore = m_game->m_stationSpots[0];

    m_game->ServerGetAllInput();
    // The station moves first, then the item is reported, and since the list holds a single item
    // the last-item message follows at once.
    EXPECT_EQ((std::vector<int>{StationMoved, ItemCollected, LastItemCollected}), Kinds());
    auto it = m_game->m_gameMessages.begin();
    EXPECT_EQ(-1, it->mPlayer);
    EXPECT_EQ(0, it->mValue);
    ASSERT_EQ(2u, it->mData.size());
    // The move message belongs to no player, hence -1, and its value is the station's index. Its
    // data holds the new spot and then the ids of the players whose search there was ended, here
    // player 3.
    EXPECT_EQ(m_game->m_stationSpots[0], it->mData[0]);
    EXPECT_NE(spotBefore, m_game->m_stationSpots[0]);
    EXPECT_EQ(3, it->mData[1]);
    // The second player was two keys into his sequence; -1 shows that he is no longer in one.
    EXPECT_EQ(-1, other->mSequencePosition);
    ++it;
    EXPECT_EQ(1, it->mPlayer);
    ASSERT_EQ(1u, it->mData.size());
    EXPECT_EQ(p->mPorchlarkList.front().element.kind, it->mData[0]);
    EXPECT_EQ(1u, p->mInventory.size());
    EXPECT_FALSE(m_game->m_searchSequences[1].completed);
    EXPECT_EQ(1, m_game->m_playerStats[1].itemsFound);
}

TEST_F(HostRulesTest, AFullInventorySendsOnlyTheItemAndStillUsesTheGoldCount)
{
    BasicPlayer* const p = AtStation();
    // With no room at all the item cannot be kept. The find is still reported, but the station
    // stays where it is and the inventory stays empty.
    p->mInventoryCapacity = 0;
    m_game->m_goldCountdown = 1;
    int const spotBefore = m_game->m_stationSpots[0];
    m_game->ServerGetAllInput();
    EXPECT_EQ((std::vector<int>{ItemCollected}), Kinds());
    // The count goes from 1 to 0 and the value carries the bit 8 for gold, so a find that cannot
    // be kept uses up the gold one all the same.
    EXPECT_EQ(0, m_game->m_goldCountdown);
    EXPECT_EQ(8, m_game->m_gameMessages.front().mValue & 8) << "the find was gold";
    EXPECT_EQ(spotBefore, m_game->m_stationSpots[0]);
    EXPECT_TRUE(p->mInventory.empty());
}

TEST_F(HostRulesTest, ADropOffHandsInTheItemsAndWinsWhenTheListIsComplete)
{
    GameListElement a{0, 1}, b{2, 3}, c{4, 0}, junk{6, 0};
    struct Case
    {
        std::list<Item> list;
        std::vector<int> kinds;
    } const cases[] = {
        {{Item{a}, Item{b}, Item{c}}, {ItemsDelivered}},
        {{Item{a}, Item{b}}, {RoundWon, ItemsDelivered}},
    };
    for (Case const& k : cases)
    {
        m_game->m_gameMessages.clear();
        m_game->m_roundWon = false;
        delete m_game->m_dropBox;
        m_game->m_dropBox = new Station();
        m_game->m_dropBox->m_Circle.radius = 3.0;
        for (auto& e : m_game->m_players)
            delete e.second;
        m_game->m_players.clear();
        LocalPlayer* const p = new LocalPlayer();
        ScriptedControls script;
        script.amounts[BasicPlayer::Search] = 1.0f;
        p->mControlSource = &script;
        p->InitalizeCharacter(Tomboy);
        p->mBoostMeter = 100.0;
        m_game->m_players[0] = p;
        BasicPlayer* const later = new IdlePlayer();
        later->mBoostMeter = 100.0;
        m_game->m_players[1] = later;
        // Player 1 holds Search but has no previous value for it. If the pass reached him, the 1
        // would be copied to his previous controls, so a 0 there shows that it stopped earlier.
        later->mControls[BasicPlayer::Search] = 1.0f;
        p->mPorchlarkList = k.list;
        p->mInventory = {Item{a}, Item{junk}, Item{b}};
        m_game->ServerGetAllInput();
        EXPECT_EQ(k.kinds, Kinds());
        GameMessage const& delivered = m_game->m_gameMessages.back();
        EXPECT_EQ(0, delivered.mPlayer);
        // Two items count although three were carried, since junk is not on the list.
        EXPECT_EQ(2, delivered.mValue);
        EXPECT_EQ((std::vector<char>{2, 0}), delivered.mData);
        EXPECT_EQ(k.kinds.size() == 2, m_game->m_roundWon);
        EXPECT_EQ(0.0f, later->mPrevControls[BasicPlayer::Search])
            << "the drop-off ends the pass before player 1";
        // The script ends with this round of the loop while the player lives on in the game, so
        // the pointer to it must go first.
        p->mControlSource = nullptr;
    }
}

TEST_F(RolesTest, HostileStartMessagesChangeNothing)
{
    m_game->SetupClientGame();
    // The level is 100 wide and centred on the origin, so a coordinate may run from -50 to 50.
    // That is where the 50 at the end comes from, while -3 lies inside and is kept.
    m_game->m_level.m_FirstDimension = m_game->m_level.m_SecondDimension = 100.0;
    NetPlayer* const p = new NetPlayer();
    p->m_Circle.center = BasicPlayer::vec2(1.0, 2.0);
    m_game->m_players[3] = p;
    InputPackage package;
    package.mHasPosition = true;
    package.mPosX = std::numeric_limits<float>::quiet_NaN();
    network::NetworkMessage nan;
    network::PreparePlayerInput(&nan, package, 3);
    network::NetworkMessage shortOne = nan;
    // Three bytes do not even hold the four-byte player id, so the message must be refused before
    // anything is read from it.
    shortOne.mData.resize(3);
    for (network::NetworkMessage const* m : {&nan, &shortOne})
    {
        m_game->HandleStartMessage(*m);
        // A comparison with NaN is false, so limiting the value to the level would not be sure to
        // catch it; the position must stay as it was.
        EXPECT_EQ(BasicPlayer::vec2(1.0, 2.0), p->m_Circle.center);
    }
    package.mPosX = 1e9f;
    package.mPosY = -3.0f;
    network::NetworkMessage far;
    network::PreparePlayerInput(&far, package, 3);
    m_game->HandleStartMessage(far);
    EXPECT_EQ(BasicPlayer::vec2(50.0, -3.0), p->m_Circle.center) << "kept inside the level";
}

// The test's game is not the program's one: its timers' alarms must still
// reach it, or a host's periodic station update and the end of its effects
// happen on another game.
TEST_F(RolesTest, TheAlarmsOfAGamesTimersReachThatGame)
{
    SetTime(0);
    m_game->m_stationSpots = {3, 0};
    m_game->m_doorSpots = {1};
    m_game->m_gagStationSpots = {2};
    m_game->m_periodicTimer.AddTimerEvent(new Util::TimerEvent(2000, 0, -1, nullptr));
    BasicPlayer* const p = new IdlePlayer();
    p->mEffectFlags = 1;
    m_game->m_players[1] = p;
    GameMessage treat(TreatGiven, 1, TreatBottleOPop);
    treat.mData.push_back(0);
    m_game->m_effectTimer.AddTimerEvent(new EffectTimerEvent(60000, treat));

    // One millisecond past the 2000 at which the station event is due.
    SetTime(2001);
    m_game->m_periodicTimer.CheckTimers();
    std::vector<network::NetworkMessage> const sent = Sent(33);
    ASSERT_EQ(1u, sent.size());
    // These are the spots given to this game above, so the alarm has read this game's lists.
    EXPECT_EQ("00000002000000030000000000000001000000010000000100000002", Hex(sent[0].mData));

    SetTime(60001);
    m_game->m_effectTimer.CheckTimers();
    // The player's flag was set by hand to stand for the running effect. The alarm must find
    // player 1 in this game, clear the flag and queue the end message here.
    EXPECT_EQ(0, p->mEffectFlags);
    ASSERT_FALSE(m_game->m_gameMessages.empty());
    EXPECT_EQ(EffectEnded, m_game->m_gameMessages.back().mType);
    EXPECT_EQ(1, m_game->m_gameMessages.back().mPlayer);
    m_game->m_effectTimer.ClearAllTimers();
    m_game->m_periodicTimer.ClearAllTimers();
}

TEST_F(RolesTest, TheCountdownDecodesTheMatchTunesBeforeAnyOfThemPlays)
{
    m_game->SetupSoloGame();
    Option(0, 0);
    m_game->m_state = CountdownState;
    m_game->m_countdownSetup = true;
    SetTime(0);
    // Nothing of a match's music is decoded before its countdown.
    EXPECT_TRUE(m_sound.preparedAhead.empty());
    // With m_countdownSetup true, this call loads the level and makes the players before it
    // counts, and it is in this step that the tunes are handed over. The state stays 2 because no
    // time has passed.
    m_game->Countdown();
    ASSERT_EQ(2, m_game->m_state);
    std::vector<std::string> const tunes{"resources/audio/music/Rirododo2.0.ogg",
                                         "resources/audio/music/Vizidazav.ogg"};
    // Decoded apart from the frame, during the countdown's silence.
    EXPECT_EQ(tunes, m_sound.preparedAhead);
    EXPECT_TRUE(m_sound.prepared.empty());
    EXPECT_TRUE(m_sound.music.empty());
    m_game->m_periodicTimer.ClearAllTimers();
}

TEST_F(RolesTest, TheMatchTunesAreHandedToBeDecodedApartAheadOfAnyCountdown)
{
    m_game->PrepareMatchMusicAhead();
    std::vector<std::string> const tunes{"resources/audio/music/Rirododo2.0.ogg",
                                         "resources/audio/music/Vizidazav.ogg"};
    EXPECT_EQ(tunes, m_sound.preparedAhead);
    EXPECT_TRUE(m_sound.prepared.empty());
    EXPECT_TRUE(m_sound.music.empty());
    m_sound.preparedAhead.clear();
    // Without sound there is nothing to decode for, so the same call must hand over nothing.
    m_sound.available = false;
    m_game->PrepareMatchMusicAhead();
    EXPECT_TRUE(m_sound.preparedAhead.empty());
}

TEST_F(RolesTest, ASoloMatchOnTheSuburbIsSearchedDeliveredAndWon)
{
    m_game->SetPorchlarkListSize(5);
    m_game->SetupSoloGame();
    Option(0, 0);
    m_game->m_state = CountdownState;
    m_game->m_countdownSetup = true;
    SetTime(0);
    m_game->Countdown();
    ASSERT_EQ(2, m_game->m_state);
    ASSERT_FALSE(m_game->m_level.m_NormalHotspots.empty());
    ASSERT_EQ(1u, m_game->m_players.size());
    // The suburb's own scene decides how many spots there are; with fewer than twelve, each spot
    // gets a station and no more are made.
    EXPECT_EQ(std::min<std::size_t>(12, m_game->m_level.m_NormalHotspots.size()),
              m_game->m_stations.size());
    LocalPlayer* const p = m_game->GetLocalPlayer();
    ASSERT_NE(nullptr, p);
    ScriptedControls script;
    p->mControlSource = &script;
    // Room for the whole list of five, so that the match can be played with one visit to the drop
    // box at the end.
    p->mInventoryCapacity = 10;

    // One millisecond past the five seconds of the countdown.
    SetTime(5001);
    m_game->Countdown();
    ASSERT_EQ(3, m_game->m_state) << "the solo game hears its own start";

    int t = 5001;
    int frames = 0;
    // Moves the clock on by 20 ms and runs one update, so that time and frames advance together.
    auto frame = [&]
    {
        t += 20;
        ++frames;
        SetTime(t);
        m_game->InGameUpdate();
    };
    int const size = static_cast<int>(p->mPorchlarkList.size());
    ASSERT_EQ(5, size);
    // The limit on frames ends the loop if a search never completes, so a fault shows as a failed
    // check and not as a hang.
    while (p->CountListItems(true) < size && frames < 2000)
    {
        // The first list item not carried yet, and a station of its colour.
        ItemColor colour = NoColor;
        for (Item const& item : p->mPorchlarkList)
        {
            bool carried = false;
            for (Item const& held : p->mInventory)
                carried |= held.element == item.element;
            if (!carried)
            {
                colour = item.element.GetColor();
                break;
            }
        }
        Station* station = nullptr;
        for (Station* s : m_game->m_stations)
            if (s->m_Color == colour)
                station = s;
        ASSERT_NE(nullptr, station);
        int const carried = p->CountListItems(true);
        p->m_Circle.center = station->m_Circle.center;
        // Search is held for one frame and let go in the next, which starts one search and leaves
        // the control free for the keys that follow.
        script.amounts[BasicPlayer::Search] = 1.0f;
        frame();
        script.amounts[BasicPlayer::Search] = 0.0f;
        frame();
        std::vector<char> const keys = p->mSearchSequence;
        ASSERT_FALSE(keys.empty());
        // Turns a key, 0 to 4, into the control that answers it; the position in the array is the
        // key.
        int const controlOf[5] = {BasicPlayer::MoveForward, BasicPlayer::MoveBackward,
                                  BasicPlayer::MoveLeft, BasicPlayer::MoveRight,
                                  BasicPlayer::Boost};
        for (char key : keys)
        {
            // The answers are given with the movement controls, which may also walk the player
            // off. He is put back before each frame, because an answer typed away from the station
            // does not count.
            p->m_Circle.center = station->m_Circle.center;
            script.amounts[controlOf[static_cast<int>(key)]] = 1.0f;
            frame();
            // Letting go between keys makes two equal keys in a row two presses instead of one
            // long one.
            script.amounts[controlOf[static_cast<int>(key)]] = 0.0f;
            p->m_Circle.center = station->m_Circle.center;
            frame();
        }
        // One more frame for the host to act on the completed search and hand over the item.
        frame();
        ASSERT_EQ(carried + 1, p->CountListItems(true)) << "collected at frame " << frames;
    }
    p->m_Circle.center = m_game->m_dropBox->m_Circle.center;
    script.amounts[BasicPlayer::Search] = 1.0f;
    frame();
    script.amounts[BasicPlayer::Search] = 0.0f;
    ASSERT_TRUE(m_game->m_roundWon);
    EXPECT_EQ(0, m_game->m_winnerId);
    EXPECT_EQ(size, p->CountListItems(false));
    // The win stores its time in m_stateTime. The clock is then set from that value and not from
    // t, so that the 5000 ms limit is met to the millisecond.
    int const won = m_game->m_stateTime;
    // Up to 5000 ms after the win the match goes on; the first frame after ends it.
    Platform::SetFixedTicks(game_test::ClockStart + won + 5000);
    m_game->InGameUpdate();
    EXPECT_EQ(3, m_game->m_state);
    Platform::SetFixedTicks(game_test::ClockStart + won + 5001);
    m_game->InGameUpdate();
    EXPECT_EQ(m_game->m_mainMenuState, m_game->m_state);
    EXPECT_TRUE(m_game->m_players.empty());
}
} // namespace
