// cHUD: the in-game heads-up display of a match, one at a time.
//
// It follows one player (the local player, or in the demo match each
// computer player in turn) and shows that player's inventory, current gag,
// boost meter and the time left, the plark list page, the minimap, the chat
// lines, the leader board, the icons of running timed effects and the search
// key row, and it turns the frame's game events into flying pictures, texts,
// pie splashes and particle bursts.
//
// Contract:
// - GetHUD builds the HUD on first use and hands out the same one until
//   DeleteHUD. Building needs the renderer, the window and the GUI menu; a
//   failure (no renderer, a particle texture that cannot be loaded) passes
//   to the caller, frees what was built and leaves no HUD, so the next call
//   tries again.
// - The HUD draws into widgets of the in-game page file found by id at the
//   moment of use; a missing widget is skipped silently. It reads the match
//   through HUDGamePort (game/hud/HUDGamePort.h) and times everything with the game
//   clock, so it stands still while the game is paused.
// - The followed player is not owned and must outlive its following (the
//   game calls SetPlayer(nullptr, -1, ...) or DeleteHUD before deleting it).
// - Update reads the frame's events once per frame, also when an ending
//   effect asks for a complete refresh from inside the same update.
// Main thread only.
#pragma once

#include "game/EffectTimerEvent.h"
#include "game/model/GameListElement.h"
#include "game/model/Item.h"
#include "game/hud/SequenceDisplayer.h"
#include "gui/ZBPoint.h"

#include <deque>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class BasicPlayer;
class HUDEffect;
class LeaderBoardEffect;

namespace GUI
{
class ZBCanvas;
class ZBCheckBox;
class ZBGrid;
class ZBImage;
class ZBLabel;
class ZBProgressBar;
struct ZBColor;
} // namespace GUI

namespace Render
{
class ParticleGenerator;
}

class cHUD
{
public:
    struct ChatMessage
    {
        std::string mText;
        unsigned int mTime;
    };

    static constexpr int SlotCount = 15;
    static constexpr int ListRows = 30;
    static constexpr int ChatLines = 5;
    // A chat line is shown while it is at most this old (ms).
    static constexpr unsigned int ChatLifetime = 5000;
    // The longest chat text shown, in characters.
    static constexpr std::size_t MaxChatText = 255;

    static cHUD* GetHUD();
    static void DeleteHUD();
    // The HUD if one exists, without building one.
    static cHUD* Existing() { return mSingleton; }

    // --- frame update and the followed player
    void Update(int time, bool full);
    void SetPlayer(BasicPlayer const* player, int id, bool refresh);
    BasicPlayer const* GetPlayer() const { return mPlayer; }
    void ShowExtraHUD(bool show);
    void AddPressAnyKey();

    // --- events
    void HandleGameMessages();

    // --- inventory and gag
    void UpdateInventory(bool full);
    bool SetInventoryColor(ItemColor const& colour, int slot, bool gold);
    void AddItem(int time, char element, bool gold);
    void AddGag(int time, Gag gag);
    void UpdateCurrentGag();
    GUI::ZBPoint GetWidgetPosition(std::string const& name) const;

    // --- boost meter and time left
    void UpdateBoostMeter();
    void UpdateTimeLeft();
    // The per-frame crossing rules of the bar's tint.
    void UpdateBoostTint();

    // --- plark list page
    void SetupPlarkListPage();
    void UpdatePlarkListPage();
    void ShowPlarkListPage(bool show);

    // --- chat
    void UpdateChats();
    void UpdateChatBuffer();

    // --- minimap
    void SetMiniMap(std::string const& fileName, double width, double height);
    void UpdateMiniMap();
    void RefreshMiniMap();
    // The offset (window units) into a picture `size` long of the world
    // coordinate a on an axis of extent `extent` centred on the level's
    // centre; positions outside the level land on the picture's edge.
    static double MiniMapOffset(double a, double extent, double size);

    // --- effects and effect timers
    void HandleEffects(int now);
    // One landed effect of HandleEffects: its burst, and what must be
    // refreshed once the landed effects are gone.
    void EffectLanded(HUDEffect const& effect, bool& refresh, bool& emptyQueue);
    void InitalizeEffectTimer(EffectEvent ev);
    void InitalizeAllEffectTimers();

    // --- leader board
    void SetupLeaderBoard();
    void ShowLeaderBoard(bool show);
    void UpdatePlayersList();
    void SortLeaderBoard();

    // The members, public so that the game core can read mPlarkListShown
    // and tests can look at the state; nothing else writes them.
    std::vector<bool> mInventorySlotUsed;
    BasicPlayer const* mPlayer;
    GUI::ZBCanvas* mPlarkListPage;
    GUI::ZBGrid* mPlarkListGrid;
    std::vector<std::pair<GUI::ZBCheckBox*, GUI::ZBLabel*>> mPlarkListRows;
    std::deque<ChatMessage> mChatMessages;
    std::list<HUDEffect*> mEffects;
    int mPlayerId;
    bool mPlarkListShown;
    double mMiniMapWidth;
    double mMiniMapHeight;
    GUI::ZBImage* mMiniMapImage;
    GUI::ZBPoint mMiniMapPosition;
    GUI::ZBImage* mPlayerArrow;
    std::list<GUI::ZBImage*> mOtherArrows;
    std::vector<GUI::ZBImage*> mMiniMapDots;
    SequenceDisplayer mSequenceDisplayer;
    Render::ParticleGenerator* mWhoopieParticles;
    Render::ParticleGenerator* mStarParticles;
    Render::ParticleGenerator* mBagOCoalParticles;
    std::map<int, LeaderBoardEffect*> mLeaderBoard;
    bool mBoostOut;
    bool mBoostFull;
    bool mBoostLow;
    int mItemsReserved;
    int mItemsShown;
    int mFirstSlotToDraw;
    std::vector<HUDEffect*> mEffectTimers;

private:
    cHUD();
    ~cHUD();
    cHUD(cHUD const&);
    cHUD& operator=(cHUD const&);

    // The parts of construction and destruction that own renderer objects.
    void Build();
    void Release();
    Render::ParticleGenerator* MakeParticles(std::string const& file, int maxParticles);

    // Event procedures.
    void ChatLine(GameMessage const& message);
    void LastItem(GameMessage const& message);
    void Trick(GameMessage const& message);
    void Treat(GameMessage const& message);
    void ShowGagHit(GameMessage const& message);
    void ShowItemCollected(GameMessage const& message);
    void JunkToFreeSlot(std::string const& picture);
    void PieSplashes();

    // Boost bar tints.
    void TintBoostBar(GUI::ZBColor const& colour, bool on);
    void TintOnFollow(BasicPlayer const* player);
    void TintBoostRanOut();

    void Burst(Render::ParticleGenerator* generator, double length, GUI::ZBPoint const& at,
               int duration, int count, double size);
    void Queue(HUDEffect* effect) { mEffects.push_back(effect); }
    // The picture of one minimap marker placed and turned for a player.
    void PlaceArrow(GUI::ZBImage* arrow, BasicPlayer const& player);

    static cHUD* mSingleton;
    // True while a complete refresh runs inside this frame's update.
    bool mInNestedUpdate;
};
