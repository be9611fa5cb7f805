/*
 * Puts the game's network calls on the networker singleton. The static pointer is the only state:
 * Create leads to it being set, ShutDown clears it, and the calls between test it each time, so
 * they are harmless no-ops before the one and after the other.
 */
#include "game/links/NetworkAdapter.h"

#include "network/NetworkBase.h"

namespace Links
{

void NetworkAdapter::Create(std::list<GameMessage>* gameMessages,
                            std::list<GameNetworkMessage>* networkMessages,
                            void (*callback)(network::UpdateMessage const&))
{
    network::Networker::Create(gameMessages, networkMessages, callback);
}

void NetworkAdapter::UpdateNetwork()
{
    if (network::Networker* const networker = network::Networker::m_Instance)
        networker->UpdateNetwork();
}

void NetworkAdapter::ShutDown()
{
    // A null pointer means there is nothing to close, which makes repeated calls fine. During the
    // delete the static still holds the old address; it becomes null only afterwards.
    network::Networker* const networker = network::Networker::m_Instance;
    if (!networker)
        return;
    // The destructor shuts the networker down.
    delete networker;
    network::Networker::m_Instance = nullptr;
}

bool NetworkAdapter::Running()
{
    return network::Networker::m_Instance != nullptr;
}

int NetworkAdapter::ID()
{
    network::Networker* const networker = network::Networker::m_Instance;
    // The 0 is a fallback for no networker and not proof of a real id.
    return networker ? networker->ID() : 0;
}

void NetworkAdapter::SendMessage(GameNetworkMessage const& message)
{
    network::Networker* const networker = network::Networker::m_Instance;
    if (!networker)
        return;
    // A sender other than this machine's id is passed on explicitly: id 2 sending a message From 5
    // calls SendMessageAs with 5.
    if (message.From != networker->ID())
        networker->SendMessageAs(message, message.From);
    else
        networker->SendMessage(message);
}

void NetworkAdapter::RefuseJoinsForTheMatch(bool refuse)
{
    if (network::Networker* const networker = network::Networker::m_Instance)
        networker->RefuseJoinsForTheMatch(refuse);
}

} // namespace Links
