// The stations of a match: the host places the item stations, doors and
// gag stations on random hot spots of the level, moves single stations to
// free spots, and tells the clients where every station stands; a client
// builds and moves its stations from what the host reports.
#include "game/Game.h"

#include "game/GagStation.h"
#include "game/GameEventHelpers.h"
#include "game/PlayerRandom.h"
#include "game/LocalPlayer.h"
#include "game/NetPlayer.h"
#include "game/Station.h"
#include "gui/ZBMenu.h"

#include <cmath>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
// These are upper limits: a level with fewer hot spots of a kind gets one station for each of
// them.
std::size_t const MaxItemStations = 12;
std::size_t const MaxDoors = 2;
std::size_t const MaxGagStations = 5;
double const StationSize = 1.5;

// A shuffle of 0 .. n-1 with the shuffle draws of the platform (lrand48).
std::vector<int> ShuffledSpots(std::size_t n)
{
    // Each step swaps entry k with one at 0 to k, itself included. For n = 3, step 1 picks from
    // two places and step 2 from three. With n of 0 or 1 the loop makes no draw.
    std::vector<int> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = static_cast<int>(i);
    for (std::size_t k = 1; k < n; ++k)
        std::swap(order[k], order[lrand48() % (k + 1)]);
    return order;
}

// The spot a move asks for: `spot` itself, or for -1 a random hot spot that
// no station of the kind uses; -1 when the move cannot be made.
int ChooseSpot(std::vector<int> const& spots, int station, int spot, std::size_t hotspots)
{
    // The station is checked against the list of spots, not the list of station objects, so
    // callers check the objects themselves.
    if (station < 0 || station >= static_cast<int>(spots.size()) || spot < -1 ||
        spot >= static_cast<int>(hotspots))
        return -1;
    // A named spot is taken even when another station stands there; only the random choice looks
    // for free ones.
    if (spot != -1)
        return spot;
    // The moving station's own spot is still in the list, so a random move leads somewhere else.
    // With 4 hot spots and stations on 0 and 2, the free ones are 1 and 3, and a draw of 5 picks
    // index 1, which is spot 3.
    std::vector<int> free;
    for (int h = 0; h < static_cast<int>(hotspots); ++h)
        if (std::find(spots.begin(), spots.end(), h) == spots.end())
            free.push_back(h);
    // Without this return the remainder below would divide by zero.
    if (free.empty())
        return -1;
    return free[PlayerRandom::Next() % free.size()];
}

// The new station has no place yet. The caller sets its centre and base height and puts it in the
// list that keeps it.
Station* NewStation(ItemColor colour)
{
    Station* const station = new Station();
    station->SetColor(colour);
    station->m_Circle.radius = StationSize;
    station->m_Hotspot.SetSize(StationSize);
    return station;
}

// The gag follows from the index and starts again after GagCount stations. Host and client both
// pass the list index, so they agree on the gag without sending it.
GagStation* NewGagStation(std::size_t j)
{
    GagStation* const station = new GagStation(static_cast<Gag>(j % GagCount));
    station->m_Circle.radius = StationSize;
    station->SetStationSize(StationSize);
    return station;
}

// Colours repeat after ItemKindCount stations. As they depend on the list index alone, a station's
// index must be the same on host and client.
ItemColor StationColour(std::size_t i)
{
    return ItemKindColors[i % ItemKindCount];
}
} // namespace

// Each height list runs parallel to its hot spot list, so a spot number indexes both. Heights lie
// 0.2 above the ground. The lists are cleared first so that a second call replaces the old heights
// instead of adding to them.
void Game::ComputeStationBaseHeights()
{
    m_stationSpotHeights.clear();
    for (auto const& p : m_level.m_NormalHotspots)
        m_stationSpotHeights.push_back(m_level.CalcHeight(p) + 0.2);
    m_doorSpotHeights.clear();
    for (auto const& p : m_level.m_TotHotspots)
        m_doorSpotHeights.push_back(m_level.CalcHeight(p.first) + 0.2);
    m_gagStationSpotHeights.clear();
    for (auto const& p : m_level.m_GagHotspots)
        m_gagStationSpotHeights.push_back(m_level.CalcHeight(p) + 0.2);
}

// The three station lists must be empty on entry: new stations are appended, and the placing loops
// then run over the whole list with an order that has one entry per hot spot. The heights must be
// computed before any station is placed.
void Game::InitalizeCurrentStationsServer()
{
    ComputeStationBaseHeights();
    std::size_t const n = m_level.m_NormalHotspots.size();
    for (std::size_t i = 0; i < std::min(n, MaxItemStations); ++i)
        m_stations.push_back(NewStation(StationColour(i)));
    m_stationSpots.clear();
    // Taking the first entries of a shuffle gives each station a different spot. With 20 hot
    // spots, the 12 stations stand on the first 12 shuffled ones.
    std::vector<int> order = ShuffledSpots(n);
    for (std::size_t k = 0; k < m_stations.size(); ++k)
    {
        int const p = order[k];
        m_stations[k]->m_Circle.center = m_level.m_NormalHotspots[p];
        m_stations[k]->m_BaseHeight = m_stationSpotHeights[p];
        m_stations[k]->SetHeightPosition(0.0, 0.0);
        // Entry k of the spot list belongs to station k. Later moves and the updates to the
        // clients rely on this pairing.
        m_stationSpots.push_back(p);
    }

    // Doors differ from item stations in two ways: they are all white, and their hot spots are
    // pairs that hold a facing beside the position.
    std::size_t const m = m_level.m_TotHotspots.size();
    for (std::size_t i = 0; i < std::min(m, MaxDoors); ++i)
        m_doors.push_back(NewStation(White));
    m_doorSpots.clear();
    order = ShuffledSpots(m);
    for (std::size_t k = 0; k < m_doors.size(); ++k)
    {
        int const p = order[k];
        m_doors[k]->m_Circle.center = m_level.m_TotHotspots[p].first;
        m_doors[k]->m_DoorFacing = m_level.m_TotHotspots[p].second;
        m_doors[k]->m_BaseHeight = m_doorSpotHeights[p];
        m_doors[k]->SetHeightPosition(0.0, 0.0);
        m_doorSpots.push_back(p);
    }

    // Gag stations follow the same steps, except that their SetHeightPosition takes a single
    // value.
    std::size_t const g = m_level.m_GagHotspots.size();
    for (std::size_t j = 0; j < std::min(g, MaxGagStations); ++j)
        m_gagStations.push_back(NewGagStation(j));
    m_gagStationSpots.clear();
    order = ShuffledSpots(g);
    for (std::size_t k = 0; k < m_gagStations.size(); ++k)
    {
        int const p = order[k];
        m_gagStations[k]->m_Circle.center = m_level.m_GagHotspots[p];
        m_gagStations[k]->m_BaseHeight = m_gagStationSpotHeights[p];
        m_gagStations[k]->SetHeightPosition(0.0);
        m_gagStationSpots.push_back(p);
    }
}

// The client draws nothing at random: it builds one station for each spot it already holds. With
// empty lists it builds none, and UpdateStationLocations adds them when a layout arrives.
void Game::InitalizeCurrentStationsClient()
{
    ComputeStationBaseHeights();
    // Lists kept from an earlier match on another level must still fit.
    auto fits = [](std::vector<int> const& spots, std::size_t count)
    {
        for (int s : spots)
            if (s < 0 || s >= static_cast<int>(count))
                return false;
        return true;
    };
    // One bad index clears the whole list of that kind, as the loops below index the level's hot
    // spots without further checks. The other kinds keep their lists.
    if (!fits(m_stationSpots, m_level.m_NormalHotspots.size()))
        m_stationSpots.clear();
    if (!fits(m_doorSpots, m_level.m_TotHotspots.size()))
        m_doorSpots.clear();
    if (!fits(m_gagStationSpots, m_level.m_GagHotspots.size()))
        m_gagStationSpots.clear();
    // Stations are made in list order, which gives them the host's colours and keeps each index
    // paired with its spot.
    for (std::size_t i = 0; i < m_stationSpots.size(); ++i)
    {
        Station* const s = NewStation(StationColour(i));
        s->m_Circle.center = m_level.m_NormalHotspots[m_stationSpots[i]];
        s->m_BaseHeight = m_stationSpotHeights[m_stationSpots[i]];
        s->SetHeightPosition(0.0, 0.0);
        m_stations.push_back(s);
    }
    for (std::size_t i = 0; i < m_doorSpots.size(); ++i)
    {
        Station* const s = NewStation(White);
        s->m_Circle.center = m_level.m_TotHotspots[m_doorSpots[i]].first;
        s->m_DoorFacing = m_level.m_TotHotspots[m_doorSpots[i]].second;
        s->m_BaseHeight = m_doorSpotHeights[m_doorSpots[i]];
        s->SetHeightPosition(0.0, 0.0);
        m_doors.push_back(s);
    }
    GagStation::InitalizeTextures();
    for (std::size_t j = 0; j < m_gagStationSpots.size(); ++j)
    {
        GagStation* const s = NewGagStation(j);
        s->m_Circle.center = m_level.m_GagHotspots[m_gagStationSpots[j]];
        s->m_BaseHeight = m_gagStationSpotHeights[m_gagStationSpots[j]];
        s->SetHeightPosition(0.0);
        m_gagStations.push_back(s);
    }
}

double Game::SpotHeight(std::vector<double> const& heights, int spot,
                        math::vector<double, 2> const& at) const
{
    // The heights are found when the match starts; a move before that (a
    // message out of turn) reads the ground itself rather than ending the
    // frame with an exception.
    if (spot >= 0 && static_cast<std::size_t>(spot) < heights.size())
        return heights[static_cast<std::size_t>(spot)];
    return m_level.CalcHeight(at);
}

// Moves one item station to a named spot, or to a random free one for -1. It returns the spot
// used, or -1 with nothing changed.
int Game::ChangeStation(int station, int spot)
{
    spot = ChooseSpot(m_stationSpots, station, spot, m_level.m_NormalHotspots.size());
    // A spot of 0 or more proves that the station number is not negative, since ChooseSpot refuses
    // those. The upper limit still needs a test, because the object list can be shorter than the
    // spot list.
    if (spot < 0 || station >= static_cast<int>(m_stations.size()) || !m_stations[station])
        return -1;
    // The spot list changes together with the station, so the next random choice sees the old spot
    // as free and this one as taken.
    m_stationSpots[station] = spot;
    Station* const s = m_stations[station];
    s->m_Circle.center = m_level.m_NormalHotspots[spot];
    s->m_BaseHeight = SpotHeight(m_stationSpotHeights, spot, s->m_Circle.center);
    s->SetHeightPosition(0.0, 0.0);
    return spot;
}

// Works like ChangeStation, but the facing must move with the position, as it belongs to the hot
// spot.
int Game::ChangeTOTStation(int door, int spot)
{
    spot = ChooseSpot(m_doorSpots, door, spot, m_level.m_TotHotspots.size());
    if (spot < 0 || door >= static_cast<int>(m_doors.size()) || !m_doors[door])
        return -1;
    m_doorSpots[door] = spot;
    Station* const s = m_doors[door];
    s->m_Circle.center = m_level.m_TotHotspots[spot].first;
    s->m_DoorFacing = m_level.m_TotHotspots[spot].second;
    s->m_BaseHeight = SpotHeight(m_doorSpotHeights, spot, s->m_Circle.center);
    s->SetHeightPosition(0.0, 0.0);
    return spot;
}

// Follows the same rules as ChangeStation, with the gag stations' own lists and heights.
int Game::ChangeGagStation(int station, int spot)
{
    spot = ChooseSpot(m_gagStationSpots, station, spot, m_level.m_GagHotspots.size());
    if (spot < 0 || station >= static_cast<int>(m_gagStations.size()) || !m_gagStations[station])
        return -1;
    m_gagStationSpots[station] = spot;
    GagStation* const s = m_gagStations[station];
    s->m_Circle.center = m_level.m_GagHotspots[spot];
    s->m_BaseHeight = SpotHeight(m_gagStationSpotHeights, spot, s->m_Circle.center);
    s->SetHeightPosition(0.0);
    return spot;
}

// Brings the station objects in line with the spot lists: missing ones are built, existing ones
// are moved. The spots must be checked beforehand, as ReceiveStationUpdate does, because they are
// used here as indices without a test.
void Game::UpdateStationLocations()
{
    // A layout can arrive before the heights have been found, and indexing an empty height list
    // would read past its end.
    if (m_stationSpotHeights.size() != m_level.m_NormalHotspots.size() ||
        m_doorSpotHeights.size() != m_level.m_TotHotspots.size() ||
        m_gagStationSpotHeights.size() != m_level.m_GagHotspots.size())
        ComputeStationBaseHeights();
    for (std::size_t i = 0; i < m_stationSpots.size(); ++i)
    {
        // The index rises by one each time, so a single new station is enough to make entry i
        // exist.
        if (m_stations.size() < i + 1)
        {
            Station* const s = NewStation(StationColour(i));
            s->SetHeightPosition(0.0, 0.0);
            m_stations.push_back(s);
        }
        int const spot = m_stationSpots[i];
        m_stations[i]->m_Circle.center = m_level.m_NormalHotspots[spot];
        m_stations[i]->m_BaseHeight = m_stationSpotHeights[spot];
    }
    for (std::size_t i = 0; i < m_doorSpots.size(); ++i)
    {
        if (m_doors.size() < i + 1)
        {
            Station* const s = NewStation(White);
            s->SetHeightPosition(0.0, 0.0);
            m_doors.push_back(s);
        }
        int const spot = m_doorSpots[i];
        m_doors[i]->m_Circle.center = m_level.m_TotHotspots[spot].first;
        m_doors[i]->m_DoorFacing = m_level.m_TotHotspots[spot].second;
        m_doors[i]->m_BaseHeight = m_doorSpotHeights[spot];
    }
    for (std::size_t i = 0; i < m_gagStationSpots.size(); ++i)
    {
        // The gag is chosen from the list index, so a station added here matches one built at the
        // start of the match.
        if (m_gagStations.size() < i + 1)
        {
            GagStation* const s = NewGagStation(i);
            s->SetHeightPosition(0.0);
            m_gagStations.push_back(s);
        }
        int const spot = m_gagStationSpots[i];
        m_gagStations[i]->m_Circle.center = m_level.m_GagHotspots[spot];
        m_gagStations[i]->m_BaseHeight = m_gagStationSpotHeights[spot];
    }
}

// The message carries the full layout as spot numbers, not just what changed. Each machine takes
// positions and heights from its own level, so both sides need the same hot spots in the same
// order.
void Game::SendStationUpdate()
{
    network::NetworkMessage message;
    network::PrepareStationPeriodicUpdate(&message, m_stationSpots, m_doorSpots, m_gagStationSpots);
    SendNetworkMessage(message);
}

void Game::ReceiveStationUpdate(network::NetworkMessage const& message)
{
    if (message.Type != network::StationPeriodicUpdateType)
        return;
    // The lists are unpacked into locals first, so a refused message leaves the present layout
    // whole.
    std::vector<int> stations, doors, gags;
    if (!network::UnpackStationPeriodicUpdate(message, &stations, &doors, &gags))
    {
        std::fprintf(gameevents::RefusalLines(),
                     "station update from %d dropped: malformed payload\n", message.From);
        return;
    }
    // Every index must name a hot spot of its kind, and no kind may have
    // more stations than it has hot spots.
    auto fits = [](std::vector<int> const& spots, std::size_t count)
    {
        // With 3 hot spots, the list 0, 2 fits; 0, 3 names a missing spot, and a list of four is
        // too long.
        if (spots.size() > count)
            return false;
        for (int s : spots)
            if (s < 0 || s >= static_cast<int>(count))
                return false;
        return true;
    };
    if (!fits(stations, m_level.m_NormalHotspots.size()) ||
        !fits(doors, m_level.m_TotHotspots.size()) || !fits(gags, m_level.m_GagHotspots.size()))
    {
        std::fprintf(gameevents::RefusalLines(),
                     "station update from %d dropped: a spot outside the level\n", message.From);
        return;
    }
    // All three lists have passed by now, and they are replaced together before the stations are
    // moved.
    m_stationSpots = stations;
    m_doorSpots = doors;
    m_gagStationSpots = gags;
    UpdateStationLocations();
}

void Game::HandleStartMessage(network::NetworkMessage const& message)
{
    switch (message.Type)
    {
    case network::StationPeriodicUpdateType:
        // The host places its own stations; only a client follows a layout.
        if (m_roleInitializations == &Game::ClientInitializations)
            ReceiveStationUpdate(message);
        break;
    case network::PlayerPorchlarkListType:
    {
        std::vector<char> list;
        LocalPlayer* const local = GetLocalPlayer();
        // Without a readable list or a local player, nothing happens: neither the list page nor
        // the countdown page is shown.
        if (!ReadItemList(message, &list) || !local)
            break;
        local->SetPorchlarkList(list);
        GameHUDPort::Installed().Update(0, false);
        ShowListPage(true);
        GUI::ZBMenu::GetMenu()->setPage("Countdown", true);
        m_followedPlayerId = static_cast<unsigned char>(m_localPlayerId);
        break;
    }
    case network::PlayerInputType:
        ApplyPlayerInput(message);
        break;
    default:
        break;
    }
}

void Game::ApplyPlayerInput(network::NetworkMessage const& message)
{
    InputPackage package;
    int id = -1;
    if (!ReadPlayerInput(message, &package, &id))
        return;
    // The player may be null. For another machine's id the cast below then gives null and the
    // package is dropped; for the local id the test before CorrectPosition catches it.
    BasicPlayer* const player = FindPlayer(id);
    if (id != m_localPlayerId)
    {
        // The local player keeps its own controls; any other must be a
        // player of another machine.
        NetPlayer* const net = dynamic_cast<NetPlayer*>(player);
        if (!net)
        {
            std::fprintf(gameevents::RefusalLines(), "Input package for player %d dropped\n", id);
            return;
        }
        // Input can still arrive for a player who has left, and it is ignored without a report.
        if (HasLeft(id))
            return;
        net->UseInputPackage(package);
    }
    // A position in the package also corrects the local player, although its controls are not
    // taken from there.
    if (player && package.mHasPosition)
        CorrectPosition(*player, package);
}

void Game::ClientStationMoved(GameMessage const& message)
{
    using gameevents::DropEvent;
    std::vector<char> const& data = message.mData;
    int const station = message.mValue;
    // A door message holds its spot in the second byte, the other kinds in the first. A door
    // message with one byte is therefore dropped.
    std::size_t const at = message.mType == DoorMoved ? 1 : 0;
    if (data.size() <= at)
        return DropEvent(message, "no spot");
    // A type that is neither StationMoved nor DoorMoved is handled as a gag station, here and in
    // the move at the end.
    std::size_t const count = message.mType == StationMoved ? m_stations.size()
                              : message.mType == DoorMoved  ? m_doors.size()
                                                            : m_gagStations.size();
    if (station < 0 || station >= int(count))
        return DropEvent(message, "no such station");
    int const spot = data[at];
    // Behind an item station's spot: the players searching there.
    if (message.mType == StationMoved)
        for (std::size_t i = 1; i < data.size(); ++i)
            gameevents::StopSearch(FindPlayer(data[i]));
    // This comes before the test for a negative spot, so the station is marked as used even when
    // it stays in place.
    if (message.mType == GagStationUsed && m_gagStations[station])
        m_gagStations[station]->StationUsed();
    // A negative spot is the host's "no free spot": the station stays.
    if (spot < 0)
        return;
    // The spot is not negative here, so ChooseSpot makes no random draw and the client takes the
    // host's choice. A spot beyond the level is refused there, and the station stays.
    if (message.mType == StationMoved)
        ChangeStation(station, spot);
    else if (message.mType == DoorMoved)
        ChangeTOTStation(station, spot);
    else
        ChangeGagStation(station, spot);
}
