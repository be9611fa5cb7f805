// BasicPlayer: everything one participant of a match is and does: the body
// circle and the character model, the nine control values, the character's
// stats and what follows from them, the inventory, the item list and the gag
// slot, the search key sequence, the boost meter, the animation flags, the
// follow camera with its floor spot, the name label and the player's own
// queue of outgoing game messages.
//
// Contract:
// - All state is public: the game object's rules, the HUD and the AI bridge
//   read and write it directly. The player kinds (LocalPlayer, NetPlayer,
//   AIPlayer) differ only in GetInputInternal, which fills mControls.
// - Construction needs the renderer (the floor spot makes a sprite). The
//   model (mModel) and its texture are made by the game for this player and
//   freed by the destructor; a missing renderer at that point is tolerated.
// - Controls, in this order everywhere: move forward, move backward, move
//   left, move right, turn left, turn right, search, use gag, boost; a value
//   above 0 is a press (the search sequence and several handlers ask for
//   more than 0.0001).
// - Times are game-clock milliseconds (cTimer); random numbers come from
//   PlayerRandom so tests can script them.
// - Players are never copied: the four end-of-animation callables point at
//   the player that owns them.
// - Values from outside (a search sequence, an item list, a gag, a count)
//   that make no sense are refused with one line on stderr and change
//   nothing.
// Main thread only.
#pragma once

#include "game/GameCamera.h"
#include "game/model/GameMessage.h"
#include "game/Hotspot.h"
#include "game/model/InputPackage.h"
#include "game/model/Item.h"
#include "game/ObjectBase.h"
#include "platform/Function.h"
#include "platform/Vector.h"

#include <list>
#include <string>
#include <vector>

namespace Render
{
class AnimMeshObject;
}

namespace GUI
{
class ZBImage;
}

enum CharacterTypes : int
{
    Tomboy = 0,
    Greaser = 1,
    Cowboy = 2,
    Schoolgirl = 3
};

// The animations of a character: the numbers of the animations in its
// animated mesh.
enum AnimationState : int
{
    AnimStand = 0,
    AnimRun = 1,
    AnimRunLoaded = 2,
    AnimRunHeavy = 3,
    AnimSearch = 4,
    AnimHandleItems = 5,
    AnimThrowGag = 6,
    AnimHitByGag = 7,
    AnimKnockDoor = 8,
    AnimBored = 9,
    AnimOutOfBreath = 10
};

class BasicPlayer : public ObjectBase
{
public:
    typedef math::vector<double, 2> vec2;
    typedef void (BasicPlayer::*ActionHandler)();
    typedef utility::function::memfunobj_t<void, BasicPlayer> EndCallback;

    // Indexes of the control arrays.
    enum Control
    {
        MoveForward = 0,
        MoveBackward = 1,
        MoveLeft = 2,
        MoveRight = 3,
        TurnLeft = 4,
        TurnRight = 5,
        Search = 6,
        UseGag = 7,
        Boost = 8,
        ControlCount = 9
    };

    // Indexes of mStats.
    enum Stat
    {
        SpeedStat = 0,
        InventoryStat = 1,
        BoostStat = 2,
        IntelligenceStat = 3,
        GagStat = 4,
        StatCount = 5
    };

    // The longest search sequence a game event may carry.
    static constexpr std::size_t MaxSequenceLength = 9;
    // The item lists a match may have.
    static constexpr std::size_t MinListSize = 5;
    static constexpr std::size_t MaxListSize = 30;

    BasicPlayer();
    virtual ~BasicPlayer();
    BasicPlayer(BasicPlayer const&) = delete;
    BasicPlayer& operator=(BasicPlayer const&) = delete;

    // Applies a received package to the controls and the follow camera.
    virtual void UseInputPackage(InputPackage const& package);
    // Fills mControls for this frame.
    virtual void GetInputInternal() = 0;

    // --- record and lifetime
    // Boost meter full, body radius 0.45, the character's stats and the
    // abilities from them. A type outside 0..3 keeps the stats.
    void InitalizeCharacter(CharacterTypes type);
    void ComputeAbilities();
    // A treat: the lowest stat below 12 (the first of equals) gains 4, to at
    // most 12.
    void IncreaseLowestStat();
    // Ready for a match start: controls, timers, mix-up, boost and the
    // swallowed key; keeps position, items, gag, stats and sequence.
    void ResetPlayer();
    // Stores the name and renders a new label for it; without a usable font
    // the player has no label.
    void SetPlayerName(std::string const& name);
    void UpdateNameLabel(bool visible, double angle);
    void FreeNameLabel();

    // --- item list, inventory and gag slot
    void CreatePorchlarkList(int count);
    // The byte form of the host's list; a list of a size no match has is
    // refused.
    void SetPorchlarkList(std::vector<char>& bytes);
    void CreateBlankPorchlarkList(int count);
    bool AddToInventory(Item const& item);
    bool AddToBottomInventory(Item const& item);
    void FillInventory(Item& item, int count);
    // Takes up to count items off the top; a negative count takes none.
    void ClearInventory(int count);
    void RemoveJunkFromInventroy();
    // What a station of that colour hands this player.
    GameListElement GetNeededItem(ItemColor colour) const;
    // Delivers the inventory; true when a gold item was among it.
    bool DropOffItems();
    int CountListItems(bool countCarried) const;
    void SetCurGag(Gag gag);
    // The thrown gag takes effect more than 500 ms after the throw.
    bool GagDone() const;
    void GagUsed();

    // --- search sequence
    // Starts a sequence of 1 to 9 symbols 0..4; anything else is refused.
    void SetSearchSequence(std::vector<char>& sequence);
    void HandleSearchSequence();

    // --- actions and movement
    void HandlePlayerActions();
    void HandleMoveForward();
    void HandleMoveBackward();
    void HandleMoveLeft();
    void HandleMoveRight();
    void HandleTurnLeft();
    void HandleTurnRight();
    void HandleSearch();
    void HandleUseGag();
    void HandleBoost();
    // A looping animation.
    void SetAnimationState(AnimationState state);
    // A one-shot animation (states 5 to 9 only) and what follows it.
    void SetAnimationState(AnimationState state, AnimationState next);
    void SetRunState();
    // Places the model, the floor spot, the gag reach and the label at the
    // player's ground position and the given ground height.
    void UpdatePosition(double height);
    void leavingUseGagAnimation();
    void leavingSearchingAnimation();
    void leavingHitByGagAnimation();
    void leavingDoorKnockAnimation();
    void MessupControls(char kind);
    void MessControls();
    void RanOutOfBoost();
    void HitByGag();
    void DropBoostMeterValue();

    // --- input packages
    void PackInput(InputPackage* package);
    bool PackInputIfChanged(InputPackage* package);

    // --- camera
    void UpdateDramaticCamera();

    // True while an action animation or a search keeps the player from
    // moving and acting.
    bool IsBlocked() const { return mThrowingGag || mBusy || mHitByGag || mExhausted; }

    Render::AnimMeshObject* mModel;
    vec2 mFacing;
    vec2 mMoveDirection;
    float mControls[ControlCount];
    std::list<GameMessage> mMessages;
    float mPrevControls[ControlCount];
    double mRunAnimSpeed;
    collision::Circle mGagArea;
    bool mDramaticCamera;
    int mDramaticCameraTime;
    double mDramaticTargetAngle;
    double mDramaticTurnRate;
    Hotspot mSpot;
    double mWalkSpeed;
    double mBoostSpeed;
    double mBoostMeter;
    int mInventoryCapacity;
    int mSequenceLength;
    double mCurrentSpeed;
    int mStats[StatCount];
    Gag mCurGag;
    std::list<Item> mInventory;
    std::list<Item> mPorchlarkList;
    GameCamera mCamera;
    std::string mName;
    ActionHandler mActionHandlers[ControlCount];
    int mLastActionTime;
    int mGagThrowTime;
    bool mGagThrown;
    bool mControlsMessed;
    char mMessKind;
    // Bit 1 boost does not drain, 2 protection, 4 extra display, 8 search
    // rules; set and cleared by the game.
    int mEffectFlags;
    std::vector<char> mSearchSequence;
    // Next symbol to type; -1 none or cancelled, -2 completed, -3 failed.
    int mSequencePosition;
    bool mSearchAttemptOver;
    float mSequenceControls[ControlCount];
    bool mSwallowKey;
    // Owned by the player.
    GUI::ZBImage* mNameLabel;
    bool mGagBlocked;
    bool mChatting;
    bool mThrowingGag;
    bool mBusy;
    bool mExhausted;
    bool mHitByGag;
    int mIdleTime;
    int mLastIdleCheck;
    EndCallback mLeaveUseGag;
    EndCallback mLeaveSearching;
    EndCallback mLeaveHitByGag;
    EndCallback mLeaveDoorKnock;

protected:
    // The game clock, as the int fields keep it.
    static int Now();

private:
    // The model's current animation, or -1 without a model.
    int CurrentAnimation() const;
    void SetModelRate(double rate);
    // The x and z of the follow camera's view, normalised unless zero.
    vec2 GroundView() const;
    void AddMove(vec2 const& direction);
    void Turn(float amount, double sign);
    void EndSequence(int position, int result, bool keepSequence);
    void LeaveOneShot();
};
