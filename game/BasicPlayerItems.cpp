// The item list, the inventory and the gag slot of a player.
#include "game/BasicPlayer.h"

#include "game/PlayerRandom.h"

#include <iostream>
#include <algorithm>

namespace
{

// More than this after the throw, and a gag takes effect.
int const GagDelay = 500;

GameListElement Element(int kind, int variant)
{
    GameListElement element;
    element.kind = kind;
    element.variant = variant;
    return element;
}

Item ListEntry(GameListElement const& element)
{
    Item item;
    item.element = element;
    return item;
}

} // namespace

void BasicPlayer::CreatePorchlarkList(int count)
{
    std::vector<GameListElement> const elements = GameListElement::CreateList(count, false);
    mPorchlarkList.clear();
    for (GameListElement const& element : elements)
        mPorchlarkList.push_back(ListEntry(element));
}

void BasicPlayer::SetPorchlarkList(std::vector<char>& bytes)
{
    // The size is checked before anything is cleared, so a refused list leaves the player's
    // present list as it was.
    if (bytes.size() < MinListSize || bytes.size() > MaxListSize)
    {
        std::cerr << "Item list of " << bytes.size() << " entries refused (a list has "
                  << MinListSize << " to " << MaxListSize << ")\n";
        return;
    }
    mPorchlarkList.clear();
    for (char const byte : bytes)
        mPorchlarkList.push_back(ListEntry(GameListElement::ConvertNumberToElement(byte)));
}

void BasicPlayer::CreateBlankPorchlarkList(int count)
{
    mPorchlarkList.clear();
    for (int i = 0; i < count; ++i)
        mPorchlarkList.push_back(ListEntry(Element(0, PlayerRandom::Next() % VariantsPerKind)));
}

bool BasicPlayer::AddToInventory(Item const& item)
{
    if (static_cast<int>(mInventory.size()) + 1 > mInventoryCapacity)
        return false;
    mInventory.push_back(item);
    return true;
}

bool BasicPlayer::AddToBottomInventory(Item const& item)
{
    if (static_cast<int>(mInventory.size()) + 1 > mInventoryCapacity)
        return false;
    // Goes to the front, while AddToInventory goes to the back. ClearInventory takes from the
    // back, so items put in here are the last to be lost.
    mInventory.push_front(item);
    return true;
}

void BasicPlayer::FillInventory(Item& item, int count)
{
    // With capacity 8, 6 items carried and a count of 5, room is 2 and two copies go in. A full
    // inventory or a negative count gives n of 0 or less, which must not reach the cast to size_t,
    // where a negative number would turn into a huge one.
    int const room = mInventoryCapacity - static_cast<int>(mInventory.size());
    int const n = std::min(count, room);
    if (n > 0)
        mInventory.insert(mInventory.begin(), static_cast<std::size_t>(n), item);
}

void BasicPlayer::ClearInventory(int count)
{
    // A count comes from a signed event byte: below 0 takes nothing.
    int n = std::min(count, static_cast<int>(mInventory.size()));
    // Asking for 10 when 4 are carried removes 4, so pop_back is not called on an empty list.
    for (; n > 0; --n)
        mInventory.pop_back();
}

void BasicPlayer::RemoveJunkFromInventroy()
{
    mInventory.remove_if([](Item const& item) { return item.element.kind == JunkKind; });
}

GameListElement BasicPlayer::GetNeededItem(ItemColor colour) const
{
    // These three colours give junk at once, whatever the list still lacks.
    if (colour == Black || colour == YellowOrange || colour == White)
        return Element(JunkKind, 0);
    // One claim per carried item, however many the inventory holds.
    std::vector<bool> claimed(mInventory.size(), false);
    for (Item const& entry : mPorchlarkList)
    {
        if (entry.delivered || entry.element.GetColor() != colour)
            continue;
        bool carried = false;
        std::size_t index = 0;
        // Each carried item can cover one list entry only. If the list holds the same element
        // twice and one is carried, the first entry claims it and the second is returned as still
        // needed.
        for (auto it = mInventory.begin(); it != mInventory.end(); ++it, ++index)
            if (!claimed[index] && it->element == entry.element)
            {
                claimed[index] = true;
                carried = true;
                break;
            }
        if (!carried)
            return entry.element;
    }
    // Reached when each entry of this colour is delivered or covered by a carried item, or when
    // the list has none. The answer is then a random variant of the colour's kind, or junk if
    // ItemKindOfColor gives a negative number.
    int const variant = PlayerRandom::Next() % VariantsPerKind;
    int const itemKind = ItemKindOfColor(colour);
    int const kind = itemKind >= 0 ? itemKind : JunkKind;
    return Element(kind, variant);
}

bool BasicPlayer::DropOffItems()
{
    bool gold = false;
    for (Item const& carried : mInventory)
    {
        // Gold is noted for the whole load, even when the gold item matches no list entry.
        gold = gold || carried.gold;
        // The break lets one carried item deliver one entry. Two equal items still deliver two
        // equal entries, because the second skips the entry just marked.
        for (Item& entry : mPorchlarkList)
            if (!entry.delivered && entry.element == carried.element)
            {
                entry.delivered = true;
                break;
            }
    }
    // The whole load is given up, matched or not.
    mInventory.clear();
    return gold;
}

int BasicPlayer::CountListItems(bool countCarried) const
{
    int count = 0;
    for (Item const& entry : mPorchlarkList)
    {
        // Delivered entries count in both modes, and the continue keeps them out of the carried
        // test, so none is counted twice.
        if (entry.delivered)
        {
            ++count;
            continue;
        }
        if (!countCarried)
            continue;
        for (Item const& carried : mInventory)
            if (carried.element == entry.element)
            {
                ++count;
                break;
            }
    }
    return count;
}

void BasicPlayer::SetCurGag(Gag gag)
{
    // The test relies on the enumerators running from WhipperSnapper up to NoGag. A refused value
    // leaves the slot unchanged.
    if (gag < WhipperSnapper || gag > NoGag)
    {
        std::cerr << "Gag " << static_cast<int>(gag) << " refused (gags are 0 to 5)\n";
        return;
    }
    mCurGag = gag;
    // An empty slot must not keep a pending throw, or GagDone could still turn true for it.
    if (gag == NoGag)
        mGagThrown = false;
}

bool BasicPlayer::GagDone() const
{
    // The comparison is strict: 500 after the throw is still false, 501 is true. Without a throw
    // the stored time is not looked at.
    return mGagThrown && Now() - mGagThrowTime > GagDelay;
}

void BasicPlayer::GagUsed()
{
    mGagThrown = false;
    mCurGag = NoGag;
}
