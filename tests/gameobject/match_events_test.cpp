// The events of a match: what the host forwards and how it looks on the
// wire, the door draws, tricks, treats and timed effects on a scripted
// clock, what a client mirrors, and hostile events that must change
// nothing.
#include "game_support.h"

#include "support/ScriptedControls.h"

#include "game/EffectTimerEvent.h"
#include "game/LocalPlayer.h"
#include "game/NetPlayer.h"
#include "game/PlayerRandom.h"
#include "network/NetworkMessage.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
using game_test::GameTest;

using game_test::Hex;

// The effect timer reaches the program's one game; the tests' own game
// takes its place here.
Game* s_game = nullptr;
// A plain function has no game of its own to call, so it reaches the fixture's game through
// s_game, which SetUp fills before any timer can run. The message handed to RemoveEffect is the
// one stored when the timer was added, with whatever players UpdateEffectTimers has since taken
// out of it.
void EffectsOfTheTestGame(Util::TimerEvent* event)
{
    // The cast gives null for a timer event of another type, and such an event then passes without
    // effect.
    if (EffectTimerEvent* const effect = dynamic_cast<EffectTimerEvent*>(event))
        s_game->RemoveEffect(effect->mMessage);
}

// The tests feed this fixture's game through two queues, m_gameMessages for events and
// m_networkMessages for raw packets, and run one client or host step. They then look at the game's
// state, at m_sent and at what is left in the queues.
class EventsTest : public GameTest
{
protected:
    void SetUp() override
    {
        std::string const home = std::string(PORCHLARK_BINARY_DIR) + "/test-home-match_events";
        // The result of mkdir is not looked at because the folder is already there from the second
        // run on. HOME has to point to it before GameTest::SetUp runs, so that whatever reads the
        // home folder from then on finds this one and not the user's.
        mkdir(home.c_str(), 0755);
        setenv("HOME", home.c_str(), 1);
        GameTest::SetUp();
        // Nothing goes over a real network: what the game sends lands in m_sent, where a test can
        // count it and read its bytes. Tests that check a single step clear it first.
        m_game->m_sendMessage = [this](network::NetworkMessage const& m) { m_sent.push_back(m); };
        // The three spots lie at 1, 5 and 9 on both axes, so one coordinate tells which spot
        // something stands on: a door at x = 9.0 is on spot 2.
        m_game->m_level.m_TotHotspots = {
            {{1.0, 1.0}, {0.0, 0.5}}, {{5.0, 5.0}, {1.0, 1.5}}, {{9.0, 9.0}, {2.0, 2.5}}};
        m_game->m_level.m_NormalHotspots = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
        m_game->m_level.m_GagHotspots = {{0, 5}, {1, 5}};
        // The ground heights under the spots, as the match start finds them.
        m_game->ComputeStationBaseHeights();
        PlayerRandom::Use(nullptr);
        s_game = m_game.get();
        m_game->m_effectTimer.m_Callback = &EffectsOfTheTestGame;
    }

    void TearDown() override
    {
        // The scripted number source and the waiting timers go first, then the stations these
        // tests own, and the base fixture comes last, because the lists are reached through
        // m_game. Emptying each list after its stations are deleted leaves no pointer behind to be
        // used or freed again.
        PlayerRandom::Use(nullptr);
        m_game->m_effectTimer.ClearAllTimers();
        for (Station* s : m_game->m_doors)
            delete s;
        m_game->m_doors.clear();
        for (Station* s : m_game->m_whoopieStations)
            delete s;
        m_game->m_whoopieStations.clear();
        for (GagStation* s : m_game->m_gagStations)
            delete s;
        m_game->m_gagStations.clear();
        GameTest::TearDown();
    }

    // Players 0..n-1: 0 this machine's, the others remote.
    void Players(int n)
    {
        // The cast gives both arms of the conditional a common pointer type, which two unrelated
        // derived classes would not have. An entry already in the map is overwritten and not
        // freed, so a test that calls this more than once must have emptied the map in between.
        for (int id = 0; id < n; ++id)
            m_game->m_players[id] =
                id == 0 ? static_cast<BasicPlayer*>(new LocalPlayer()) : new NetPlayer();
        for (auto& entry : m_game->m_players)
            entry.second->mInventoryCapacity = 5;
        m_game->m_localPlayerId = 0;
        m_game->m_followedPlayerId = 0;
    }

    // at() throws for an id that is not in the match, where operator[] would quietly add a null
    // player and change the very map under test.
    BasicPlayer& P(int id) { return *m_game->m_players.at(id); }

    void Doors()
    {
        // m_doors and m_doorSpots run side by side: door i stands on spot m_doorSpots[i], so both
        // must grow together. Here door 0 starts on spot 0 and door 1 on spot 1.
        for (int i = 0; i < 2; ++i)
        {
            m_game->m_doors.push_back(new Station());
            m_game->m_doorSpots.push_back(i);
        }
    }

    void Items()
    {
        // As with the doors, the station and its spot share an index. The colours are 1 and 2, so
        // the two stations differ and neither has the colour value 0.
        for (int i = 0; i < 2; ++i)
        {
            m_game->m_stations.push_back(new Station());
            m_game->m_stations.back()->SetColor(static_cast<ItemColor>(i + 1));
            m_game->m_stationSpots.push_back(i);
        }
    }

    static Item Thing(int kind, int variant)
    {
        // Kind and variant act as a name tag: a test gives an item its owner's id as kind and can
        // later tell from the item alone whose it was.
        Item item;
        item.element.kind = kind;
        item.element.variant = variant;
        return item;
    }

    GameMessage Event(GameMessagesTypes kind, int a, int b, std::vector<char> data = {})
    {
        // The arguments go in unchecked, so the same helper builds good events and the malformed
        // ones of the hostile tests. With no data given, mData is empty.
        GameMessage m(kind, a, b);
        m.mData = data;
        return m;
    }

    void ClientStep(GameMessage const& m)
    {
        // The client step leaves handled events in the list, so it is cleared afterwards;
        // otherwise the next call would apply this event a second time.
        m_game->m_gameMessages.push_back(m);
        m_game->HandleGameMessagesClient();
        m_game->m_gameMessages.clear();
    }

    void Network(int type, int from, std::vector<char> payload = {})
    {
        // The payload is taken as raw bytes and the sender is free to choose, so a test can pair a
        // well-formed packet with the wrong sender or a known type with broken data.
        network::NetworkMessage n;
        n.Type = type;
        n.From = from;
        n.mData = payload;
        m_game->m_networkMessages.push_back(n);
    }

    static std::vector<char> InputPayload(int id, float x, float y, bool position = true)
    {
        // The bytes come from the game's own PreparePlayerInput, so they follow the real wire
        // form. Only the data is returned; the type and the sender are chosen later by Network,
        // while the id inside the payload stays as given here.
        InputPackage package;
        package.mHasPosition = position;
        package.mPosX = x;
        package.mPosY = y;
        network::NetworkMessage n;
        network::PreparePlayerInput(&n, package, id);
        return n.mData;
    }

    std::vector<GameMessage> Ended()
    {
        // This counts the ends still in the list and removes none. A test that wants just the new
        // ones clears m_gameMessages first; one that does not, such as the repeated treat, sees a
        // running total.
        std::vector<GameMessage> ended;
        for (GameMessage const& m : m_game->m_gameMessages)
            if (m.mType == EffectEnded)
                ended.push_back(m);
        return ended;
    }

    void RunTimersAt(int ms)
    {
        // The clock has to be moved before the timers are checked, since they compare their due
        // time with the current one. Times given within one test must therefore rise.
        SetTime(ms);
        m_game->m_effectTimer.CheckTimers();
    }

    std::vector<network::NetworkMessage> m_sent;
};

// ---- the host's forwarding and the wire forms ----

TEST_F(EventsTest, TheHostForwardsEventsInTheirWireForms)
{
    Players(2);
    // The first four hex digits are the event type, and player, value and data follow as the type
    // needs them. ItemCollected gives 000B, player 0001, value 0023, data 02. StationMoved leaves
    // out its player -1: 0008, station 0004, data 02 01. RoundWon sends no value and Reserved3
    // nothing but its type.
    struct Case
    {
        GameMessage event;
        char const* payload;
    } const cases[] = {
        {Event(RoundWon, 3, 0), "00020003"},
        {Event(StationMoved, -1, 4, {2, 1}), "000800040201"},
        {Event(ItemCollected, 1, 0x23, {2}), "000B0001002302"},
        {Event(EffectEnded, 1, 6, {1, char(255)}), "000D0001000601FF"},
        {Event(Reserved3, 5, 6), "0003"},
    };
    for (Case const& c : cases)
    {
        m_sent.clear();
        // The whole list is replaced, so the event of the case before is gone and exactly one
        // message is due.
        m_game->m_gameMessages = {c.event};
        m_game->HandleGameMessagesServer();
        ASSERT_EQ(1u, m_sent.size()) << c.payload;
        EXPECT_EQ(30, m_sent[0].Type);
        EXPECT_EQ(-1, m_sent[0].To);
        EXPECT_TRUE(m_sent[0].Reliable);
        EXPECT_EQ(0, m_sent[0].From);
        EXPECT_EQ(c.payload, Hex(m_sent[0].mData));
    }
    // The host also applies what it forwards: the winner 3 comes from the first case and the four
    // later events leave it alone.
    EXPECT_EQ(3, m_game->m_winnerId);
}

TEST_F(EventsTest, AChatLineGoesToEveryoneWithItsSpeakerAndIsNotShownTheSameFrame)
{
    // The chat is built for speaker 7 but lies in player 1's own list, and the host puts in the
    // owner of that list. The bytes are type 0000, speaker 0001, then 68 69 for "hi", so a player
    // cannot speak in another's name.
    Players(2);
    GameMessage chat;
    chat.CreateChatText(7, "hi");
    P(1).mMessages.push_back(chat);
    m_game->HandleGameMessagesServer();
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ(-2, m_sent[0].To);
    EXPECT_EQ("000000016869", Hex(m_sent[0].mData));
    EXPECT_TRUE(P(1).mMessages.empty());
    EXPECT_TRUE(m_game->m_gameMessages.empty());
}

TEST_F(EventsTest, ChatLinesAlreadyInTheListAreNotForwardedAgain)
{
    // New chat reaches the host through a player's mMessages. A chat line that is already in
    // m_gameMessages has been through that step, and sending it again would repeat it to the
    // others.
    Players(1);
    GameMessage chat;
    chat.CreateChatText(1, "hi");
    m_game->m_gameMessages.push_back(chat);
    m_game->HandleGameMessagesServer();
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(EventsTest, ASearchResultIsCountedAndSentWithoutItsKeys)
{
    Players(2);
    Items();
    SetTime(1000);
    // A station and a type other than NoStation make this an open search, and completed is still
    // false. With the start at 400 and the clock at 1000, the search time added is 600.
    Game::SearchSequenceData& search = m_game->m_searchSequences[1];
    search.station = m_game->m_stations[0];
    search.type = Game::NormalStation;
    m_game->m_playerStats[1].searchStart = 400;
    m_game->m_gameMessages.push_back(Event(SearchResult, 1, 0, {1, 2, 3}));
    m_game->HandleGameMessagesServer();
    ASSERT_EQ(1u, m_sent.size());
    // Type 0010, player 0001 and result 0000 go out, and the three key bytes of the event are left
    // off. A client sends its keys to the host in the longer form checked further down.
    EXPECT_EQ("001000010000", Hex(m_sent[0].mData));
    EXPECT_EQ(600, m_game->m_playerStats[1].searchTime);
    EXPECT_EQ(1, m_game->m_playerStats[1].searchesDone);
    EXPECT_EQ(1, m_game->m_playerStats[1].searches);
}

// A lying client reports searches: none set up, one already finished and
// waiting for its item, one a station move ended. None counts, and the
// clients hear of none.
TEST_F(EventsTest, ASearchResultForNoOpenSearchIsCountedNowhere)
{
    Players(2);
    Items();
    SetTime(1000);
    struct Case
    {
        char const* what;
        bool setUp;
        bool completed;
        bool stationGone;
    } const cases[] = {{"no search", false, false, false},
                       {"finished already", true, true, false},
                       {"ended by a move", true, false, true}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both maps start empty in each case, so a count found afterwards can come from this case
        // alone.
        m_game->m_searchSequences.clear();
        m_game->m_playerStats.clear();
        m_sent.clear();
        if (c.setUp)
        {
            Game::SearchSequenceData& search = m_game->m_searchSequences[1];
            search.keys = {1, 2, 3};
            search.station = c.stationGone ? nullptr : m_game->m_stations[0];
            search.type = c.stationGone ? Game::NoStation : Game::NormalStation;
            search.completed = c.completed;
        }
        // Result 0 is the one that counted as a finished search in the test before, and 1 is a
        // different outcome. Sending 0 again makes sure that a refused answer does not open the
        // way for a later one.
        for (int result : {0, 1, 0})
            m_game->m_gameMessages.push_back(Event(SearchResult, 1, result, {1, 2, 3}));
        m_game->HandleGameMessagesServer();
        m_game->m_gameMessages.clear();
        // operator[] adds a zeroed entry when the host made none, so "no entry" and "nothing
        // counted" both pass here. The same holds for the sequence read below, whose completed
        // flag is false when new.
        InGamePlayerStats const& stats = m_game->m_playerStats[1];
        EXPECT_EQ(0, stats.searches);
        EXPECT_EQ(0, stats.searchesDone);
        EXPECT_EQ(0, stats.searchTime);
        EXPECT_TRUE(m_sent.empty());
        EXPECT_EQ(c.completed, m_game->m_searchSequences[1].completed);
    }
}

// Two players at one station in one frame: player 1 types its last key as
// player 2, whose search was done, collects there. The collect ends player
// 1's search, and the answer it queued that frame goes with it: nobody
// lied, nothing is counted and nothing is said on stderr.
TEST_F(EventsTest, AnAnswerOvertakenByACollectInTheSameFrameIsTakenBackQuietly)
{
    Players(3);
    Items();
    SetTime(1000);
    Station* const station = m_game->m_stations[0];
    // The station and the players get a size so that they overlap; without it player 2 would not
    // be at the station and nothing would be collected. The blank list gives the collected item a
    // place that CountListItems(true) can count.
    station->m_Circle.radius = 1.0;
    for (int id : {1, 2})
    {
        P(id).m_Circle.radius = 0.45;
        P(id).CreateBlankPorchlarkList(5);
        Game::SearchSequenceData& search = m_game->m_searchSequences[id];
        search.keys = {1, 2, 3};
        search.station = station;
        search.type = Game::NormalStation;
        // Player 2 is done typing and needs just its collect, while player 1 is still in the
        // search when its answer arrives.
        search.completed = id == 2;
    }
    GameMessage answer(SearchResult, -1, 0);
    answer.mData = {1, 2, 3};
    P(1).mMessages.push_back(answer);
    ::testing::internal::CaptureStderr();
    // The order carries the test: the input step runs player 2's collect, which ends player 1's
    // search, and the event step comes to the answers after that. An answer still queued by then
    // would meet a closed search and be reported as a false one.
    m_game->ServerGetAllInput();
    m_game->HandleGameMessagesServer();
    std::string const said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, P(2).CountListItems(true)) << "player 2 collected nothing";
    EXPECT_EQ("", said);
    EXPECT_EQ(0, m_game->m_playerStats[1].searches);
    // A position of -1 means the player is not typing a sequence, so player 1 is free to move on.
    EXPECT_EQ(-1, P(1).mSequencePosition);
}

// Two players at one station in one frame: player 0 presses search there
// as player 1, whose search was done, collects. The collect ends player 0's
// search in the frame that set it up, so its key sequence goes to nobody:
// player 0 does not start typing keys the host would refuse.
TEST_F(EventsTest, ASearchEndedByACollectInTheFrameThatSetItUpNeverStarts)
{
    Players(2);
    Items();
    SetTime(1000);
    Station* const station = m_game->m_stations[0];
    station->m_Circle.radius = 1.0;
    for (int id : {0, 1})
    {
        P(id).m_Circle.radius = 0.45;
        P(id).CreateBlankPorchlarkList(5);
        P(id).mBoostMeter = 5.0;
    }
    // Player 0 presses search and would be given a sequence of three keys. Player 1's search is
    // already completed, so both things happen within the one input step below.
    P(0).mSequenceLength = 3;
    Game::SearchSequenceData& done = m_game->m_searchSequences[1];
    done.keys = {1, 2, 3};
    done.station = station;
    done.type = Game::NormalStation;
    done.completed = true;
    scripted_controls::ScriptedControls press;
    press.amounts[BasicPlayer::Search] = 1.0f;
    static_cast<LocalPlayer&>(P(0)).mControlSource = &press;
    ::testing::internal::CaptureStderr();
    m_game->ServerGetAllInput();
    m_game->HandleGameMessagesServer();
    std::string const said = ::testing::internal::GetCapturedStderr();
    // The scripted controls live on this test's stack, so the player must let go of them before
    // the function ends and the fixture is torn down.
    static_cast<LocalPlayer&>(P(0)).mControlSource = nullptr;
    // Without player 1's collect nothing would end player 0's search and the checks below would
    // prove nothing, hence an ASSERT that stops the test.
    ASSERT_EQ(1, P(1).CountListItems(true)) << "player 1 collected nothing: no test";
    EXPECT_EQ(-1, P(0).mSequencePosition) << "player 0 types keys for an ended search";
    EXPECT_FALSE(P(0).mBusy);
    // The first four hex digits of a payload are the event type, and 0007 is the key sequence.
    // Looking at the prefix finds one whatever keys it carries.
    for (network::NetworkMessage const& m : m_sent)
        EXPECT_NE("0007", Hex(m.mData).substr(0, 4)) << "a key sequence went to the clients";
    EXPECT_EQ("", said);
}

TEST_F(EventsTest, TheHostTakesAPackageOnlyFromItsOwnPlayer)
{
    Players(3);
    // Both input packages leave the queue, the one naming its own sender and the one naming player
    // 1. The type 99 message is not the game's to judge, so it has to stay for another reader.
    Network(35, 2, InputPayload(2, 1, 1));
    Network(35, 2, InputPayload(1, 1, 1));
    Network(99, 2);
    m_game->HandleGameMessagesServer();
    ASSERT_EQ(1u, m_game->m_networkMessages.size());
    EXPECT_EQ(99, m_game->m_networkMessages.front().Type);
}

// ---- doors, tricks, treats and timed effects ----

TEST_F(EventsTest, TheDoorTurnsADrawIntoATrickOrATreat)
{
    struct Case
    {
        int r, result;
    } const cases[] = {{0x11E, 1}, {0x41F, 9}, {0x364, 3}, {0x58C, 5}};
    // The draw is printed in hex so that a failure shows it as written in the table.
    for (Case const& c : cases)
        EXPECT_EQ(c.result, Game::TrickOrTreatFromDraw(c.r)) << std::hex << c.r;
}

TEST_F(EventsTest, TheExchangeLeavesAnImmunePlayerAlone)
{
    Players(4);
    // Each player's item kind and gag equal its id, so after the exchange they show whose things a
    // player now holds. If the event pairs receiver 0 with giver 3, player 0 must have one item of
    // kind 3 and gag 3.
    for (int id = 0; id < 4; ++id)
    {
        P(id).AddToInventory(Thing(id, 0));
        P(id).SetCurGag(static_cast<Gag>(id));
    }
    // Flag 2 makes player 2 immune. It must neither give nor receive, or its item and its gag
    // would no longer be 2.
    P(2).mEffectFlags = 2;
    m_game->ActivateTrick(TrickExchange, 0, 1);
    ASSERT_EQ(2u, m_game->m_gameMessages.size());
    GameMessage const& exchange = m_game->m_gameMessages.front();
    EXPECT_EQ(InventoriesExchanged, exchange.mType);
    // The data is a row of pairs, receiver then giver. Three players take part, which makes six
    // bytes, and the loop below reads pair k at 2k and 2k + 1.
    EXPECT_EQ(6u, exchange.mData.size());
    GameMessage const& trick = m_game->m_gameMessages.back();
    EXPECT_EQ(TrickPlayed, trick.mType);
    // The first byte matches the last argument of ActivateTrick and the affected ids 0, 1 and 3
    // follow. The exchange event goes ahead of the trick event.
    EXPECT_EQ((std::vector<char>{1, 0, 1, 3}), trick.mData);
    ASSERT_EQ(1u, P(2).mInventory.size());
    EXPECT_EQ(2, P(2).mInventory.front().element.kind);
    EXPECT_EQ(CreamPie + 1, P(2).mCurGag);
    for (std::size_t k = 0; k < 3; ++k)
    {
        int const receiver = exchange.mData[2 * k];
        int const giver = exchange.mData[2 * k + 1];
        EXPECT_NE(2, giver);
        ASSERT_EQ(1u, P(receiver).mInventory.size());
        EXPECT_EQ(giver, P(receiver).mInventory.front().element.kind);
        EXPECT_EQ(giver, P(receiver).mCurGag);
    }
}

TEST_F(EventsTest, TwoEclipsesEndOnce30000MsAfterTheSecond)
{
    Players(2);
    Items();
    SetTime(0);
    m_game->ActivateTrick(TrickEclipse, 1, 0);
    EXPECT_TRUE(m_game->m_stations[0]->IsGrayScale());
    RunTimersAt(10000);
    // The first eclipse would end at 30000. The second, at 10000, moves the end to 40000, so 30001
    // must pass in silence, and at 80000 no leftover timer of the first may fire.
    m_game->ActivateTrick(TrickEclipse, 1, 0);
    m_game->m_gameMessages.clear();
    RunTimersAt(30001);
    EXPECT_TRUE(Ended().empty());
    RunTimersAt(40000);
    ASSERT_EQ(1u, Ended().size());
    EXPECT_EQ(EffectEclipse, Ended()[0].mValue);
    // The timer queues an end event, and the colours are checked after the host has handled that
    // event.
    m_game->HandleGameMessagesServer();
    EXPECT_FALSE(m_game->m_stations[0]->IsGrayScale());
    RunTimersAt(80000);
    EXPECT_EQ(1u, Ended().size());
}

TEST_F(EventsTest, AWhippersnappersTwoHitsEnd30000MsAfterEach)
{
    Players(4);
    SetTime(0);
    // The data here holds victims alone, without the scramble mode that a GagHit on the wire
    // carries at its end: players 1 and 2 first, then 2 and 3.
    GameMessage first = Event(GagHit, 0, WhipperSnapper, {1, 2});
    m_game->UpdateEffectTimers(first);
    m_game->m_effectTimer.AddTimerEvent(new EffectTimerEvent(EffectEventTimes[6], first));
    P(1).mControlsMessed = P(2).mControlsMessed = P(3).mControlsMessed = true;
    SetTime(10000);
    GameMessage second = Event(GagHit, 0, WhipperSnapper, {2, 3});
    // UpdateEffectTimers works on the timers already waiting, so it runs before the new one is
    // added. Player 2 is hit again and is struck from the first timer, whose data goes from {1, 2}
    // to {1, -1}; the place is kept, with -1 naming nobody.
    m_game->UpdateEffectTimers(second);
    m_game->m_effectTimer.AddTimerEvent(new EffectTimerEvent(EffectEventTimes[6], second));

    RunTimersAt(30000);
    ASSERT_EQ(1u, Ended().size());
    EXPECT_EQ(EffectWhipper, Ended()[0].mValue);
    // char(255) is the -1 left in player 2's place. The first timer frees player 1 at 30000, and
    // player 2 stays scrambled until the second one ends at 10000 + 30000 = 40000.
    EXPECT_EQ((std::vector<char>{1, char(255)}), Ended()[0].mData);
    EXPECT_FALSE(P(1).mControlsMessed);
    EXPECT_TRUE(P(2).mControlsMessed);
    m_game->m_gameMessages.clear();
    RunTimersAt(40000);
    ASSERT_EQ(1u, Ended().size());
    EXPECT_EQ((std::vector<char>{2, 3}), Ended()[0].mData);
    EXPECT_FALSE(P(2).mControlsMessed);
    EXPECT_FALSE(P(3).mControlsMessed);
}

TEST_F(EventsTest, ACreamPieLasts20000Ms)
{
    Players(2);
    SetTime(0);
    GameMessage hit = Event(GagHit, 0, CreamPie, {1});
    m_game->UpdateEffectTimers(hit);
    m_game->m_effectTimer.AddTimerEvent(new EffectTimerEvent(EffectEventTimes[4], hit));
    // The two times sit on both sides of the limit: at 19999 the effect still holds and at exactly
    // 20000 it ends.
    RunTimersAt(19999);
    EXPECT_TRUE(Ended().empty());
    RunTimersAt(20000);
    ASSERT_EQ(1u, Ended().size());
    EXPECT_EQ(EffectCreamPie, Ended()[0].mValue);
    EXPECT_EQ(std::vector<char>{1}, Ended()[0].mData);
}

TEST_F(EventsTest, TreatNineEnds60000MsLaterAndChangesNothingThen)
{
    Players(2);
    SetTime(0);
    // The sum of the five stats is compared because the treat raises the total, and the test does
    // not depend on which stat gained.
    int const before =
        P(1).mStats[0] + P(1).mStats[1] + P(1).mStats[2] + P(1).mStats[3] + P(1).mStats[4];
    ASSERT_TRUE(m_game->GiveTreat(1, TreatJellyBeans, 2));
    int const after =
        P(1).mStats[0] + P(1).mStats[1] + P(1).mStats[2] + P(1).mStats[3] + P(1).mStats[4];
    EXPECT_GT(after, before);
    ASSERT_EQ(1u, m_game->m_gameMessages.size());
    EXPECT_EQ(std::vector<char>{2}, m_game->m_gameMessages.front().mData);
    m_game->m_gameMessages.clear();
    RunTimersAt(59999);
    EXPECT_TRUE(Ended().empty());
    RunTimersAt(60000);
    ASSERT_EQ(1u, Ended().size());
    // This end carries -1 as its value and no data, as there is no effect to take back. The stats
    // gained must therefore be the same afterwards.
    EXPECT_EQ(-1, Ended()[0].mValue);
    EXPECT_TRUE(Ended()[0].mData.empty());
    EXPECT_EQ(after,
              P(1).mStats[0] + P(1).mStats[1] + P(1).mStats[2] + P(1).mStats[3] + P(1).mStats[4]);
}

TEST_F(EventsTest, ATreatReceivedAgainRestartsItsTimeForThatPlayerOnly)
{
    Players(3);
    SetTime(0);
    m_game->GiveTreat(1, TreatBottleOPop, 0);
    m_game->GiveTreat(2, TreatBottleOPop, 0);
    // Player 1's timer restarts at 20000 and runs to 80000, while player 2's from 0 still ends at
    // 60000. The restart has to match the player as well as the treat, or player 2 would gain time
    // too.
    SetTime(20000);
    m_game->GiveTreat(1, TreatBottleOPop, 0);
    m_game->m_gameMessages.clear();
    RunTimersAt(60000);
    ASSERT_EQ(1u, Ended().size());
    EXPECT_EQ(2, Ended()[0].mPlayer);
    EXPECT_EQ(1, P(1).mEffectFlags & 1);
    RunTimersAt(80000);
    // The list was not cleared after the first end, so the 2 counts player 2's end and now player
    // 1's.
    EXPECT_EQ(2u, Ended().size());
    EXPECT_EQ(0, P(1).mEffectFlags & 1);
}

TEST_F(EventsTest, TheJunkTrickFillsOnlyTheFreePlacesAndNamesTheCount)
{
    Players(2);
    PlayerRandom::Use([] { return 1; }); // 1 % 3 + 3 = 4 junk items
    // Capacity 2 against 4 junk items drawn: two fit and the rest are lost, yet the event still
    // ends in 4, the number drawn and not the number placed.
    P(1).mInventoryCapacity = 2;
    m_game->ActivateTrick(TrickJunk, 0, 1);
    EXPECT_EQ(2u, P(1).mInventory.size());
    ASSERT_EQ(1u, m_game->m_gameMessages.size());
    EXPECT_EQ((std::vector<char>{1, 0, 1, 4}), m_game->m_gameMessages.front().mData);
    EXPECT_EQ(1, PlayerRandom::Draws());
    m_game->m_gameMessages.clear();
    // Value 7 is no trick, so no event comes of it, but one number is still drawn. The count of
    // draws thus does not depend on whether the trick was a known one.
    m_game->ActivateTrick(static_cast<TrickAndTreats>(7), 0, 1);
    EXPECT_TRUE(m_game->m_gameMessages.empty());
    EXPECT_EQ(2, PlayerRandom::Draws());
}

// ---- a client's events ----

TEST_F(EventsTest, AClientMovesTheDoorToTheSpotInTheSecondByte)
{
    Players(2);
    Doors();
    // The event's value 0 names the door and the second data byte the new spot. The spot list and
    // the door's own circle must both follow, here to spot 2 at x = 9.0.
    ClientStep(Event(DoorMoved, -1, 0, {0, 2}));
    EXPECT_EQ(2, m_game->m_doorSpots[0]);
    EXPECT_EQ(9.0, m_game->m_doors[0]->m_Circle.center[0]);
}

TEST_F(EventsTest, AClientSwapsGagsAndInventoriesOfAnExchange)
{
    Players(3);
    P(1).AddToInventory(Thing(1, 1));
    P(1).SetCurGag(CreamPie);
    P(2).AddToInventory(Thing(2, 2));
    P(2).AddToInventory(Thing(2, 3));
    P(2).SetCurGag(SnakeCan);
    // The pairs say that 1 receives from 2 and 2 from 1. Both sides have to be read before either
    // is written: handled one after the other in place, player 2 would get back the things it had
    // just given to player 1.
    ClientStep(Event(InventoriesExchanged, 0, -1, {1, 2, 2, 1}));
    EXPECT_EQ(SnakeCan, P(1).mCurGag);
    ASSERT_EQ(2u, P(1).mInventory.size());
    // Two items arrive and the last is still variant 3, so the order of the inventory survives the
    // swap.
    EXPECT_EQ(3, P(1).mInventory.back().element.variant);
    EXPECT_EQ(CreamPie, P(2).mCurGag);
    ASSERT_EQ(1u, P(2).mInventory.size());
    EXPECT_EQ(1, P(2).mInventory.front().element.kind);
}

TEST_F(EventsTest, AClientCountsAFindOnlyWhenItFitsTheInventoryAsTheHostDoes)
{
    Players(2);
    // Five items fill the capacity that Players sets. One more find must then change neither the
    // inventory nor the count and must make no sound.
    for (int i = 0; i < 5; ++i)
        P(0).AddToInventory(Thing(1, i));
    GameMessage const find = Event(ItemCollected, 0, 0x23, {2});
    ClientStep(find);
    EXPECT_EQ(5u, P(0).mInventory.size());
    EXPECT_EQ(0, m_game->m_playerStats[0].itemsFound) << "a full inventory finds nothing";
    EXPECT_TRUE(m_sound.effects.empty());
    ClientStep(Event(ItemCollected, 1, 0x23, {2}));
    EXPECT_EQ(1u, P(1).mInventory.size());
    EXPECT_EQ(1, m_game->m_playerStats[1].itemsFound);
    EXPECT_EQ(std::vector<std::string>{"Collect Item"}, m_sound.effects);
}

TEST_F(EventsTest, MatchMessagesFromAnotherClientAreRemovedUnread)
{
    Players(3);
    std::vector<char> list(12, 0x11);
    network::NetworkMessage listMessage;
    network::PreparePlayerPorchlarkList(&listMessage, list);
    network::NetworkMessage update;
    std::vector<int> a{3}, b{1}, c{0};
    network::PrepareStationPeriodicUpdate(&update, a, b, c);
    // These three packets are well formed and are refused for their sender alone: 2 is a client,
    // and a client follows player 0. The type 99 message is left for others to read.
    Network(33, 2, update.mData);
    Network(34, 2, listMessage.mData);
    Network(35, 2, InputPayload(1, 4, 4));
    Network(99, 2);
    m_game->HandleGameMessagesClient();
    ASSERT_EQ(1u, m_game->m_networkMessages.size());
    EXPECT_EQ(99, m_game->m_networkMessages.front().Type);
    EXPECT_TRUE(m_game->m_stationSpots.empty());
    EXPECT_TRUE(P(0).mPorchlarkList.empty());
    EXPECT_EQ(0.0, P(1).m_Circle.center[0]);
}

TEST_F(EventsTest, TheHostsQuitEndsTheMatchAndTheRestOfTheFrameIsDiscarded)
{
    Menu()->MakeMenu("resources/gui/ingame.xml");
    m_game->m_state = InGameState;
    m_game->m_dropBox = new Station();
    Players(2);
    network::NetworkMessage update;
    std::vector<int> a{3}, b{1}, c{0};
    network::PrepareStationPeriodicUpdate(&update, a, b, c);
    // Player 0 is the local player here as well as the sender, so the quit counts as its own and
    // is used up. The update and the position behind it must not be applied, as the players they
    // speak of are gone.
    Network(27, 0);
    Network(33, 0, update.mData);
    Network(35, 0, InputPayload(1, 4, 4));
    m_game->HandleGameMessagesClient();
    EXPECT_EQ(1, m_game->m_state);
    EXPECT_TRUE(m_game->m_players.empty());
    EXPECT_TRUE(m_game->m_networkMessages.empty());
    EXPECT_TRUE(m_game->m_stationSpots.empty());
}

// A client (id 2) whose match ends by a quit: the host's stays in the list
// for the lobby, which runs later in the frame and shows that the host has
// gone; the client's own quit coming back is used up by the game.
TEST_F(EventsTest, TheHostsQuitThatEndsAClientsMatchStaysForTheLobby)
{
    struct Case
    {
        int from;
        std::size_t left;
    } const cases[] = {{0, 1u}, {2, 0u}};
    for (Case const& c : cases)
    {
        // The first case ends the match and takes its players away, so the menu, the state and the
        // players are set up anew for the second.
        Menu()->MakeMenu("resources/gui/ingame.xml");
        m_game->m_state = InGameState;
        m_game->m_dropBox = new Station();
        Players(3);
        m_game->m_localPlayerId = 2;
        network::NetworkMessage quit;
        network::PreparePlayerQuit(&quit, c.from);
        Network(27, c.from, quit.mData);
        // This position follows the quit in the queue. It is thrown away in both cases, so the one
        // message left over after the host's quit is the quit itself.
        Network(35, 0, InputPayload(1, 4, 4));
        m_game->HandleGameMessagesClient();
        EXPECT_EQ(m_game->m_mainMenuState, m_game->m_state) << "quit from " << c.from;
        ASSERT_EQ(c.left, m_game->m_networkMessages.size()) << "quit from " << c.from;
        if (c.left)
        {
            EXPECT_EQ(27, m_game->m_networkMessages.front().Type);
            EXPECT_EQ(0, m_game->m_networkMessages.front().From);
        }
        m_game->m_networkMessages.clear();
    }
}

// A lying host's round won names a winner who plays no part in the match:
// the client plays on, and says once what it dropped. A true one ends it.
TEST_F(EventsTest, ARoundWonNamingNoPlayerOfTheMatchIsDroppedWithALine)
{
    Menu()->MakeMenu("resources/gui/ingame.xml");
    m_game->m_state = InGameState;
    Players(3);
    m_game->m_winnerId = -1;
    // The match has ids 0 to 2, so 3 is the first one past the end and 99 is far beyond. For -1
    // the winner field looks the same before and after, so m_roundWon and the printed line are
    // what show the refusal.
    for (int winner : {99, -1, 3})
    {
        ::testing::internal::CaptureStderr();
        ClientStep(Event(RoundWon, winner, 0));
        std::string const said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(m_game->m_roundWon) << winner;
        EXPECT_EQ(-1, m_game->m_winnerId) << winner;
        EXPECT_EQ("Round won by " + std::to_string(winner) + " dropped: no player of the match\n",
                  said);
    }
    ClientStep(Event(RoundWon, 2, 0));
    EXPECT_TRUE(m_game->m_roundWon);
    EXPECT_EQ(2, m_game->m_winnerId);
}

TEST_F(EventsTest, AClientTakesTheHostsPositionsAtOnce)
{
    Players(3);
    // Positions are clamped to half the level's dimensions, here 50 either way, so 4 and -2.5 pass
    // unchanged. Both numbers are exact as floats, which allows EXPECT_EQ.
    m_game->m_level.m_FirstDimension = 100;
    m_game->m_level.m_SecondDimension = 100;
    Network(35, 0, InputPayload(1, 4, -2.5f));
    // Player 0 is this client's own player, and the host's word places it just like the others.
    Network(35, 0, InputPayload(0, 3, 3));
    m_game->HandleGameMessagesClient();
    EXPECT_EQ(4.0, P(1).m_Circle.center[0]);
    EXPECT_EQ(-2.5, P(1).m_Circle.center[1]);
    EXPECT_EQ(3.0, P(0).m_Circle.center[0]);
}

// The countdown and the match clamp a host's position alike: x into the
// level's second dimension, y into its first.
TEST_F(EventsTest, AClientClampsTheHostsPositionsIntoANonSquareLevel)
{
    // The limits are 50 for x and 10 for y, so 60 becomes 50 and -15 becomes -10. The unequal
    // sides matter: with the dimensions swapped, the x of 40 in the first case would be cut to 10.
    m_game->m_level.m_FirstDimension = 20;
    m_game->m_level.m_SecondDimension = 100;
    struct Case
    {
        float x, y;
        double clampedX, clampedY;
    } const cases[] = {{40, 5, 40, 5}, {60, -15, 50, -10}, {-51, 11, -50, 10}};
    for (int countdown = 0; countdown < 2; ++countdown)
        for (Case const& c : cases)
        {
            Players(2);
            // In state 2 StartGameMatch reads the packages and in state 3 HandleGameMessagesClient
            // does. The clamp has to be right on both paths, or players would jump when the match
            // begins.
            m_game->m_state = countdown ? 2 : 3;
            Network(35, 0, InputPayload(1, c.x, c.y));
            if (countdown)
                m_game->StartGameMatch();
            else
                m_game->HandleGameMessagesClient();
            std::string const where = std::string(countdown ? "countdown " : "match ") +
                                      std::to_string(c.x) + ", " + std::to_string(c.y);
            EXPECT_EQ(c.clampedX, P(1).m_Circle.center[0]) << where;
            EXPECT_EQ(c.clampedY, P(1).m_Circle.center[1]) << where;
            // The map holds bare pointers, so the players are deleted before it is cleared and the
            // next case starts with new ones at the origin.
            for (auto& entry : m_game->m_players)
                delete entry.second;
            m_game->m_players.clear();
        }
}

TEST_F(EventsTest, AClientSendsItsSearchResultToTheHostAlone)
{
    Players(2);
    P(0).mMessages.push_back(Event(SearchResult, -1, 0, {1, 2}));
    m_game->HandleGameMessagesClient();
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ(0, m_sent[0].To);
    // Type 0010, player 0000, value 0000 and the typed keys 01 02. The event was made with player
    // -1, and the client puts in its own id before it sends the event and keeps it in its list.
    EXPECT_EQ("0010000000000102", Hex(m_sent[0].mData));
    ASSERT_EQ(1u, m_game->m_gameMessages.size());
    EXPECT_EQ(0, m_game->m_gameMessages.front().mPlayer);
}

TEST_F(EventsTest, AClientGreysTheStationsOnlyWhenItsPlayerIsUnderTheEclipse)
{
    Players(3);
    Items();
    // The first byte of the data is not a player; the ids start behind it. So {1, 1, 2} names
    // players 1 and 2 and leaves the local player 0 out, while {1, 0, 2} names it. An EffectEnded
    // has no such leading byte.
    ClientStep(Event(TrickPlayed, 9, TrickEclipse, {1, 1, 2}));
    EXPECT_FALSE(m_game->m_stations[0]->IsGrayScale());
    ClientStep(Event(TrickPlayed, 9, TrickEclipse, {1, 0, 2}));
    EXPECT_TRUE(m_game->m_stations[0]->IsGrayScale());
    ClientStep(Event(EffectEnded, 9, EffectEclipse, {0, 2}));
    EXPECT_FALSE(m_game->m_stations[0]->IsGrayScale());
}

TEST_F(EventsTest, AClientSetsAndClearsTheFlagOfEachTreat)
{
    Players(2);
    struct Case
    {
        // The flag is 1 shifted left by treat - 5, so treat 7 gives 4. The effect that ends it has
        // the value treat - 5, which is what the loop sends.
        int treat, flag;
    } const cases[] = {{5, 1}, {6, 2}, {7, 4}, {8, 8}};
    for (Case const& c : cases)
    {
        ClientStep(Event(TreatGiven, 1, c.treat, {0}));
        EXPECT_EQ(c.flag, P(1).mEffectFlags) << c.treat;
        ClientStep(Event(EffectEnded, 1, c.treat - 5));
        EXPECT_EQ(0, P(1).mEffectFlags) << c.treat;
    }
    // Four treats were given, and the four ends between them add nothing to the count.
    EXPECT_EQ(4, m_game->m_playerStats[1].treats);
}

// ---- hostile input ----

// What a client holds that an event could change.
struct Snapshot
{
    std::vector<std::vector<int>> inventories;
    // The name doors misleads: it receives the length of each player's key sequence. The places of
    // the doors are appended to spots, after those of the stations.
    std::vector<int> gags, flags, spots, doors;
    bool operator==(Snapshot const& o) const
    {
        return inventories == o.inventories && gags == o.gags && flags == o.flags &&
               spots == o.spots && doors == o.doors;
    }
};

TEST_F(EventsTest, HostilePayloadsChangeNothingAndCrashNothing)
{
    // There has to be something to damage: players, doors, stations and one item. In an empty game
    // a bad index could go by unnoticed.
    Players(3);
    Doors();
    Items();
    m_game->m_level.m_FirstDimension = 100;
    m_game->m_level.m_SecondDimension = 100;
    P(1).AddToInventory(Thing(1, 1));
    auto snap = [this]
    {
        Snapshot s;
        for (auto& e : m_game->m_players)
        {
            std::vector<int> inv;
            // Kind and variant are packed into one number, so an item of kind 1 and variant 1
            // becomes 17 and a change in either shows as long as the variant stays below 16.
            for (Item const& i : e.second->mInventory)
                inv.push_back(i.element.kind * 16 + i.element.variant);
            s.inventories.push_back(inv);
            s.gags.push_back(e.second->mCurGag);
            s.flags.push_back(e.second->mEffectFlags);
            s.doors.push_back(int(e.second->mSearchSequence.size()));
        }
        s.spots = m_game->m_stationSpots;
        for (int d : m_game->m_doorSpots)
            s.spots.push_back(d);
        return s;
    };
    // Some events are too short for what their type reads, and others hold a number beyond its
    // range: a gag, a key, a door, a treat, a station or a mode. In the key sequence just the
    // middle key is bad, and the two good ones around it must not be taken either.
    struct Case
    {
        char const* what;
        GameMessage event;
    } const events[] = {
        {"trick 4 with no data", Event(TrickPlayed, 1, 4)},
        {"gag 0 with no data", Event(GagHit, 1, 0)},
        {"door move with 1 byte", Event(DoorMoved, -1, 0, {0})},
        {"delivery with no data", Event(ItemsDelivered, 1, 2)},
        {"gag 77", Event(GagPickedUp, 1, 77, {0})},
        {"key 9", Event(SearchSequenceSet, 1, -1, {1, 9, 2})},
        {"door byte 100", Event(TreatGiven, 1, 5, {100})},
        {"treat 12", Event(TreatGiven, 1, 12, {0})},
        {"station 1000", Event(StationMoved, -1, 1000, {1})},
        {"whippersnapper mode 7", Event(GagHit, 2, 0, {1, 7})},
        {"kind 99", Event(static_cast<GameMessagesTypes>(99), 1, 1, {1, 2})},
    };
    // The picture is taken once before all cases, so damage done by an early one would show up in
    // each check after it.
    Snapshot const before = snap();
    for (Case const& c : events)
    {
        ClientStep(c.event);
        EXPECT_EQ(before, snap()) << c.what;
    }

    struct NetCase
    {
        char const* what;
        int type;
        std::vector<char> payload;
    };
    // The list is far longer than a real one. NaN compares false with both ends of a range, so a
    // plain comparison with the level's bounds would not catch it. The last two are too short for
    // an input package and name a player who does not exist.
    std::vector<NetCase> const messages = {
        {"plark list of 10000 bytes", 34, std::vector<char>(10000, 1)},
        {"input with a NaN position", 35,
         InputPayload(1, std::numeric_limits<float>::quiet_NaN(), 1)},
        {"input of 3 bytes", 35, {0, 0, 1}},
        {"input naming player 9", 35, InputPayload(9, 1, 1)},
    };
    for (NetCase const& c : messages)
    {
        // These come from 0, the host, so they get past the check of the sender and must be
        // refused for their content.
        Network(c.type, 0, c.payload);
        m_game->HandleGameMessagesClient();
        EXPECT_EQ(before, snap()) << c.what;
        EXPECT_TRUE(m_game->m_networkMessages.empty()) << c.what;
        // The snapshot holds no positions, so the place of player 1 is looked at separately.
        EXPECT_EQ(0.0, P(1).m_Circle.center[0]) << c.what;
    }
}

TEST_F(EventsTest, AnInputPackageFromAClientNamingAnotherPlayerIsDropped)
{
    Players(4);
    m_game->m_level.m_FirstDimension = 100;
    m_game->m_level.m_SecondDimension = 100;
    // As a client the game refuses this because 2 is not the host; as the host, below, because 2
    // names player 3. The package is removed both times, since one left in the queue would come up
    // again in the next frame.
    Network(35, 2, InputPayload(3, 5, 5));
    m_game->HandleGameMessagesClient();
    EXPECT_EQ(0.0, P(3).m_Circle.center[0]);
    Network(35, 2, InputPayload(3, 5, 5));
    m_game->HandleGameMessagesServer();
    EXPECT_TRUE(m_game->m_networkMessages.empty());
}

TEST_F(EventsTest, AnyMessageInAnyStateIsHandledOrDropped)
{
    // There are no players at all, so each id an event carries is unknown. The client and the host
    // step both run on the same input, and getting through without a crash is most of the test.
    for (int state : {1, 2, 3, 6})
    {
        m_game->m_state = state;
        // The kinds run as plain numbers from 0 to 19, and the network types below from 20 to 36
        // with a payload of three bytes, which is too short for many of them.
        for (int kind = 0; kind <= 19; ++kind)
            for (int from : {0, 1, 5})
            {
                m_game->m_gameMessages.push_back(
                    Event(static_cast<GameMessagesTypes>(kind), from, 1, {char(from), 1}));
                m_game->HandleGameMessagesClient();
                m_game->HandleGameMessagesServer();
                m_game->m_gameMessages.clear();
            }
        for (int type = 20; type <= 36; ++type)
        {
            Network(type, 1, {1, 2, 3});
            m_game->HandleGameMessagesClient();
            m_game->HandleGameMessagesServer();
        }
    }
    // A handler that looked up a player with operator[] would have left a null entry behind, and
    // this shows it.
    EXPECT_TRUE(m_game->m_players.empty());
}

// ---- gags ----

class GagTest : public EventsTest
{
protected:
    // Thrower 0 at the origin with `gag`, its throw started at 0; players
    // 1 and 2 in reach, 3 far away.
    void Throw(Gag gag)
    {
        Players(4);
        SetTime(0);
        P(0).SetCurGag(gag);
        // The flag and the start time 0 put the thrower in its wind-up. GagRule still waits at 500
        // and acts from 501 on, so the tests choose the side they need with SetTime.
        P(0).mGagThrown = true;
        P(0).mGagThrowTime = 0;
        P(0).mGagArea.center = math::vector<double, 2>(0, 0);
        P(0).mGagArea.radius = 2;
        for (int id = 1; id < 4; ++id)
        {
            P(id).m_Circle.radius = 0.45;
            // Players 1 and 2 stand at x = 1 and x = 2 and player 3 at 50. The reach is 2 around
            // the origin, so player 2 is on its very edge.
            P(id).m_Circle.center = math::vector<double, 2>(id == 3 ? 50.0 : 1.0 * id, 0.0);
        }
    }
};

// A client shows a gag's effects on the players hit alone: the value byte
// behind them (scramble mode, lumps of coal, items lost) names no player.
TEST_F(EventsTest, AClientShowsAGagsEffectsOnThePlayersHitAlone)
{
    // With six players the bytes 2, 3 and 4 also name real players. If the value byte were read as
    // an id, the cases with just one byte would show effects on somebody and fail.
    Players(6);
    m_game->m_gagEffects.Initialize();
    struct Case
    {
        Gag gag;
        std::vector<char> data;
        int explosions, sprays;
    } const cases[] = {
        {WhipperSnapper, {1, 2}, 5, 0},                           // player 1 hit, scramble mode 2
        {WhipperSnapper, {2}, 0, 0},                              // a miss
        {BagOCoal, {1, 3}, 1, 0},                                 // player 1 hit, three lumps
        {BagOCoal, {3}, 0, 0},          {SnakeCan, {2, 4}, 0, 1}, // player 2 hit, four items lost
        {SnakeCan, {4}, 0, 0},
    };
    for (Case const& c : cases)
    {
        auto* const generator =
            dynamic_cast<Render::NullParticleGenerator*>(m_game->m_gagEffects.mGenerators[c.gag]);
        ASSERT_NE(nullptr, generator);
        // The generators keep counting over all cases, so the numbers from before the step are
        // subtracted. One whippersnapper hit adds 5 explosions and a hit by the snake can 1 spray.
        int const explosions = generator->m_Explosions;
        int const sprays = generator->m_Sprays;
        ClientStep(Event(GagHit, 0, c.gag, c.data));
        std::string const what = "gag " + std::to_string(c.gag) + " data " + Hex(c.data);
        EXPECT_EQ(c.explosions, generator->m_Explosions - explosions) << what;
        EXPECT_EQ(c.sprays, generator->m_Sprays - sprays) << what;
    }
}

TEST_F(GagTest, DuringTheWindUpOnlyTheReachSpotChanges)
{
    Throw(WhipperSnapper);
    // 500 is the last moment of the wind-up: the gag is still in hand and no event has been
    // queued. The number of draws is fixed as well, because one more or less would shift later
    // random results.
    SetTime(500);
    m_game->GagRule(0);
    EXPECT_EQ(8, P(0).mSpot.m_Color);
    EXPECT_TRUE(m_game->m_gameMessages.empty());
    EXPECT_EQ(WhipperSnapper, P(0).mCurGag);
    EXPECT_EQ(3, PlayerRandom::Draws());
}

TEST_F(GagTest, AWhippersnapperHitsEveryoneInReachButTheImmune)
{
    Throw(WhipperSnapper);
    P(2).mEffectFlags = 2;
    // Player 1 is in the middle of typing a sequence, and the hit breaks that off, so its position
    // falls to -1.
    P(1).mSequencePosition = 2;
    PlayerRandom::Use([] { return 2; });
    SetTime(501);
    m_game->GagRule(0);
    ASSERT_EQ(1u, m_game->m_gameMessages.size());
    EXPECT_EQ((std::vector<char>{1, 2}), m_game->m_gameMessages.front().mData); // victim, mode 2
    EXPECT_FALSE(P(1).mControlsMessed); // a remote player is scrambled on its own machine
    EXPECT_EQ(-1, P(1).mSequencePosition);
    EXPECT_FALSE(P(2).mHitByGag);
    EXPECT_EQ(NoGag, P(0).mCurGag);
    EXPECT_EQ(1, P(0).mSpot.m_Color);
    EXPECT_EQ(1, m_game->m_playerStats[0].gagHits);
    EXPECT_EQ(1, m_game->m_playerStats[1].timesHit);
    ASSERT_EQ(1u, m_game->m_effectTimer.m_TimerEvents.size());
    EffectTimerEvent const* effect =
        dynamic_cast<EffectTimerEvent*>(m_game->m_effectTimer.m_TimerEvents.front());
    ASSERT_NE(nullptr, effect);
    // The timer keeps the victims without the mode byte. With {1, 2} from the event, the end of
    // the effect would name player 2, who was immune and never hit.
    EXPECT_EQ(std::vector<char>{1}, effect->mMessage.mData);
    EXPECT_EQ(30000, effect->m_AlarmInterval);
}

TEST_F(GagTest, AThrowThatMissesTurnsTheSpotToThree)
{
    Throw(CreamPie);
    // Player 3 is already out of reach, so with these two moved away nobody is hit. The event is
    // still sent, with no ids in it, but no timer starts because there is nothing to end.
    P(1).m_Circle.center = P(2).m_Circle.center = math::vector<double, 2>(40, 40);
    SetTime(600);
    m_game->GagRule(0);
    EXPECT_EQ(3, P(0).mSpot.m_Color);
    EXPECT_TRUE(m_game->m_effectTimer.m_TimerEvents.empty());
    ASSERT_EQ(1u, m_game->m_gameMessages.size());
    EXPECT_TRUE(m_game->m_gameMessages.front().mData.empty());
}

TEST_F(GagTest, APlantedCushionGoesOffForAPlayerWhoSearchesWithoutKeys)
{
    Throw(WhoopieCushion);
    SetTime(600);
    m_game->GagRule(0);
    ASSERT_EQ(1u, m_game->m_whoopieStations.size());
    // Planting the cushion does nothing to a player standing nearby; it waits for someone to
    // search there.
    EXPECT_TRUE(P(1).mInventory.empty());
    Station* const cushion = m_game->m_whoopieStations.front();
    EXPECT_EQ(0, cushion->m_WhoopieOwner);
    m_game->m_gameMessages.clear();

    P(2).mEffectFlags = 8;
    // Player 1 is searching at the same cushion. It is removed when it goes off, so player 1's
    // search must let go of the pointer, or it would lead to a station that no longer exists.
    m_game->m_searchSequences[1].station = cushion;
    m_game->TrapRule(2, cushion);
    EXPECT_TRUE(m_game->m_whoopieStations.empty());
    ASSERT_EQ(1u, m_game->m_gameMessages.size());
    GameMessage const& m = m_game->m_gameMessages.front();
    // The event names the owner, 0, as its player, and the one who set it off, 2, comes first in
    // the data.
    EXPECT_EQ(0, m.mPlayer);
    EXPECT_EQ((std::vector<char>{2, 1}), m.mData);
    EXPECT_EQ(nullptr, m_game->m_searchSequences[1].station);
    ASSERT_EQ(1u, P(2).mInventory.size());
    EXPECT_EQ(2, P(2).mInventory.front().element.variant);
}

// A client's press and its release that reach the host in one frame (the
// client's frames were quicker, or its datagrams came bunched): the press
// holds for that frame and the release is taken in the next. Input that
// releases only what was held before the frame is taken at once, the last
// counting.
TEST_F(EventsTest, APressAndItsReleaseInOneHostFrameHoldThePressForThatFrame)
{
    Players(2);
    auto const input = [this](int bits)
    {
        InputPackage package;
        package.mActionBits = static_cast<unsigned char>(bits);
        network::NetworkMessage message;
        network::PreparePlayerInput(&message, package, 1);
        Network(35, 1, message.mData);
    };
    NetPlayer const& net = dynamic_cast<NetPlayer&>(P(1));
    int const search = InputPackage::Search;
    int const walk = InputPackage::MoveForward;
    // Four packages fall into one frame: walk, search and walk, walk, nothing. The search begins
    // within the frame, so the third package, which would release it, has to wait. Without that a
    // quick tap would never reach the input step.
    input(walk);
    input(search | walk);
    input(walk);
    input(0);
    m_game->HandleGameMessagesServer();
    EXPECT_EQ(search | walk, net.mLastInput.mActionBits) << "the press holds for this frame";
    // The queue is emptied by hand, and the release still arrives with the next step, so the
    // waiting input is kept outside the queue. Of the two inputs that waited the last counts,
    // which is why the result is 0.
    m_game->m_networkMessages.clear();
    m_game->HandleGameMessagesServer();
    EXPECT_EQ(0, net.mLastInput.mActionBits) << "the release comes a frame later";
    int const left = InputPackage::MoveLeft;
    input(walk);
    m_game->HandleGameMessagesServer();
    m_game->m_networkMessages.clear();
    // Walking since the frame before, then turning left in this one.
    input(walk | left);
    // This releases the walk, which was held since the frame before, and keeps the turn, which is
    // new. No fresh press is lost, so it is taken at once, and the extra step below shows that
    // nothing was left waiting.
    input(left);
    m_game->HandleGameMessagesServer();
    EXPECT_EQ(left, net.mLastInput.mActionBits) << "a release of what was held before";
    m_game->m_networkMessages.clear();
    m_game->HandleGameMessagesServer();
    EXPECT_EQ(left, net.mLastInput.mActionBits);
}

// A player who leaves the host's match, by its quit coming through or by
// the networker's word that its link closed (addressed to the host alone):
// it stands still, its input and its positions stop, and only the word of
// a closed link is passed on, once, as the host's word of that player.
TEST_F(EventsTest, APlayerWhoLeftTheHostsMatchStandsStillAndIsNoLongerSent)
{
    struct Case
    {
        char const* name;
        int id;
        int to;
        std::size_t told;
    } const cases[] = {{"its own quit", 2, -2, 0u}, {"a closed link", 3, 0, 1u}};
    Players(4);
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        InputPackage walking;
        walking.mActionBits = InputPackage::MoveForward;
        // The player is walking when it leaves, so bits of 0 afterwards show that the host stopped
        // it and not that it had been standing all along.
        dynamic_cast<NetPlayer&>(P(c.id)).UseInputPackage(walking);
        network::NetworkMessage quit;
        network::PreparePlayerQuit(&quit, c.id);
        InputPackage left;
        left.mActionBits = InputPackage::MoveLeft;
        network::NetworkMessage steer;
        network::PreparePlayerInput(&steer, left, c.id);
        m_sent.clear();
        // The same quit arrives in three frames, each time with a steering package behind it. The
        // word of a closed link must still go out once and not three times, and the late input
        // must not set the player moving again.
        for (int frame = 0; frame < 3; ++frame)
        {
            Network(27, c.id, quit.mData);
            m_game->m_networkMessages.back().To = c.to;
            Network(35, c.id, steer.mData);
            m_game->HandleGameMessagesServer();
            EXPECT_TRUE(m_game->m_networkMessages.empty());
        }
        EXPECT_EQ(0, dynamic_cast<NetPlayer&>(P(c.id)).mLastInput.mActionBits);
        ASSERT_EQ(c.told, m_sent.size());
        if (c.told)
        {
            EXPECT_EQ(27, m_sent[0].Type);
            EXPECT_EQ(-1, m_sent[0].To);
            // The payload is the id in four bytes, written as eight hex digits: 00000003 for
            // player 3. To is -1 here, although the message that came in was addressed to 0.
            EXPECT_EQ("0000000" + std::to_string(c.id), Hex(m_sent[0].mData));
        }
    }
    m_sent.clear();
    // A last send time far in the past makes the next one due whatever the clock says.
    m_game->m_lastSendTime = -100000;
    m_game->ServerSendInfo();
    ASSERT_EQ(2u, m_sent.size()) << "only players 0 and 1 are still placed";
    EXPECT_EQ("00000000", Hex(m_sent[0].mData).substr(0, 8));
    EXPECT_EQ("00000001", Hex(m_sent[1].mData).substr(0, 8));
    // Those who left stay in the map, so their ids remain valid for events that still name them;
    // they are merely no longer sent.
    EXPECT_EQ(4u, m_game->m_players.size());
}

// On a client, the host's word that another player left lets that player
// go and the match goes on.
TEST_F(EventsTest, TheHostsWordThatAnotherPlayerLeftLetsItGoOnAClient)
{
    Menu()->MakeMenu("resources/gui/ingame.xml");
    m_game->m_state = InGameState;
    Players(3);
    m_game->m_localPlayerId = 1;
    InputPackage walking;
    walking.mActionBits = InputPackage::MoveForward;
    dynamic_cast<NetPlayer&>(P(2)).UseInputPackage(walking);
    network::NetworkMessage quit;
    network::PreparePlayerQuit(&quit, 2);
    // The sender is 0, but the payload names 2, and the payload decides who has left. Going by the
    // sender would end the match as if the host had quit.
    Network(27, 0, quit.mData);
    m_game->HandleGameMessagesClient();
    EXPECT_EQ(3, m_game->m_state);
    EXPECT_TRUE(m_game->m_networkMessages.empty());
    EXPECT_EQ(0, dynamic_cast<NetPlayer&>(P(2)).mLastInput.mActionBits);
}

// A thrown cream pie's hit lasts its 20 s of game time from the throw, and
// its end names the players it hit.
TEST_F(GagTest, AThrownCreamPiesHitEndsTwentySecondsAfterItLands)
{
    Throw(CreamPie);
    // The 20 seconds count from 501, when GagRule lands the pie, and not from the start of the
    // throw at 0, so the end is due at 20501.
    SetTime(501);
    m_game->GagRule(0);
    ASSERT_EQ(1u, m_game->m_gameMessages.size());
    // Both bytes are victims. A cream pie adds no value byte behind them, so the timer's data is
    // the same as the event's.
    EXPECT_EQ((std::vector<char>{1, 2}), m_game->m_gameMessages.front().mData);
    m_game->m_gameMessages.clear();
    RunTimersAt(501 + 19999);
    EXPECT_TRUE(Ended().empty());
    RunTimersAt(501 + 20000);
    ASSERT_EQ(1u, Ended().size());
    EXPECT_EQ(EffectCreamPie, Ended()[0].mValue);
    EXPECT_EQ((std::vector<char>{1, 2}), Ended()[0].mData);
    // A timer that has fired leaves the list, so the effect cannot end twice.
    EXPECT_TRUE(m_game->m_effectTimer.m_TimerEvents.empty());
}

} // namespace
