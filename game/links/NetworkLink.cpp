/*
 * Carries the game's network calls to the networker singleton. Apart from Create, each method
 * reads the static pointer again and copes with null, so no call depends on a networker being
 * there.
 */
#include "game/links/NetworkLink.h"

#include "network/NetworkBase.h"

namespace Links
{

void NetworkLink::Create(std::list<GameMessage>* gameMessages,
                         std::list<GameNetworkMessage>* networkMessages,
                         void (*callback)(network::UpdateMessage const&))
{
    network::Networker::Create(gameMessages, networkMessages, callback);
}

void NetworkLink::UpdateNetwork()
{
    if (network::Networker* const networker = network::Networker::m_Instance)
        networker->UpdateNetwork();
}

void NetworkLink::ShutDown()
{
    network::Networker* const networker = network::Networker::m_Instance;
    if (!networker)
        return;
    // The destructor shuts the networker down.
    delete networker;
    // Must follow the delete: Running and the other calls judge by this pointer alone and would
    // use freed memory if it kept its value.
    network::Networker::m_Instance = nullptr;
}

bool NetworkLink::Running()
{
    return network::Networker::m_Instance != nullptr;
}

int NetworkLink::ID()
{
    network::Networker* const networker = network::Networker::m_Instance;
    return networker ? networker->ID() : 0;
}

void NetworkLink::SendMessage(GameNetworkMessage const& message)
{
    network::Networker* const networker = network::Networker::m_Instance;
    // The message is dropped without notice or queueing when no network exists.
    if (!networker)
        return;
    // Messages sent on behalf of another id keep that id; those with this networker's own id take
    // the plain path.
    if (message.From != networker->ID())
        networker->SendMessageAs(message, message.From);
    else
        networker->SendMessage(message);
}

} // namespace Links
