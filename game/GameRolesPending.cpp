// TEMPORARY stand-ins for the station moves, the station update and the
// search judgement, which the match's station and search code provides.
// They do only what the event steps and their tests rely on; this file goes
// when that code arrives.
#include "game/Game.h"

#include "game/GagStation.h"
#include "game/Station.h"

namespace
{
template <class S>
int MoveOne(std::vector<S*>& stations, std::vector<int>& spots, std::size_t hotspots, int station,
            int spot, math::vector<double, 2> const* positions)
{
    if (station < 0 || station >= int(spots.size()) || spot < 0 || spot >= int(hotspots))
        return -1;
    spots[station] = spot;
    if (station < int(stations.size()) && stations[station])
        stations[station]->m_Circle.center = positions[spot];
    return spot;
}
} // namespace

int Game::ChangeStation(int station, int spot)
{
    return MoveOne(m_stations, m_stationSpots, m_level.m_NormalHotspots.size(), station, spot,
                   m_level.m_NormalHotspots.data());
}

int Game::ChangeTOTStation(int door, int spot)
{
    std::vector<math::vector<double, 2>> positions;
    for (auto const& pair : m_level.m_TotHotspots)
        positions.push_back(pair.first);
    return MoveOne(m_doors, m_doorSpots, positions.size(), door, spot, positions.data());
}

int Game::ChangeGagStation(int station, int spot)
{
    return MoveOne(m_gagStations, m_gagStationSpots, m_level.m_GagHotspots.size(), station, spot,
                   m_level.m_GagHotspots.data());
}

void Game::SendStationUpdate() {}

void Game::ReceiveStationUpdate(network::NetworkMessage const& message)
{
    std::vector<int> a, b, c;
    if (message.Type == network::StationPeriodicUpdateType &&
        network::UnpackStationPeriodicUpdate(message, &a, &b, &c))
    {
        m_stationSpots = a;
        m_doorSpots = b;
        m_gagStationSpots = c;
    }
}

void Game::EndSearchSequence(int, std::vector<char>*) {}

void Game::SetupSearchSequence(int, Station*, BasicPlayer*, StationType) {}
