// Any event and any match message, from any sender, through the host's and
// a client's event steps: each is applied or dropped, never a crash or an
// unbounded allocation.
#include "game/Game.h"
#include "game/LocalPlayer.h"
#include "game/NetPlayer.h"
#include "game/Station.h"
#include "graphics/null/NullGraphics.h"

#include <cstdint>
#include <cstdlib>

namespace
{
Game* MakeGame()
{
    Render::NullGraphics::Create();
    Game* const game = new Game();
    game->m_sendMessage = [](network::NetworkMessage const&) {};
    game->m_state = InGameState;
    game->m_localPlayerId = 0;
    game->m_players[0] = new LocalPlayer();
    for (int id = 1; id < 4; ++id)
        game->m_players[id] = new NetPlayer();
    for (auto& entry : game->m_players)
        entry.second->mInventoryCapacity = 5;
    game->m_level.m_TotHotspots = {{{1, 1}, {0, 0}}, {{2, 2}, {1, 1}}, {{3, 3}, {2, 2}}};
    game->m_level.m_NormalHotspots = {{0, 0}, {1, 0}, {2, 0}};
    game->m_level.m_FirstDimension = 100;
    game->m_level.m_SecondDimension = 100;
    game->m_stations.push_back(new Station());
    game->m_stationSpots.push_back(0);
    game->m_doors.push_back(new Station());
    game->m_doorSpots.push_back(0);
    return game;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static Game* const game = MakeGame();
    if (size < 4)
        return 0;
    if (data[0] & 1)
    {
        GameMessage m(static_cast<GameMessagesTypes>(data[1] % 21),
                      static_cast<signed char>(data[2]), static_cast<signed char>(data[3]));
        m.mData.assign(data + 4, data + size);
        game->m_gameMessages.push_back(m);
    }
    else
    {
        network::NetworkMessage n;
        n.Type = 27 + data[1] % 10;
        n.From = data[2] % 4;
        // A quit of the host or of this machine ends the match; the fuzzer
        // keeps its match running.
        if (n.Type == 27 && n.From == 0)
            n.From = 1;
        n.mData.assign(data + 4, data + size);
        game->m_networkMessages.push_back(n);
    }
    if (data[0] & 2)
        game->HandleGameMessagesServer();
    else
        game->HandleGameMessagesClient();
    game->m_gameMessages.clear();
    game->m_networkMessages.clear();
    for (Station* cushion : game->m_whoopieStations)
        delete cushion;
    game->m_whoopieStations.clear();
    game->m_effectTimer.ClearAllTimers();
    return 0;
}
