// GameNetworkAdapter: the game's network on network::Networker.
//
// Create makes the one networker with the game's two inbound lists (a
// second Create keeps the first networker); UpdateNetwork polls it once;
// ShutDown closes every connection, deletes the networker and leaves
// network::Networker::m_Instance null, so the lobby's later calls find no
// network instead of a closed one. Nothing here throws. Main thread only.
#pragma once

#include "game/GamePorts.h"

namespace Links
{

class GameNetworkAdapter : public GameNetworkPort
{
public:
    void Create(std::list<GameMessage>* gameMessages,
                std::list<network::NetworkMessage>* networkMessages,
                void (*callback)(network::UpdateMessage const&)) override;
    void UpdateNetwork() override;
    void ShutDown() override;
    // True while network::Networker::m_Instance exists; ID and SendMessage
    // are the networker's.
    bool Running() override;
    int ID() override;
    void SendMessage(network::NetworkMessage const& message) override;
    void RefuseJoinsForTheMatch(bool refuse) override;
};

} // namespace Links
