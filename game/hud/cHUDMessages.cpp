// The HUD's reading of the frame's game events.
#include "game/hud/cHUD.h"

#include "game/BasicPlayer.h"
#include "game/hud/HUDEffect.h"
#include "game/hud/HUDGamePort.h"
#include "game/hud/HUDNames.h"
#include "graphics/GraphicObject.h"
#include "graphics/Graphics.h"
#include "graphics/scene/Sprite.h"
#include "gui/ZBColor.h"
#include "gui/ZBImage.h"
#include "platform/GameClock.h"
#include "platform/PresentationRandom.h"

#include <algorithm>
#include <cstdlib>

using namespace hud_names;

namespace
{
// The clock's time cut to a whole number, used as the start time of effects, gags and items. Chat
// lines store the clock's time without this cast.
int Now()
{
    return static_cast<int>(cTimer::GetTimer()->GetTime());
}

void Resort()
{
    Render::Graphics::Instance()->UpdateScreenSprites();
}

// Whether any of the bytes [first, last) names the player.
bool Names(std::vector<char> const& data, std::size_t first, std::size_t last, int id)
{
    // The second bound lets a caller pass a last that lies past the end, and an empty range names
    // nobody. Bytes are read as signed, so 0xFF is -1 on every platform and an id above 127 can
    // never match.
    for (std::size_t i = first; i < last && i < data.size(); ++i)
        if (static_cast<signed char>(data[i]) == id)
            return true;
    return false;
}
} // namespace

// Turns each of the frame's messages into effects, sounds out which ones concern the followed
// player, and leaves the rest to the handlers. Without a followed player nothing runs, not even
// UpdateChats, so the handlers below may use mPlayer unchecked.
void cHUD::HandleGameMessages()
{
    if (!mPlayer)
        return;
    for (GameMessage const& message : HUDGamePort::Installed().GameMessages())
    {
        bool const forFollowed = message.mPlayer == mPlayerId;
        switch (message.mType)
        {
        case ChatText:
            ChatLine(message);
            break;
        case LastItemCollected:
            LastItem(message);
            break;
        case RoundWon:
            // One message serves both outcomes: the player it names sees the win, everyone else
            // the loss.
            Queue(new HUDEffect(forFollowed ? HUDEffect::YouWin : HUDEffect::YouLose, "", Now()));
            Resort();
            break;
        case TrickPlayed:
            Trick(message);
            break;
        case TreatGiven:
            if (forFollowed)
                Treat(message);
            break;
        case GagHit:
            ShowGagHit(message);
            break;
        case StationMoved:
        case DoorMoved:
        case GagStationUsed:
            // Station, door and gag station dots are drawn only under this flag, so without it a
            // move changes nothing on the map.
            if (mPlayer->mEffectFlags & BasicPlayer::SeeEveryPlayer)
                RefreshMiniMap();
            break;
        case ItemCollected:
            if (forFollowed)
                ShowItemCollected(message);
            break;
        case BoostRanOut:
            if (forFollowed)
            {
                Burst(mBagOCoalParticles, 1.0, GetWidgetPosition(BOOST_METER_NAME), 500, 200, 0.1);
                TintBoostRanOut();
            }
            break;
        case EffectEnded:
            if (!forFollowed)
                break;
            if (message.mValue == EffectSmores)
            {
                // UpdateMiniMap stops touching these arrows once SeeEveryPlayer is clear, so they
                // would stay at their last spots if they were not taken off here.
                for (GUI::ZBImage* arrow : mOtherArrows)
                    arrow->drawOff();
                RefreshMiniMap();
            }
            else if (message.mValue == EffectBottleOPop)
                TintBoostBar(GUI::ZBColor{255, 255, 255}, false);
            break;
        case ItemsDelivered:
            // Only the followed player's own inventory is redrawn, but a delivery by anyone can
            // change the order of the leader board.
            if (forFollowed)
                UpdateInventory(true);
            SortLeaderBoard();
            break;
        case GagPickedUp:
            if (forFollowed)
                AddGag(Now(), static_cast<Gag>(message.mValue));
            break;
        case SearchResult:
            if (!forFollowed)
                break;
            if (message.mValue == 0)
                mSequenceDisplayer.SequenceRight();
            else if (message.mValue == 1)
                mSequenceDisplayer.SequenceWrong();
            break;
        default:
            break;
        }
    }
    // Runs after the loop, so lines added by this frame's messages are already in the list.
    UpdateChats();
}

void cHUD::ChatLine(GameMessage const& message)
{
    std::string text(message.mData.begin(), message.mData.end());
    // The cut comes before the name is put in front, so the finished line may be longer than
    // MaxChatText by the name and the colon. An unknown sender's text is kept without a name.
    if (text.size() > MaxChatText)
        text.resize(MaxChatText);
    std::map<int, BasicPlayer*> const& players = HUDGamePort::Installed().Players();
    auto const sender = players.find(message.mPlayer);
    if (sender != players.end() && sender->second)
        text = sender->second->mName + ": " + text;
    mChatMessages.push_back(ChatMessage{text, cTimer::GetTimer()->GetTime()});
}

void cHUD::LastItem(GameMessage const& message)
{
    if (message.mPlayer == mPlayerId)
        Queue(new HUDEffect("You Got Your Last Item", 110, 2.0, Now()));
    else
        Queue(new HUDEffect("Someone's Last Item", 120, 2.0, Now()));
    // The banner above is for everyone, but the rest needs a count below the list's length: 5 of 6
    // passes, 6 of 6 does not. The burst plays even when the message does not name the followed
    // player.
    if (static_cast<unsigned>(mPlayer->CountListItems(true)) < mPlayer->mPorchlarkList.size())
    {
        // The followed player is given one snake can at most, however often
        // the message names it.
        if (Names(message.mData, 0, message.mData.size(), mPlayerId))
            AddGag(Now(), SnakeCan);
        Burst(mWhoopieParticles, 1.0, GetWidgetPosition(BOOST_METER_NAME), 1000, 200, 0.1);
    }
}

void cHUD::Trick(GameMessage const& message)
{
    std::vector<char> const& data = message.mData;
    // Must come before the table lookup, since the message's value is used directly as the index.
    if (!IsTrick(message.mValue))
        return;
    TrickAndTreatRow const& row = TrickAndTreatCatalogue[message.mValue];
    switch (row.kind)
    {
    case TrickShuffleStations:
        if (mPlayer->mEffectFlags & BasicPlayer::SeeEveryPlayer)
            RefreshMiniMap();
        break;
    case TrickExchange:
        UpdateInventory(true);
        UpdateCurrentGag();
        break;
    case TrickEclipse:
        // An eclipse message without data starts no timer, though its title is still queued below.
        if (!data.empty())
            InitalizeEffectTimer(row.effect);
        break;
    case TrickJunk:
        // The first byte is the door and the last the junk count.
        if (data.size() > 2 && Names(data, 1, data.size() - 1, mPlayerId))
            JunkToFreeSlot("resources/gui/garbagebag.png");
        break;
    default:
        break;
    }
    // Reached by every valid trick, including kinds with no case above, so the title shows whoever
    // was hit.
    Queue(new HUDEffect(row.title, row.titleSize, row.titleScale, Now()));
    Resort();
}

// Picks the effect's kind and, for some kinds, a widget to aim at, then starts the treat's timer.
// The caller passes only messages for the followed player.
void cHUD::Treat(GameMessage const& message)
{
    HUDEffect::HUDEffectKind kind;
    bool hasTarget = false;
    GUI::ZBPoint target{0.0f, 0.0f};
    if (!IsTreat(message.mValue))
        return;
    TrickAndTreatRow const& row = TrickAndTreatCatalogue[message.mValue];
    std::string const picture = row.picture;
    switch (row.kind)
    {
    case TreatBottleOPop:
        kind = HUDEffect::BottleOPopTreat;
        target = GetWidgetPosition(BOOST_METER_NAME);
        hasTarget = true;
        break;
    case TreatPeppermint:
        kind = HUDEffect::PeppermintTreat;
        break;
    case TreatSmores:
        kind = HUDEffect::SmoresTreat;
        target = GetWidgetPosition(MINI_MAP_NAME);
        hasTarget = true;
        break;
    // Gives kind a value on every path, so a treat without its own effect just shows its picture.
    default:
        kind = HUDEffect::TreatPicture;
        break;
    }
    HUDEffect* const effect = new HUDEffect(kind, picture, Now());
    if (hasTarget)
    {
        effect->mTargetX = target.x;
        effect->mTargetY = target.y;
    }
    if (row.effect != NoTimedEffect)
        InitalizeEffectTimer(row.effect);
    // A peppermint's immunity ends the eclipse and the whippersnapper.
    if (row.kind == TreatPeppermint)
    {
        for (int ev : {EffectEclipse, EffectWhipper})
        {
            // A null slot means no timer is running, and deleting null does nothing. Clearing the
            // slot keeps the freed timer from being used or deleted again.
            delete mEffectTimers[ev];
            mEffectTimers[ev] = nullptr;
        }
    }
    Queue(effect);
    Resort();
}

void cHUD::ShowGagHit(GameMessage const& message)
{
    std::vector<char> const& data = message.mData;
    int const gag = message.mValue;
    // The player the message belongs to only needs the gag display refreshed. A whoopie cushion
    // with data goes on instead, because its first byte may name that same player.
    if (message.mPlayer == mPlayerId && (gag != WhoopieCushion || data.empty()))
    {
        UpdateCurrentGag();
        return;
    }
    if (data.empty())
        return;
    // Bytes that count as ids: only the first for the whoopie cushion; the
    // last one is no id for the whippersnapper, the bag of coal and the
    // snake can. The followed player gets one set of effects per message.
    std::size_t last = data.size();
    // For three bytes, the cushion checks byte 0, the cream pie bytes 0 to 2, and the others bytes
    // 0 and 1. The empty case has already returned, so size() - 1 cannot wrap around.
    if (gag == WhoopieCushion)
        last = 1;
    else if (gag != CreamPie)
        last = data.size() - 1;
    if (!Names(data, 0, last, mPlayerId))
        return;
    switch (gag)
    {
    case WhipperSnapper:
        Queue(new HUDEffect(HUDEffect::WhipperHit, GagPicture(WhipperSnapper), Now()));
        InitalizeEffectTimer(EffectWhipper);
        break;
    case CreamPie:
        PieSplashes();
        break;
    case WhoopieCushion:
    {
        GameListElement junk;
        junk.kind = JunkKind;
        junk.variant = WhoopieJunk;
        AddItem(Now(), junk.GetNumberOfElement(), false);
        break;
    }
    case BagOCoal:
        JunkToFreeSlot(GagPicture(BagOCoal));
        // JunkToFreeSlot queues its effect without resorting the sprites, so its callers do that.
        Resort();
        break;
    case SnakeCan:
    {
        GUI::ZBPoint const target = GetWidgetPosition(INVENTORY_LABEL_PREFIX + "0");
        HUDEffect* const effect =
            new HUDEffect(HUDEffect::SnakeCanHit, GagPicture(SnakeCan), Now());
        effect->mTargetX = target.x;
        effect->mTargetY = target.y;
        Queue(effect);
        Resort();
        break;
    }
    default:
        break;
    }
}

void cHUD::ShowItemCollected(GameMessage const& message)
{
    // Only the low eight bits carry the item, so 261 becomes 5. The same byte is decoded for the
    // gold test and handed to AddItem.
    char const byte = static_cast<char>(message.mValue & 0xff);
    GameListElement const item = GameListElement::ConvertNumberToElement(byte);
    bool const gold = item.HasGoldMark();
    AddItem(Now(), byte, gold);
    if (gold)
        Queue(new HUDEffect("You got a GOLD item!", 100, 2.0, Now()));
}

// Sends a picture to the first unused slot at or after mItemsReserved, or does nothing if there is
// none. The slot is only looked up here, not marked as used.
void cHUD::JunkToFreeSlot(std::string const& picture)
{
    int slot = mItemsReserved < 0 ? 0 : mItemsReserved;
    while (slot < SlotCount && mInventorySlotUsed[slot])
        ++slot;
    // The slot must exist and lie within the player's capacity. With 2 reserved and slot 2 used,
    // slot 3 is chosen, but a capacity of 3 rejects it.
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(SlotCount) ||
        static_cast<unsigned>(slot) >= static_cast<unsigned>(mPlayer->mInventoryCapacity))
        return;
    GUI::ZBPoint const target = GetWidgetPosition(INVENTORY_LABEL_PREFIX + std::to_string(slot));
    HUDEffect* const effect = new HUDEffect(HUDEffect::JunkToSlot, picture, Now());
    effect->mTargetX = target.x;
    effect->mTargetY = target.y;
    Queue(effect);
}

void cHUD::PieSplashes()
{
    double const S = Render::Texture::SpriteObject::Screen_Size;
    int const firstRow[] = {2, 4, 0, 1, 3};
    int const secondRow[] = {4, 3, 1, 0, 2};
    for (int row = 0; row < 2; ++row)
        for (int c : row == 0 ? firstRow : secondRow)
        {
            // Picks one of two neighbouring kinds by number, so reordering HUDEffectKind would
            // change which effects appear here.
            HUDEffect::HUDEffectKind const kind =
                static_cast<HUDEffect::HUDEffectKind>(5 + Platform::PresentationRandom::Next() % 2);
            HUDEffect* const effect = new HUDEffect(kind, PIE_FILLING, Now());
            // Each column is a fifth of the screen wide, with a shift of up to 0.9, centred on
            // zero. If S were 2, column 0 would start at -1.0 and column 4 at 0.6.
            double const x =
                c * S / 5 + (Platform::PresentationRandom::Next() % 10) / 10.0 - S * 0.5;
            double const y =
                row == 0 ? -((Platform::PresentationRandom::Next() % 10) * 0.125 + S / 5)
                         : (Platform::PresentationRandom::Next() % 10) * 0.125 + S / 5 - 1.0;
            effect->mTargetX = static_cast<float>(x);
            effect->mTargetY = static_cast<float>(y);
            // The target is filled in before this call, and the splash is queued only once it is
            // set up.
            effect->SetupKindOfEffect();
            Queue(effect);
        }
    // One resort covers all ten splashes.
    Resort();
}

void cHUD::Burst(Render::ParticleGenerator* generator, double length, GUI::ZBPoint const& at,
                 int duration, int count, double size)
{
    if (!generator)
        return;
    // Only the first two position values and the first direction value are set; the generator
    // keeps its others from before.
    generator->m_Position[0] = at.x;
    generator->m_Position[1] = at.y;
    generator->m_Direction[0] = length;
    generator->CreateExplosion(duration, count, size, false, 0, 0);
}
