// Small helpers shared by the game's feature files (items, gags, tricks,
// stations, searches) where the host's rules and a client's mirror of the
// host's events make or check the same things.
//
// Contract:
// - DropEvent writes one line (RefusalLines, under the cap) naming the event's kind and why it
//   was refused; the caller then ignores the whole event.
// - StopSearch ends a player's key sequence (position -1, not busy) and
//   takes back the outcome it queued this frame, which the rules that ended
//   the search have overtaken; a null player is skipped.
// - MakeItem gives the inventory entry of a list element, gold when its
//   variant carries the gold mark; JunkItem a junk entry of that variant.
// - Spared: a null player or one immune to tricks and gags.
// - Shuffled: 0 .. count-1 in a random order, drawn with lrand48 (the
//   shuffles of the tricks, in their fixed order of draws).
// - EventNow is the game clock in the int milliseconds the game keeps it in
//   (records, state times, ticks).
// Main thread only.
#pragma once

#include "game/BasicPlayer.h"
#include "game/model/GameMessage.h"
#include "game/model/Item.h"
#include "game/RefusalLines.h"
#include "platform/GameClock.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace gameevents
{

inline int EventNow()
{
    return static_cast<int>(cTimer::GetTimer()->GetTime());
}

inline void DropEvent(GameMessage const& message, char const* why)
{
    std::fprintf(RefusalLines(), "Game event of kind %d dropped: %s\n", int(message.mType), why);
}

inline void StopSearch(BasicPlayer* player)
{
    if (!player)
        return;
    player->mSequencePosition = -1;
    player->mBusy = false;
    player->mMessages.remove_if([](GameMessage const& m) { return m.mType == SearchResult; });
}

inline Item MakeItem(GameListElement const& element)
{
    Item item;
    item.element = element;
    item.gold = element.HasGoldMark();
    return item;
}

inline bool Spared(BasicPlayer const* player)
{
    return !player || (player->mEffectFlags & BasicPlayer::Immunity) != 0;
}

inline std::vector<int> Shuffled(int count)
{
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        order.push_back(i);
    for (int i = 1; i < count; ++i)
        std::swap(order[i], order[lrand48() % (i + 1)]);
    return order;
}

inline Item JunkItem(JunkVariant variant)
{
    Item item;
    item.element.kind = JunkKind;
    item.element.variant = variant;
    return item;
}

} // namespace gameevents
