// A client's event step: the host's events mirrored on this copy of the
// match, the local player's chat lines and search results sent to the host,
// and the host's quits, station updates, item lists and input packages.
//
// Every value taken from an event is checked before use: a player id names
// a player or is skipped, a byte read by position must be there, an index
// must lie in its list. An event that fails is dropped whole with one line
// on stderr.
#include "game/Game.h"

#include "game/model/Collision.h"
#include "game/EffectTimerEvent.h"
#include "game/GagStation.h"
#include "game/InputPackageCheck.h"
#include "game/LocalPlayer.h"
#include "game/NetPlayer.h"
#include "game/PlayerRandom.h"
#include "game/Station.h"
#include "graphics/GraphicObject.h"
#include "platform/GameClock.h"

#include <cassert>
#include <cmath>
#include <cstdio>

namespace
{
// Cuts the clock's time to an int. Search start and search end both come from here, so their
// difference is in one unit.
int Now()
{
    return static_cast<int>(cTimer::GetTimer()->GetTime());
}

// Returns void so that a void handler can report and leave in one statement, as in return Drop(m,
// "no door").
void Drop(GameMessage const& m, char const* why)
{
    std::fprintf(stderr, "Game event of kind %d dropped: %s\n", int(m.mType), why);
}

// Bit 8 of the variant marks gold: variant 9 (1001 in binary) gives a gold item, variant 3 does
// not. The bit stays set in the stored element.
Item MakeItem(GameListElement const& element)
{
    Item item;
    item.element = element;
    item.gold = (element.variant & 8) != 0;
    return item;
}

// Kind 6 is junk. The variant tells the source: 0 from the bag of coal, 1 from the junk trick, 2
// from a whoopie cushion.
Item Junk(int variant)
{
    Item item;
    item.element.kind = 6;
    item.element.variant = variant;
    return item;
}

// Takes null, so callers can hand over the result of FindPlayer without testing it. Position -1
// means that no key sequence is running.
void StopSearch(BasicPlayer* p)
{
    if (!p)
        return;
    p->mSequencePosition = -1;
    p->mBusy = false;
}
} // namespace

// Each hotspot's second part holds two angles: [0] is the way the player faces, in radians, and
// [1] the dramatic target angle. The cosine and sine make a facing of length 1. An index outside
// the list leaves the player as is.
void Game::TurnToDoor(BasicPlayer& player, int doorSpot)
{
    auto const& doors = m_level.m_TotHotspots;
    if (doorSpot < 0 || doorSpot >= int(doors.size()))
        return;
    double const facing = doors[doorSpot].second[0];
    player.mDramaticTargetAngle = doors[doorSpot].second[1];
    player.mFacing = BasicPlayer::vec2(std::cos(facing), std::sin(facing));
}

// Applies one gag. mPlayer is the thrower and mValue the gag, but the bytes differ by gag: a
// whoopie cushion sends none when placed, and the victim first when it goes off; the others send
// the victims, followed by a value byte except for the cream pie. All checks come before the first
// change.
void Game::ClientGagEvent(GameMessage& m)
{
    std::vector<char>& d = m.mData;
    int const gag = m.mValue;
    if (gag < 0 || gag > 4)
        return Drop(m, "no such gag");
    // May be null. The victims are still handled then, and only the thrower's own counters and
    // colours are left out.
    BasicPlayer* const thrower = FindPlayer(m.mPlayer);

    if (gag == WhoopieCushion)
    {
        // No bytes means the cushion is being put down; with bytes, someone has stepped on one.
        if (d.empty())
        {
            if (!thrower)
                return;
            Station* const cushion = new Station();
            // The remainder plus one gives a colour from 1 to 6: a draw of 8 gives 3.
            cushion->SetColor(static_cast<ItemColor>(PlayerRandom::Next() % 6 + 1));
            cushion->m_Circle.radius = 1.5;
            cushion->m_Hotspot.SetSize(1.5);
            // The model's position is preferred because it has a height. Without a model the flat
            // circle centre is used, at height 0.
            math::vector<double, 3> const at =
                thrower->mModel ? thrower->mModel->m_Position
                                : math::vector<double, 3>(thrower->m_Circle.center[0], 0.0,
                                                          thrower->m_Circle.center[1]);
            // The circle lies on the ground plane, so it takes x and z; the height at[1] goes into
            // m_BaseHeight instead.
            cushion->m_Circle.center = math::vector<double, 2>(at[0], at[2]);
            // The event for a hit names the owner and not the cushion, so this id is what finds
            // the cushion again later.
            cushion->m_WhoopieOwner = m.mPlayer;
            cushion->m_BaseHeight = at[1] + 0.2;
            m_whoopieStations.push_back(cushion);
            thrower->GagUsed();
            thrower->mSpot.SetColor(static_cast<ItemColor>(1));
            ++m_playerStats[m.mPlayer].gagsThrown;
            UpdateWhoopieColors();
            return;
        }
        // Byte 0 is the victim, handled below; the bytes from 1 on name the players whose search
        // stops.
        for (std::size_t i = 1; i < d.size(); ++i)
            StopSearch(FindPlayer(d[i]));
        if (BasicPlayer* const victim = FindPlayer(d[0]))
        {
            ++m_playerStats[d[0]].timesHit;
            // Finds which of the owner's cushions went off. Only the first match is removed.
            for (auto it = m_whoopieStations.begin(); it != m_whoopieStations.end(); ++it)
            {
                Station* const cushion = *it;
                if (!cushion || cushion->m_WhoopieOwner != m.mPlayer)
                    continue;
                // The overlap test uses a circle a quarter larger, 1.5 becoming 1.875, which
                // leaves room for positions that differ a little from the host's. With a single
                // cushion in the list no overlap is needed. A cushion that does not match gets its
                // radius back below.
                cushion->m_Circle.radius *= 1.25;
                if (m_whoopieStations.size() == 1 ||
                    collision::intersects(victim->m_Circle, cushion->m_Circle))
                {
                    // The effect needs the cushion, so it comes before the delete. The erase makes
                    // the iterator invalid, so the loop must be left before it steps on.
                    m_gagEffects.WhoopieCushionEffect(cushion);
                    delete cushion;
                    m_whoopieStations.erase(it);
                    break;
                }
                cushion->m_Circle.radius /= 1.25;
            }
            // The penalty does not depend on finding a cushion above: the host has already decided
            // the hit.
            victim->AddToBottomInventory(Junk(2));
            victim->DropBoostMeterValue();
            PlayEffectAt("Whoopie Cushion Hit", d[0]);
        }
        // Only the hit is counted here; the throw was counted when the cushion was placed.
        if (thrower)
            ++m_playerStats[m.mPlayer].gagHits;
        return;
    }

    // The whippersnapper, the bag of coal and the snake can carry a value
    // byte behind the victims.
    bool const hasValue = gag != CreamPie;
    // Without this check d.back() would read from an empty list.
    if (hasValue && d.empty())
        return Drop(m, "no value byte");
    int const value = hasValue ? d.back() : 0;
    // Checked before the loop, so that no victim is touched by an event whose mode cannot be used.
    if (gag == WhipperSnapper && (value < 0 || value > 2))
        return Drop(m, "no such scramble mode");
    // Leaves the value byte out of the victims. A snake can with the bytes 2, 3, 5 hits players 2
    // and 3 with the value 5; a cream pie with the same bytes hits all three.
    std::size_t const victims = hasValue ? d.size() - 1 : d.size();
    for (std::size_t i = 0; i < victims; ++i)
    {
        int const id = d[i];
        BasicPlayer* const v = FindPlayer(id);
        if (!v)
            continue;
        // For the coal the value is the number of junk items; zero or less adds none.
        if (gag == BagOCoal && value > 0)
        {
            Item junk = Junk(0);
            v->FillInventory(junk, value);
        }
        if (gag == SnakeCan && value > 0)
            v->ClearInventory(value);
        v->HitByGag();
        StopSearch(v);
        ++m_playerStats[id].timesHit;
        // Controls matter only for the player at this machine. EffectEnded with EffectWhipper
        // undoes the scramble.
        if (gag == WhipperSnapper && id == m_localPlayerId)
            v->MessupControls(char(value));
        // Indexed by the gag number, which the first check holds to 0 to 4. A whoopie cushion has
        // returned earlier and never gets here.
        static char const* const sounds[5] = {"Whippersnapper Hit", "Cream Pie Hit", "",
                                              "Bag Of Coal Hit", "Snake Can Hit"};
        PlayEffectAt(sounds[gag], id);
    }
    // The effects receive the whole byte list, value byte included. The default can only be the
    // snake can, as the other gags are named or have returned.
    switch (gag)
    {
    case WhipperSnapper:
        m_gagEffects.WhipperSnappersEffect(m_players, d);
        break;
    case CreamPie:
        m_gagEffects.CreamPieEffect(m_players, d);
        break;
    case BagOCoal:
        m_gagEffects.BagOCoalEffect(m_players, d);
        break;
    default:
        m_gagEffects.SnakeCanEffect(m_players, m.mPlayer, d);
        break;
    }
    if (thrower)
    {
        thrower->GagUsed();
        InGamePlayerStats& stats = m_playerStats[m.mPlayer];
        ++stats.gagsThrown;
        // The spot colour tells a hit (1) from a miss (3). One throw at two victims adds one to
        // gagsThrown and two to gagHits.
        if (victims > 0)
        {
            thrower->mSpot.SetColor(static_cast<ItemColor>(1));
            stats.gagHits += int(victims);
        }
        else
            thrower->mSpot.SetColor(static_cast<ItemColor>(3));
    }
}

// Applies one event to this copy of the match. The player a may be unknown, so p is tested before
// use, and in each case the checks come before any change, so a dropped event leaves nothing half
// done.
void Game::ClientGameMessage(GameMessage& m)
{
    std::vector<char>& d = m.mData;
    int const a = m.mPlayer;
    int const b = m.mValue;
    BasicPlayer* const p = FindPlayer(a);
    switch (m.mType)
    {
    case LastItemCollected:
        PlayEffectAt(a == m_followedPlayerId ? "Collect Last Item" : "Other Collect Last Item", a);
        for (auto& entry : m_players)
            if (entry.first != a && entry.second &&
                entry.second->CountListItems(true) < int(entry.second->mPorchlarkList.size()))
                entry.second->mBoostMeter = 100.0;
        // The bytes name the players who are handed a snake can.
        for (char id : d)
            if (BasicPlayer* const given = FindPlayer(id))
                given->SetCurGag(SnakeCan);
        // The cast also gives null for an unknown player. For a remote player the item count is
        // saved before the clear, and as many items are put back, each one chosen by GetNeededItem
        // as the list refills.
        if (dynamic_cast<NetPlayer*>(p))
        {
            std::size_t const n = p->mInventory.size();
            p->mInventory.clear();
            for (std::size_t i = 0; i < n; ++i)
                p->AddToInventory(MakeItem(p->GetNeededItem(static_cast<ItemColor>(1))));
        }
        break;
    case RoundWon:
        m_winnerId = a;
        if (a == m_followedPlayerId)
            PlayEffectAt("Win Round", a);
        m_roundWon = true;
        m_stateTime = Now();
        RoundWonBurst();
        break;
    case TrickPlayed:
    {
        if (d.empty())
            return Drop(m, "no door");
        if (b < 0 || b > 4)
            return Drop(m, "no such trick");
        // The junk trick needs a door and a count. With one byte, d.back() would take the door
        // number for the count.
        if (b == TrickJunk && d.size() < 2)
            return Drop(m, "no junk count");
        int const door = d[0];
        if (door < 0 || door >= int(m_level.m_TotHotspots.size()))
            return Drop(m, "no such door spot");
        // An unknown trickster skips only the knock and the statistics; the trick still strikes
        // the others.
        if (p)
        {
            PlayEffectAt("Knock On TOT", a);
            PlayEffectAt("Trick", a);
            p->SetAnimationState(AnimKnockDoor, AnimStand);
            ++m_playerStats[a].tricks;
            TurnToDoor(*p, door);
        }
        if (b == TrickEclipse)
        {
            bool named = false;
            // Bytes after the door name the players struck. The stations turn grey only if the
            // followed player is among them, since the colours belong to the view on this screen.
            for (std::size_t i = 1; i < d.size(); ++i)
                named = named || d[i] == char(m_followedPlayerId);
            if (named)
            {
                for (Station* s : m_stations)
                    if (s)
                        s->ConvertToGrayScale();
                for (Station* s : m_whoopieStations)
                    if (s)
                        s->ConvertToGrayScale();
            }
        }
        else if (b == TrickJunk)
        {
            // The last byte is the count and is kept out of the loop: bytes 4, 1, 2, 3 mean door
            // 4, and three junk items each for players 1 and 2.
            int const count = d.back();
            for (std::size_t i = 1; i + 1 < d.size(); ++i)
                if (BasicPlayer* const v = FindPlayer(d[i]))
                    if (count > 0)
                    {
                        Item junk = Junk(1);
                        v->FillInventory(junk, count);
                    }
        }
        break;
    }
    case TreatGiven:
    {
        if (d.empty())
            return Drop(m, "no door");
        // Treats carry on the numbering after the tricks, which take 0 to 4.
        if (b < 5 || b > 9)
            return Drop(m, "no such treat");
        int const door = d[0];
        if (door < 0 || door >= int(m_level.m_TotHotspots.size()))
            return Drop(m, "no such door spot");
        // A treat touches nobody but its receiver, so nothing is left to do without one.
        if (!p)
            break;
        PlayEffectAt("Knock On TOT", a);
        PlayEffectAt("Treat", a);
        ++m_playerStats[a].treats;
        p->SetAnimationState(AnimKnockDoor, AnimStand);
        TurnToDoor(*p, door);
        // Timed treats each set one bit of mEffectFlags. EffectEnded clears bit 1 << b for b from
        // 0 to 3, so the values 1, 2, 4 and 8 here must keep that order.
        switch (b)
        {
        case TreatBottleOPop:
            p->mEffectFlags |= 1;
            break;
        case TreatPeppermint:
            p->mEffectFlags |= 2;
            if (a == m_followedPlayerId)
                ResetStationColors();
            p->RemoveJunkFromInventroy();
            // Comes after the flag is set; the call is made again when EffectEnded clears the
            // peppermint bit.
            UpdateWhoopieColors();
            break;
        case TreatSmores:
            p->mEffectFlags |= 4;
            break;
        case TreatLollipop:
            p->mEffectFlags |= 8;
            break;
        default:
            p->IncreaseLowestStat();
            break;
        }
        break;
    }
    case GagHit:
        ClientGagEvent(m);
        break;
    case SearchSequenceSet:
        // An empty sequence could never be searched, and a longer one exceeds MaxSequenceLength.
        // Every key is checked before any is handed to the player.
        if (d.empty() || d.size() > BasicPlayer::MaxSequenceLength)
            return Drop(m, "bad key sequence length");
        for (char key : d)
            if (key < 0 || key > 4)
                return Drop(m, "no such key");
        if (p)
        {
            p->SetSearchSequence(d);
            // SearchResult subtracts this stamp to get the time the search took.
            m_playerStats[a].searchStart = Now();
        }
        break;
    case StationMoved:
    case DoorMoved:
    case GagStationUsed:
    {
        // The new spot is byte 0, but byte 1 for a door. The size test uses the same index, so the
        // read below is covered.
        std::size_t const at = m.mType == DoorMoved ? 1 : 0;
        if (d.size() <= at)
            return Drop(m, "no spot");
        std::size_t const count = m.mType == StationMoved ? m_stations.size()
                                  : m.mType == DoorMoved  ? m_doors.size()
                                                          : m_gagStations.size();
        // The value b indexes the list that belongs to the event's type, so the limit was chosen
        // by type too.
        if (b < 0 || b >= int(count))
            return Drop(m, "no such station");
        int const spot = d[at];
        // The bytes behind the spot name players searching at this station. Their search stops
        // even when the station has no new spot to go to, so this stands before the test for a
        // negative spot.
        if (m.mType == StationMoved)
            for (std::size_t i = 1; i < d.size(); ++i)
                StopSearch(FindPlayer(d[i]));
        if (m.mType == GagStationUsed && m_gagStations[b])
            m_gagStations[b]->StationUsed();
        // A negative spot is the host's "no free spot": the station stays.
        if (spot < 0)
            break;
        if (m.mType == StationMoved)
            ChangeStation(b, spot);
        else if (m.mType == DoorMoved)
            ChangeTOTStation(b, spot);
        else
            ChangeGagStation(b, spot);
        break;
    }
    case ItemCollected:
        if (p)
        {
            // The element travels packed in the low byte of the value, so the higher bits are
            // masked off before unpacking.
            Item const item = MakeItem(GameListElement::ConvertNumberToElement(char(b & 0xFF)));
            p->AddToInventory(item);
            ++m_playerStats[a].itemsFound;
            if (item.gold)
            {
                PlayEffectAt("Collect Gold Item", a);
                ++m_playerStats[a].goldFound;
            }
            else
                PlayEffectAt("Collect Item", a);
        }
        break;
    case BoostRanOut:
        if (p)
        {
            PlayEffectAt("Run Out Of Boost", a);
            p->RanOutOfBoost();
        }
        break;
    case EffectEnded:
        if (b == EffectEclipse)
            ResetStationColors();
        else if (b == EffectWhipper)
        {
            // The list may name several players, but only the local one has scrambled controls to
            // restore.
            for (char id : d)
                if (id == m_localPlayerId)
                    if (BasicPlayer* const local = FindPlayer(m_localPlayerId))
                        local->mControlsMessed = false;
        }
        else if (b >= 0 && b <= 3 && p)
        {
            // Clears one treat's bit and keeps the rest: with b = 2, flags 5 (1 + 4) become 1.
            p->mEffectFlags &= ~(1 << b);
            if (b == 1)
                UpdateWhoopieColors();
        }
        break;
    case ItemsDelivered:
        if (d.size() < 2)
            return Drop(m, "short delivery");
        // The upper limit also bounds the refill loop below, which adds b items.
        if (b < 0 || (p && b > p->mInventoryCapacity))
            return Drop(m, "bad delivery count");
        if (p)
        {
            PlayEffectAt("Drop Off", a);
            InGamePlayerStats& stats = m_playerStats[a];
            stats.itemsDelivered += d[0];
            // The local player's inventory is kept here and can be dropped off directly. Another
            // player's is first refilled with b needed items, so that DropOffItems works on the
            // number the host reported.
            if (dynamic_cast<LocalPlayer*>(p))
                p->DropOffItems();
            else
            {
                p->mInventory.clear();
                for (int i = 0; i < b; ++i)
                    p->AddToInventory(MakeItem(p->GetNeededItem(static_cast<ItemColor>(1))));
                p->DropOffItems();
            }
            stats.goldDelivered += d[1];
            if (b > 0)
                p->SetAnimationState(AnimHandleItems, AnimStand);
        }
        break;
    case GagPickedUp:
        if (b < 0 || b > 4)
            return Drop(m, "no such gag");
        if (p)
        {
            PlayEffectAt("Pick Up Gag", a);
            p->SetCurGag(static_cast<Gag>(b));
        }
        break;
    case SearchResult:
        if (b < 0 || b > 2)
            return Drop(m, "no such search result");
        if (p)
        {
            // Every result ends the search, and value 2 does no more than that. Value 0 is a
            // finished search and adds its time; value 1 is a failed one, counted in searches but
            // not in searchesDone.
            StopSearch(p);
            InGamePlayerStats& stats = m_playerStats[a];
            if (b == 0)
            {
                // A search started at 1000 and finished at 3500 adds 2500.
                stats.searchTime += Now() - stats.searchStart;
                ++stats.searches;
                ++stats.searchesDone;
            }
            else if (b == 1)
            {
                PlayEffectAt("Search Sequence Fail", a);
                ++stats.searches;
            }
        }
        break;
    case InventoriesExchanged:
    {
        struct Bundle
        {
            Gag gag;
            std::list<Item> items;
        };
        // Copies of all gags and inventories are taken before anyone receives. With the pairs 1, 2
        // and 2, 1 player 1 is overwritten first, and player 2 must still get what player 1 had
        // before.
        std::map<int, Bundle> bundles;
        for (auto& entry : m_players)
            if (entry.second)
                bundles[entry.first] = Bundle{entry.second->mCurGag, entry.second->mInventory};
        // Bytes come in pairs, receiver then giver. The condition asks for the second byte of a
        // pair, so an odd byte at the end is ignored.
        for (std::size_t k = 0; 2 * k + 1 < d.size(); ++k)
        {
            BasicPlayer* const receiver = FindPlayer(d[2 * k]);
            auto const giver = bundles.find(d[2 * k + 1]);
            if (!receiver || giver == bundles.end())
                continue;
            receiver->mInventory.clear();
            receiver->SetCurGag(giver->second.gag);
            for (Item const& item : giver->second.items)
                receiver->AddToInventory(item);
        }
        break;
    }
    default:
        break;
    }
}

// Moves a player to the position the host sent, once ClampReceivedPosition has accepted it against
// the level's dimensions. The caller makes sure that the package has a position and that it is
// finite.
void Game::CorrectPosition(BasicPlayer& player, InputPackage const& package)
{
    math::vector<double, 2> at;
    if (!ClampReceivedPosition(package, m_level.m_FirstDimension, m_level.m_SecondDimension, &at))
        return;
    // Must be worked out before the centre is overwritten, as the camera is moved by the
    // difference. Height is left at 0 here and set from the level below.
    math::vector<double, 3> offset(at[0] - player.m_Circle.center[0], 0.0,
                                   at[1] - player.m_Circle.center[1]);
    player.m_Circle.center = at;
    player.mCamera.KeepDistanceMove(offset);
    player.UpdatePosition(m_level.CalcHeight(at));
}

// Takes the four message types of a running match out of the queue and leaves all others in place
// for other readers. Apart from quits, only messages from player 0, the host, have an effect.
void Game::ClientNetworkMessages()
{
    bool matchEnded = false;
    for (auto it = m_networkMessages.begin(); it != m_networkMessages.end();)
    {
        GameNetworkMessage const& n = *it;
        int const type = n.Type;
        if (type != network::PlayerQuitType && type != network::StationPeriodicUpdateType &&
            type != network::PlayerPorchlarkListType && type != network::PlayerInputType)
        {
            ++it;
            continue;
        }
        if (type == network::PlayerQuitType)
        {
            if (n.From == m_localPlayerId || n.From == 0)
            {
                EndCurrentGame();
                // Later match messages in this pass are still removed but no longer applied, since
                // the match they belong to has ended.
                matchEnded = true;
                // The host's quit stays for the rest of the frame: the lobby,
                // back once the match has ended, reads it after this step and
                // tells the player the host has gone (or that this copy was
                // removed), instead of leaving a lobby without a host.
                if (n.From == 0 && m_localPlayerId != 0 && m_state == m_mainMenuState)
                {
                    ++it;
                    continue;
                }
            }
        }
        else if (n.From != 0)
            std::fprintf(stderr, "Match message of type %d from %d dropped: not the host\n", type,
                         n.From);
        else if (matchEnded)
            ;
        else if (type == network::StationPeriodicUpdateType)
            ReceiveStationUpdate(n);
        else if (type == network::PlayerPorchlarkListType)
        {
            std::vector<char> list;
            LocalPlayer* const local = GetLocalPlayer();
            // UnpackPlayerPorchlarkList must succeed before the size is looked at; a list outside
            // the allowed lengths never reaches the player.
            if (!network::UnpackPlayerPorchlarkList(n, &list) ||
                list.size() < BasicPlayer::MinListSize || list.size() > BasicPlayer::MaxListSize)
                std::fprintf(stderr, "Item list from the host dropped\n");
            else if (local)
            {
                local->SetPorchlarkList(list);
                if (m_links.hud)
                {
                    m_links.hud->ShowPlarkListPage(false);
                    m_links.hud->ShowPlarkListPage(true);
                }
            }
        }
        else
        {
            // CheckInputPackage runs only on a package that was unpacked. Testing the sum of both
            // coordinates covers each of them: a NaN or an infinity in either one makes the sum
            // not finite.
            InputPackage package;
            int id = -1;
            if (!network::UnpackPlayerInput(n, &package, &id) || !CheckInputPackage(package))
                std::fprintf(stderr, "Input package from the host dropped\n");
            else if (package.mHasPosition && !std::isfinite(package.mPosX + package.mPosY))
                std::fprintf(stderr,
                             "Input package with a position that is not a number dropped\n");
            else if (id == m_localPlayerId)
            {
                // For the local player only the position is taken; the keys in the package are not
                // played again.
                if (BasicPlayer* const local = FindPlayer(id); local && package.mHasPosition)
                    CorrectPosition(*local, package);
            }
            else if (NetPlayer* const player = dynamic_cast<NetPlayer*>(FindPlayer(id)))
            {
                // The input is used first and the host's position set after it, so the host has
                // the last word on where the player stands.
                player->UseInputPackage(package);
                if (package.mHasPosition)
                    CorrectPosition(*player, package);
            }
            else
                std::fprintf(stderr, "Input package for player %d dropped\n", id);
        }
        // The reference n points into the erased element, so this must stay the last use of the
        // message.
        it = m_networkMessages.erase(it);
    }
}

// Runs a client's step in order: apply the waiting events, send out what the players on this copy
// have queued, then read the network messages.
void Game::HandleGameMessagesClient()
{
    auto const end = m_gameMessages.end();
    for (auto it = m_gameMessages.begin(); it != end; ++it)
        ClientGameMessage(*it);

    for (auto& entry : m_players)
    {
        if (!entry.second)
            continue;
        for (GameMessage& m : entry.second->mMessages)
        {
            // Skipped without a report, unlike the unknown kinds below.
            if (m.mType == Reserved17)
                continue;
            if (m.mType != ChatText && m.mType != SearchResult)
            {
                // Stops a build with asserts on; with NDEBUG the message is just skipped and
                // cleared with the others.
                assert(!"Unknown Game message!");
                continue;
            }
            // The sender is set from the player whose queue held the message, whatever the message
            // itself said.
            m.mPlayer = entry.first;
            // Queued for this copy as well. The loop over m_gameMessages is already over, so the
            // result is not applied in this call.
            if (m.mType == SearchResult)
                m_gameMessages.push_back(m);
            GameNetworkMessage out;
            network::PrepareGameMessage(&out, m);
            // A search result goes to the host alone; the host tells every
            // other client once.
            if (m.mType == SearchResult)
                out.To = 0;
            SendNetworkMessage(out);
        }
        // Without this the same messages would be sent again on the next step.
        entry.second->mMessages.clear();
    }

    // Comes last because it can end the match, which must not happen while the loop above walks
    // the players.
    ClientNetworkMessages();
}
