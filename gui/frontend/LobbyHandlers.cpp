// cLobby: the lobby page's controls and the local player's pickers.
#include "gui/frontend/FrontEndGamePort.h"
#include "gui/frontend/Lobby.h"
#include "gui/frontend/LobbyFiles.h"
#include "gui/frontend/FrontEndNetworkPort.h"

#include "gui/ZBDialog.h"
#include "gui/ZBHBox.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBMenu.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBText.h"
#include "gui/ZBVBox.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

using namespace LobbyFiles;

namespace
{

// Takes the message by value, so setting the address changes only this copy. In this file 0 is
// used for the ready message to the host, -1 for new-player and quit messages, and -2 for chat,
// character, item count and start.
void Send(network::NetworkMessage msg, int to)
{
    msg.To = to;
    FrontEnd::FrontEndNetworkPort::Installed().SendMessage(msg);
}

// Grades of the characters 0 to 3 in the order speed, gag, intel, boost,
// inventory.
char const* const Grades[4][5] = {{"C", "C", "C", "C", "C"},
                                  {"A-", "B-", "C-", "F", "B-"},
                                  {"F-", "A+", "F", "B-", "A-"},
                                  {"D", "F", "A", "A+", "F"}};

} // namespace

// Bit i of mUsedIds stands for id i, and the lowest clear bit is taken. With ids 0, 1 and 3 in use
// (binary 1011) it returns 2 and leaves 1111. Callers get a row from RowForNewPlayer first, so a
// full lobby is turned away before an id is asked for.
int cLobby::TakeFreeId()
{
    for (int i = 0; i < NumSlots; ++i)
        if (!(mUsedIds & (1 << i)))
        {
            mUsedIds |= 1 << i;
            return i;
        }
    return 1;
}

// A row is free exactly when its mNetworkId is -1, whatever its mKind says: a row opened for a
// newcomer is OpenSlot too but already holds an id. The lowest free row wins, so a gap left by
// Boot is filled first.
int cLobby::FreeRow() const
{
    for (int i = 0; i < NumSlots; ++i)
        if (mSlots[i].mNetworkId == -1)
            return i;
    return -1;
}

// Gives the lowest colour that no counted row of this character wears: with colours 0 and 2 taken
// it returns 1. Once all four are worn, a random one is shared. Colours outside 0 to 3 are
// skipped, as they would index past count.
int cLobby::ColorFor(int character) const
{
    int count[4] = {0, 0, 0, 0};
    for (int i = 0; i < mNumUsedSlots && i < NumSlots; ++i)
        if (mSlots[i].mCharacter == character && mSlots[i].mColor >= 0 && mSlots[i].mColor < 4)
            ++count[mSlots[i].mColor];
    for (int c = 0; c < 4; ++c)
        if (count[c] == 0)
            return c;
    return std::rand() % 4;
}

int cLobby::RowForNewPlayer()
{
    // No dialog here: a client has no rows to give, and without a built page the dialog pointer
    // can't be used.
    if (!mIsHost || !mPageBuilt)
        return -1;
    int const row = FreeRow();
    if (mNumUsedSlots >= NumSlots || row < 0)
    {
        mNoMoreSlotsDialog->activate();
        return -1;
    }
    return row;
}

// Reserves a row and an id for a person who hasn't joined yet and lets the networker accept that
// id. The row counts as used but isn't ready, so it holds back the start in HandleGoPB until it is
// filled or booted.
void cLobby::HandleOpenSlot()
{
    int const row = RowForNewPlayer();
    if (row < 0)
        return;
    int const id = TakeFreeId();
    Slot& s = mSlots[row];
    s.mNetworkId = id;
    std::printf("allow %d\n", id);
    std::fflush(stdout);
    FrontEnd::FrontEndNetworkPort::Installed().AllowConnection(id);
    s.Default();
    s.SetName("Open");
    s.mKind = OpenSlot;
    s.SetOpenState(mIsHost);
    // Default has just reset the id to -1. Without this second assignment FreeRow would hand out
    // the same row again.
    s.mNetworkId = id;
    mPlayersVBox->add(s.mHBox);
    ++mNumUsedSlots;
}

// A computer player needs no connection, so the row is filled at once and the others are told. It
// is marked ready because nobody will ever send a ready message for it.
void cLobby::HandleAddAI()
{
    int const row = RowForNewPlayer();
    if (row < 0)
        return;
    Slot& s = mSlots[row];
    s.Default();
    s.SetName("AI Player");
    s.mKind = ComputerSlot;
    s.SetUsedState(mIsHost);
    s.mReady = true;
    s.SetRank(1);
    // Must follow Default, which resets the id to -1.
    s.mNetworkId = TakeFreeId();
    s.mCharacter = std::rand() % 4;
    // The used count is raised only further down. With rows 0 to 2 filled, ColorFor looks at those
    // three and not at the new row 3, whose colour is still the default 0.
    s.mColor = ColorFor(s.mCharacter);
    s.SetCharacter();
    s.SetRank(1);
    mPlayersVBox->add(s.mHBox);
    ++mNumUsedSlots;
    network::NetworkMessage news;
    network::PrepareNewPlayer(&news, "AI Player", s.mCharacter, s.mColor, s.mRank, row);
    Send(news, -1);
}

// Also used by HandleGoPB and HandleBackClicked for their fixed lines, so those clear a half-typed
// text as well. The input is looked up by id and may be missing, which lets this run without a
// built page.
void cLobby::HandleChatActivated(std::string const& text)
{
    if (text.empty())
        return;
    network::NetworkMessage chat;
    network::PrepareTextMessage(&chat, text);
    Send(chat, -2);
    if (GUI::ZBLineEdit* const input =
            GUI::ZBMenu::GetMenu()->widget<GUI::ZBLineEdit>("lobby - chat input le"))
        input->setText("");
}

// For the host this checks readiness and starts the match; for a client it declares ready, once.
void cLobby::HandleGoPB()
{
    if (!mPageBuilt)
        return;
    if (mIsHost)
    {
        // The players there must be ready; a row opened for a newcomer
        // waits for one, a row a player left does not.
        int persons = 0, ready = 0, vacated = 0;
        // All eight rows are scanned because used rows may have gaps. A row reset by Default adds
        // to none of the three counts.
        for (Slot const& s : mSlots)
        {
            if (s.mKind == NetworkSlot)
                ++persons;
            if (s.mReady && s.mKind != OpenSlot)
                ++ready;
            if (s.mKind == OpenSlot && s.mVacated)
                ++vacated;
        }
        // Four used rows with two ready persons, a computer player and a vacated row give 3
        // against 4 - 1, so the match starts. If the fourth was opened for a newcomer instead, 3
        // is less than 4 and the start is refused.
        if (ready < mNumUsedSlots - vacated)
        {
            HandleChatActivated("The host wants to start the match.");
            mNotReadyDialog->setText("One or more players are not ready");
            mNotReadyDialog->activate();
            return;
        }
        // The host is the only person and the rest are computer players. The solo setup comes
        // before the start message goes out.
        if (persons == 1)
            FrontEnd::FrontEndGamePort::Installed().SetupSoloGame();
        network::NetworkMessage start;
        network::PrepareStartCountdown(&start);
        Send(start, -2);
        FrontEnd::FrontEndNetworkPort::Installed().FlushMessages();
        return;
    }
    // Keeps repeated clicks from sending the ready message and the chat line again.
    if (mReadySent)
        return;
    network::NetworkMessage ready;
    network::PreparePlayerReady(&ready);
    Send(ready, 0);
    HandleChatActivated("Ready!");
    mReadySent = true;
}

// The goodbye and the quit have to be sent and flushed before ShutDown ends the networking, and
// the quit needs mLocalPlayerId, so Clear comes last. No page check is made, so a player can leave
// even if the page was never built.
void cLobby::HandleBackClicked()
{
    HandleChatActivated("I'm outta here!");
    network::NetworkMessage quit;
    network::PreparePlayerQuit(&quit, mLocalPlayerId);
    Send(quit, -1);
    GUI::ZBMenu::GetMenu()->setPage("Profsel", true);
    FrontEnd::FrontEndNetworkPort::Installed().FlushMessages();
    FrontEnd::FrontEndNetworkPort::Installed().ShutDown();
    Clear();
}

// Frees a row on the host's order. Unlike a row whose player left, it goes off the list entirely
// and isn't marked vacated.
void cLobby::Boot(int slot)
{
    if (!mIsHost || !mPageBuilt || slot < 0 || slot >= NumSlots)
        return;
    Slot& s = mSlots[slot];
    // A free row has id -1, which can't be used as a shift count below.
    if (s.mNetworkId < 0)
        return;
    mPlayersVBox->remove(s.mHBox);
    network::NetworkMessage quit;
    network::PreparePlayerQuit(&quit, s.mNetworkId);
    // Sent and flushed before the connection is removed, so the booted player can still be told.
    Send(quit, -1);
    FrontEnd::FrontEndNetworkPort::Installed().FlushMessages();
    if (s.mKind != ComputerSlot)
    {
        try
        {
            FrontEnd::FrontEndNetworkPort::Installed().RemoveConnection(s.mNetworkId);
        }
        catch (...)
        {
            // The slot's connection may be closed already; the slot is freed
            // either way.
        }
    }
    // Needs the id, so it must run before Default wipes it. Booting id 2 turns binary 1101 into
    // 1001. Bit 0 is then set again in any case, so id 0, the host's, is never handed to a joiner.
    mUsedIds &= ~(1 << s.mNetworkId);
    mUsedIds |= 1;
    s.Default();
    --mNumUsedSlots;
}

// Steps a computer player to the next character, 3 going back to 0. Rows of persons are left
// alone, since they pick their own. The colour is chosen after the character because ColorFor
// counts per character.
void cLobby::Character(int slot)
{
    if (!mIsHost || !mPageBuilt || slot < 0 || slot >= NumSlots)
        return;
    Slot& s = mSlots[slot];
    if (s.mKind != ComputerSlot)
        return;
    s.mCharacter = (s.mCharacter + 1) % 4;
    s.SetCharacter();
    s.mColor = ColorFor(s.mCharacter);
    network::NetworkMessage change;
    network::PrepareCharacterChange(&change, s.mNetworkId, s.mCharacter, s.mColor);
    std::printf("sending slot id %d, character type %d, color %d\n", s.mNetworkId, s.mCharacter,
                s.mColor);
    std::fflush(stdout);
    Send(change, -2);
}

void cLobby::Rank(int slot)
{
    if (!mIsHost || !mPageBuilt || slot < 0 || slot >= NumSlots)
        return;
    Slot& s = mSlots[slot];
    if (s.mKind != ComputerSlot)
        return;
    // Computer ranks cycle through 1 to 5. The wrap is done here because SetRank would accept
    // anything up to MaxRank.
    int rank = s.mRank + 1;
    if (rank > 5)
        rank = 1;
    s.SetRank(rank);
}

// Only sends the wanted count and doesn't touch the label itself. The stop is an exact match, so
// it relies on counts being multiples of 5: 10 gives 5, and 5 sends nothing.
void cLobby::HandleItemsLessClicked()
{
    if (!mIsHost || !mPageBuilt)
        return;
    int const n = ItemCount();
    if (n == 5)
        return;
    network::NetworkMessage items;
    network::PrepareOptionUpdate(&items, n - 5);
    Send(items, -2);
}

// Mirror of HandleItemsLessClicked with 30 as the top: 25 gives 30, and 30 sends nothing.
void cLobby::HandleItemsMoreClicked()
{
    if (!mIsHost || !mPageBuilt)
        return;
    int const n = ItemCount();
    if (n == 30)
        return;
    network::NetworkMessage items;
    network::PrepareOptionUpdate(&items, n + 5);
    Send(items, -2);
}

void cLobby::HandleJoinDenyDialogOK()
{
    GUI::ZBMenu::GetMenu()->setPage("Join", true);
    if (mPageBuilt)
        mJoinDenyDialog->deActivate();
}

// No quit is sent, unlike in HandleBackClicked: Boot has already announced this player's quit.
void cLobby::HandleBootedOKClicked()
{
    FrontEnd::FrontEndNetworkPort::Installed().ShutDown();
    GUI::ZBMenu::GetMenu()->setPage("Main", true);
}

void cLobby::HandleServerQuitOKClicked()
{
    FrontEnd::FrontEndNetworkPort::Installed().ShutDown();
    GUI::ZBMenu::GetMenu()->setPage("Main", true);
}

// The character indexes Grades unchecked, so it must be 0 to 3, as the four picker handlers pass.
// The colour is kept and sent along, since the message carries both.
void cLobby::PickCharacter(int character)
{
    if (!mPageBuilt)
        return;
    GUI::ZBLabel* const bars[5][2] = {{mSpeedBarLabel, mSpeedGradeLabel},
                                      {mGagBarLabel, mGagGradeLabel},
                                      {mIntelBarLabel, mIntelGradeLabel},
                                      {mBoostBarLabel, mBoostGradeLabel},
                                      {mInvBarLabel, mInvGradeLabel}};
    // Shown in the order speed, inventory, boost, intel, gag.
    int const order[5] = {0, 4, 3, 2, 1};
    for (Slot& s : mSlots)
    {
        if (s.mNetworkId != mLocalPlayerId)
            continue;
        s.mCharacter = character;
        for (int k : order)
        {
            // For character 1 and k = 4 the grade is "B-", so the inventory bar shows the B minus
            // picture and its label reads "B-".
            std::string const grade = Grades[character][k];
            bars[k][0]->setImage(Picture(GradeBarFile(grade)));
            bars[k][1]->setText(grade);
        }
        network::NetworkMessage change;
        network::PrepareCharacterChange(&change, mLocalPlayerId, character, s.mColor);
        Send(change, -2);
    }
}

// Steps are added modulo 4, so 3 means one to the left: colour 2 becomes 5 % 4 = 1 and colour 0
// becomes 3. A step of -1 would turn 0 into -1, as % keeps the sign.
void cLobby::StepColor(int step)
{
    if (!mPageBuilt)
        return;
    for (Slot& s : mSlots)
    {
        if (s.mNetworkId != mLocalPlayerId)
            continue;
        s.mColor = (s.mColor + step) % 4;
        mColorLabel->setText(ColorText(s.mColor));
        network::NetworkMessage change;
        network::PrepareCharacterChange(&change, mLocalPlayerId, s.mCharacter, s.mColor);
        Send(change, -2);
    }
}
