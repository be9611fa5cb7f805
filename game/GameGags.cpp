// The host's gag rules: a thrown gag hits every other player in reach once
// its wind-up is over, a whoopie cushion is planted as a trap that looks
// like an item station, and a planted cushion goes off when a player
// completes its key sequence. Both report kind-6 events.
#include "game/Game.h"

#include "game/model/Collision.h"
#include "game/EffectTimerEvent.h"
#include "game/NetPlayer.h"
#include "game/PlayerRandom.h"
#include "game/Station.h"
#include "graphics/GraphicObject.h"

#include <algorithm>

namespace
{
Item Junk(int variant)
{
    Item item;
    item.element.kind = 6;
    item.element.variant = variant;
    return item;
}

math::vector<double, 3> ModelPosition(BasicPlayer const& p)
{
    if (p.mModel)
        return p.mModel->m_Position;
    return math::vector<double, 3>(p.m_Circle.center[0], 0.0, p.m_Circle.center[1]);
}
} // namespace

void Game::GagRule(int id)
{
    BasicPlayer* const p = FindPlayer(id);
    if (!p || p->mGagBlocked || p->mCurGag == NoGag)
        return;
    bool const held =
        p->mControls[BasicPlayer::UseGag] > 0 && p->mControls[BasicPlayer::Search] < 0.0001f;
    if (!held && !p->mGagThrown)
        return;

    Gag const gag = p->mCurGag;
    GameMessage m(GagHit, id, gag);
    bool const done = p->GagDone();
    int const coal = PlayerRandom::Next() % 3 + 3;
    int const snake = PlayerRandom::Next() % 3 + 3;
    int const mode = PlayerRandom::Next() % 3;

    bool inReach = false;
    for (auto& entry : m_players)
    {
        BasicPlayer* const j = entry.second;
        if (entry.first == id || !j || (j->mEffectFlags & 2) ||
            !collision::intersects(j->m_Circle, p->mGagArea))
            continue;
        inReach = true;
        if (j->mSequencePosition >= 0 && done)
        {
            j->mBusy = false;
            j->mSequencePosition = -1;
        }
        if (!done || gag == WhoopieCushion)
            break;
        m.mData.push_back(char(entry.first));
        j->HitByGag();
        ++m_playerStats[entry.first].timesHit;
        switch (gag)
        {
        case WhipperSnapper:
            PlayEffectAt("Whippersnapper Hit", entry.first);
            if (!dynamic_cast<NetPlayer*>(j))
                j->MessupControls(char(mode));
            break;
        case CreamPie:
            PlayEffectAt("Cream Pie Hit", entry.first);
            break;
        case BagOCoal:
        {
            PlayEffectAt("Bag Of Coal Hit", entry.first);
            Item junk = Junk(0);
            j->FillInventory(junk, coal);
            break;
        }
        default:
            PlayEffectAt("Snake Can Hit", entry.first);
            j->ClearInventory(snake);
            break;
        }
    }

    if (!done)
    {
        p->mSpot.SetColor(static_cast<ItemColor>(inReach ? 8 : 7));
        return;
    }

    switch (gag)
    {
    case WhoopieCushion:
    {
        Station* const cushion = new Station();
        cushion->SetColor(static_cast<ItemColor>(PlayerRandom::Next() % 6 + 1));
        cushion->m_Circle.radius = 1.5;
        cushion->m_Hotspot.SetSize(1.5);
        cushion->m_WhoopieOwner = id;
        math::vector<double, 3> const at = ModelPosition(*p);
        cushion->m_Circle.center = math::vector<double, 2>(at[0], at[2]);
        cushion->m_BaseHeight = at[1] + 0.2;
        m_whoopieStations.push_back(cushion);
        UpdateWhoopieColors();
        break;
    }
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
    if (valueByte)
        m.mData.push_back(char(gag == BagOCoal ? coal : gag == SnakeCan ? snake : mode));
    m_gameMessages.push_back(m);
    if (valueByte)
        m.mData.pop_back();

    if (gag == WhoopieCushion)
        p->mSpot.SetColor(static_cast<ItemColor>(1));
    else if (!m.mData.empty())
    {
        p->mSpot.SetColor(static_cast<ItemColor>(1));
        StartTimedEffect(m, gag == CreamPie ? EffectEventTimes[EffectCreamPie]
                                            : EffectEventTimes[EffectWhipper]);
        m_playerStats[id].gagHits += int(m.mData.size());
    }
    else
        p->mSpot.SetColor(static_cast<ItemColor>(3));
}

void Game::TrapRule(int id, Station* trap)
{
    BasicPlayer* const p = FindPlayer(id);
    auto const where = std::find(m_whoopieStations.begin(), m_whoopieStations.end(), trap);
    if (!p || !trap || where == m_whoopieStations.end())
        return;
    SearchSequenceData& own = m_searchSequences[id];
    bool const noKeys = (p->mEffectFlags & 8) != 0;
    if (!noKeys && !(own.station == trap && own.completed))
    {
        SetupSearchSequence(id, trap, p, DoorStation);
        return;
    }
    if (noKeys)
        p->mSearchAttemptOver = true;

    PlayEffectAt("Whoopie Cushion Hit", id);
    m_gagEffects.WhoopieCushionEffect(trap);
    int const owner = trap->m_WhoopieOwner;
    GameMessage m(GagHit, owner, WhoopieCushion);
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
        entry.second->mBusy = false;
        entry.second->mSequencePosition = -1;
        m.mData.push_back(char(entry.first));
    }
    m_gameMessages.push_back(m);
    m_whoopieStations.erase(where);
    delete trap;

    own = SearchSequenceData();
    p->AddToBottomInventory(Junk(2));
    p->DropBoostMeterValue();
    ++m_playerStats[id].timesHit;
}
