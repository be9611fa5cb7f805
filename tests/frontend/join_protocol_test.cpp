// Joining the lobby: the host's answer to a join request, a client's
// handling of a refusal and of the host's announcements.
#include "LobbyFixture.h"

#include "gui/ZBDialog.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBRadioButton.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using lobby_test::LobbyTest;
using network::NetworkMessage;

// Builds only the request itself. Who it comes from is not part of it: the tests give the sender's
// id as the second argument of Deliver.
NetworkMessage Request(std::string const& name, int rank, int port)
{
    NetworkMessage msg;
    network::PrepareJoinRequest(&msg, name, rank, port);
    return msg;
}

// An option update carrying the item count n; a host that has taken it in passes the count on to
// later joiners.
NetworkMessage Items(int n)
{
    NetworkMessage msg;
    network::PrepareOptionUpdate(&msg, n);
    msg.To = -2;
    return msg;
}

// Tests start either from HostWithOpenSlot2 or from EnterAsClient, feed messages in with Deliver
// and read the answers from m_net.sent in the order they were queued.
class JoinTest : public LobbyTest
{
protected:
    // Host with its own row 0, a computer player in row 1, row 2 open for
    // id 2 and the item count at 12.
    void HostWithOpenSlot2()
    {
        // Rows 1 to 3 start as computer players. Booting 3 and 2 frees them, and opening one slot
        // then takes the lower free row, which is row 2; row 3 stays free.
        Lobby().EnterAsHost();
        Lobby().Boot(3);
        Lobby().Boot(2);
        Lobby().HandleOpenSlot();
        Deliver(Items(12), 0);
        ASSERT_EQ(Lobby().slot(2).mKind, cLobby::OpenSlot);
        ASSERT_EQ(Lobby().slot(2).mNetworkId, 2);
        // Tests count and index the sent messages, so what the setup itself queued must go first.
        m_net.sent.clear();
    }
};

TEST_F(JoinTest, TheHostAnswersAJoinerWithAcceptTheSlotTableAndTheItemCount)
{
    HostWithOpenSlot2();
    Deliver(Request("Bob", 3, 5000), 2);

    // One accept, one announcement for each of the three used rows, and one option update. The
    // payload checks below index into this order.
    ASSERT_EQ(m_net.sent.size(), 5u);
    std::vector<int> types;
    for (NetworkMessage const& m : m_net.sent)
    {
        types.push_back(m.Type);
        EXPECT_EQ(m.To, 2) << "type " << m.Type;
    }
    EXPECT_EQ(types, (std::vector<int>{21, 23, 23, 23, 31}));
    EXPECT_EQ(Hex(m_net.sent[0]), "00000FA0"); // the host's UDP port 4000
    int slot = -1;
    // Null is passed for the fields not wanted here; only the slot is read back.
    ASSERT_TRUE(network::UnpackNewPlayer(m_net.sent[1], nullptr, nullptr, nullptr, nullptr, &slot));
    EXPECT_EQ(slot, 0);
    ASSERT_TRUE(network::UnpackNewPlayer(m_net.sent[2], nullptr, nullptr, nullptr, nullptr, &slot));
    EXPECT_EQ(slot, 1);
    // The name's length 3, the bytes of "Bob", then character 0, colour 0, rank 3 and slot 2, each
    // number in four bytes with the high byte first. The joiner's own row is thus already filled
    // when the table goes out.
    EXPECT_EQ(Hex(m_net.sent[3]), "00000003426F6200000000000000000000000300000002");
    EXPECT_EQ(Hex(m_net.sent[4]), "0000000C");

    cLobby::Slot const& row = Lobby().slot(2);
    EXPECT_EQ(row.mKind, cLobby::NetworkSlot);
    EXPECT_EQ(row.mName, "Bob");
    EXPECT_EQ(row.mRank, 3);
}

// Only an id whose own row is still open may join; any other request must neither be answered nor
// change a row.
TEST_F(JoinTest, RequestsThatDoNotFitAnOpenSlotQueueNothing)
{
    HostWithOpenSlot2();
    // Bob takes the only open row first, so that the "second request" case comes from an id whose
    // row is no longer open.
    Deliver(Request("Bob", 3, 5000), 2);
    m_net.sent.clear();

    struct Case
    {
        char const* what;
        int from;
    } const cases[] = {{"second request", 2}, {"id without a row", 9}, {"computer row", 1},
                       {"host's own row", 0}, {"negative id", -1},     {"free row", 5}};
    for (Case const& c : cases)
    {
        Deliver(Request("Mallory", 9, 1), c.from);
        EXPECT_TRUE(m_net.sent.empty()) << c.what;
    }
    // Silence alone is not enough: a second request from id 2 could still have overwritten the
    // name in the row.
    EXPECT_EQ(Lobby().slot(2).mName, "Bob");
}

TEST_F(JoinTest, AJoinIntoSlot2IsAnnouncedToTheClientsAlreadyIn)
{
    Lobby().EnterAsHost();
    // With all three computer players gone, the three openings below fill rows 1, 2 and 3.
    for (int row : {3, 2, 1})
        Lobby().Boot(row);
    for (int i = 0; i < 3; ++i)
        Lobby().HandleOpenSlot();
    // Ids 1 and 3 join first and leave row 2 between them, so the announcement has to reach a
    // client below the joiner's row and one above it.
    Deliver(Request("One", 1, 1), 1);
    Deliver(Request("Three", 1, 1), 3);
    m_net.sent.clear();

    Deliver(Request("Two", 1, 1), 2);
    ASSERT_GE(m_net.sent.size(), 3u);
    // The accept comes first, as in the test above. The clients already in are told next, in row
    // order, and only then does the joiner hear more.
    EXPECT_EQ(m_net.sent[1].Type, 23);
    EXPECT_EQ(m_net.sent[1].To, 1);
    EXPECT_EQ(m_net.sent[2].Type, 23);
    EXPECT_EQ(m_net.sent[2].To, 3);
    EXPECT_EQ(m_net.sent[3].To, 2);
}

TEST_F(JoinTest, ARefusalShowsItsReasonAndEndsTheNetworking)
{
    // Only 3 and 4 have a text of their own here. The number comes from the peer, so negative,
    // unlisted and very large values must all end at "Unknown".
    struct Case
    {
        int reason;
        char const* text;
    } const cases[] = {{4, "Reason: Timed out"},       {3, "Reason: No open slots"},
                       {0, "Reason: Unknown"},         {7, "Reason: Unknown"},
                       {-1, "Reason: Unknown"},        {5, "Reason: Unknown"},
                       {0x7fffffff, "Reason: Unknown"}};
    Lobby().EnterAsClient();
    auto* const dialog = GUI::ZBMenu::GetMenu()->widget<GUI::ZBDialog>("lobby - join deny dlg");
    ASSERT_NE(dialog, nullptr);
    int shutdowns = m_net.shutdowns;
    for (Case const& c : cases)
    {
        // Closed before each case, so an active dialog afterwards was opened by this refusal and
        // not left over from the one before.
        dialog->deActivate();
        NetworkMessage deny;
        network::PrepareJoinDeny(&deny, c.reason);
        Deliver(deny, 0);
        EXPECT_EQ(dialog->text(), c.text);
        EXPECT_TRUE(dialog->isActive()) << c.reason;
        // The expected count goes up with each case: every refusal shuts the network down exactly
        // once more.
        EXPECT_EQ(m_net.shutdowns, ++shutdowns);
    }
}

TEST_F(JoinTest, TheClientsOwnAnnouncementFillsItsPanelAndAnnouncesItsCharacter)
{
    Lobby().EnterAsClient();
    m_net.id = 2;
    NetworkMessage accept;
    // The accept has to come first: the client must know that it is player 2 before an
    // announcement for row 2 can count as its own.
    network::PrepareJoinAccept(&accept, 4000);
    accept.To = 2;
    Deliver(accept, 0);
    ASSERT_EQ(Lobby().LocalPlayerId(), 2);
    m_net.sent.clear();

    NetworkMessage news;
    // Character 3, colour 2, rank 5, slot 2. The panel and the character change sent in reply are
    // checked against these numbers.
    network::PrepareNewPlayer(&news, "Whoever", 3, 2, 5, 2);
    news.To = 2;
    Deliver(news, 0);

    EXPECT_EQ(LabelText("lobby - local player color lbl"), "Color: Gray");
    EXPECT_EQ(LabelText("lobby - local player rank lbl"), "5");
    auto* const rank =
        GUI::ZBMenu::GetMenu()->widget<GUI::ZBLabel>("lobby - local player rank lbl");
    ASSERT_NE(rank->image(), nullptr);
    EXPECT_EQ(rank->image()->fileName(), "resources/gui/rank.png");
    // The message said "Whoever", so the panel's name does not come from the announcement.
    EXPECT_EQ(LabelText("lobby - local player name lbl"), "Hostess");
    auto* const schoolgirl =
        GUI::ZBMenu::GetMenu()->widget<GUI::ZBRadioButton>("lobby - local player schoolgirl pb");
    EXPECT_TRUE(schoolgirl->isChecked());
    ASSERT_EQ(m_net.sent.size(), 1u);
    // Type 26 is the character change. It repeats the slot, character and colour that the host has
    // just announced.
    EXPECT_EQ(m_net.sent[0].Type, 26);
    EXPECT_EQ(m_net.sent[0].To, -2);
    int slot = 0, character = 0, color = 0;
    ASSERT_TRUE(network::UnpackCharacterChange(m_net.sent[0], &slot, &character, &color));
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(character, 3);
    EXPECT_EQ(color, 2);
}

TEST_F(JoinTest, AnotherPlayersAnnouncementLeavesTheLocalPanelAlone)
{
    Lobby().EnterAsClient();
    NetworkMessage accept;
    network::PrepareJoinAccept(&accept, 4000);
    accept.To = 2;
    Deliver(accept, 0);
    m_net.sent.clear();

    NetworkMessage news;
    // Slot 5 is not the local player's row 2, so only the table may change. The panel keeps what
    // it showed before any announcement of its own, and no character change goes out.
    network::PrepareNewPlayer(&news, "Other", 1, 3, 4, 5);
    Deliver(news, 0);
    EXPECT_EQ(Lobby().slot(5).mName, "Other");
    EXPECT_EQ(LabelText("lobby - local player color lbl"), "Color: Main 1");
    EXPECT_EQ(LabelText("lobby - local player name lbl"), "");
    EXPECT_TRUE(m_net.sent.empty());
}

TEST_F(JoinTest, AnnouncementsOutOfRangeOrFromAClientAreDropped)
{
    Lobby().EnterAsClient();
    // Each case breaks one rule and keeps the other values valid, so nothing else can explain the
    // drop. The last one is well formed but comes from id 3, while announcements count only from
    // the host, id 0.
    struct Case
    {
        char const* what;
        int character, color, slot, from;
    } const cases[] = {{"slot 8", 0, 0, 8, 0},
                       {"slot -1", 0, 0, -1, 0},
                       {"character 4", 4, 0, 1, 0},
                       {"colour 9", 0, 9, 1, 0},
                       {"from a client", 0, 0, 1, 3}};
    for (Case const& c : cases)
    {
        NetworkMessage news;
        network::PrepareNewPlayer(&news, "X", c.character, c.color, 1, c.slot);
        Deliver(news, c.from);
        // All cases share one lobby, so a row filled by mistake would also fail the cases after
        // it.
        EXPECT_EQ(Lobby().NumUsedSlots(), 0) << c.what;
    }
}

} // namespace

namespace
{

TEST_F(JoinTest, RanksFromPeersAreShownWithinTheRanksAProfileCanReach)
{
    // Ranks are held to 1 through 999: 0 and -5 become 1, 1000 becomes 999. The smallest int is
    // written as a subtraction because 2147483648 does not fit an int literal.
    struct Case
    {
        int sent;
        char const* shown;
    } const cases[] = {{-5, "1"},
                       {0, "1"},
                       {1, "1"},
                       {7, "7"},
                       {999, "999"},
                       {1000, "999"},
                       {-2147483647 - 1, "1"},
                       {2147483647, "999"}};
    for (Case const& c : cases)
    {
        // The client's own row and panel.
        Lobby().EnterAsClient();
        NetworkMessage accept;
        network::PrepareJoinAccept(&accept, 4000);
        accept.To = 2;
        Deliver(accept, 0);
        NetworkMessage own;
        network::PrepareNewPlayer(&own, "Me", 0, 0, c.sent, 2);
        Deliver(own, 0);
        // The limit must hold in the panel, on the row's button and in the stored rank, not merely
        // in one display.
        EXPECT_EQ(LabelText("lobby - local player rank lbl"), c.shown) << c.sent;
        EXPECT_EQ(Lobby().slot(2).mRankButton->text(), c.shown) << c.sent;
        EXPECT_EQ(std::to_string(Lobby().slot(2).mRank), c.shown) << c.sent;
        // Another player's row on the client.
        NetworkMessage other;
        network::PrepareNewPlayer(&other, "Other", 1, 0, c.sent, 4);
        Deliver(other, 0);
        EXPECT_EQ(Lobby().slot(4).mRankButton->text(), c.shown) << c.sent;
        // A joiner's row on the host.
        HostWithOpenSlot2();
        // The same limit on the host's side, where the rank arrives in a join request instead of
        // an announcement.
        Deliver(Request("Bob", c.sent, 5000), 2);
        EXPECT_EQ(Lobby().slot(2).mRankButton->text(), c.shown) << c.sent;
        EXPECT_EQ(std::to_string(Lobby().slot(2).mRank), c.shown) << c.sent;
    }
}

TEST_F(JoinTest, AHostWithoutAUdpPortLeavesTheRowOpenAndSaysSo)
{
    HostWithOpenSlot2();
    // The accept carries the host's UDP port, so without one there is nothing to answer with, and
    // the row must not be taken.
    m_net.udpPortFails = true;
    testing::internal::CaptureStderr();
    Deliver(Request("Bob", 3, 5000), 2);
    std::string const err = testing::internal::GetCapturedStderr();
    // One newline means one line of complaint for one failed join.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("UDP"), std::string::npos) << err;
    EXPECT_TRUE(m_net.sent.empty());
    EXPECT_EQ(Lobby().slot(2).mKind, cLobby::OpenSlot);
    // Once the port is there, the same joiner is taken in.
    m_net.udpPortFails = false;
    // This works only because the failed attempt left the row open; a row already taken would
    // ignore the request.
    Deliver(Request("Bob", 3, 5000), 2);
    EXPECT_EQ(Lobby().slot(2).mKind, cLobby::NetworkSlot);
}

TEST_F(JoinTest, AHugeNameOrAShortPayloadIsDroppedWhole)
{
    HostWithOpenSlot2();
    // A name that is all there but far too long, a name that claims 3 letters and brings 2, and a
    // payload without even a length.
    std::vector<std::vector<char>> const payloads = {
        []
        {
            // The length bytes 00 10 00 00 give 1048576, which is 1 << 20. That many letters and 8
            // bytes more do follow, so the size is the reason to drop it, not missing data.
            std::vector<char> p = {0x00, 0x10, 0x00, 0x00}; // a 1 MB name
            p.resize(4 + (1u << 20) + 8, 'x');
            return p;
        }(),
        {0x00, 0x00, 0x00, 0x03, 'B', 'o'},
        {},
    };
    for (auto const& payload : payloads)
    {
        // Filled by hand, because the lengths have to disagree with the data or be absurd.
        network::NetworkMessage msg;
        msg.Type = network::JoinRequestType;
        msg.mData = payload;
        Deliver(msg, 2);
        EXPECT_TRUE(m_net.sent.empty()) << payload.size();
        EXPECT_EQ(Lobby().slot(2).mKind, cLobby::OpenSlot);
    }
}

} // namespace
