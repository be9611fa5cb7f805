// The lobby's ways in, its clearing and the host's and client's controls.
#include "LobbyFixture.h"

#include "graphics/Image.h"
#include "gui/frontend/LobbyFiles.h"
#include "gui/ZBDialog.h"
#include "gui/ZBHBox.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBRadioButton.h"
#include "gui/ZBVBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using lobby_test::LobbyTest;
using network::NetworkMessage;

// Looks the widget up in the menu that exists at the moment of the call. A test that destroys and
// remakes the menu must call it again and not go on with a pointer from before. The caller has to
// name T, as it cannot be worked out from the id.
template <typename T> T* W(std::string const& id)
{
    return GUI::ZBMenu::GetMenu()->widget<T>(id);
}

// Only the box's direct children count, compared by address; a widget inside a nested box is not
// found. Hidden lobby buttons are tested this way because hiding takes them out of their box.
bool Holds(GUI::ZBFrame const* box, GUI::ZBWidget const* w)
{
    auto const& list = box->widgets();
    return std::find(list.begin(), list.end(), w) != list.end();
}

// A message that does not unpack as chat gives a marker text, so the comparison fails with a
// readable value.
std::string ChatLine(NetworkMessage const& msg)
{
    std::string text;
    return network::UnpackTextMessage(msg, &text) ? text : "<not chat>";
}

// Lets a test count one kind of message without fixing what else was queued beside it.
int CountType(std::vector<NetworkMessage> const& sent, int type)
{
    return static_cast<int>(std::count_if(sent.begin(), sent.end(),
                                          [&](NetworkMessage const& m) { return m.Type == type; }));
}

TEST_F(LobbyTest, ClearLeavesOnlyTheHostsIdAndAnEmptyList)
{
    Lobby().EnterAsHost();
    // With the opened row the list holds the host, computer players and a row without a player, so
    // Clear has to remove every one of these kinds.
    Lobby().HandleOpenSlot();
    Lobby().Clear();
    EXPECT_EQ(Lobby().UsedIds(), 1);
    EXPECT_EQ(Lobby().NumUsedSlots(), 0);
    EXPECT_TRUE(W<GUI::ZBVBox>("lobby - players vbox")->widgets().empty());
    EXPECT_EQ(LabelText("lobby - local player color lbl"), "Color: Main 1");
    EXPECT_EQ(LabelText("lobby - item count lbl"), "10");
    // Row 0 is included: the host's id stays in use, but its row no longer carries it.
    for (int i = 0; i < cLobby::NumSlots; ++i)
        EXPECT_EQ(Lobby().slot(i).mNetworkId, -1) << i;
}

TEST_F(LobbyTest, HostingFillsTheOwnRowAndThreeComputerRows)
{
    Lobby().EnterAsHost();
    cLobby::Slot const& own = Lobby().slot(0);
    EXPECT_EQ(own.mName, "Hostess");
    EXPECT_EQ(own.mRankButton->text(), "3");
    EXPECT_TRUE(own.mReady);
    // The host cannot boot itself, so its own row is laid out without that button.
    EXPECT_FALSE(Holds(own.mHBox, own.mBootButton));
    for (int i = 1; i <= 3; ++i)
    {
        EXPECT_EQ(Lobby().slot(i).mName, "AI Player") << i;
        EXPECT_EQ(Lobby().slot(i).mKind, cLobby::ComputerSlot) << i;
        EXPECT_TRUE(Lobby().slot(i).mReady) << i;
    }
    EXPECT_EQ(Lobby().NumUsedSlots(), 4);
    // The list holds boxes for the four rows in use, not for all eight.
    EXPECT_EQ(W<GUI::ZBVBox>("lobby - players vbox")->widgets().size(), 4u);
    EXPECT_EQ(W<GUI::ZBPushButton>("lobby - go pb")->text(), "Go");
    EXPECT_EQ(m_game.roles, (std::vector<std::string>{"server"}));
}

TEST_F(LobbyTest, JoiningShowsReadyAndHidesTheHostsButtons)
{
    Lobby().EnterAsClient();
    EXPECT_EQ(W<GUI::ZBPushButton>("lobby - go pb")->text(), "Ready");
    auto* const slots = W<GUI::ZBHBox>("lobby - slots hbox");
    EXPECT_FALSE(Holds(slots, W<GUI::ZBWidget>("lobby - add ai pb")));
    EXPECT_FALSE(Holds(slots, W<GUI::ZBWidget>("lobby - open slot pb")));
    auto* const items = W<GUI::ZBHBox>("lobby - items hbox");
    // A client still sees the item count; only the button that changes it is taken away.
    EXPECT_TRUE(Holds(items, W<GUI::ZBWidget>("lobby - item count lbl")));
    EXPECT_FALSE(Holds(items, W<GUI::ZBWidget>("lobby - item more pb")));
    // A joining client has no rows of its own making. They come with the host's new player
    // messages, as the test of a client back from its match shows.
    EXPECT_TRUE(W<GUI::ZBVBox>("lobby - players vbox")->widgets().empty());
    EXPECT_EQ(m_game.roles, (std::vector<std::string>{"client"}));
}

TEST_F(LobbyTest, AutomaticPlayQueuesThirtyItemsBeforeTheStart)
{
    Lobby().EnterAsAuto();
    // All eight rows are computer players and ready, so no row can hold the start back.
    for (int i = 0; i < cLobby::NumSlots; ++i)
    {
        EXPECT_EQ(Lobby().slot(i).mKind, cLobby::ComputerSlot) << i;
        EXPECT_TRUE(Lobby().slot(i).mReady) << i;
    }
    auto const items = std::find_if(m_net.sent.begin(), m_net.sent.end(),
                                    [](NetworkMessage const& m) { return m.Type == 31; });
    auto const start = std::find_if(m_net.sent.begin(), m_net.sent.end(),
                                    [](NetworkMessage const& m) { return m.Type == 28; });
    // Both searches must have found something before their positions are compared and their
    // messages read.
    ASSERT_NE(items, m_net.sent.end());
    ASSERT_NE(start, m_net.sent.end());
    // Positions in the queue stand for sending order: the item count has to go out ahead of the
    // start.
    EXPECT_LT(items - m_net.sent.begin(), start - m_net.sent.begin());
    // The body is the count in hexadecimal: 1E is 16 + 14 = 30.
    EXPECT_EQ(Hex(*items), "0000001E");
    EXPECT_EQ(items->To, -2);
    EXPECT_EQ(start->To, -2);
    EXPECT_EQ(CountType(m_net.sent, 28), 1);
}

TEST_F(LobbyTest, ASecondPageBuildConnectsNothingTwice)
{
    // The page is built here once already, so EnterAsHost meets a finished page. If the buttons
    // were connected again, one click would run its handler twice.
    Lobby().InitalizePage();
    ASSERT_TRUE(Lobby().PageBuilt());
    Lobby().EnterAsHost();
    // Hosting queues messages of its own, so the list is emptied for the count to cover just the
    // click.
    m_net.sent.clear();
    W<GUI::ZBPushButton>("lobby - item more pb")->clicked.emit();
    EXPECT_EQ(CountType(m_net.sent, network::OptionUpdateType), 1);
    m_net.sent.clear();
    W<GUI::ZBPushButton>("lobby - add ai pb")->clicked.emit();
    EXPECT_EQ(CountType(m_net.sent, network::NewPlayerType), 1);
    // Hosting gives four rows and one click adds the fifth; a doubled connection would make six.
    EXPECT_EQ(Lobby().NumUsedSlots(), 5) << "one click, one computer player";
}

TEST_F(LobbyTest, FreeingThePageTwiceThenTheMenuIsClean)
{
    Lobby().EnterAsHost();
    // The page is freed before the menu, the order the tests of a return from a match keep too.
    // The second call must find nothing left to do.
    Lobby().FreePage();
    Lobby().FreePage();
    GUI::ZBMenu::DestroyMenu();
    // With the menu gone the lobby has no widgets to work on, and both calls must still run
    // through.
    Lobby().Update();
    Lobby().Clear();
    EXPECT_EQ(Lobby().NumUsedSlots(), 0);
}

TEST_F(LobbyTest, NoFreeRowShowsTheNoMoreSlotsDialog)
{
    Lobby().EnterAsHost();
    // Four rows from hosting and four more computer players fill the eight.
    for (int i = 0; i < 4; ++i)
        Lobby().HandleAddAI();
    ASSERT_EQ(Lobby().NumUsedSlots(), 8);
    auto* const dialog = W<GUI::ZBDialog>("lobby - no more slots dlg");
    // Opening a row and adding a computer player need a free row alike, so both must refuse in the
    // same way: dialog shown, nothing sent, count unchanged.
    for (auto handler : {&cLobby::HandleOpenSlot, &cLobby::HandleAddAI})
    {
        // Closed before each try, so the second handler has to show the dialog itself.
        dialog->deActivate();
        m_net.sent.clear();
        (Lobby().*handler)();
        EXPECT_TRUE(dialog->isActive());
        EXPECT_TRUE(m_net.sent.empty());
        EXPECT_EQ(Lobby().NumUsedSlots(), 8);
    }
}

TEST_F(LobbyTest, TheHostsGoWithAnOpenRowAsksThePlayersToGetReady)
{
    Lobby().EnterAsHost();
    // The host and its computer players are ready, which leaves the opened row as the only thing
    // to hold the start back.
    Lobby().HandleOpenSlot();
    m_net.sent.clear();
    Lobby().HandleGoPB();
    // The chat line is the single message, so no start was queued with it.
    ASSERT_EQ(m_net.sent.size(), 1u);
    EXPECT_EQ(ChatLine(m_net.sent[0]), "The host wants to start the match.");
    auto* const dialog = W<GUI::ZBDialog>("lobby - players not ready dlg");
    EXPECT_TRUE(dialog->isActive());
    EXPECT_EQ(dialog->text(), "One or more players are not ready");
}

// The Go counts every row but those a player left: a row opened for a
// newcomer, or a joined player not yet ready, holds the start back; a row
// whose player quit (or whose link closed) does not, however many there are.
TEST_F(LobbyTest, TheHostsGoPassesOverRowsThatPlayersLeft)
{
    struct Case
    {
        char const* what;
        int vacated;   // rows a joined, ready player then left
        int newcomers; // rows opened that nobody took
        int notReady;  // joined players who did not say they are ready
        bool starts;
    } const cases[] = {{"one row left", 1, 0, 0, true},
                       {"two rows left", 2, 0, 0, true},
                       {"a row left beside one for a newcomer", 1, 1, 0, false},
                       {"a row for a newcomer", 0, 1, 0, false},
                       {"a row left beside a player not ready", 1, 0, 1, false}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The cases share one lobby, so each depends on EnterAsHost starting again from the host's
        // row and three computer rows.
        Lobby().EnterAsHost();
        auto join = [&](bool ready)
        {
            // The count of used rows serves as the newcomer's id and is read before the row is
            // opened. After hosting it is 4, so the first to join is "P4" and its messages are
            // delivered as coming from 4.
            int const id = Lobby().NumUsedSlots();
            Lobby().HandleOpenSlot();
            NetworkMessage request;
            network::PrepareJoinRequest(&request, "P" + std::to_string(id), 1, 5000);
            Deliver(request, id);
            if (ready)
            {
                // The ready word comes after the join request, since until then the host has no
                // player under this id to mark.
                NetworkMessage word;
                network::PreparePlayerReady(&word);
                Deliver(word, id);
            }
            return id;
        };
        for (int i = 0; i < c.vacated; ++i)
        {
            int const id = join(true);
            NetworkMessage quit;
            network::PreparePlayerQuit(&quit, id);
            // The quit names the leaving player in its body and is addressed to 0, the host.
            quit.To = 0;
            Deliver(quit, id);
        }
        // Players who stay without saying ready join after the leavers have gone, and the untaken
        // rows are opened last, so no later join request can fill them.
        for (int i = 0; i < c.notReady; ++i)
            join(false);
        for (int i = 0; i < c.newcomers; ++i)
            Lobby().HandleOpenSlot();
        // The joins and quits made the host send messages too; only what Go queues is to be
        // counted.
        m_net.sent.clear();
        Lobby().HandleGoPB();
        // Start and dialog exclude each other: Go either queues one countdown or shows the dialog.
        EXPECT_EQ(CountType(m_net.sent, network::StartCountdownType), c.starts ? 1 : 0);
        EXPECT_EQ(W<GUI::ZBDialog>("lobby - players not ready dlg")->isActive(), !c.starts);
        // The lobby and its dialog live on into the next case, where a dialog left open would look
        // like a refusal.
        W<GUI::ZBDialog>("lobby - players not ready dlg")->deActivate();
    }
}

TEST_F(LobbyTest, AClientDeclaresItselfReadyOnce)
{
    Lobby().EnterAsClient();
    // The second press stands for an impatient player; it must not queue another ready message.
    Lobby().HandleGoPB();
    Lobby().HandleGoPB();
    EXPECT_EQ(CountType(m_net.sent, 25), 1);
    auto const ready = std::find_if(m_net.sent.begin(), m_net.sent.end(),
                                    [](NetworkMessage const& m) { return m.Type == 25; });
    // Readiness is told to the host alone, whose id is 0.
    EXPECT_EQ(ready->To, 0);
}

TEST_F(LobbyTest, BackSaysGoodbyeQuitsAndShowsTheProfilePage)
{
    Lobby().EnterAsHost();
    m_net.sent.clear();
    Lobby().HandleBackClicked();
    // The order matters: the farewell goes out before the quit, while the sender still counts as a
    // player.
    ASSERT_EQ(m_net.sent.size(), 2u);
    EXPECT_EQ(ChatLine(m_net.sent[0]), "I'm outta here!");
    EXPECT_EQ(m_net.sent[1].Type, 27);
    EXPECT_EQ(m_net.sent[1].To, -1);
    // The body is the id of the one who leaves, here the host's 0.
    EXPECT_EQ(Hex(m_net.sent[1]), "00000000");
    EXPECT_EQ(GUI::ZBMenu::GetMenu()->current()->name(), "Profsel");
    EXPECT_EQ(m_net.shutdowns, 1);
    // The number of flushes is left open, one being the least, while the connection must be shut
    // down exactly once.
    EXPECT_GE(m_net.flushes, 1);
    EXPECT_EQ(Lobby().NumUsedSlots(), 0);
}

TEST_F(LobbyTest, TheItemStepsAskForTheNewCountAndLeaveTheLabelToItsReturn)
{
    struct Case
    {
        char const* shown;
        bool more;
        // Steps are of 5 and stay within 5 and 30. From 10 the buttons ask for 15 or 5, and at
        // either end nothing is sent.
        int asked; // -1: nothing queued
    } const cases[] = {{"30", true, -1}, {"10", true, 15}, {"5", false, -1}, {"10", false, 5}};
    Lobby().EnterAsHost();
    for (Case const& c : cases)
    {
        NetworkMessage set;
        network::PrepareOptionUpdate(&set, std::stoi(c.shown));
        // The label is set by delivering the option message as the network would, since the step
        // handlers do not write it themselves.
        Deliver(set, 0);
        m_net.sent.clear();
        if (c.more)
            Lobby().HandleItemsMoreClicked();
        else
            Lobby().HandleItemsLessClicked();
        // Still the old count after the click. From 10, More queues a request for 15 and the label
        // goes on showing 10 until that message is delivered.
        EXPECT_EQ(LabelText("lobby - item count lbl"), c.shown);
        if (c.asked < 0)
        {
            EXPECT_TRUE(m_net.sent.empty()) << c.shown;
            // At a limit there is no message to unpack, so the checks below do not apply.
            continue;
        }
        ASSERT_EQ(m_net.sent.size(), 1u);
        int value = 0;
        ASSERT_TRUE(network::UnpackOptionUpdate(m_net.sent[0], &value));
        EXPECT_EQ(value, c.asked);
        EXPECT_EQ(m_net.sent[0].To, -2);
    }
}

TEST_F(LobbyTest, EachCharacterShowsItsGrades)
{
    struct Case
    {
        char const* button;
        char const* speed;
        char const* speedBar;
        char const* gag;
        char const* gagBar;
    } const cases[] = {
        {"lobby - local player cowboy pb", "F-", "resources/gui/fminusgrade.png", "A+",
         "resources/gui/aplusgrade.png"},
        {"lobby - local player tomboy pb", "C", "resources/gui/cgrade.png", "C",
         "resources/gui/cgrade.png"},
        {"lobby - local player greaser pb", "A-", "resources/gui/aminusgrade.png", "B-",
         "resources/gui/bminusgrade.png"},
        {"lobby - local player schoolgirl pb", "D", "resources/gui/dgrade.png", "F",
         "resources/gui/fgrade.png"},
    };
    Lobby().EnterAsHost();
    for (Case const& c : cases)
    {
        m_net.sent.clear();
        // Emitting the signal runs whatever the lobby connected to the button, with no mouse event
        // needed.
        W<GUI::ZBButton>(c.button)->clicked.emit();
        EXPECT_EQ(LabelText("lobby - local player speed grade lbl"), c.speed);
        EXPECT_EQ(LabelText("lobby - local player gag grade lbl"), c.gag);
        // The bar must match the letter beside it: "F-" goes with fminusgrade.png, "A+" with
        // aplusgrade.png.
        EXPECT_EQ(W<GUI::ZBLabel>("lobby - local player speed bar lbl")->image()->fileName(),
                  c.speedBar);
        EXPECT_EQ(W<GUI::ZBLabel>("lobby - local player gag bar lbl")->image()->fileName(),
                  c.gagBar);
        // One click tells the others once, although it changes several labels on the page.
        ASSERT_EQ(m_net.sent.size(), 1u) << c.button;
        EXPECT_EQ(m_net.sent[0].Type, 26);
    }
}

TEST_F(LobbyTest, TheRowsShowTheirButtonPicturesFromOneCopyOfEachFile)
{
    Lobby().EnterAsHost();
    std::string const file = "resources/gui/bootup.png";
    // A copy decoded by the test itself, to compare with what the button shows. The unique_ptr
    // owns it and frees it at the end.
    std::unique_ptr<Render::Texture::Image> const decoded(
        Render::Texture::Image::LoadTheImage(file));
    // The offsets below count four bytes to a pixel, which holds only for a 32-bit picture.
    ASSERT_TRUE(decoded && decoded->GetBpp() == 32);
    Render::Texture::Image const* shared = nullptr;
    for (int row = 1; row < cLobby::NumSlots; ++row)
    {
        auto* const boot = W<GUI::ZBPushButton>("lobby - slot " + std::to_string(row) + " boot pb");
        ASSERT_NE(boot, nullptr) << row;
        ASSERT_EQ(boot->imageUp()->fileName(), file);
        // One picture in main memory for every row's button.
        if (!shared)
            shared = boot->imageUp()->textureImage();
        EXPECT_EQ(boot->imageUp()->textureImage(), shared) << row;
        // And the button shows it.
        GUI::ZBImage const* const look = boot->composedImage();
        ASSERT_TRUE(look && look->textureImage()) << row;
        // The composed picture is a part of a larger page, and this rectangle says where in it.
        GUI::ZBImage::Rectangle const r = look->textureRect();
        Render::Texture::Image const* const page = look->textureImage();
        // One pixel from the middle is compared, away from the edges.
        int const x = decoded->m_Width / 2;
        int const y = decoded->m_Height / 2;
        // The picture begins one pixel in from the rectangle's corner, hence the + 1 on both axes.
        // With r at (10, 20) and the middle at (4, 3), the pixel is in column 15 of page row 24,
        // so its bytes start at (24 * page width + 15) * 4.
        unsigned char const* const shown =
            page->m_Data + ((r.y + 1 + y) * page->m_Width + r.x + 1 + x) * 4;
        unsigned char const* const wanted = decoded->m_Data + (y * decoded->m_Width + x) * 4;
        // The four bytes are compared as ints, so a failure prints numbers and not characters.
        EXPECT_EQ(std::vector<int>(shown, shown + 4), std::vector<int>(wanted, wanted + 4)) << row;
    }
    // If no row had a picture, the comparisons above would match null with null; this rules that
    // out.
    EXPECT_NE(shared, nullptr);
}

TEST_F(LobbyTest, TheColourArrowsGoRoundAndAnnounceTheColour)
{
    Lobby().EnterAsHost();
    m_net.sent.clear();
    // The host starts at colour 0, so a step left wraps round to the last one, 3, which is Brown.
    // The step right then wraps from 3 back to 0.
    Lobby().HandleLocalPlayerColorLeft();
    EXPECT_EQ(LabelText("lobby - local player color lbl"), "Color: Brown");
    Lobby().HandleLocalPlayerColorRight();
    EXPECT_EQ(LabelText("lobby - local player color lbl"), "Color: Main 1");
    ASSERT_EQ(m_net.sent.size(), 2u);
    // Starts at a value that is no colour, so the check cannot pass unless the unpacking wrote to
    // it. The outputs not wanted are passed as null.
    int colour = -1;
    ASSERT_TRUE(network::UnpackCharacterChange(m_net.sent[0], nullptr, nullptr, &colour));
    EXPECT_EQ(colour, 3);
}

TEST_F(LobbyTest, AClientNotYetAcceptedSendsNothingFromItsPickers)
{
    Lobby().EnterAsClient();
    // Entering as a client may queue messages, which are not the subject here. No join accept is
    // delivered, so the client has no row of its own whose change it could announce.
    m_net.sent.clear();
    Lobby().HandleVivodClicked();
    Lobby().HandleLocalPlayerColorRight();
    EXPECT_TRUE(m_net.sent.empty());
}

} // namespace

namespace
{

TEST_F(LobbyTest, TheRowButtonsStepAComputerPlayerAndBootIt)
{
    Lobby().EnterAsHost();
    cLobby::Slot const& row = Lobby().slot(2);
    // The computer player's character is not fixed in advance, so the expected one is worked out
    // from it: 1 goes to 2, and 3 goes round to 0.
    int const before = row.mCharacter;
    m_net.sent.clear();
    ::testing::internal::CaptureStdout();
    W<GUI::ZBButton>("lobby - slot 2 character pb")->clicked.emit();
    std::string const trace = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(row.mCharacter, (before + 1) % 4);
    // The button shows the character it stepped to, in each of its looks.
    auto* const character = W<GUI::ZBPushButton>("lobby - slot 2 character pb");
    for (GUI::ZBImage* look :
         {character->imageUp(), character->imageOver(), character->imageDown()})
        EXPECT_EQ(look->fileName(), LobbyFiles::MiniPicture(row.mCharacter));
    ASSERT_EQ(m_net.sent.size(), 1u);
    EXPECT_EQ(m_net.sent[0].Type, 26);
    // rfind with position 0 looks only at the start, so this asks whether the trace begins with
    // the text. The number that follows depends on the character and is left open.
    EXPECT_EQ(trace.rfind("sending slot id 2, character type ", 0), 0u) << trace;

    for (int i = 0; i < 5; ++i)
        W<GUI::ZBButton>("lobby - slot 2 rank pb")->clicked.emit();
    EXPECT_EQ(row.mRank, 1); // 1 → 2 → 3 → 4 → 5 → 1

    // The button in the host's own row does nothing: the host picks its character in its own
    // panel.
    int const character0 = Lobby().slot(0).mCharacter;
    W<GUI::ZBButton>("lobby - slot 0 character pb")->clicked.emit();
    EXPECT_EQ(Lobby().slot(0).mCharacter, character0);

    m_net.sent.clear();
    W<GUI::ZBButton>("lobby - slot 2 boot pb")->clicked.emit();
    EXPECT_EQ(row.mNetworkId, -1);
    // Four rows after hosting less the booted one.
    EXPECT_EQ(Lobby().NumUsedSlots(), 3);
    ASSERT_EQ(m_net.sent.size(), 1u);
    // The message names the booted row's id, 2.
    EXPECT_EQ(Hex(m_net.sent[0]), "00000002");
    EXPECT_TRUE(m_net.calls.empty()); // a computer player has no connection
}

} // namespace

namespace
{

TEST_F(LobbyTest, AfterAMatchTheHostKeepsItsRowsAndAnnouncesThemAgain)
{
    Lobby().EnterAsHost();
    // Leaves the host and computer player 1, then opens a row that nobody takes. The match return
    // must bring back the two and drop the open one, so the list has two rows below.
    Lobby().Boot(3);
    Lobby().Boot(2);
    Lobby().HandleOpenSlot();
    Lobby().FreePage();
    // Destroying the menu and making it again gives the lobby new widgets, as a return from a
    // match does. The rows must come from what the lobby itself remembers.
    GUI::ZBMenu::DestroyMenu();
    m_net.sent.clear();
    GUI::ZBMenu::GetMenu()->MakeMenu("resources/gui/frontend.xml");
    Lobby().RestoreLastState();

    ASSERT_TRUE(Lobby().PageBuilt());
    ASSERT_EQ(m_net.sent.size(), 3u); // two rows, then the own character
    int slot = -1;
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(m_net.sent[i].Type, 23);
        EXPECT_EQ(m_net.sent[i].To, -1);
        ASSERT_TRUE(
            network::UnpackNewPlayer(m_net.sent[i], nullptr, nullptr, nullptr, nullptr, &slot));
        // The rows are announced in row order, starting with the host's.
        EXPECT_EQ(slot, i);
    }
    auto const& rows = W<GUI::ZBVBox>("lobby - players vbox")->widgets();
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_TRUE(Lobby().slot(0).mReady);
    EXPECT_TRUE(Lobby().slot(1).mReady);
    // The new page's layout must again leave the boot button out of the host's row.
    EXPECT_FALSE(Holds(Lobby().slot(0).mHBox, Lobby().slot(0).mBootButton));
    EXPECT_EQ(W<GUI::ZBPushButton>("lobby - go pb")->text(), "Go");
    EXPECT_TRUE(Holds(W<GUI::ZBHBox>("lobby - slots hbox"), W<GUI::ZBWidget>("lobby - add ai pb")));
}

// A client back from a match it quit while the host plays on: the freshly
// loaded page shows the host's rows it knew (names, characters, ranks) and
// its own panel, and its Ready goes to the host and shows as a chat line.
TEST_F(LobbyTest, AClientBackFromItsMatchShowsTheRowsItKnewAndItsReadyIsHeard)
{
    Lobby().EnterAsClient();
    NetworkMessage accept;
    network::PrepareJoinAccept(&accept, 4000);
    // The accept's address gives the client its id, so row 2, "Hostess", becomes its own row.
    accept.To = 2;
    Deliver(accept, 0);
    struct Row
    {
        char const* name;
        int character, color, rank;
    } const rows[] = {
        {"Boss", 1, 0, 7}, {"AI Player", 3, 1, 1}, {"Hostess", 2, 3, 3}, {"Bob", 0, 2, 4}};
    for (int i = 0; i < 4; ++i)
    {
        NetworkMessage news;
        network::PrepareNewPlayer(&news, rows[i].name, rows[i].character, rows[i].color,
                                  rows[i].rank, i);
        // Delivered as coming from 0, the host, which is how a client learns of rows, its own
        // among them.
        Deliver(news, 0);
    }
    // The widths are taken while the first page still stands, to be compared with the rebuilt
    // page's.
    std::vector<double> pickers;
    for (char const* kind : {"tomboy", "greaser", "cowboy", "schoolgirl"})
        pickers.push_back(
            W<GUI::ZBRadioButton>(std::string("lobby - local player ") + kind + " pb")->width());
    Lobby().FreePage();
    GUI::ZBMenu::DestroyMenu();
    GUI::ZBMenu::GetMenu()->MakeMenu("resources/gui/frontend.xml");
    m_net.sent.clear();
    Lobby().RestoreLastState();

    ASSERT_TRUE(Lobby().PageBuilt());
    auto const& list = W<GUI::ZBVBox>("lobby - players vbox")->widgets();
    // Copied into a vector so that the boxes can be reached by index and matched to the rows in
    // order.
    std::vector<GUI::ZBWidget*> const shown(list.begin(), list.end());
    ASSERT_EQ(shown.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        cLobby::Slot const& s = Lobby().slot(i);
        EXPECT_EQ(shown[i], s.mHBox) << i;
        EXPECT_EQ(LabelText(LobbyFiles::NAME_PRE + std::to_string(i) + LobbyFiles::NAME_POST),
                  rows[i].name);
        EXPECT_EQ(s.mRankButton->text(), std::to_string(rows[i].rank)) << i;
        // Back in the layout for a used row, but without a boot button, since this player is a
        // client.
        EXPECT_TRUE(Holds(s.mHBox, s.mCharacterButton)) << i;
        EXPECT_FALSE(Holds(s.mHBox, s.mBootButton)) << i;
    }
    // The panel is filled from row 2 of the table: rank 3, character 2 and so the cowboy's speed
    // grade "F-", and colour 3, which is Brown.
    EXPECT_EQ(LabelText("lobby - local player name lbl"), "Hostess");
    EXPECT_EQ(LabelText("lobby - local player rank lbl"), "3");
    EXPECT_EQ(LabelText("lobby - local player speed grade lbl"), "F-");
    EXPECT_EQ(LabelText("lobby - local player color lbl"), "Color: Brown");
    EXPECT_EQ(W<GUI::ZBPushButton>("lobby - go pb")->text(), "Ready");
    // The character buttons show their pictures, not the page file's bare dots.
    int k = 0;
    // The kinds must come in the same order as in the loop that took the widths, as k pairs them
    // by position.
    for (char const* kind : {"tomboy", "greaser", "cowboy", "schoolgirl"})
        EXPECT_EQ(double(W<GUI::ZBRadioButton>(std::string("lobby - local player ") + kind + " pb")
                             ->width()),
                  pickers[k++])
            << kind;

    m_net.sent.clear();
    Lobby().HandleGoPB();
    ASSERT_EQ(CountType(m_net.sent, network::PlayerReadyType), 1);
    // Only the ready message has to go to the host; others queued by the same press are not
    // checked.
    for (NetworkMessage const& m : m_net.sent)
    {
        if (m.Type == network::PlayerReadyType)
        {
            EXPECT_EQ(m.To, 0);
        }
    }
    NetworkMessage line;
    network::PrepareTextMessage(&line, "Ready!");
    // Delivered as from id 2, the client's own. The text carries no name, so the lobby puts
    // "Hostess" in front from the row it restored.
    Deliver(line, 2);
    auto* const chat = W<GUI::ZBListBox>("lobby - chat messages lb");
    // Exactly one line: pressing Ready does not write to the list itself, the line appears when
    // the message arrives.
    ASSERT_EQ(chat->numChoices(), 1);
    EXPECT_EQ(chat->choiceFromIndex(0), "Hostess: Ready!");
}

} // namespace
