/*
 * Wraps the networker singleton, reading its pointer afresh in each call after Create. With no
 * networker, polling, sending and join refusal do nothing, so the game can make these calls
 * without testing Running first.
 */
#include "game/links/GameNetworkAdapter.h"

#include "network/NetworkBase.h"

namespace Links
{

void GameNetworkAdapter::Create(std::list<GameMessage>* gameMessages,
                                std::list<network::NetworkMessage>* networkMessages,
                                void (*callback)(network::UpdateMessage const&))
{
    network::Networker::Create(gameMessages, networkMessages, callback);
}

void GameNetworkAdapter::UpdateNetwork()
{
    if (network::Networker* const networker = network::Networker::m_Instance)
        networker->UpdateNetwork();
}

void GameNetworkAdapter::ShutDown()
{
    network::Networker* const networker = network::Networker::m_Instance;
    if (!networker)
        return;
    // The destructor shuts the networker down.
    delete networker;
    // The delete leaves the static pointer dangling, so it is cleared at once; a second ShutDown
    // then stops at the null test instead of deleting twice.
    network::Networker::m_Instance = nullptr;
}

bool GameNetworkAdapter::Running()
{
    return network::Networker::m_Instance != nullptr;
}

int GameNetworkAdapter::ID()
{
    network::Networker* const networker = network::Networker::m_Instance;
    // Zero stands for no networker; use Running to test for a network.
    return networker ? networker->ID() : 0;
}

void GameNetworkAdapter::SendMessage(network::NetworkMessage const& message)
{
    network::Networker* const networker = network::Networker::m_Instance;
    if (!networker)
        return;
    // Keeps the sender named in the message: with own id 1, a message From 3 goes out through
    // SendMessageAs with 3, and one From 1 through the plain send.
    if (message.From != networker->ID())
        networker->SendMessageAs(message, message.From);
    else
        networker->SendMessage(message);
}

void GameNetworkAdapter::RefuseJoinsForTheMatch(bool refuse)
{
    if (network::Networker* const networker = network::Networker::m_Instance)
        networker->RefuseJoinsForTheMatch(refuse);
}

} // namespace Links
