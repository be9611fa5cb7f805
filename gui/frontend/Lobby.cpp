// cLobby: life cycle, the ways into the lobby, the page and the dispatch
// and handling of received lobby messages.
#include "gui/frontend/Lobby.h"
#include "gui/frontend/FrontEndGamePort.h"
#include "gui/frontend/LobbyFiles.h"
#include "gui/frontend/FrontEndNetworkPort.h"
#include "gui/frontend/ProfileSlot.h"

#include "gui/ZBDialog.h"
#include "gui/ZBHBox.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBListBox.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBRadioButton.h"
#include "gui/ZBText.h"
#include "gui/ZBVBox.h"
#include "platform/GameWindow.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include <iostream>
#include <sstream>

using namespace LobbyFiles;

// Null until GetLobby first runs and again after DestroyLobby.
cLobby* cLobby::mInstance = nullptr;

namespace
{

// A null label, or one without a text object, reads as an empty string, so callers need no test of
// their own.
std::string LabelText(GUI::ZBLabel const* label)
{
    return label && label->text() ? label->text()->text() : std::string();
}

// Slot numbers arrive in network messages, so the handlers call this before they index mSlots with
// one.
bool ValidSlot(int slot)
{
    return slot >= 0 && slot < cLobby::NumSlots;
}

// One range serves both the character and the colour, since each has four values, 0 to 3.
bool ValidChoice(int value)
{
    return value >= 0 && value <= 3;
}

// The selected profile, or null when there is none.
cProfile* SelectedProfile()
{
    try
    {
        if (cProfileManager* const manager = &FrontEnd::ProfileSlot::Installed())
            return manager->GetSelectedProfile();
    }
    catch (NO_PROFILE const&)
    {
        // No profile is selected: the answer is null below.
    }
    return nullptr;
}

} // namespace

// Builds the lobby on first use, which also looks up and connects its page. Pointers kept from
// here dangle after DestroyLobby.
cLobby* cLobby::GetLobby()
{
    if (!mInstance)
        mInstance = new cLobby;
    return mInstance;
}

// Resetting the pointer lets the next GetLobby build a new lobby, and makes a second call harmless
// because deleting null does nothing.
void cLobby::DestroyLobby()
{
    delete mInstance;
    mInstance = nullptr;
}

// The page is looked up first because Clear resets the widgets only when mPageBuilt is set; with
// an incomplete page it stops after the counters.
cLobby::cLobby()
    : mLocalPlayerId(0), mHostUdpPort(0), mIsHost(false), mNumUsedSlots(0), mReadySent(false),
      mPlayerLimit(4), mUsedIds(1), mPageBuilt(false)
{
    InitalizePage();
    Clear();
}

cLobby::~cLobby()
{
    FreePage();
}

// Looks up every widget before connecting any. mPageBuilt is set only when all were found, and the
// other methods test that flag instead of each pointer. After a failure the method can be called
// again, as RestoreLastState does.
void cLobby::InitalizePage()
{
    // A built page keeps its widgets and its connections: connecting them
    // again would run every handler twice per click.
    if (mPageBuilt)
        return;
    GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
    bool complete = true;
    // The widget type is deduced from the member passed in, so the member's declaration decides
    // which type is asked for under the id.
    auto find = [&](auto*& member, std::string const& id)
    {
        using T = std::remove_reference_t<decltype(*member)>;
        member = menu->widget<T>(id);
        // Only the first missing widget is reported; later ones are still looked up but stay
        // silent.
        if (!member && complete)
        {
            std::cerr << "The lobby page lacks the widget \"" << id << "\"; the lobby is off\n";
            complete = false;
        }
    };
    find(mBackButton, "lobby - back pb");
    find(mPlayersVBox, "lobby - players vbox");
    find(mLocalNameLabel, "lobby - local player name lbl");
    find(mLocalRankLabel, "lobby - local player rank lbl");
    find(mGreaserButton, "lobby - local player greaser pb");
    find(mTomboyButton, "lobby - local player tomboy pb");
    find(mCowboyButton, "lobby - local player cowboy pb");
    find(mSchoolgirlButton, "lobby - local player schoolgirl pb");
    find(mSpeedBarLabel, "lobby - local player speed bar lbl");
    find(mSpeedGradeLabel, "lobby - local player speed grade lbl");
    find(mGagBarLabel, "lobby - local player gag bar lbl");
    find(mGagGradeLabel, "lobby - local player gag grade lbl");
    find(mIntelBarLabel, "lobby - local player intel bar lbl");
    find(mIntelGradeLabel, "lobby - local player intel grade lbl");
    find(mBoostBarLabel, "lobby - local player boost bar lbl");
    find(mBoostGradeLabel, "lobby - local player boost grade lbl");
    find(mInvBarLabel, "lobby - local player inv bar lbl");
    find(mInvGradeLabel, "lobby - local player inv grade lbl");
    find(mColorLabel, "lobby - local player color lbl");
    find(mColorLeftButton, "lobby - local player color left pb");
    find(mColorRightButton, "lobby - local player color right pb");
    find(mChatList, "lobby - chat messages lb");
    find(mChatInput, "lobby - chat input le");
    find(mOpenSlotButton, "lobby - open slot pb");
    find(mAddAIButton, "lobby - add ai pb");
    find(mItemsLabel, "lobby - items lbl");
    find(mItemCountLabel, "lobby - item count lbl");
    find(mItemLessButton, "lobby - item less pb");
    find(mItemMoreButton, "lobby - item more pb");
    find(mGoButton, "lobby - go pb");
    find(mJoinDenyDialog, "lobby - join deny dlg");
    find(mJoinDenyOKButton, "lobby - join deny dlg ok pb");
    find(mNotReadyDialog, "lobby - players not ready dlg");
    find(mNotEnoughPlayersDialog, "lobby - not enough players dlg");
    find(mSlotsHBox, "lobby - slots hbox");
    find(mItemsHBox, "lobby - items hbox");
    find(mNoMoreSlotsDialog, "lobby - no more slots dlg");
    find(mBootedDialog, "lobby - booted dlg");
    find(mServerQuitDialog, "lobby - server quit dlg");
    find(mBootedOKButton, "lobby - booted dlg ok pb");
    find(mServerQuitOKButton, "lobby - server quit dlg ok pb");
    for (int i = 0; i < NumSlots; ++i)
    {
        // Each row's widgets carry its index between a fixed prefix and suffix, so the page must
        // define all of them for every index from 0 to NumSlots - 1.
        std::string const n = std::to_string(i);
        Slot& s = mSlots[i];
        find(s.mNameLabel, NAME_PRE + n + NAME_POST);
        find(s.mRankButton, RANK_PRE + n + RANK_POST);
        find(s.mCharacterButton, CHARACTER_PRE + n + CHARACTER_POST);
        find(s.mBootButton, BOOT_PRE + n + BOOT_POST);
        find(s.mHBox, HBOX_PRE + n + HBOX_POST);
    }
    // Some members may already point at widgets here, but with mPageBuilt still false they are not
    // used as a page.
    if (!complete)
        return;
    Connect();
    mPageBuilt = true;
}

void cLobby::FreePage()
{
    // The page file deletes the widgets that hang in its tree; every widget
    // the lobby took out of a box goes back in first, so none is lost.
    if (mPageBuilt)
    {
        // Each widget is removed before it is added, so it ends up in its box exactly once whether
        // or not it was there before. The additions also restore one fixed order within the row.
        for (Slot& s : mSlots)
        {
            s.mHBox->remove(s.mNameLabel);
            s.mHBox->remove(s.mRankButton);
            s.mHBox->remove(s.mCharacterButton);
            s.mHBox->remove(s.mBootButton);
            s.mHBox->add(s.mCharacterButton);
            s.mHBox->add(s.mRankButton);
            s.mHBox->add(s.mBootButton);
            s.mHBox->add(s.mNameLabel);
            mPlayersVBox->remove(s.mHBox);
            mPlayersVBox->add(s.mHBox);
        }
        // Clients have these buttons out of their boxes, so both groups are put back before the
        // page goes. This must come before mPageBuilt is cleared, since both calls return at once
        // without it.
        SetAddButtons(true);
        SetItemsButtons(true);
    }
    mPageBuilt = false;
    for (Slot& s : mSlots)
    {
        s.mNameLabel = nullptr;
        s.mRankButton = nullptr;
        s.mCharacterButton = nullptr;
        s.mBootButton = nullptr;
        s.mHBox = nullptr;
    }
}

// Brings the lobby back after a match with its rows kept, where the Enter methods start from an
// empty one. The host announces its rows anew and sets up a server game; a client only shows what
// it knew.
void cLobby::RestoreLastState()
{
    // The page may have been freed meanwhile, so it is looked up again; if that fails nothing is
    // shown or sent.
    if (!mPageBuilt)
        InitalizePage();
    if (!mPageBuilt)
        return;
    FrontEnd::FrontEndGamePort& game = FrontEnd::FrontEndGamePort::Installed();
    std::string const listSize = std::to_string(game.PorchlarkListSize());
    ShowCharacterPickers();
    if (mIsHost)
    {
        for (Slot& s : mSlots)
        {
            if (s.mKind == OpenSlot)
            {
                mPlayersVBox->remove(s.mHBox);
                continue;
            }
            network::NetworkMessage news;
            network::PrepareNewPlayer(&news, s.mName, s.mCharacter, s.mColor, s.mRank,
                                      s.mNetworkId);
            // Addressed to -1, the other players, as with the quit notice in PlayerQuit. Their
            // NewPlayer handler rebuilds the row from it, so a repeated announcement does no harm.
            news.To = -1;
            FrontEnd::FrontEndNetworkPort::Installed().SendMessage(news);
            ShowRow(s);
            // Computer players are ready at once, while network players must say so again for the
            // next match. The host's own row is cleared here too and set ready again below.
            s.mReady = s.mKind == ComputerSlot;
        }
        mChatList->clearChoices();
        mChatList->setTopIndex(0);
        mChatInput->setText("");
        mNotReadyDialog->deActivate();
        mNotEnoughPlayersDialog->deActivate();
        mJoinDenyDialog->deActivate();
        mNoMoreSlotsDialog->deActivate();
        mBootedDialog->deActivate();
        mServerQuitDialog->deActivate();
        mItemCountLabel->setText(listSize);
        game.SetupServerGame();
        // The host is always id 0 and owns row 0; clients rely on this when they accept messages
        // only from sender 0.
        mLocalPlayerId = 0;
        Slot& own = mSlots[0];
        own.mReady = true;
        own.mKind = NetworkSlot;
        // Taken out after ShowRow has laid out the row, so the host is not offered a button to
        // boot itself.
        own.mHBox->remove(own.mBootButton);
        own.mNetworkId = 0;
        ShowOwnPanel(own);
        mGoButton->setText("Go");
    }
    else
    {
        // The client keeps the rows it knew: they are the host's lobby as
        // it stands while the host plays on after this copy quit its match
        // (the host tells of everyone who leaves meanwhile), and the host
        // announces them again once its own match is over.
        for (Slot& s : mSlots)
        {
            // Rows that are open or have no network id are taken off the page, so a client sees
            // only occupied ones.
            if (s.mKind == OpenSlot || s.mNetworkId < 0)
            {
                mPlayersVBox->remove(s.mHBox);
                continue;
            }
            ShowRow(s);
            if (s.mNetworkId == mLocalPlayerId)
                ShowOwnPanel(s);
        }
        // A new round starts with the ready message counted as unsent.
        mReadySent = false;
        game.SetupClientGame();
        mItemCountLabel->setText(listSize);
        mGoButton->setText("Ready");
    }
    SetAddButtons(mIsHost);
    SetItemsButtons(mIsHost);
}

// Run once per built page, by InitalizePage. The character buttons' handlers also run when code
// emits clicked itself, as EnterAsHost and ShowOwnPanel do.
void cLobby::Connect()
{
    mTomboyButton->clicked.hook(this, &cLobby::HandleRaravevoClicked);
    mGreaserButton->clicked.hook(this, &cLobby::HandleDiveClicked);
    mCowboyButton->clicked.hook(this, &cLobby::HandleVivodClicked);
    mSchoolgirlButton->clicked.hook(this, &cLobby::HandleDiruziClicked);
    mColorLeftButton->clicked.hook(this, &cLobby::HandleLocalPlayerColorLeft);
    mColorRightButton->clicked.hook(this, &cLobby::HandleLocalPlayerColorRight);
    mOpenSlotButton->clicked.hook(this, &cLobby::HandleOpenSlot);
    mAddAIButton->clicked.hook(this, &cLobby::HandleAddAI);
    mGoButton->clicked.hook(this, &cLobby::HandleGoPB);
    mBackButton->clicked.hook(this, &cLobby::HandleBackClicked);
    mItemLessButton->clicked.hook(this, &cLobby::HandleItemsLessClicked);
    mItemMoreButton->clicked.hook(this, &cLobby::HandleItemsMoreClicked);
    mJoinDenyOKButton->clicked.hook(this, &cLobby::HandleJoinDenyDialogOK);
    mBootedOKButton->clicked.hook(this, &cLobby::HandleBootedOKClicked);
    mServerQuitOKButton->clicked.hook(this, &cLobby::HandleServerQuitOKClicked);
    mChatInput->activated.hook(this, &cLobby::HandleChatActivated);
    using Handler = void (cLobby::*)();
    // A hooked handler takes no arguments and so cannot be told which row was clicked. Each row
    // therefore gets its own template instance with the index built in; a change of NumSlots means
    // changing all three tables.
    Handler const boots[NumSlots] = {&cLobby::HandleSlotBoot<0>, &cLobby::HandleSlotBoot<1>,
                                     &cLobby::HandleSlotBoot<2>, &cLobby::HandleSlotBoot<3>,
                                     &cLobby::HandleSlotBoot<4>, &cLobby::HandleSlotBoot<5>,
                                     &cLobby::HandleSlotBoot<6>, &cLobby::HandleSlotBoot<7>};
    Handler const characters[NumSlots] = {
        &cLobby::HandleSlotCharacter<0>, &cLobby::HandleSlotCharacter<1>,
        &cLobby::HandleSlotCharacter<2>, &cLobby::HandleSlotCharacter<3>,
        &cLobby::HandleSlotCharacter<4>, &cLobby::HandleSlotCharacter<5>,
        &cLobby::HandleSlotCharacter<6>, &cLobby::HandleSlotCharacter<7>};
    Handler const ranks[NumSlots] = {&cLobby::HandleSlotRank<0>, &cLobby::HandleSlotRank<1>,
                                     &cLobby::HandleSlotRank<2>, &cLobby::HandleSlotRank<3>,
                                     &cLobby::HandleSlotRank<4>, &cLobby::HandleSlotRank<5>,
                                     &cLobby::HandleSlotRank<6>, &cLobby::HandleSlotRank<7>};
    for (int i = 0; i < NumSlots; ++i)
    {
        mSlots[i].mBootButton->clicked.hook(this, boots[i]);
        mSlots[i].mCharacterButton->clicked.hook(this, characters[i]);
        mSlots[i].mRankButton->clicked.hook(this, ranks[i]);
    }
}

// Empties the rows, chat and dialogs to a neutral state. It leaves mIsHost alone, so each Enter
// method sets that itself afterwards.
void cLobby::Clear()
{
    mUsedIds = 1;
    mLocalPlayerId = 0;
    mNumUsedSlots = 0;
    // The counters above are reset even without a page; everything below touches widgets.
    if (!mPageBuilt)
        return;
    for (Slot& s : mSlots)
    {
        // The row leaves the players' box before it is reset, so the list is empty until rows are
        // added again.
        mPlayersVBox->remove(s.mHBox);
        s.Default();
    }
    mLocalNameLabel->setText("");
    mLocalRankLabel->setImage(Picture(DEFAULT_LOCAL_PLAYER_RANK_FILE));
    ShowCharacterPickers();
    GUI::ZBLabel* const bars[5][2] = {{mSpeedBarLabel, mSpeedGradeLabel},
                                      {mGagBarLabel, mGagGradeLabel},
                                      {mIntelBarLabel, mIntelGradeLabel},
                                      {mBoostBarLabel, mBoostGradeLabel},
                                      {mInvBarLabel, mInvGradeLabel}};
    for (auto const& pair : bars)
    {
        pair[0]->setImage(Picture(DEFAULT_BAR_FILE));
        pair[1]->setText("");
    }
    mChatList->clearChoices();
    mChatList->setTopIndex(0);
    mChatInput->setText("");
    mColorLabel->setText(ColorText(0));
    // The label is the only store of the item count: ItemCount reads this text back, so it must
    // stay a plain number.
    mItemCountLabel->setText("10");
    mNotReadyDialog->deActivate();
    mNotEnoughPlayersDialog->deActivate();
    mJoinDenyDialog->deActivate();
    mNoMoreSlotsDialog->deActivate();
    mBootedDialog->deActivate();
    mServerQuitDialog->deActivate();
}

// Starts a fresh lobby with the local player in row 0, then asks for computer players. Clear comes
// first because it would wipe the row set up here.
void cLobby::EnterAsHost()
{
    Clear();
    if (!mPageBuilt)
        return;
    SetAddButtons(true);
    SetItemsButtons(true);
    mIsHost = true;
    FrontEnd::FrontEndGamePort::Installed().SetupServerGame();
    mLocalPlayerId = 0;
    Slot& own = mSlots[0];
    own.Default();
    mPlayersVBox->add(own.mHBox);
    own.mReady = true;
    own.mKind = NetworkSlot;
    own.mHBox->remove(own.mBootButton);
    ++mNumUsedSlots;
    own.mNetworkId = 0;
    cProfile* const profile = SelectedProfile();
    std::string const name = profile ? profile->GetName() : std::string();
    // Without a selected profile the host plays with an empty name and rank 1.
    int const rank = profile ? static_cast<int>(profile->GetRank()) : 1;
    own.SetName(name);
    own.SetRank(rank);
    mLocalRankLabel->setText(std::to_string(own.mRank));
    mLocalRankLabel->setImage(Picture(BLANK_RANK_FILE));
    mLocalNameLabel->setText(name);
    // Emitting the signal runs the same handler as a real click, so the starting character is
    // chosen the way a player would choose it.
    mTomboyButton->clicked.emit();
    // Three requests plus the host's own row make up to four players, the number mPlayerLimit
    // starts with.
    for (int i = 0; i < 3; ++i)
        HandleAddAI();
    mGoButton->setText("Go");
}

// Leaves the list empty: the rows come from the host. JoinAccept supplies the local id, and the
// NewPlayer messages after it fill the rows.
void cLobby::EnterAsClient()
{
    Clear();
    if (!mPageBuilt)
        return;
    SetAddButtons(false);
    SetItemsButtons(false);
    mReadySent = false;
    mIsHost = false;
    FrontEnd::FrontEndGamePort::Installed().SetupClientGame();
    mGoButton->setText("Ready");
}

// Hosts a match without a local player: no row is given to the host, each of the NumSlots rows is
// requested for a computer player, and the match is started without waiting for a click.
void cLobby::EnterAsAuto()
{
    Clear();
    if (!mPageBuilt)
        return;
    SetAddButtons(true);
    SetItemsButtons(true);
    mIsHost = true;
    FrontEnd::FrontEndGamePort::Installed().SetupServerGame();
    for (int i = 0; i < NumSlots; ++i)
        HandleAddAI();
    network::NetworkMessage items;
    // The count travels as a message to everyone (-2), and OptionUpdate is what writes it into the
    // label. It is sent ahead of HandleGoPB so that it precedes whatever that sends.
    network::PrepareOptionUpdate(&items, 30);
    items.To = -2;
    FrontEnd::FrontEndNetworkPort::Installed().SendMessage(items);
    mGoButton->setText("Go");
    HandleGoPB();
}

// A negative limit is ignored and the old one stays; zero is accepted.
void cLobby::SetPlayerLimit(int limit)
{
    if (limit >= 0)
        mPlayerLimit = limit;
}

void cLobby::SetAddButtons(bool show)
{
    if (!mPageBuilt)
        return;
    // Removing first keeps a repeated call with true from putting the same button in the box
    // twice.
    mSlotsHBox->remove(mAddAIButton);
    mSlotsHBox->remove(mOpenSlotButton);
    if (show)
    {
        mSlotsHBox->add(mAddAIButton);
        mSlotsHBox->add(mOpenSlotButton);
    }
}

void cLobby::SetItemsButtons(bool show)
{
    if (!mPageBuilt)
        return;
    // All four are taken out even when two go straight back, so the order stays label, count,
    // less, more. Without the buttons a client still sees the count, which only the host can
    // change.
    mItemsHBox->remove(mItemsLabel);
    mItemsHBox->remove(mItemCountLabel);
    mItemsHBox->remove(mItemLessButton);
    mItemsHBox->remove(mItemMoreButton);
    mItemsHBox->add(mItemsLabel);
    mItemsHBox->add(mItemCountLabel);
    if (show)
    {
        mItemsHBox->add(mItemLessButton);
        mItemsHBox->add(mItemMoreButton);
    }
}

namespace
{
// The lobby's messages and who reads each; other types are passed over.
struct Receiver
{
    int type;
    void (cLobby::*handler)(network::NetworkMessage const&);
};
// A new message type needs an entry here to be handled. Update stops at the first entry that
// matches, so a second one for the same type would not run.
Receiver const Receivers[] = {
    {network::JoinRequestType, &cLobby::JoinRequest},
    {network::JoinAcceptType, &cLobby::JoinAccept},
    {network::JoinDenyType, &cLobby::JoinDeny},
    {network::NewPlayerType, &cLobby::NewPlayer},
    {network::TextMessageType, &cLobby::TextMessage},
    {network::PlayerReadyType, &cLobby::PlayerReady},
    {network::CharacterChangeType, &cLobby::CharacterChange},
    {network::PlayerQuitType, &cLobby::PlayerQuit},
    {network::StartCountdownType, &cLobby::StartCountdown},
    {network::OptionUpdateType, &cLobby::OptionUpdate},
};
} // namespace

// Passes each waiting message, in order of arrival, to its handler. The list belongs to the game
// port and is only read here; no message is removed.
void cLobby::Update()
{
    if (!mPageBuilt)
        return;
    std::list<network::NetworkMessage>& list =
        FrontEnd::FrontEndGamePort::Installed().NetworkMessages();
    // The flag is tested on each round because a handler may lead to the page being freed, after
    // which the remaining messages must not be handled.
    for (auto it = list.begin(); it != list.end() && mPageBuilt; ++it)
    {
        network::NetworkMessage const& msg = *it;
        for (Receiver const& r : Receivers)
            if (r.type == msg.Type)
            {
                (this->*r.handler)(msg);
                break;
            }
    }
}

// Parses the label's text, so "10" gives 10, while empty or non-numeric text gives 0.
int cLobby::ItemCount() const
{
    std::istringstream in(LabelText(mItemCountLabel));
    int n = 0;
    in >> n;
    return n;
}

// ---- received messages ----

void cLobby::JoinRequest(network::NetworkMessage const& msg)
{
    // Only the host admits players. The whole exchange is sent from here: the acceptance, the news
    // to the others, the table of rows and the item count.
    if (!mIsHost || !mPageBuilt)
        return;
    int const id = msg.From;
    // The row must have been offered, so its id is not -1, and must still be open. A second
    // request from a player already seated therefore changes nothing.
    if (!ValidSlot(id) || mSlots[id].mNetworkId == -1 || mSlots[id].mKind != OpenSlot)
        return;
    std::string name;
    int rank = 0;
    if (!network::UnpackJoinRequest(msg, &name, &rank, nullptr))
        return;
    unsigned short udpPort = 0;
    try
    {
        udpPort = FrontEnd::FrontEndNetworkPort::Installed().UDPPort();
    }
    catch (FrontEnd::FrontEndNetworkPort::NoUDPPort const&)
    {
        // Without a UDP port of its own the host cannot take a player in:
        // the row stays open and the joiner's wait runs out.
        std::cerr << "The lobby cannot accept slot " << id << ": no UDP port is open\n";
        return;
    }
    // This goes out before any row: the joiner learns its own id from the address of this message,
    // and needs it to recognise its own row among the NewPlayer messages that follow.
    network::NetworkMessage accept;
    network::PrepareJoinAccept(&accept, udpPort);
    accept.To = id;
    FrontEnd::FrontEndNetworkPort::Installed().SendMessage(accept);

    Slot& s = mSlots[id];
    s.SetUsedState(true);
    s.mKind = NetworkSlot;
    s.SetRank(rank);
    s.SetCharacter();
    s.SetName(name);
    s.mNetworkId = id;
    // A row freed by a quit still holds its last player's flag; the
    // newcomer has not said it is ready.
    s.mReady = false;
    // The row has a player again, so the mark left by PlayerQuit is taken off.
    s.mVacated = false;

    // The players already here learn of the newcomer. The host's own row is skipped because its
    // data is already up to date, and computer rows have nobody to tell.
    for (int i = 0; i < NumSlots; ++i)
    {
        Slot const& other = mSlots[i];
        if (i == id || i == mLocalPlayerId || other.mKind != NetworkSlot)
            continue;
        network::NetworkMessage news;
        network::PrepareNewPlayer(&news, name, s.mCharacter, s.mColor, s.mRank, id);
        news.To = other.mNetworkId;
        FrontEnd::FrontEndNetworkPort::Installed().SendMessage(news);
    }
    // The newcomer gets every occupied row, its own included, since the arrival of its own row is
    // what makes NewPlayer fill the local panel.
    for (int i = 0; i < NumSlots; ++i)
    {
        Slot const& row = mSlots[i];
        if (row.mKind == OpenSlot)
            continue;
        network::NetworkMessage table;
        network::PrepareNewPlayer(&table, LabelText(row.mNameLabel), row.mCharacter, row.mColor,
                                  row.mRank, row.mNetworkId);
        table.To = id;
        FrontEnd::FrontEndNetworkPort::Installed().SendMessage(table);
    }
    network::NetworkMessage items;
    network::PrepareOptionUpdate(&items, ItemCount());
    items.To = id;
    FrontEnd::FrontEndNetworkPort::Installed().SendMessage(items);
}

// The sender must be the host, id 0. The address the host used, msg.To, is the id this copy plays
// under from now on.
void cLobby::JoinAccept(network::NetworkMessage const& msg)
{
    if (mIsHost || msg.From != 0 || !ValidSlot(msg.To))
        return;
    int port = 0;
    // If the port cannot be read the old one stays, but the id is still taken over.
    if (network::UnpackJoinAccept(msg, &port))
        mHostUdpPort = port;
    mLocalPlayerId = msg.To;
}

void cLobby::JoinDeny(network::NetworkMessage const& msg)
{
    if (!mPageBuilt)
        return;
    if (mIsHost)
        return;
    // Both an unreadable message and an unknown number end at texts[0]: reason 4 shows "Timed
    // out", reason 7 shows "Unknown".
    int reason = -1;
    if (!network::UnpackJoinDeny(msg, &reason))
        reason = -1;
    // The connection is closed before the dialog appears, so nothing more is exchanged while the
    // player reads it.
    FrontEnd::FrontEndNetworkPort::Installed().ShutDown();
    static char const* const texts[5] = {"Unknown", "Too many players", "Game in progress",
                                         "No open slots", "Timed out"};
    // A reason this copy does not know reads as the unknown one.
    ShowJoinDenied(texts[reason >= 0 && reason <= 4 ? reason : 0]);
}

void cLobby::ShowJoinDenied(std::string const& reason)
{
    if (!mPageBuilt)
        return;
    mJoinDenyDialog->setText("Reason: " + reason);
    mJoinDenyDialog->activate();
}

// Client side of the host's announcements: overwrites one row with what the host sent. The host
// ignores these messages because its own rows are the source.
void cLobby::NewPlayer(network::NetworkMessage const& msg)
{
    if (!mPageBuilt)
        return;
    if (mIsHost || msg.From != 0)
        return;
    std::string name;
    int character = 0, color = 0, rank = 0, s = 0;
    if (!network::UnpackNewPlayer(msg, &name, &character, &color, &rank, &s))
        return;
    // Checked before the slot is used as an index and before the choices select pictures; one bad
    // value drops the whole message.
    if (!ValidSlot(s) || !ValidChoice(character) || !ValidChoice(color))
        return;
    Slot& row = mSlots[s];
    row.Default();
    row.SetName(name);
    row.SetRank(rank);
    // The message carries no slot kind, so the host's computer players also count as network
    // players on a client.
    row.mKind = NetworkSlot;
    row.mNetworkId = s;
    row.mCharacter = character;
    row.mColor = color;
    // A row announced again is rebuilt; it is shown once.
    ShowRow(row);
    if (mNumUsedSlots < NumSlots)
        ++mNumUsedSlots;
    // This works only once JoinAccept has set mLocalPlayerId, hence the order in which the host
    // sends.
    if (s == mLocalPlayerId)
        ShowOwnPanel(row);
}

// Redraws a row from its stored fields, which must be filled in beforehand. Taking the box out and
// adding it again moves it to the end of the list and keeps it from appearing twice.
void cLobby::ShowRow(Slot& s)
{
    s.SetUsedState(mIsHost && s.mNetworkId != mLocalPlayerId);
    s.mNameLabel->setText(s.mName);
    s.SetCharacter();
    s.SetRank(s.mRank);
    mPlayersVBox->remove(s.mHBox);
    mPlayersVBox->add(s.mHBox);
}

void cLobby::ShowCharacterPickers()
{
    mGreaserButton->setImageBG(Picture(DEFAULT_GREASER_BG_FILE));
    mGreaserButton->setImageCheck(Picture(DEFAULT_GREASER_ON_FILE));
    mTomboyButton->setImageBG(Picture(DEFAULT_TOMBOY_BG_FILE));
    mTomboyButton->setImageCheck(Picture(DEFAULT_TOMBOY_ON_FILE));
    mCowboyButton->setImageBG(Picture(DEFAULT_COWBOY_BG_FILE));
    mCowboyButton->setImageCheck(Picture(DEFAULT_COWBOY_ON_FILE));
    mSchoolgirlButton->setImageBG(Picture(DEFAULT_SCHOOLGIRL_BG_FILE));
    mSchoolgirlButton->setImageCheck(Picture(DEFAULT_SCHOOLGIRL_ON_FILE));
}

void cLobby::ShowOwnPanel(Slot const& own)
{
    // Copied first because own refers to the live row, and the handler run by the click below may
    // change its colour.
    int const color = own.mColor;
    if (GUI::ZBRadioButton* const button = CharacterButton(own.mCharacter))
        button->clicked.emit();
    cProfile* const profile = SelectedProfile();
    mLocalNameLabel->setText(profile ? profile->GetName() : std::string());
    mLocalRankLabel->setText(std::to_string(own.mRank));
    mLocalRankLabel->setImage(Picture(BLANK_RANK_FILE));
    if (ValidChoice(color))
        mColorLabel->setText(ColorText(color));
}

void cLobby::TextMessage(network::NetworkMessage const& msg)
{
    // The list is looked up by id for each message, and a message that finds none is dropped.
    GUI::ZBListBox* const list =
        GUI::ZBMenu::GetMenu()->widget<GUI::ZBListBox>("lobby - chat messages lb");
    if (!list)
        return;
    std::string text;
    if (!network::UnpackTextMessage(msg, &text))
        return;
    for (Slot const& s : mSlots)
    {
        // Negative senders are refused because unused rows can hold a negative id and would match
        // them. A sender that has no row gets no line.
        if (s.mNetworkId != msg.From || msg.From < 0)
            continue;
        // One message may take several rows of the list, so the view scrolls once for each row
        // gained: from 20 to 23 rows is three steps.
        int const before = list->numChoices();
        list->insertChoice(LabelText(s.mNameLabel) + ": " + text);
        for (int added = list->numChoices() - before; added > 0; --added)
            list->doScrollDown();
        // A flood of lines must not grow every later line's cost: only the
        // newest rows stay.
        list->keepNewestChoices(ChatRows);
        // Stopping at the first matching row keeps the line from being shown twice.
        return;
    }
}

void cLobby::PlayerReady(network::NetworkMessage const& msg)
{
    // Rows that belong to nobody can hold a negative id, and such a sender would mark them ready.
    if (msg.From < 0)
        return;
    for (Slot& s : mSlots)
        if (s.mNetworkId == msg.From)
            s.mReady = true;
}

void cLobby::CharacterChange(network::NetworkMessage const& msg)
{
    int slot = 0, character = 0, color = 0;
    if (!network::UnpackCharacterChange(msg, &slot, &character, &color))
        return;
    // The host may change any row, a player only its own: sender 3 naming slot 5 is dropped,
    // sender 0 naming slot 5 is accepted.
    if (msg.From != 0 && msg.From != slot)
        return;
    if (!ValidSlot(slot) || !ValidChoice(character) || !ValidChoice(color))
        return;
    // Rows are matched by network id, not by index, so a slot number that no row holds changes
    // nothing.
    for (Slot& s : mSlots)
        if (s.mNetworkId == slot)
        {
            s.mColor = color;
            s.mCharacter = character;
            // The choice is stored even without a page; only the drawing needs the widgets.
            if (mPageBuilt)
                s.SetCharacter();
        }
}

// Handles three cases in turn: the local player was put out, the host left, or another player
// left. Only the last one frees a row, and on the host it also reopens the connection and tells
// the others.
void cLobby::PlayerQuit(network::NetworkMessage const& msg)
{
    if (!mPageBuilt)
        return;
    int slot = 0;
    if (!network::UnpackPlayerQuit(msg, &slot))
        return;
    // The host may report anyone's departure, while a player may report only its own.
    if (msg.From != 0 && msg.From != slot)
        return;
    if (!ValidSlot(slot))
        return;
    if (slot == mLocalPlayerId)
    {
        mBootedDialog->activate();
        return;
    }
    if (slot == 0)
    {
        // Addressed to everyone, the host's quit comes from its pause page:
        // it ends the host's match, and a client already back here stays.
        if (!mIsHost && msg.To == -2)
            return;
        mServerQuitDialog->activate();
        return;
    }
    // To the host alone: the networker found the player's link closed, or
    // the player told only the host. The others learn it from the host.
    bool const toldOnlyTheHost = mIsHost && msg.To == 0 && msg.From == slot;
    // held says that some row has this id, wasPlayer that such a row was occupied. A repeated quit
    // finds the row already open, so held is true but wasPlayer false, and the others are not told
    // twice.
    bool held = false;
    bool wasPlayer = false;
    for (Slot& s : mSlots)
    {
        if (s.mNetworkId != slot)
            continue;
        held = true;
        wasPlayer = wasPlayer || s.mKind != OpenSlot;
        // Once set, the mark survives further quits for the same row; JoinRequest clears it when
        // someone takes the seat.
        s.mVacated = s.mVacated || s.mKind != OpenSlot;
        s.SetOpenState(mIsHost);
        s.SetName("Open");
        s.mKind = OpenSlot;
        // The host keeps the freed row on view as "Open", with its network id unchanged so that
        // JoinRequest can fill it again; a client takes it off the page.
        if (!mIsHost)
            mPlayersVBox->remove(s.mHBox);
    }
    if (held && mIsHost)
    {
        try
        {
            // The old connection's record goes before the slot is offered again. A failure is only
            // logged, so the notice to the other players still goes out.
            FrontEnd::FrontEndNetworkPort::Installed().RemoveConnection(slot);
            FrontEnd::FrontEndNetworkPort::Installed().AllowConnection(slot);
        }
        catch (...)
        {
            std::cerr << "The lobby could not offer slot " << slot << " again\n";
        }
    }
    else if (toldOnlyTheHost)
    {
        // No row holds the id: the record of the closed link goes all the
        // same, or the networker would go on telling of it.
        try
        {
            FrontEnd::FrontEndNetworkPort::Installed().RemoveConnection(slot);
        }
        catch (...)
        {
            // No record of it is left: nothing to take away.
        }
    }
    // The host tells the others even when the player said it itself: a
    // quit that came during the host's match is read here only after the
    // host has announced its rows again, the leaver's among them.
    if (mIsHost && held && wasPlayer)
    {
        network::NetworkMessage quit;
        network::PreparePlayerQuit(&quit, slot);
        quit.To = -1;
        FrontEnd::FrontEndNetworkPort::Installed().SendMessage(quit);
    }
}

// Hands each occupied row to the game as a player option, shows the loading page, sizes the window
// and starts the countdown. It runs only on the host's word, sender 0.
void cLobby::StartCountdown(network::NetworkMessage const& msg)
{
    if (msg.From != 0)
        return;
    FrontEnd::FrontEndGamePort& game = FrontEnd::FrontEndGamePort::Installed();
    for (int i = 0; i < NumSlots; ++i)
    {
        Slot const& s = mSlots[i];
        if (s.mKind == OpenSlot)
            continue;
        FrontEnd::PlayerOption option;
        // A network row is the local player when its id is this copy's own; every copy thus marks
        // a different row as Local.
        if (s.mKind == NetworkSlot)
            option.control = s.mNetworkId == mLocalPlayerId ? FrontEnd::PlayerOption::Local
                                                            : FrontEnd::PlayerOption::Network;
        else if (s.mKind == ComputerSlot)
            option.control = FrontEnd::PlayerOption::Computer;
        else
            std::cerr << "Unknown player control type\n";
        game.SetPorchlarkListSize(ItemCount());
        option.character = s.mCharacter;
        option.palette = s.mColor;
        option.name = LabelText(s.mNameLabel);
        // The row index serves as the player id, so open rows leave gaps in the numbering instead
        // of shifting later players.
        option.playerId = i;
        // Ranks count from 1 and the parameter from 0, so a computer player of rank 3 passes 2.
        // Other players pass 0.
        option.aiParameter = s.mKind == ComputerSlot ? s.mRank - 1 : 0;
        game.AddPlayerOption(option);
    }
    GUI::ZBMenu* const menu = GUI::ZBMenu::GetMenu();
    menu->setPage("Loading Game", true);
    // Drawn explicitly so that the loading page is up before the window is resized and the
    // countdown state entered.
    menu->draw();
    try
    {
        // The profile's setting 2 means 1024x768, 1 means 800x600, and other values fall back to
        // 640x480.
        int const resolution = FrontEnd::ProfileSlot::Installed().GetResolution();
        if (Window::GameWindow* const window = Window::GameWindow::Instance())
        {
            if (resolution == 2)
                window->SetWindowSize(1024, 768);
            else if (resolution == 1)
                window->SetWindowSize(800, 600);
            else
                window->SetWindowSize(640, 480);
        }
    }
    catch (...)
    {
        // Without a window there is nothing to size; the match starts all
        // the same.
    }
    // Comes last, when every player option has been handed over.
    game.EnterCountdownState();
}

void cLobby::OptionUpdate(network::NetworkMessage const& msg)
{
    if (!mPageBuilt)
        return;
    if (msg.From != 0)
        return;
    int value = 0;
    if (!network::UnpackOptionUpdate(msg, &value))
        return;
    // Writing the label is what stores the value, since ItemCount parses it from there when the
    // match starts or a player joins.
    mItemCountLabel->setText(std::to_string(value));
}

// Maps the character number carried in messages to its button. All copies in a match must agree on
// this numbering. A number outside 0 to 3 gives null, which ShowOwnPanel tests for.
GUI::ZBRadioButton* cLobby::CharacterButton(int character) const
{
    switch (character)
    {
    case 0:
        return mTomboyButton;
    case 1:
        return mGreaserButton;
    case 2:
        return mCowboyButton;
    case 3:
        return mSchoolgirlButton;
    default:
        return nullptr;
    }
}
