// Items: the host's rules for collecting an item at a station and dropping
// the inventory off at the drop box, and a client's mirror of the host's
// item events (an item collected, items delivered, the last list item
// collected, the inventories handed round by the exchange trick). The
// exchange trick itself is played with the other tricks.
#include "game/Game.h"

#include "game/GameEventHelpers.h"
#include "game/LocalPlayer.h"
#include "game/NetPlayer.h"
#include "game/Station.h"

#include <list>
#include <vector>
#include <map>

using gameevents::DropEvent;
using gameevents::EventNow;
using gameevents::MakeItem;
using gameevents::Shuffled;

// Hands in the inventory without its junk and compares the list count before and after to learn
// how much the list gained. A completed list queues RoundWon first; ItemsDelivered follows in any
// case, with the gain as value and the item count and a gold byte as data.
void Game::DropOff(int id, BasicPlayer* p)
{
    PlayEffectAt("Drop Off", id);
    InGamePlayerStats& stats = m_playerStats[id];
    int const before = p->CountListItems(false);
    p->RemoveJunkFromInventroy();
    int const count = static_cast<int>(p->mInventory.size());
    bool const gold = p->DropOffItems();
    if (gold)
        ++stats.goldDelivered;
    int const delivered = p->CountListItems(false) - before;
    stats.itemsDelivered += count;
    // Items can be handed in without helping the list. Then the attempt simply ends and the
    // handling animation is left out.
    if (delivered <= 0)
        p->mSearchAttemptOver = true;
    else
        p->SetAnimationState(AnimHandleItems, AnimStand);
    if (p->mPorchlarkList.empty() ||
        p->CountListItems(false) >= static_cast<int>(p->mPorchlarkList.size()))
    {
        if (id == m_followedPlayerId)
            PlayEffectAt("Win Round", id);
        m_gameMessages.push_back(GameMessage(RoundWon, id, 0));
        m_winnerId = id;
        m_roundWon = true;
        m_stateTime = EventNow();
    }
    GameMessage message(ItemsDelivered, id, delivered);
    message.mData.push_back(static_cast<char>(count));
    message.mData.push_back(gold ? 1 : 0);
    m_gameMessages.push_back(message);
}

void Game::Collect(int id, BasicPlayer* p, std::size_t k)
{
    if (p->mEffectFlags & BasicPlayer::NoKeySequence)
        p->mSearchAttemptOver = true;
    Station* const station = m_stations[k];
    GameListElement element = p->GetNeededItem(station->m_Color);
    // Kept now because ChangeStation runs before the ItemCollected event is built, and that event
    // reports the place of the find.
    double const cx = station->m_Circle.center[0];
    double const cy = station->m_Circle.center[1];
    int const before = p->CountListItems(true);
    if (m_goldCountdown > 0 && --m_goldCountdown == 0)
        element.variant |= GoldMark;
    Item const item = MakeItem(element);
    InGamePlayerStats& stats = m_playerStats[id];
    if (p->AddToInventory(item))
    {
        int const spot = ChangeStation(static_cast<int>(k), -1);
        GameMessage moved(StationMoved, -1, static_cast<int>(k));
        moved.mData.push_back(static_cast<char>(spot));
        for (auto& other : m_players)
        {
            if (other.first == id || !other.second)
                continue;
            // Looking the entry up with find adds none for a player who never searched. Those
            // stopped are listed behind the new spot: spot 6 with players 2 and 3 stopped gives
            // the data 6, 2, 3.
            auto const search = m_searchSequences.find(other.first);
            if (search == m_searchSequences.end() || search->second.station != station)
                continue;
            gameevents::StopSearch(other.second);
            ResetSearch(other.first);
            moved.mData.push_back(static_cast<char>(other.first));
        }
        m_gameMessages.push_back(moved);
        ++stats.itemsFound;
        if (item.gold)
        {
            PlayEffectAt("Collect Gold Item", id);
            ++stats.goldFound;
        }
        else
            PlayEffectAt("Collect Item", id);
    }
    m_gameMessages.push_back(GameMessage(ItemCollected, id, element.GetNumberOfElement(),
                                         static_cast<char>(element.kind), cx, cy));
    ResetSearch(id);

    int const after = p->CountListItems(true);
    if (after >= static_cast<int>(p->mPorchlarkList.size()) && before < after)
    {
        GameMessage last(LastItemCollected, id, -1);
        PlayEffectAt(id == m_followedPlayerId ? "Collect Last Item" : "Other Collect Last Item",
                     id);
        for (auto& other : m_players)
        {
            BasicPlayer* const j = other.second;
            if (other.first == id || !j || HasLeft(other.first) ||
                j->CountListItems(true) >= static_cast<int>(j->mPorchlarkList.size()))
                continue;
            j->mBoostMeter = 100.0;
            // A gag already in hand is kept. The ids of those given a can travel in the event,
            // while a client works out the refilled boosts itself.
            if (j->mCurGag == NoGag)
            {
                j->SetCurGag(SnakeCan);
                last.mData.push_back(static_cast<char>(other.first));
            }
        }
        m_gameMessages.push_back(last);
    }
}

void Game::ClientLastItemCollected(GameMessage const& message)
{
    int const id = message.mPlayer;
    PlayEffectAt(id == m_followedPlayerId ? "Collect Last Item" : "Other Collect Last Item", id);
    for (auto& entry : m_players)
        if (entry.first != id && entry.second &&
            entry.second->CountListItems(true) < int(entry.second->mPorchlarkList.size()))
            entry.second->mBoostMeter = 100.0;
    for (char given : message.mData)
        if (BasicPlayer* const player = FindPlayer(given))
            player->SetCurGag(SnakeCan);
    BasicPlayer* const player = FindPlayer(id);
    // A remote collector's inventory is rebuilt with the same number of items, each chosen by
    // GetNeededItem, so the size must be read before the clear. A null player fails the cast too,
    // which covers an unknown id.
    if (dynamic_cast<NetPlayer*>(player))
    {
        std::size_t const count = player->mInventory.size();
        player->mInventory.clear();
        for (std::size_t i = 0; i < count; ++i)
            player->AddToInventory(MakeItem(player->GetNeededItem(Red)));
    }
}

void Game::ClientItemCollected(GameMessage const& message)
{
    int const id = message.mPlayer;
    BasicPlayer* const player = FindPlayer(id);
    if (!player)
        return;
    Item const item =
        MakeItem(GameListElement::ConvertNumberToElement(char(message.mValue & 0xFF)));
    // The host sends the find also when the inventory was full; then it
    // counts nothing and plays nothing, and neither does the mirror.
    if (!player->AddToInventory(item))
        return;
    ++m_playerStats[id].itemsFound;
    if (item.gold)
    {
        PlayEffectAt("Collect Gold Item", id);
        ++m_playerStats[id].goldFound;
    }
    else
        PlayEffectAt("Collect Item", id);
}

void Game::ClientItemsDelivered(GameMessage const& message)
{
    int const id = message.mPlayer;
    int const count = message.mValue;
    std::vector<char> const& data = message.mData;
    BasicPlayer* const player = FindPlayer(id);
    if (data.size() < 2)
        return DropEvent(message, "short delivery");
    // The count drives the refill loop below, so it is held to the inventory's capacity before
    // anything changes.
    if (count < 0 || (player && count > player->mInventoryCapacity))
        return DropEvent(message, "bad delivery count");
    if (!player)
        return;
    PlayEffectAt("Drop Off", id);
    InGamePlayerStats& stats = m_playerStats[id];
    stats.itemsDelivered += data[0];
    // The local player hands in what it really carries. For anyone else the inventory is first
    // replaced by count needed items, so that DropOffItems works on the number the host reported
    // and not on whatever the copy here held. The total in data[0] goes only into the statistics.
    if (dynamic_cast<LocalPlayer*>(player))
        player->DropOffItems();
    else
    {
        player->mInventory.clear();
        for (int i = 0; i < count; ++i)
            player->AddToInventory(MakeItem(player->GetNeededItem(Red)));
        player->DropOffItems();
    }
    stats.goldDelivered += data[1];
    if (count > 0)
        player->SetAnimationState(AnimHandleItems, AnimStand);
}

// The exchange trick: every player who is not spared gets the inventory and
// gag of another one, in a random order; reported as one kind-18 event.
void Game::ExchangeInventories(int knocker)
{
    struct Bundle
    {
        int id;
        Gag gag;
        std::list<Item> items;
    };
    std::vector<Bundle> bundles;
    // All inventories are copied and emptied before the first is refilled; handing them on in the
    // same pass would overwrite things not yet copied.
    for (auto& entry : m_players)
        if (!OutOfReach(entry.first, entry.second))
        {
            bundles.push_back(Bundle{entry.first, entry.second->mCurGag, entry.second->mInventory});
            entry.second->mInventory.clear();
        }
    std::vector<int> const order = Shuffled(int(bundles.size()));
    GameMessage exchange(InventoriesExchanged, knocker, -1);
    std::size_t i = 0;
    // This pass repeats the test of the first one, so i takes one bundle per player and stays
    // within order. With players 1, 2 and 4 and the order 2, 0, 1, player 1 gets the things of 4,
    // player 2 those of 1 and player 4 those of 2; the data reads 1, 4, 2, 1, 4, 2.
    for (auto& entry : m_players)
    {
        if (OutOfReach(entry.first, entry.second))
            continue;
        Bundle const& bundle = bundles[order[i++]];
        exchange.mData.push_back(char(entry.first));
        exchange.mData.push_back(char(bundle.id));
        entry.second->SetCurGag(bundle.gag);
        for (Item const& item : bundle.items)
            entry.second->AddToInventory(item);
    }
    m_gameMessages.push_back(exchange);
}

// Replays the host's pairs instead of drawing an order of its own. Players who are not named as
// receivers keep their things.
void Game::ClientInventoriesExchanged(GameMessage const& message)
{
    struct Bundle
    {
        Gag gag;
        std::list<Item> items;
    };
    std::map<int, Bundle> bundles;
    // Everybody's things are copied first, since the receiver in one pair can be the giver in a
    // later one and has been overwritten by then.
    for (auto& entry : m_players)
        if (entry.second)
            bundles[entry.first] = Bundle{entry.second->mCurGag, entry.second->mInventory};
    std::vector<char> const& pairs = message.mData;
    // Bytes are read in twos, receiver then giver. The bound leaves a lone last byte unread: 5
    // bytes give two pairs. A pair with an unknown id is passed over.
    for (std::size_t k = 0; 2 * k + 1 < pairs.size(); ++k)
    {
        BasicPlayer* const receiver = FindPlayer(pairs[2 * k]);
        auto const giver = bundles.find(pairs[2 * k + 1]);
        if (!receiver || giver == bundles.end())
            continue;
        receiver->mInventory.clear();
        receiver->SetCurGag(giver->second.gag);
        for (Item const& item : giver->second.items)
            receiver->AddToInventory(item);
    }
}
