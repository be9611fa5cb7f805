// cLobby: the lobby where the players of the next networked match gather.
// The host opens rows for joining clients, adds computer players, picks the
// item count and starts; a client shows the rows the host announces and
// declares itself ready; every copy picks its own character and colour and
// chats.
//
// Contract:
// - One lobby (GetLobby / DestroyLobby). It owns eight rows (Slot); a
//   person's row index is that player's network id and match player id.
// - The page's widgets are found by id when the page is built
//   (InitalizePage); a page file that lacks any of them leaves the page
//   unbuilt with one stderr line, and every operation that needs widgets
//   then does nothing.
// - Update hands each received lobby message (types 20 to 28 and 31) of
//   the game's list to its handler, removing nothing. Handlers check the
//   sender, the ranges of slots, characters and colours and the payload;
//   a message that fails is dropped whole.
// - The chat list keeps its newest ChatRows rows; a line costs the same
//   however many came before it.
// - A player's quit addressed to the host alone (the networker's word that
//   the player's link has closed) frees the row as a quit does, and the
//   host tells the others. On a client, the host's quit addressed to
//   everyone ends only the host's match: the client stays.
// - A joiner starts not ready, whoever held the row before.
// - Everything the lobby sends goes through FrontEnd::FrontEndNetworkPort::Installed().
// Main thread only.
#pragma once

#include "network/NetworkMessage.h"

#include <string>

namespace GUI
{
class ZBDialog;
class ZBHBox;
class ZBLabel;
class ZBLineEdit;
class ZBListBox;
class ZBPushButton;
class ZBRadioButton;
class ZBVBox;
} // namespace GUI

class cLobby
{
public:
    enum SlotKind
    {
        NetworkSlot = 0,
        ComputerSlot = 1,
        OpenSlot = 2
    };

    static constexpr int NumSlots = 8;
    // The ranks a profile can reach (rank points / 30 + 1, the points
    // capped); a row shows a rank from elsewhere clamped to them.
    static constexpr int MinRank = 1;
    static constexpr int MaxRank = 999;
    // The chat list keeps this many rows, the newest ones.
    static constexpr int ChatRows = 200;

    // One row of the player list: its widgets and its player's data.
    class Slot
    {
    public:
        Slot();
        void Default();
        void SetOpenState(bool showBoot);
        void SetUsedState(bool showBoot);
        void SetCharacter();
        void SetRank(int rank);
        void SetName(std::string const& name);

        GUI::ZBLabel* mNameLabel;
        GUI::ZBPushButton* mRankButton;
        GUI::ZBPushButton* mCharacterButton;
        GUI::ZBPushButton* mBootButton;
        GUI::ZBHBox* mHBox;
        int mCharacter;
        int mColor;
        bool mReady;
        int mKind;
        int mNetworkId;
        int mRank;
        std::string mName;
        // An open row that a player left: it takes the next joiner, but
        // holds no start back as a row opened for a newcomer does.
        bool mVacated = false;

    private:
        void RemoveAll();
    };

    static cLobby* GetLobby();
    static void DestroyLobby();

    void Update();
    void Clear();
    void EnterAsHost();
    void EnterAsClient();
    void EnterAsAuto();
    bool AmHost() const { return mIsHost; }
    void SetPlayerLimit(int limit);
    void SetAddButtons(bool show);
    void SetItemsButtons(bool show);

    void InitalizePage();
    void FreePage();
    // After a match, on the freshly loaded page: the host keeps its rows and
    // announces them again; a client shows the rows it knew, which the
    // host's later announcements and quits bring up to date.
    void RestoreLastState();
    bool PageBuilt() const { return mPageBuilt; }

    // Received lobby messages.
    void JoinRequest(network::NetworkMessage const& msg);
    void JoinAccept(network::NetworkMessage const& msg);
    void JoinDeny(network::NetworkMessage const& msg);
    void NewPlayer(network::NetworkMessage const& msg);
    void TextMessage(network::NetworkMessage const& msg);
    void PlayerReady(network::NetworkMessage const& msg);
    void CharacterChange(network::NetworkMessage const& msg);
    void PlayerQuit(network::NetworkMessage const& msg);
    void StartCountdown(network::NetworkMessage const& msg);
    void OptionUpdate(network::NetworkMessage const& msg);

    // Page handlers.
    void HandleOpenSlot();
    void HandleAddAI();
    void HandleChatActivated(std::string const& text);
    void HandleGoPB();
    void HandleBackClicked();
    void Boot(int slot);
    void Character(int slot);
    void Rank(int slot);
    void HandleItemsLessClicked();
    void HandleItemsMoreClicked();
    void HandleJoinDenyDialogOK();
    // Shows the join-deny dialog with "Reason: " and the reason, as a
    // refused join does (the join page's own failures use it too).
    void ShowJoinDenied(std::string const& reason);
    void HandleBootedOKClicked();
    void HandleServerQuitOKClicked();

    // The per-row buttons of row N. Row 0's character button does nothing:
    // whenever a person hosts, row 0 is the host's own.
    template <int N> void HandleSlotBoot() { Boot(N); }
    template <int N> void HandleSlotCharacter()
    {
        if (N != 0)
            Character(N);
    }
    template <int N> void HandleSlotRank() { Rank(N); }

    // Local player pickers.
    void HandleRaravevoClicked() { PickCharacter(0); }
    void HandleDiveClicked() { PickCharacter(1); }
    void HandleVivodClicked() { PickCharacter(2); }
    void HandleDiruziClicked() { PickCharacter(3); }
    void HandleLocalPlayerColorLeft() { StepColor(3); }
    void HandleLocalPlayerColorRight() { StepColor(1); }

    // Read-only views for the game and for checks.
    Slot const& slot(int index) const { return mSlots[index]; }
    int LocalPlayerId() const { return mLocalPlayerId; }
    int NumUsedSlots() const { return mNumUsedSlots; }
    int UsedIds() const { return mUsedIds; }
    int PlayerLimit() const { return mPlayerLimit; }

    static cLobby* mInstance;

private:
    cLobby();
    ~cLobby();
    cLobby(cLobby const&) = delete;
    cLobby& operator=(cLobby const&) = delete;

    int TakeFreeId();
    int FreeRow() const;
    // The host's free row for one more player; with none, shows the
    // no-more-slots dialog and gives -1 (as it does on a client).
    int RowForNewPlayer();
    int ColorFor(int character) const;
    int ItemCount() const;
    void PickCharacter(int character);
    void StepColor(int step);
    GUI::ZBRadioButton* CharacterButton(int character) const;
    // Shows a row that holds a player (its name, character and rank) in the
    // list; the host's rows of others with their boot button.
    void ShowRow(Slot& s);
    // The pictures of the local player's four character buttons.
    void ShowCharacterPickers();
    // The local player's panel from its row: character and grades, name,
    // rank and colour.
    void ShowOwnPanel(Slot const& own);
    void Connect();

    Slot mSlots[NumSlots];
    int mLocalPlayerId;
    int mHostUdpPort;
    bool mIsHost;
    int mNumUsedSlots;
    bool mReadySent;
    int mPlayerLimit;
    int mUsedIds;
    bool mPageBuilt;

    GUI::ZBPushButton* mBackButton;
    GUI::ZBVBox* mPlayersVBox;
    GUI::ZBLabel* mLocalNameLabel;
    GUI::ZBLabel* mLocalRankLabel;
    GUI::ZBRadioButton* mGreaserButton;
    GUI::ZBRadioButton* mTomboyButton;
    GUI::ZBRadioButton* mCowboyButton;
    GUI::ZBRadioButton* mSchoolgirlButton;
    GUI::ZBLabel* mSpeedBarLabel;
    GUI::ZBLabel* mSpeedGradeLabel;
    GUI::ZBLabel* mGagBarLabel;
    GUI::ZBLabel* mGagGradeLabel;
    GUI::ZBLabel* mIntelBarLabel;
    GUI::ZBLabel* mIntelGradeLabel;
    GUI::ZBLabel* mBoostBarLabel;
    GUI::ZBLabel* mBoostGradeLabel;
    GUI::ZBLabel* mInvBarLabel;
    GUI::ZBLabel* mInvGradeLabel;
    GUI::ZBLabel* mColorLabel;
    GUI::ZBPushButton* mColorLeftButton;
    GUI::ZBPushButton* mColorRightButton;
    GUI::ZBListBox* mChatList;
    GUI::ZBLineEdit* mChatInput;
    GUI::ZBPushButton* mOpenSlotButton;
    GUI::ZBPushButton* mAddAIButton;
    GUI::ZBLabel* mItemsLabel;
    GUI::ZBLabel* mItemCountLabel;
    GUI::ZBPushButton* mItemLessButton;
    GUI::ZBPushButton* mItemMoreButton;
    GUI::ZBPushButton* mGoButton;
    GUI::ZBDialog* mJoinDenyDialog;
    GUI::ZBPushButton* mJoinDenyOKButton;
    GUI::ZBDialog* mNotReadyDialog;
    GUI::ZBDialog* mNotEnoughPlayersDialog;
    GUI::ZBHBox* mSlotsHBox;
    GUI::ZBHBox* mItemsHBox;
    GUI::ZBDialog* mNoMoreSlotsDialog;
    GUI::ZBDialog* mBootedDialog;
    GUI::ZBDialog* mServerQuitDialog;
    GUI::ZBPushButton* mBootedOKButton;
    GUI::ZBPushButton* mServerQuitOKButton;
};
