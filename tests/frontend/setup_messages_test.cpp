// The set-up messages between the lobbies: chat, readiness, character
// changes, quitting, the item count and the start of the match.
#include "LobbyFixture.h"

#include "gui/ZBDialog.h"
#include "gui/ZBHBox.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"
#include "gui/ZBVBox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using lobby_test::LobbyTest;
using network::NetworkMessage;

template <typename T> T* W(std::string const& id)
{
    return GUI::ZBMenu::GetMenu()->widget<T>(id);
}

NetworkMessage Request(std::string const& name)
{
    NetworkMessage msg;
    network::PrepareJoinRequest(&msg, name, 1, 1);
    return msg;
}

NetworkMessage Start()
{
    NetworkMessage msg;
    network::PrepareStartCountdown(&msg);
    return msg;
}

NetworkMessage Quit(int slot)
{
    NetworkMessage msg;
    network::PreparePlayerQuit(&msg, slot);
    return msg;
}

class SetupTest : public LobbyTest
{
protected:
    // Host in row 0, a joined client "Bob" in row 1, a computer player of
    // rank 3 in row 2, nothing else.
    void HostClientAndComputer()
    {
        // The boots leave only the host's row taken. One row is then opened, which Bob takes with
        // id 1, and the computer player lands in row 2. The other tests rely on these row numbers,
        // so the order of the calls counts.
        Lobby().EnterAsHost();
        for (int row : {3, 2, 1})
            Lobby().Boot(row);
        Lobby().HandleOpenSlot();
        Deliver(Request("Bob"), 1);
        Lobby().HandleAddAI();
        Lobby().Rank(2);
        Lobby().Rank(2);
        // Two rank steps must have brought the computer player to 3. A fatal assertion returns
        // from the function it stands in, so this helper has to stay void.
        ASSERT_EQ(Lobby().slot(2).mRank, 3);
        // The set-up sends messages and makes network calls of its own. They are dropped so that a
        // test finds only what it caused.
        m_net.sent.clear();
        m_net.calls.clear();
    }
};

TEST_F(SetupTest, TheStartHandsTheGameOnePlayerPerTakenRow)
{
    HostClientAndComputer();
    Deliver(Start(), 0);

    // Row 3 is not taken and gets no entry, so four rows give three options.
    ASSERT_EQ(m_game.options.size(), 3u);
    int const controls[3] = {FrontEnd::PlayerOption::Local, FrontEnd::PlayerOption::Network,
                             FrontEnd::PlayerOption::Computer};
    // The game gets the rank less one, so rank 3 becomes 2. Rows played by people pass 0.
    int const ai[3] = {0, 0, 2};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(m_game.options[i].control, controls[i]) << i;
        EXPECT_EQ(m_game.options[i].playerId, i);
        EXPECT_EQ(m_game.options[i].aiParameter, ai[i]) << i;
    }
    EXPECT_EQ(m_game.options[1].name, "Bob");
    // One list size per player, each the item count of 10 that a new lobby starts with.
    EXPECT_EQ(m_game.listSizes, (std::vector<int>{10, 10, 10}));
    EXPECT_EQ(GUI::ZBMenu::GetMenu()->current()->name(), "Loading Game");
    EXPECT_EQ(m_game.countdowns, 1);
}

TEST_F(SetupTest, TheStartSizesTheWindowByTheResolutionSetting)
{
    struct Case
    {
        cProfileManager::LEVEL level;
        int width, height;
    } const cases[] = {{cProfileManager::MEDIUM, 800, 600},
                       {cProfileManager::HIGH, 1024, 768},
                       {cProfileManager::LOW, 640, 480}};
    Lobby().EnterAsHost();
    for (Case const& c : cases)
    {
        m_profiles->SetResolution(c.level);
        // Emptied before each start, so that the single size expected below belongs to this
        // resolution.
        m_window->sizes.clear();
        Deliver(Start(), 0);
        ASSERT_EQ(m_window->sizes.size(), 1u);
        EXPECT_EQ(m_window->sizes[0], std::make_pair(c.width, c.height));
    }
}

TEST_F(SetupTest, StartAndItemCountFromAClientChangeNothing)
{
    Lobby().EnterAsHost();
    // The second argument of Deliver is the sender's id. Id 0 is the host, the only sender whose
    // start and item count take effect.
    Deliver(Start(), 1);
    NetworkMessage items;
    network::PrepareOptionUpdate(&items, 25);
    Deliver(items, 1);
    EXPECT_TRUE(m_game.options.empty());
    EXPECT_EQ(m_game.countdowns, 0);
    EXPECT_EQ(LabelText("lobby - item count lbl"), "10");
    // The very message that was ignored from id 1 now works from id 0, so it was the sender and
    // not the content that had it refused.
    Deliver(items, 0);
    EXPECT_EQ(LabelText("lobby - item count lbl"), "25");
    Deliver(Start(), 0);
    // The changed count must reach the game as well as the label.
    EXPECT_EQ(m_game.listSizes.front(), 25);
}

TEST_F(SetupTest, AChatLineShowsTheSpeakersNameAndComesOnlyFromARow)
{
    Lobby().EnterAsHost();
    for (int row : {3, 2})
        Lobby().Boot(row);
    Lobby().HandleOpenSlot();
    Deliver(Request("Bob"), 2);
    NetworkMessage chat;
    // The message carries only the text. The "Bob" in the shown line comes from the row that holds
    // the sender's id.
    network::PrepareTextMessage(&chat, "hi");
    Deliver(chat, 2);
    Deliver(chat, 6); // no row holds id 6
    auto* const list = W<GUI::ZBListBox>("lobby - chat messages lb");
    // Two lines were delivered and one is listed: the one from id 6 was dropped.
    ASSERT_EQ(list->numChoices(), 1);
    EXPECT_EQ(list->choiceFromIndex(0), "Bob: hi");
}

TEST_F(SetupTest, QuittingOpensTheRightDialogOrReopensTheRow)
{
    HostClientAndComputer();
    auto* const booted = W<GUI::ZBDialog>("lobby - booted dlg");
    Deliver(Quit(0), 0);
    EXPECT_TRUE(booted->isActive()); // on the host id 0 is its own

    Deliver(Quit(1), 1);
    cLobby::Slot const& row = Lobby().slot(1);
    EXPECT_EQ(row.mKind, cLobby::OpenSlot);
    EXPECT_EQ(row.mName, "Open");
    // The reopened row keeps id 1, which the next joiner takes over.
    EXPECT_EQ(row.mNetworkId, 1);
    // The order is part of the check: the leaver's link is removed before the id is allowed again.
    EXPECT_EQ(m_net.calls, (std::vector<std::string>{"remove 1", "allow 1"}));
    auto const& rows = W<GUI::ZBVBox>("lobby - players vbox")->widgets();
    // An open row is still shown in the players' list, so its box must not have been taken out.
    EXPECT_NE(std::find(rows.begin(), rows.end(), row.mHBox), rows.end());

    m_net.sent.clear();
    // Carol arrives with the id Bob had and must get his old row, which shows that the quit really
    // freed it.
    Deliver(Request("Carol"), 1);
    EXPECT_EQ(Lobby().slot(1).mName, "Carol");
    ASSERT_FALSE(m_net.sent.empty());
    EXPECT_EQ(m_net.sent[0].Type, 21);
}

TEST_F(SetupTest, OnAClientTheOwnIdBootsAndTheHostsIdEndsTheGame)
{
    Lobby().EnterAsClient();
    NetworkMessage accept;
    network::PrepareJoinAccept(&accept, 4000);
    // The id an acceptance is addressed to becomes the client's own, so a quit for slot 2 later
    // means this client.
    accept.To = 2;
    Deliver(accept, 0);
    NetworkMessage news;
    // The last argument is the slot, so this other player sits in row 3.
    network::PrepareNewPlayer(&news, "Three", 0, 0, 1, 3);
    Deliver(news, 0);

    Deliver(Quit(2), 0);
    EXPECT_TRUE(W<GUI::ZBDialog>("lobby - booted dlg")->isActive());
    Deliver(Quit(0), 0);
    EXPECT_TRUE(W<GUI::ZBDialog>("lobby - server quit dlg")->isActive());
    // Neither this client nor the host is meant by slot 3, so the row is simply opened.
    Deliver(Quit(3), 0);
    EXPECT_EQ(Lobby().slot(3).mKind, cLobby::OpenSlot);
    EXPECT_TRUE(W<GUI::ZBVBox>("lobby - players vbox")->widgets().empty());
}

TEST_F(SetupTest, ChangesAboutAnotherRowCountOnlyFromTheHostOrThatPlayer)
{
    Lobby().EnterAsHost();
    Lobby().Boot(3);
    Lobby().HandleOpenSlot();
    Deliver(Request("Three"), 3);
    struct Case
    {
        int from;
        // For row 3, a message from id 2 is refused, while its own player (3) and the host (0) are
        // obeyed.
        bool applied;
    } const cases[] = {{2, false}, {3, true}, {0, true}};
    int character = 0;
    for (Case const& c : cases)
    {
        // Always another character than the present one, within 0 to 3, so 3 is followed by 0. If
        // the row has it after the delivery, the message was applied.
        character = (Lobby().slot(3).mCharacter + 1) % 4;
        NetworkMessage change;
        network::PrepareCharacterChange(&change, 3, character, 1);
        Deliver(change, c.from);
        EXPECT_EQ(Lobby().slot(3).mCharacter == character, c.applied) << c.from;
    }
    NetworkMessage bad;
    // The sender is entitled to change this row, so it is the character 7, outside 0 to 3, that
    // gets the message refused. The row keeps the last one the host set.
    network::PrepareCharacterChange(&bad, 3, 7, 1);
    Deliver(bad, 3);
    EXPECT_EQ(Lobby().slot(3).mCharacter, character);

    m_net.calls.clear();
    // The same rule holds for quits: id 2 cannot remove the player of row 3, and the network is
    // not touched.
    Deliver(Quit(3), 2);
    EXPECT_EQ(Lobby().slot(3).mKind, cLobby::NetworkSlot);
    EXPECT_TRUE(m_net.calls.empty());
}

TEST_F(SetupTest, ReadinessMarksTheSendersRowForTheHostsGo)
{
    Lobby().EnterAsHost();
    Lobby().Boot(3);
    Lobby().HandleOpenSlot();
    Deliver(Request("Three"), 3);
    NetworkMessage ready;
    network::PreparePlayerReady(&ready);
    m_net.sent.clear();
    Lobby().HandleGoPB();
    // While the joined player is not ready, the host's go must not send the start, which is type
    // 28.
    EXPECT_TRUE(std::none_of(m_net.sent.begin(), m_net.sent.end(),
                             [](NetworkMessage const& m) { return m.Type == 28; }));
    Deliver(ready, 3);
    EXPECT_TRUE(Lobby().slot(3).mReady);
    m_net.sent.clear();
    Lobby().HandleGoPB();
    ASSERT_EQ(m_net.sent.size(), 1u);
    EXPECT_EQ(m_net.sent[0].Type, 28);
    // A recipient of -2 means everyone with the host included, unlike -1, which means the others.
    // The host thus starts on the same message as its clients.
    EXPECT_EQ(m_net.sent[0].To, -2);
}

TEST_F(SetupTest, MessagesOtherThanTheLobbysArePassedOverAndNothingIsRemoved)
{
    Lobby().EnterAsHost();
    NetworkMessage items;
    network::PrepareOptionUpdate(&items, 20);
    NetworkMessage other;
    other.Type = 29;
    NetworkMessage game;
    game.Type = 30;
    // Put straight into the game's queue, with the lobby's message between two that are not its
    // own. The update has to step over the first to reach it.
    for (NetworkMessage m : {other, items, game})
        m_game.messages.push_back(m);
    Lobby().Update();
    // The lobby reads the queue without taking anything out, its own message included, so the
    // other readers still find theirs.
    EXPECT_EQ(m_game.messages.size(), 3u);
    EXPECT_EQ(LabelText("lobby - item count lbl"), "20");
}

TEST_F(SetupTest, AJoinerIntoARowFreedByAQuitStartsNotReady)
{
    HostClientAndComputer();
    NetworkMessage ready;
    network::PreparePlayerReady(&ready);
    Deliver(ready, 1);
    // Makes sure the flag was set, or its absence after the change of players would prove nothing.
    ASSERT_TRUE(Lobby().slot(1).mReady);
    Deliver(Quit(1), 1);
    Deliver(Request("Carol"), 1);
    EXPECT_FALSE(Lobby().slot(1).mReady);
    m_net.sent.clear();
    Lobby().HandleGoPB();
    EXPECT_TRUE(std::none_of(m_net.sent.begin(), m_net.sent.end(),
                             [](NetworkMessage const& m) { return m.Type == 28; }));
    // The go is answered with the dialog, so Bob's readiness did not count for Carol.
    EXPECT_TRUE(W<GUI::ZBDialog>("lobby - players not ready dlg")->isActive());
}

// A quit addressed to the host alone (the networker's word that a link has
// closed) frees the row as a quit does, and the host tells the others; a
// second word of the same leaver, or one of a row nobody holds, tells
// nobody anything.
TEST_F(SetupTest, AQuitToldOnlyToTheHostFreesTheRowAndTheHostTellsTheOthers)
{
    HostClientAndComputer();
    NetworkMessage told = Quit(1);
    // Recipient 0 is the host alone. The clients have not heard of this quit, so the host must
    // pass it on.
    told.To = 0;
    Deliver(told, 1);
    EXPECT_EQ(Lobby().slot(1).mKind, cLobby::OpenSlot);
    EXPECT_EQ(Lobby().slot(1).mName, "Open");
    EXPECT_EQ(m_net.calls, (std::vector<std::string>{"remove 1", "allow 1"}));
    ASSERT_EQ(m_net.sent.size(), 1u);
    EXPECT_EQ(m_net.sent[0].Type, 27);
    EXPECT_EQ(m_net.sent[0].To, -1);
    // The payload is the slot number 1, written as eight hex digits.
    EXPECT_EQ(Hex(m_net.sent[0]), "00000001");

    m_net.sent.clear();
    m_net.calls.clear();
    // The row is already open, so the repeated quit must not be passed on again.
    Deliver(told, 1);
    EXPECT_TRUE(m_net.sent.empty());
    told = Quit(5);
    told.To = 0;
    m_net.calls.clear();
    Deliver(told, 5);
    // The link of id 5 is still removed, but without a row there is no id to allow again and
    // nobody to tell about.
    EXPECT_EQ(m_net.calls, (std::vector<std::string>{"remove 5"}));
    EXPECT_TRUE(m_net.sent.empty());
}

// A player who left its lobby during the host's match: after the match the
// host announces its rows again, the leaver's among them, and then reads
// the quit that came meanwhile. The others hear the row is gone after they
// heard it announced.
TEST_F(SetupTest, AQuitReadAfterTheRowsWereAnnouncedAgainIsToldToTheOthers)
{
    HostClientAndComputer();
    // The rows point to boxes that belong to the menu, so the lobby lets go of its page before the
    // menu is destroyed and built anew.
    Lobby().FreePage();
    GUI::ZBMenu::DestroyMenu();
    GUI::ZBMenu::GetMenu()->MakeMenu("resources/gui/frontend.xml");
    m_net.sent.clear();
    Lobby().RestoreLastState();
    Deliver(Quit(1), 1);
    EXPECT_EQ(Lobby().slot(1).mKind, cLobby::OpenSlot);
    // The value -1 stands for not seen. Message positions start at 0, so the checks after the loop
    // also fail if either message is missing.
    int announced = -1, gone = -1;
    for (std::size_t i = 0; i < m_net.sent.size(); ++i)
    {
        // Set anew for each message, so that a slot unpacked earlier cannot count for a later one.
        int slot = -1;
        NetworkMessage const& m = m_net.sent[i];
        if (m.Type == network::NewPlayerType &&
            network::UnpackNewPlayer(m, nullptr, nullptr, nullptr, nullptr, &slot) && slot == 1)
            announced = static_cast<int>(i);
        if (m.Type == network::PlayerQuitType && network::UnpackPlayerQuit(m, &slot) && slot == 1 &&
            m.To == -1)
            gone = static_cast<int>(i);
    }
    EXPECT_GE(announced, 0);
    EXPECT_GT(gone, announced) << "the others still see the leaver's row";
}

// The host's quit to everyone is the end of its match; its quit to the
// others is its leaving.
TEST_F(SetupTest, AClientInTheLobbyIsToldTheHostHasGoneOnlyWhenItLeaves)
{
    Lobby().EnterAsClient();
    NetworkMessage accept;
    network::PrepareJoinAccept(&accept, 4000);
    accept.To = 2;
    Deliver(accept, 0);
    auto* const gone = W<GUI::ZBDialog>("lobby - server quit dlg");
    NetworkMessage matchQuit = Quit(0);
    // Addressed to everyone, this quit ends the match only: the client stays in the lobby with its
    // network running.
    matchQuit.To = -2;
    Deliver(matchQuit, 0);
    EXPECT_FALSE(gone->isActive());
    EXPECT_EQ(m_net.shutdowns, 0);
    // The same quit without the changed recipient is the host's leaving, and now the dialog must
    // open.
    Deliver(Quit(0), 0);
    EXPECT_TRUE(gone->isActive());
}

} // namespace
