// Gags: picking a gag up at a gag station, the reach spot while the use-gag
// key is held, the host's gag rule (a thrown gag hits every other player in
// reach once its wind-up is over, a whoopie cushion is planted as a trap
// that looks like an item station, a planted cushion goes off when a player
// completes its key sequence; both report kind-6 events), and a client's
// mirror of the host's gag events.
#include "game/Game.h"

#include "game/model/Collision.h"
#include "game/EffectTimerEvent.h"
#include "game/GagStation.h"
#include "game/GameEventHelpers.h"
#include "game/NetPlayer.h"
#include "game/PlayerRandom.h"
#include "game/Station.h"
#include "graphics/GraphicObject.h"

#include <algorithm>

using gameevents::DropEvent;
using gameevents::JunkItem;
using gameevents::StopSearch;

namespace
{
// Gives a player's place in 3D. The model's position includes the height; without a model the
// circle's two coordinates become x and z and the height is 0.
math::vector<double, 3> ModelPosition(BasicPlayer const& p)
{
    if (p.mModel)
        return p.mModel->m_Position;
    return math::vector<double, 3>(p.m_Circle.center[0], 0.0, p.m_Circle.center[1]);
}
} // namespace

// Takes the gag of station j at once, without a key sequence. The result goes out as two events:
// GagPickedUp for the player, then GagStationUsed with the station's index and its new spot.
void Game::PickUpGag(int id, BasicPlayer* p, std::size_t j)
{
    GagStation* const station = m_gagStations[j];
    station->StationUsed();
    p->SetCurGag(station->m_Gag);
    // Built before ChangeGagStation runs, so the event carries the gag and the place the player
    // actually found.
    GameMessage picked(GagPickedUp, id, station->m_Gag, 0, station->m_Circle.center[0],
                       station->m_Circle.center[1]);
    m_gameMessages.push_back(picked);
    PlayEffectAt("Pick Up Gag", id);
    int const spot = ChangeGagStation(static_cast<int>(j), -1);
    GameMessage moved(GagStationUsed, -1, static_cast<int>(j));
    moved.mData.push_back(static_cast<char>(spot));
    m_gameMessages.push_back(moved);
    ResetSearch(id);
    p->mSearchAttemptOver = true;
}

// Only recolours the reach spot and decides nothing about the throw: White while somebody else
// could be hit, YellowOrange while nobody could.
void Game::UpdateGagReach(int id, BasicPlayer* p)
{
    if (p->mGagBlocked || p->mCurGag == NoGag)
        return;
    if (!((p->mControls[BasicPlayer::UseGag] > 0 && p->mControls[BasicPlayer::Search] < 0.0001) ||
          p->mThrowingGag))
        return;
    bool inRange = false;
    for (auto const& other : m_players)
    {
        if (other.first == id || OutOfReach(other.first, other.second))
            continue;
        if (collision::intersects(other.second->m_Circle, p->mGagArea))
        {
            inRange = true;
            break;
        }
    }
    // Just these two colours are swapped. A spot that LandGag left Red or Yellow keeps its colour,
    // so the result of a throw is not painted over here.
    if (inRange && p->mSpot.m_Color == YellowOrange)
        p->mSpot.SetColor(White);
    else if (!inRange && p->mSpot.m_Color == White)
        p->mSpot.SetColor(YellowOrange);
}

// Runs for a player in frames where the input step applies no search rule. Until GagDone returns
// true it merely looks for somebody in reach and colours the spot; once it does, the gag is
// applied to the players in reach and their ids go to LandGag.
void Game::GagRule(int id)
{
    BasicPlayer* const p = FindPlayer(id);
    if (!p || p->mGagBlocked || p->mCurGag == NoGag)
        return;
    bool const held =
        p->mControls[BasicPlayer::UseGag] > 0 && p->mControls[BasicPlayer::Search] < 0.0001f;
    // A throw that has started goes on after the key is released; without the mGagThrown test,
    // letting go would keep it from landing.
    if (!held && !p->mGagThrown)
        return;

    Gag const gag = p->mCurGag;
    GameMessage m(GagHit, id, gag);
    bool const done = p->GagDone();
    // Drawn ahead of the loop, so that all victims get the same number and one value byte in the
    // event is enough. A draw of 7 gives 7 % 3 + 3 = 4 for the coal; draws that are not negative
    // give 3 to 5 for coal and snake and 0 to 2 for the mode.
    int const coal = PlayerRandom::Next() % 3 + 3;
    int const snake = PlayerRandom::Next() % 3 + 3;
    int const mode = PlayerRandom::Next() % 3;

    bool inReach = false;
    for (auto& entry : m_players)
    {
        BasicPlayer* const j = entry.second;
        if (entry.first == id || OutOfReach(entry.first, j) ||
            !collision::intersects(j->m_Circle, p->mGagArea))
            continue;
        inReach = true;
        if (j->mSequencePosition >= 0 && done)
        {
            j->mBusy = false;
            j->mSequencePosition = -1;
        }
        // During the wind-up one player in reach settles the colour. A cushion has no direct
        // victims, and its event must leave with empty data because a client reads that as
        // planted.
        if (!done || gag == WhoopieCushion)
            break;
        m.mData.push_back(char(entry.first));
        j->HitByGag();
        ++m_playerStats[entry.first].timesHit;
        switch (gag)
        {
        case WhipperSnapper:
            PlayEffectAt(GagCatalogue[gag].hitSound, entry.first);
            // The controls of a NetPlayer are not scrambled on the host. The mode travels as the
            // event's value byte, and ClientGagEvent applies it on the machine where the victim is
            // the local player.
            if (!dynamic_cast<NetPlayer*>(j))
                j->MessupControls(char(mode));
            break;
        case CreamPie:
            PlayEffectAt(GagCatalogue[gag].hitSound, entry.first);
            break;
        case BagOCoal:
        {
            PlayEffectAt(GagCatalogue[gag].hitSound, entry.first);
            Item junk = JunkItem(CoalJunk);
            j->FillInventory(junk, coal);
            break;
        }
        default:
            PlayEffectAt(GagCatalogue[gag].hitSound, entry.first);
            j->ClearInventory(snake);
            break;
        }
    }

    if (!done)
    {
        p->mSpot.SetColor(inReach ? White : YellowOrange);
        return;
    }

    LandGag(id, p, m, gag == BagOCoal ? coal : gag == SnakeCan ? snake : mode);
}

// The throw of `id`'s gag once its wind-up is over: its effect, the kind-6
// event (with `value`, the coal, snake or scramble number, behind the
// victims where the gag has one) and the thrower's spot and figures.
void Game::LandGag(int id, BasicPlayer* p, GameMessage& m, int value)
{
    Gag const gag = static_cast<Gag>(m.mValue);
    switch (gag)
    {
    case WhoopieCushion:
        PlantCushion(id, *p);
        UpdateWhoopieColors();
        break;
    case WhipperSnapper:
        m_gagEffects.WhipperSnappersEffect(m_players, m.mData);
        break;
    case CreamPie:
        m_gagEffects.CreamPieEffect(m_players, m.mData);
        break;
    case BagOCoal:
        m_gagEffects.BagOCoalEffect(m_players, m.mData);
        break;
    default:
        m_gagEffects.SnakeCanEffect(m_players, id, m.mData);
        break;
    }
    p->GagUsed();
    ++m_playerStats[id].gagsThrown;

    bool const valueByte = gag == BagOCoal || gag == SnakeCan || gag == WhipperSnapper;
    // The byte is meant for the queued copy alone and is taken off again below, because the size
    // of the data then serves as the number of victims. Coal 4 on players 2 and 5 sends 2, 5, 4
    // and adds 2 to gagHits; a miss sends just 4, and the emptied data turns the spot Yellow.
    if (valueByte)
        m.mData.push_back(char(value));
    m_gameMessages.push_back(m);
    if (valueByte)
        m.mData.pop_back();

    if (gag == WhoopieCushion)
        p->mSpot.SetColor(Red);
    else if (!m.mData.empty())
    {
        p->mSpot.SetColor(Red);
        StartTimedEffect(m, GagCatalogue[gag].hitTime);
        m_playerStats[id].gagHits += int(m.mData.size());
    }
    else
        p->mSpot.SetColor(Yellow);
}

// Serves the host when the gag lands and a client when it mirrors the event. The new Station
// belongs to m_whoopieStations until TrapRule or ClientCushionEvent deletes it.
void Game::PlantCushion(int owner, BasicPlayer const& thrower)
{
    Station* const cushion = new Station();
    cushion->SetColor(ItemKindColors[PlayerRandom::Next() % ItemKindCount]);
    cushion->m_Circle.radius = 1.5;
    cushion->m_Hotspot.SetSize(1.5);
    cushion->m_WhoopieOwner = owner;
    math::vector<double, 3> const at = ModelPosition(thrower);
    cushion->m_Circle.center = math::vector<double, 2>(at[0], at[2]);
    cushion->m_BaseHeight = at[1] + 0.2;
    m_whoopieStations.push_back(cushion);
}

// Takes two passes: the first sets up a key sequence on the cushion, and the call after its
// completion sets the cushion off. A player with NoKeySequence skips the first pass.
void Game::TrapRule(int id, Station* trap)
{
    BasicPlayer* const p = FindPlayer(id);
    auto const where = std::find(m_whoopieStations.begin(), m_whoopieStations.end(), trap);
    if (!p || !trap || where == m_whoopieStations.end())
        return;
    SearchSequenceData& own = m_searchSequences[id];
    bool const noKeys = (p->mEffectFlags & BasicPlayer::NoKeySequence) != 0;
    if (!noKeys && !(own.station == trap && own.completed))
    {
        SetupSearchSequence(id, trap, p, DoorStation);
        return;
    }
    if (noKeys)
        p->mSearchAttemptOver = true;

    PlayEffectAt(GagCatalogue[WhoopieCushion].hitSound, id);
    m_gagEffects.WhoopieCushionEffect(trap);
    int const owner = trap->m_WhoopieOwner;
    GameMessage m(GagHit, owner, WhoopieCushion);
    // The player who set the cushion off comes first, and those whose typing is cut short are
    // added behind. ClientCushionEvent relies on this order.
    m.mData.push_back(char(id));
    if (FindPlayer(owner))
        ++m_playerStats[owner].gagHits;
    for (auto& entry : m_players)
    {
        auto const search = m_searchSequences.find(entry.first);
        if (search == m_searchSequences.end() || search->second.station != trap)
            continue;
        // Every entry on the cushion goes with it, completed or not, so
        // none is left pointing at a deleted station.
        bool const typing = !search->second.completed;
        search->second = SearchSequenceData();
        if (!typing || !entry.second)
            continue;
        StopSearch(entry.second);
        m.mData.push_back(char(entry.first));
    }
    m_gameMessages.push_back(m);
    m_whoopieStations.erase(where);
    delete trap;

    // The loop cleared only entries on this trap. With NoKeySequence the player's own entry may
    // belong to another station, so it is cleared here as well.
    own = SearchSequenceData();
    p->AddToBottomInventory(JunkItem(WhoopieJunk));
    p->DropBoostMeterValue();
    ++m_playerStats[id].timesHit;
}

// Repeats on a client what GagRule and LandGag did on the host. The checks come before the first
// change, so a dropped event alters no player or figure, and IsGag must pass before the number is
// used as an index into GagCatalogue.
void Game::ClientGagEvent(GameMessage& message)
{
    int const gag = message.mValue;
    if (!IsGag(gag))
        return DropEvent(message, "no such gag");
    if (gag == WhoopieCushion)
        return ClientCushionEvent(message);

    // The whippersnapper, the bag of coal and the snake can carry a value
    // byte behind the victims.
    std::vector<char>& data = message.mData;
    bool const hasValue = gag != CreamPie;
    if (hasValue && data.empty())
        return DropEvent(message, "no value byte");
    int const value = hasValue ? data.back() : 0;
    if (gag == WhipperSnapper && (value < 0 || value > 2))
        return DropEvent(message, "no such scramble mode");
    // For a bag of coal, data 2, 5, 4 means players 2 and 5 with value 4, so victims is 2. A lone
    // byte is a miss, which still counts as a throw.
    std::size_t const victims = hasValue ? data.size() - 1 : data.size();
    // The effects take the players hit alone, as the host hands them over.
    std::vector<char> hit(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(victims));
    for (std::size_t i = 0; i < victims; ++i)
    {
        int const id = data[i];
        BasicPlayer* const victim = FindPlayer(id);
        if (!victim)
            continue;
        if (gag == BagOCoal && value > 0)
        {
            Item junk = JunkItem(CoalJunk);
            victim->FillInventory(junk, value);
        }
        if (gag == SnakeCan && value > 0)
            victim->ClearInventory(value);
        victim->HitByGag();
        StopSearch(victim);
        ++m_playerStats[id].timesHit;
        if (gag == WhipperSnapper && id == m_localPlayerId)
            victim->MessupControls(char(value));
        PlayEffectAt(GagCatalogue[gag].hitSound, id);
    }
    switch (gag)
    {
    case WhipperSnapper:
        m_gagEffects.WhipperSnappersEffect(m_players, hit);
        break;
    case CreamPie:
        m_gagEffects.CreamPieEffect(m_players, hit);
        break;
    case BagOCoal:
        m_gagEffects.BagOCoalEffect(m_players, hit);
        break;
    default:
        m_gagEffects.SnakeCanEffect(m_players, message.mPlayer, hit);
        break;
    }
    if (BasicPlayer* const thrower = FindPlayer(message.mPlayer))
    {
        thrower->GagUsed();
        InGamePlayerStats& stats = m_playerStats[message.mPlayer];
        ++stats.gagsThrown;
        if (victims > 0)
        {
            thrower->mSpot.SetColor(Red);
            // Counts the ids sent, even one that has no player here, so the figure follows the
            // host's.
            stats.gagHits += int(victims);
        }
        else
            thrower->mSpot.SetColor(Yellow);
    }
}

// The same event stands for two moments, told apart by its data: empty for planting, filled for
// going off. It names the owner but not the cushion, which therefore has to be found by owner and
// place.
void Game::ClientCushionEvent(GameMessage const& message)
{
    int const owner = message.mPlayer;
    BasicPlayer* const thrower = FindPlayer(owner);
    std::vector<char> const& data = message.mData;
    // No victims: the cushion was planted.
    if (data.empty())
    {
        if (!thrower)
            return;
        PlantCushion(owner, *thrower);
        thrower->GagUsed();
        thrower->mSpot.SetColor(Red);
        ++m_playerStats[owner].gagsThrown;
        UpdateWhoopieColors();
        return;
    }
    // The first byte sat on the cushion; the others were typing at it.
    for (std::size_t i = 1; i < data.size(); ++i)
        StopSearch(FindPlayer(data[i]));
    if (BasicPlayer* const victim = FindPlayer(data[0]))
    {
        ++m_playerStats[data[0]].timesHit;
        for (auto it = m_whoopieStations.begin(); it != m_whoopieStations.end(); ++it)
        {
            Station* const cushion = *it;
            if (!cushion || cushion->m_WhoopieOwner != owner)
                continue;
            // The cushion was planted at the thrower's position as known here, which may differ
            // from the host's, so the test widens the radius from 1.5 to 1.875. A cushion that is
            // the only one left is taken without a touch. One that does not match gets its radius
            // back before the next is tried.
            cushion->m_Circle.radius *= 1.25;
            if (m_whoopieStations.size() == 1 ||
                collision::intersects(victim->m_Circle, cushion->m_Circle))
            {
                m_gagEffects.WhoopieCushionEffect(cushion);
                delete cushion;
                // The erase invalidates the iterator, so the loop has to end here.
                m_whoopieStations.erase(it);
                break;
            }
            cushion->m_Circle.radius /= 1.25;
        }
        victim->AddToBottomInventory(JunkItem(WhoopieJunk));
        victim->DropBoostMeterValue();
        PlayEffectAt(GagCatalogue[WhoopieCushion].hitSound, data[0]);
    }
    if (thrower)
        ++m_playerStats[owner].gagHits;
}

// Changes the player alone; the station's move arrives as a GagStationUsed event of its own.
void Game::ClientGagPickedUp(GameMessage const& message)
{
    int const gag = message.mValue;
    if (!IsGag(gag))
        return DropEvent(message, "no such gag");
    if (BasicPlayer* const player = FindPlayer(message.mPlayer))
    {
        PlayEffectAt("Pick Up Gag", message.mPlayer);
        player->SetCurGag(static_cast<Gag>(gag));
    }
}
