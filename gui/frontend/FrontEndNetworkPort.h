// FrontEnd::FrontEndNetworkPort: the networker as the lobby uses it. Installed() answers
// the installed link, or while none is installed the default link, which
// forwards every call to network::Networker::Instance(); tests install a
// link that records what the lobby queues, so the lobby's protocol can be
// checked message by message without sockets.
//
// Contract: SendMessage queues a copy whose From is the own id (ID); the
// other calls behave as the networker's calls of the same names, except that
// UDPPort() throws NoUDPPort while this machine holds no UDP socket, and
// AllowConnection / RemoveConnection throw SlotRefused for a slot that has a
// record already / has none: the front end tells those cases without the
// network's own types. Main thread only.
#pragma once

#include "network/NetworkMessage.h"

namespace FrontEnd
{

class FrontEndNetworkPort
{
public:
    // Thrown by UDPPort() while no UDP socket could be opened.
    struct NoUDPPort
    {
    };
    // Thrown by AllowConnection for a slot with a record and by
    // RemoveConnection for a slot without one.
    struct SlotRefused
    {
    };

    // Not owned; null restores the networker's link.
    static void Install(FrontEndNetworkPort* link);
    static FrontEndNetworkPort& Installed();

    virtual ~FrontEndNetworkPort() = default;
    virtual void SendMessage(network::NetworkMessage const& msg) = 0;
    virtual void FlushMessages() = 0;
    virtual int ID() const = 0;
    virtual unsigned short UDPPort() const = 0;
    virtual void AllowConnection(int slot) = 0;
    virtual void RemoveConnection(int slot) = 0;
    virtual void ShutDown() = 0;
    virtual void HostPort(unsigned short port) = 0;
    virtual void ClientPort(unsigned short port) = 0;
    virtual void UDPPort(unsigned short port) = 0;
    virtual void HostIP(char const* name) = 0;
    virtual void AttemptConnection() = 0;
};

} // namespace FrontEnd
