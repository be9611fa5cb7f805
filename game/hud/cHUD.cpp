// The HUD object, its frame update and the followed player.
#include "game/hud/cHUD.h"

#include "game/BasicPlayer.h"
#include "game/hud/HUDEffect.h"
#include "game/hud/HUDNames.h"
#include "game/hud/LeaderBoardEffect.h"
#include "graphics/GraphicObject.h"
#include "graphics/Graphics.h"
#include "graphics/scene/Sprite.h"
#include "gui/ZBCanvas.h"
#include "gui/ZBImage.h"
#include "platform/GameClock.h"

#include <cassert>

using namespace hud_names;

// Keeps the one HUD object, builds and frees the pictures, particle generators and leader board
// rows it owns, and drives the refresh for the followed player. Build and Release are a pair, and
// Release must also cope with a half-finished Build. SetPlayer moves the HUD to another player by
// dropping the old player's effects, then rebuilding the timer icons for the new one. Update does
// nothing without a player; with one, it refreshes the widgets first, lets effects land next and
// reads the game events after that.
cHUD* cHUD::mSingleton = nullptr;

cHUD* cHUD::GetHUD()
{
    // The pointer is assigned only after the constructor has finished, so an exception from Build
    // leaves it null.
    if (!mSingleton)
        mSingleton = new cHUD();
    return mSingleton;
}

void cHUD::DeleteHUD()
{
    cHUD* const hud = mSingleton;
    // Cleared before the delete, so Existing returns null while the destructor runs.
    mSingleton = nullptr;
    delete hud;
}

cHUD::cHUD(cHUD const&)
{
    assert(!"cHUD should never be copy-constructed!");
}

cHUD& cHUD::operator=(cHUD const&)
{
    assert(!"cHUD should never be assigned to!");
    return *this;
}

cHUD::cHUD()
    : mInventorySlotUsed(SlotCount, false), mPlayer(nullptr), mPlarkListPage(nullptr),
      mPlarkListGrid(nullptr), mPlayerId(0), mPlarkListShown(false), mMiniMapWidth(1.0),
      mMiniMapHeight(1.0), mMiniMapImage(nullptr), mMiniMapPosition{0.0f, 0.0f},
      mPlayerArrow(nullptr), mWhoopieParticles(nullptr), mStarParticles(nullptr),
      mBagOCoalParticles(nullptr), mBoostOut(false), mBoostFull(false), mBoostLow(false),
      mItemsReserved(0), mItemsShown(0), mFirstSlotToDraw(0), mInNestedUpdate(false)
{
    try
    {
        Build();
    }
    catch (...)
    {
        // C++ runs no destructor for an object whose constructor throws, so the cleanup has to be
        // called here. It relies on the initialiser list having nulled the raw pointers before
        // Build starts.
        Release();
        throw;
    }
}

cHUD::~cHUD()
{
    Release();
}

Render::ParticleGenerator* cHUD::MakeParticles(std::string const& file, int maxParticles)
{
    Render::Graphics* const graphics = Render::Graphics::Instance();
    // The generator is created on this texture handle, and the HUD stores the handle nowhere else;
    // Release reads it back from m_ResourceID to unload the texture.
    int const texture = graphics->LoadTexture(file, false, true, false, true);
    Render::ParticleGenerator* const generator =
        graphics->CreateParticleGenerator(texture, maxParticles, true);
    generator->m_Position[2] = 5.0;
    generator->m_Direction = math::vector<double, 3>(0.0, 0.0, 0.0);
    generator->m_Blend = true;
    return generator;
}

void cHUD::Build()
{
    SetupPlarkListPage();
    mMiniMapWidth = mMiniMapHeight = 1.0;
    mMiniMapImage = nullptr;
    mPlayer = nullptr;
    mPlayerId = 0;
    mPlarkListShown = false;
    mPlayerArrow = new GUI::ZBImage(INVENTORY_IMAGE_PREFIX + "playerarrow.png", "Hello", true);
    for (char const* colour : {"red.png", "green.png", "yellow.png", "purple.png", "blue.png",
                               "orange.png", "gag.png", "white.png"})
        mMiniMapDots.push_back(new GUI::ZBImage(MINI_MAP_STATION_PREFIX + colour, "Hello", true));
    mWhoopieParticles = MakeParticles(GagCatalogue[WhoopieCushion].particlePicture, 2000);
    mStarParticles = MakeParticles("resources/particles/star.png", 1000);
    mBagOCoalParticles = MakeParticles(GagCatalogue[BagOCoal].particlePicture, 500);
    // Rows exist for ids 0 to 7 only. Code that starts from a player id looks its row up with find
    // and skips ids that have none.
    for (int id = 0; id < 8; ++id)
        mLeaderBoard[id] = new LeaderBoardEffect();
    ShowLeaderBoard(false);
    mBoostOut = mBoostFull = mBoostLow = false;
    mItemsReserved = mItemsShown = mFirstSlotToDraw = 0;
    // One null entry per EffectEvent, because the icons are later indexed directly by that value.
    // Null means that no icon is showing.
    mEffectTimers.assign(EffectEventCount, nullptr);
}

// Runs from the destructor and after a failed Build, so any pointer may still be null here.
void cHUD::Release()
{
    for (HUDEffect*& effect : mEffects)
    {
        delete effect;
        effect = nullptr;
    }
    mEffects.clear();
    delete mPlayerArrow;
    mPlayerArrow = nullptr;
    delete mMiniMapImage;
    mMiniMapImage = nullptr;
    for (GUI::ZBImage*& arrow : mOtherArrows)
    {
        delete arrow;
        arrow = nullptr;
    }
    mOtherArrows.clear();
    for (GUI::ZBImage*& dot : mMiniMapDots)
    {
        delete dot;
        dot = nullptr;
    }
    mMiniMapDots.clear();
    for (auto& row : mLeaderBoard)
    {
        delete row.second;
        row.second = nullptr;
    }
    mLeaderBoard.clear();
    for (HUDEffect*& icon : mEffectTimers)
    {
        delete icon;
        icon = nullptr;
    }
    // Without a renderer there is nothing to free: it went first and took its
    // generators with it.
    if (Render::Graphics* const graphics = Render::GraphicsOrNull())
    {
        for (Render::ParticleGenerator** generator :
             {&mWhoopieParticles, &mStarParticles, &mBagOCoalParticles})
        {
            if (!*generator)
                continue;
            // The order matters: the handle is read before its generator is deleted, and the image
            // is looked up before the handle it is found by is unloaded.
            int const texture = (*generator)->m_ResourceID;
            graphics->DeleteObject(*generator);
            Render::Texture::Image* const image = graphics->GetImageFromTexture(texture);
            graphics->UnloadResource(texture);
            if (image)
                graphics->DeleteImage(image);
            *generator = nullptr;
        }
    }
    delete mPlarkListPage;
    mPlarkListPage = nullptr;
    mPlarkListGrid = nullptr;
    mPlarkListRows.clear();
}

// The first argument is ignored, as effects take their time from the game clock. With full set,
// the inventory is recounted from the player and the gag label and minimap are refreshed too.
void cHUD::Update(int, bool full)
{
    if (!mPlayer)
        return;
    UpdateInventory(full);
    if (full)
        UpdateCurrentGag();
    UpdatePlarkListPage();
    UpdatePlayersList();
    UpdateBoostMeter();
    UpdateTimeLeft();
    UpdateChatBuffer();
    if (full)
        RefreshMiniMap();
    UpdateMiniMap();
    HandleEffects(static_cast<int>(cTimer::GetTimer()->GetTime()));
    // A complete refresh asked for by an ending effect runs inside this
    // update; the frame's events are read by the outer run only, so that
    // none of them takes effect twice.
    if (!mInNestedUpdate)
        HandleGameMessages();
    mSequenceDisplayer.Update();
    if (mPlayer)
        UpdateBoostTint();
    if (mPlarkListShown && mPlarkListPage)
        mPlarkListPage->draw();
}

void cHUD::SetPlayer(BasicPlayer const* player, int id, bool refresh)
{
    if (player != mPlayer)
    {
        // Effects still in flight belong to the previous player, so they are deleted without
        // landing.
        for (HUDEffect* effect : mEffects)
            delete effect;
        mEffects.clear();
        mSequenceDisplayer.ClearSequenceDisplay();
        // mPlayerId still holds the old id here, which is why the old row is deselected before the
        // new id is stored.
        auto const old = mLeaderBoard.find(mPlayerId);
        if (old != mLeaderBoard.end() && old->second)
            old->second->SelectLeaderBoard(false);
        TintOnFollow(player);
        mItemsReserved = mItemsShown = mFirstSlotToDraw = 0;
    }
    mPlayerId = id;
    mPlayer = player;
    // Needs the new mPlayer and mPlayerId, since both decide which icons are shown.
    InitalizeAllEffectTimers();
    auto const row = mLeaderBoard.find(mPlayerId);
    if (row != mLeaderBoard.end() && row->second)
        row->second->SelectLeaderBoard(true);
    mSequenceDisplayer.SetPlayer(player);
    ShowPlarkListPage(false);
    if (refresh)
    {
        Update(0, true);
        // Update returns at once for a null player, so this separate call is what reaches the list
        // page in that case.
        UpdatePlarkListPage();
    }
}

void cHUD::ShowExtraHUD(bool show)
{
    if (show)
    {
        if (mPlayerArrow)
        {
            if (mPlayerArrow->mSprite)
                mPlayerArrow->mSprite->m_Position[2] = 50.0;
            mPlayerArrow->drawOn();
        }
        // The other players' arrows come back only while the followed player has the
        // SeeEveryPlayer effect.
        bool const others = mPlayer && (mPlayer->mEffectFlags & BasicPlayer::SeeEveryPlayer);
        for (GUI::ZBImage* arrow : mOtherArrows)
        {
            if (others)
                arrow->drawOn();
            else
                arrow->drawOff();
        }
        Render::Graphics::Instance()->UpdateScreenSprites();
        UpdateMiniMap();
    }
    else
    {
        if (mPlayerArrow)
            mPlayerArrow->drawOff();
        for (GUI::ZBImage* arrow : mOtherArrows)
            arrow->drawOff();
    }
    for (HUDEffect* icon : mEffectTimers)
        if (icon)
            icon->ShowEffect(show);
}

void cHUD::AddPressAnyKey()
{
    // This goes into the shared effect queue, so following a different player or a landing
    // PeppermintTreat removes it along with the rest.
    Queue(
        new HUDEffect(HUDEffect::PressAnyKey, "", static_cast<int>(cTimer::GetTimer()->GetTime())));
}
