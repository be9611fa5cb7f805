// Tricks and treats: the host's knock at a door, the tricks of the doors,
// the treats' changes, and the timed effects of treats, gag hits and the
// eclipse: their start, their replacement by a new effect of the same sort,
// and their end with a kind-13 event. The host and the solo game run these;
// a client mirrors the host's trick, treat and effect-end events.
#include "game/Game.h"

#include "game/EffectTimerEvent.h"
#include "game/GameEventHelpers.h"
#include "game/PlayerRandom.h"
#include "game/Station.h"

#include <cmath>
#include <cstdlib>

using gameevents::DropEvent;
using gameevents::JunkItem;
using gameevents::Shuffled;

// Splits one draw in two: the bits above the low byte pick the place in the list, and the low byte
// picks the list. With r = 562, 562 >> 8 is 2 and 562 & 255 is 50, which is over 30, so the result
// is the treat at place 2. Low bytes 0-30, 100-130 and 200-230 give tricks, 93 of the 256. r must
// not be negative, or the remainder could fall below FirstTrick.
int Game::TrickOrTreatFromDraw(int r)
{
    // One trick or treat of each kind for a draw: the treat of a trick's
    // place stands at the same place among the treats.
    static_assert(TrickCount == TreatCount, "a draw picks one of each");
    int n = FirstTrick + (r >> 8) % TrickCount;
    if ((r & 255) % 100 > 30)
        n += FirstTreat - FirstTrick;
    return n;
}

// The older timers are trimmed before the new one is added. In the other order UpdateEffectTimers
// would find the new timer, match it against its own message and remove it at once.
void Game::StartTimedEffect(GameMessage& message, int duration)
{
    UpdateEffectTimers(message);
    m_effectTimer.AddTimerEvent(new EffectTimerEvent(duration, message));
}

// Sets the treat's flag first, then starts the timer whose end clears it in RemoveEffect. A second
// treat of the same kind only replaces the timer, so the flag stays set without a gap. An unknown
// player or a number that is no treat changes nothing and gives false.
bool Game::GiveTreat(int id, int treat, int doorSpot)
{
    BasicPlayer* const p = FindPlayer(id);
    if (!p || !IsTreat(treat))
        return false;
    // Used by treats without a case of their own below; these set no flag, so their timer's end
    // has none to clear.
    int duration = 60000;
    switch (treat)
    {
    case TreatBottleOPop:
        p->mEffectFlags |= BasicPlayer::UnlimitedBoost;
        duration = EffectEventTimes[EffectBottleOPop];
        break;
    case TreatPeppermint:
        p->mEffectFlags |= BasicPlayer::Immunity;
        if (id == m_followedPlayerId)
            ResetStationColors();
        p->RemoveJunkFromInventroy();
        duration = EffectEventTimes[EffectPeppermint];
        // Runs after the Immunity bit has changed, the same order RemoveEffect and
        // ClientTreatGiven keep.
        UpdateWhoopieColors();
        break;
    case TreatSmores:
        p->mEffectFlags |= BasicPlayer::SeeEveryPlayer;
        duration = EffectEventTimes[EffectSmores];
        break;
    case TreatLollipop:
        p->mEffectFlags |= BasicPlayer::NoKeySequence;
        duration = EffectEventTimes[EffectLollipop];
        break;
    default:
        p->IncreaseLowestStat();
        break;
    }
    PlayEffectAt("Treat", id);
    GameMessage message(TreatGiven, id, treat);
    // The door spot must be the first data byte: ClientTreatGiven turns the player by it and drops
    // an event without it.
    message.mData.push_back(char(doorSpot));
    StartTimedEffect(message, duration);
    m_gameMessages.push_back(message);
    ++m_playerStats[id].treats;
    return true;
}

// Plays the trick on the game's state, then describes it in a TrickPlayed event for
// ClientTrickPlayed to mirror. An eclipse also gets a timer; the other tricks are done at once and
// have no end.
void Game::ActivateTrick(TrickAndTreats trick, int knocker, int doorSpot)
{
    // Gives 3 to 5 pieces: a draw of 7 leaves 1, so 4. The draw is made for every call, whatever
    // the trick, so moving it into the junk case would shift the numbers that later draws return.
    int const junk = PlayerRandom::Next() % 3 + 3;
    if (!IsTrick(trick))
        return;

    switch (trick)
    {
    case TrickShuffleStations:
        for (std::size_t i = 0; i < m_stations.size(); ++i)
            ChangeStation(int(i), -1);
        SendStationUpdate();
        break;
    case TrickExchange:
        ExchangeInventories(knocker);
        break;
    case TrickEclipse:
    {
        BasicPlayer* const viewer = FindPlayer(m_followedPlayerId);
        // The stations turn grey only on the screen of the followed player, so that player's
        // immunity decides. With no followed player found they turn grey too.
        if (!(viewer && (viewer->mEffectFlags & BasicPlayer::Immunity)))
        {
            for (Station* s : m_stations)
                if (s)
                    s->ConvertToGrayScale();
            UpdateWhoopieColors();
        }
        break;
    }
    case TrickChangePlaces:
    {
        // All places are noted before anyone moves, because the second loop overwrites the
        // centres. With players at A, B and C and the order 2, 0, 1, the first goes to C, the
        // second to A and the third to B.
        std::vector<math::vector<double, 2>> places;
        for (auto& entry : m_players)
            if (!OutOfReach(entry.first, entry.second))
                places.push_back(entry.second->m_Circle.center);
        std::vector<int> const order = Shuffled(int(places.size()));
        std::size_t i = 0;
        for (auto& entry : m_players)
        {
            // The same test as in the gathering loop, so that i steps through exactly as many
            // entries as were gathered.
            if (OutOfReach(entry.first, entry.second))
                continue;
            BasicPlayer& p = *entry.second;
            math::vector<double, 2> const to = places[order[i++]];
            // Worked out from the old centre, so it has to come before the centre is overwritten.
            // Ground y is the third component, and the height does not change.
            math::vector<double, 3> offset(to[0] - p.m_Circle.center[0], 0.0,
                                           to[1] - p.m_Circle.center[1]);
            p.m_Circle.center = to;
            p.mCamera.KeepDistanceMove(offset);
        }
        UpdatePlayerModels();
        break;
    }
    case TrickJunk:
        for (auto& entry : m_players)
            if (!OutOfReach(entry.first, entry.second))
            {
                Item item = JunkItem(TrashJunk);
                entry.second->FillInventory(item, junk);
            }
        break;
    default:
        break;
    }

    // The data bytes are the door spot, then the ids of the players reached, then for junk the
    // count. Door 4, players 1 and 2 and three pieces give 4, 1, 2, 3. The client takes the count
    // from the last byte, so nothing may follow it.
    GameMessage message(TrickPlayed, knocker, trick);
    message.mData.push_back(char(doorSpot));
    for (auto& entry : m_players)
        if (trick == TrickShuffleStations || !OutOfReach(entry.first, entry.second))
            message.mData.push_back(char(entry.first));
    if (trick == TrickJunk)
        message.mData.push_back(char(junk));
    m_gameMessages.push_back(message);

    if (trick == TrickEclipse)
        StartTimedEffect(message, EffectEventTimes[EffectEclipse]);
}

// Makes room for a new effect by removing the timers it replaces. Nothing here calls RemoveEffect,
// so a replaced effect sends no end event and its flags stay as they are for the new timer to end.
// Messages that replace nothing, jelly beans among them, return early.
void Game::UpdateEffectTimers(GameMessage& message)
{
    bool const gagHit =
        message.mType == GagHit && (message.mValue == WhipperSnapper || message.mValue == CreamPie);
    bool const eclipse = message.mType == TrickPlayed && message.mValue == TrickEclipse;
    bool const treat = message.mType == TreatGiven && message.mValue != TreatJellyBeans;
    if (!gagHit && !eclipse && !treat)
        return;

    // Removing a timer changes the list being walked, so the walk stops there and starts afresh.
    // It ends because each new round has one timer fewer.
    bool restart = true;
    while (restart)
    {
        restart = false;
        for (Util::TimerEvent* event : m_effectTimer.m_TimerEvents)
        {
            EffectTimerEvent* const effect = dynamic_cast<EffectTimerEvent*>(event);
            if (!effect)
                continue;
            GameMessage& running = effect->mMessage;
            if (running.mType != message.mType || running.mValue != message.mValue)
                continue;
            bool remove = false;
            if (gagHit)
            {
                // A player hit again is struck out of the older hit with 255, so that the older
                // timer does not free them too early. An older hit on 1 and 2 followed by a new
                // one on 2 leaves 1 and 255: its timer still runs for player 1. Once only 255s are
                // left, the timer goes.
                bool anyLeft = false;
                for (char& id : running.mData)
                {
                    for (char hit : message.mData)
                        if (id == hit)
                            id = char(255);
                    anyLeft = anyLeft || id != char(255);
                }
                remove = !anyLeft;
            }
            else if (eclipse)
                remove = true;
            else
                remove = running.mPlayer == message.mPlayer;
            if (remove)
            {
                m_effectTimer.RemoveTimer(effect->m_TimerID);
                restart = true;
                break;
            }
        }
    }
}

void Game::EffectTimerCallback(Util::TimerEvent* event)
{
    GameGet().EffectAlarm(event);
}

void Game::EffectAlarm(Util::TimerEvent* event)
{
    // Timer events of another type are ignored, since only an EffectTimerEvent carries the message
    // that RemoveEffect needs.
    if (EffectTimerEvent* const effect = dynamic_cast<EffectTimerEvent*>(event))
        RemoveEffect(effect->mMessage);
}

// Undoes what the stored message started and queues an EffectEnded event for the clients. The kind
// of effect goes into mValue, which stays -1 where no case below sets it.
void Game::RemoveEffect(GameMessage& message)
{
    GameMessage ended(EffectEnded, message.mPlayer, -1);
    switch (message.mType)
    {
    case GagHit:
        if (message.mValue == WhipperSnapper)
        {
            ended.mValue = EffectWhipper;
            // Ids struck out by a later hit are 255 by now, so those players keep their messed
            // controls until the newer timer ends.
            for (char id : message.mData)
                if (BasicPlayer* const p = FindPlayer(id))
                    p->mControlsMessed = false;
        }
        else if (message.mValue == CreamPie)
            ended.mValue = EffectCreamPie;
        ended.mData = message.mData;
        m_gameMessages.push_back(ended);
        break;
    case TrickPlayed:
        if (message.mValue == TrickEclipse)
        {
            ended.mValue = EffectEclipse;
            ended.mData = message.mData;
            m_gameMessages.push_back(ended);
        }
        break;
    case TreatGiven:
    {
        BasicPlayer* const p = FindPlayer(message.mPlayer);
        // A player who is gone has no flags to clear, and no end event is sent.
        if (!p)
            break;
        switch (message.mValue)
        {
        case TreatBottleOPop:
            ended.mValue = EffectBottleOPop;
            p->mEffectFlags &= ~BasicPlayer::UnlimitedBoost;
            break;
        case TreatPeppermint:
            ended.mValue = EffectPeppermint;
            p->mEffectFlags &= ~BasicPlayer::Immunity;
            UpdateWhoopieColors();
            break;
        case TreatSmores:
            ended.mValue = EffectSmores;
            p->mEffectFlags &= ~BasicPlayer::SeeEveryPlayer;
            break;
        case TreatLollipop:
            ended.mValue = EffectLollipop;
            p->mEffectFlags &= ~BasicPlayer::NoKeySequence;
            break;
        default:
            break;
        }
        m_gameMessages.push_back(ended);
        break;
    }
    default:
        break;
    }
}

// Moves the player onto the door, draws the trick or treat, then moves the door to another spot. A
// trick is played before the door moves and a treat is given after it, so the DoorMoved event
// follows TrickPlayed but comes before TreatGiven.
void Game::Knock(int id, BasicPlayer* p, std::size_t k)
{
    Station* const door = m_doors[k];
    p->SetAnimationState(AnimKnockDoor, AnimStand);
    PlayEffectAt("Knock On TOT", id);
    // Taken before the player's centre changes; afterwards it would be zero and the camera would
    // stay behind.
    math::vector<double, 3> offset(door->m_Circle.center[0] - p->m_Circle.center[0], 0.0,
                                   door->m_Circle.center[1] - p->m_Circle.center[1]);
    p->m_Circle.center = door->m_Circle.center;
    p->mCamera.KeepDistanceMove(offset);
    double const a = door->m_DoorFacing[0];
    p->mFacing = BasicPlayer::vec2(std::cos(a), std::sin(a));
    p->mDramaticTargetAngle = door->m_DoorFacing[1];

    int const n = TrickOrTreatFromDraw(PlayerRandom::Next());
    // Read before ChangeTOTStation gives the door its new spot, because both events must name the
    // spot that was knocked at.
    int const spotByte = static_cast<signed char>(m_doorSpots[k]);
    // Relies on all treats being numbered above the tricks.
    bool const treat = n >= TreatBottleOPop;
    if (!treat)
        ActivateTrick(static_cast<TrickAndTreats>(n), id, spotByte);
    // The old place comes from the door and not from the player, whom TrickChangePlaces may just
    // have moved elsewhere. It must be read before the door moves.
    double const oldX = door->m_Circle.center[0];
    double const oldY = door->m_Circle.center[1];
    int const spot = ChangeTOTStation(static_cast<int>(k), -1);
    GameMessage moved(DoorMoved, -1, static_cast<int>(k), 0, oldX, oldY);
    moved.mData.push_back(static_cast<char>(spot));
    m_gameMessages.push_back(moved);
    if (treat)
        GiveTreat(id, n, spotByte);
    else
    {
        PlayEffectAt("Trick", id);
        ++m_playerStats[id].tricks;
    }
}

// Turns by the level's list of spots and not by the door itself, so it still works when the door
// has already moved on. A spot outside the list leaves the player as they are. A facing of 0 gives
// the direction (1, 0).
void Game::TurnToDoor(BasicPlayer& player, int doorSpot)
{
    auto const& doors = m_level.m_TotHotspots;
    if (doorSpot < 0 || doorSpot >= int(doors.size()))
        return;
    double const facing = doors[doorSpot].second[0];
    player.mDramaticTargetAngle = doors[doorSpot].second[1];
    player.mFacing = BasicPlayer::vec2(std::cos(facing), std::sin(facing));
}

// Every check comes before the first change, so a dropped event leaves no half-played trick. Only
// the eclipse and junk change more than the knocker here; the other tricks have no branch.
void Game::ClientTrickPlayed(GameMessage const& message)
{
    std::vector<char> const& data = message.mData;
    int const trick = message.mValue;
    if (data.empty())
        return DropEvent(message, "no door");
    if (!IsTrick(trick))
        return DropEvent(message, "no such trick");
    // With a single byte, the door spot would also be read as the junk count.
    if (trick == TrickJunk && data.size() < 2)
        return DropEvent(message, "no junk count");
    int const door = data[0];
    if (door < 0 || door >= int(m_level.m_TotHotspots.size()))
        return DropEvent(message, "no such door spot");
    int const knocker = message.mPlayer;
    // An unknown knocker only skips the knock itself; the players reached still get the trick.
    if (BasicPlayer* const player = FindPlayer(knocker))
    {
        PlayEffectAt("Knock On TOT", knocker);
        PlayEffectAt("Trick", knocker);
        player->SetAnimationState(AnimKnockDoor, AnimStand);
        ++m_playerStats[knocker].tricks;
        TurnToDoor(*player, door);
    }
    // Behind the door byte: the players the trick reached.
    if (trick == TrickEclipse)
    {
        bool named = false;
        for (std::size_t i = 1; i < data.size(); ++i)
            named = named || data[i] == char(m_followedPlayerId);
        if (named)
        {
            for (Station* station : m_stations)
                if (station)
                    station->ConvertToGrayScale();
            for (Station* cushion : m_whoopieStations)
                if (cushion)
                    cushion->ConvertToGrayScale();
        }
    }
    else if (trick == TrickJunk)
    {
        int const count = data.back();
        // Starts after the door byte and stops before the count. In 4, 1, 2, 3 the victims are
        // players 1 and 2, with three pieces each.
        for (std::size_t i = 1; i + 1 < data.size(); ++i)
            if (BasicPlayer* const victim = FindPlayer(data[i]))
                if (count > 0)
                {
                    Item junk = JunkItem(TrashJunk);
                    victim->FillInventory(junk, count);
                }
    }
}

// Makes the same changes as GiveTreat but starts no timer: the flag stays set until the host's
// EffectEnded event reaches ClientEffectEnded. An unknown player is passed over without a
// dropped-event message.
void Game::ClientTreatGiven(GameMessage const& message)
{
    std::vector<char> const& data = message.mData;
    int const treat = message.mValue;
    if (data.empty())
        return DropEvent(message, "no door");
    if (treat < TreatBottleOPop || treat > TreatJellyBeans)
        return DropEvent(message, "no such treat");
    int const door = data[0];
    if (door < 0 || door >= int(m_level.m_TotHotspots.size()))
        return DropEvent(message, "no such door spot");
    int const id = message.mPlayer;
    BasicPlayer* const player = FindPlayer(id);
    if (!player)
        return;
    PlayEffectAt("Knock On TOT", id);
    PlayEffectAt("Treat", id);
    ++m_playerStats[id].treats;
    player->SetAnimationState(AnimKnockDoor, AnimStand);
    TurnToDoor(*player, door);
    switch (treat)
    {
    case TreatBottleOPop:
        player->mEffectFlags |= BasicPlayer::UnlimitedBoost;
        break;
    case TreatPeppermint:
        player->mEffectFlags |= BasicPlayer::Immunity;
        if (id == m_followedPlayerId)
            ResetStationColors();
        player->RemoveJunkFromInventroy();
        UpdateWhoopieColors();
        break;
    case TreatSmores:
        player->mEffectFlags |= BasicPlayer::SeeEveryPlayer;
        break;
    case TreatLollipop:
        player->mEffectFlags |= BasicPlayer::NoKeySequence;
        break;
    default:
        player->IncreaseLowestStat();
        break;
    }
}

// Undoes an effect when the host says it is over. A value that matches no branch, such as -1,
// changes nothing.
void Game::ClientEffectEnded(GameMessage const& message)
{
    int const effect = message.mValue;
    BasicPlayer* const player = FindPlayer(message.mPlayer);
    if (effect == EffectEclipse)
        ResetStationColors();
    else if (effect == EffectWhipper)
    {
        // The data bytes name the players whose controls were scrambled.
        for (char id : message.mData)
            if (id == m_localPlayerId)
                if (BasicPlayer* const local = FindPlayer(m_localPlayerId))
                    local->mControlsMessed = false;
    }
    else if (effect >= EffectBottleOPop && effect <= EffectLollipop && player)
    {
        // The effect number indexes the flag table, so the range test above must hold first and
        // the table must keep the order of the effect numbers.
        player->mEffectFlags &= ~BasicPlayer::TreatEffectFlags[effect];
        if (effect == EffectPeppermint)
            UpdateWhoopieColors();
    }
}
