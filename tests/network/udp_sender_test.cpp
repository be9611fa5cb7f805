// The host hears a datagram only from the address and the port a joined
// player named: another loopback address with a joined player's port is a
// stranger. The forger sends from 127.0.0.2 to the host on 127.0.0.1.
#include "NetworkerFixture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace
{
using nettest::Bytes;

// A UDP socket bound to 127.0.0.2 and a given port, closed with the object.
class SecondLoopbackSocket
{
public:
    explicit SecondLoopbackSocket(unsigned short port) : m_fd(::socket(AF_INET, SOCK_DGRAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(0x7F000002);
        m_bound = m_fd != -1 &&
                  ::bind(m_fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0;
    }
    ~SecondLoopbackSocket()
    {
        if (m_fd != -1)
            ::close(m_fd);
    }
    SecondLoopbackSocket(SecondLoopbackSocket const&) = delete;
    SecondLoopbackSocket& operator=(SecondLoopbackSocket const&) = delete;

    bool bound() const { return m_bound; }
    bool SendTo127001(Bytes const& bytes, unsigned short port) const
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::sendto(m_fd, bytes.data(), bytes.size(), 0,
                        reinterpret_cast<sockaddr const*>(&address),
                        sizeof address) == static_cast<ssize_t>(bytes.size());
    }

private:
    int m_fd;
    bool m_bound = false;
};

class UdpSender : public NetworkerTest
{
protected:
    void SetUp() override
    {
        NetworkerTest::SetUp();
        HostWithClients(2);
    }
};

TEST_F(UdpSender, AJoinedPlayersPortFromAnotherAddressIsRefused)
{
    unsigned short const hostUdp = Net().UDPPort();
    unsigned short const port = Peer(2).UdpPort();
    SecondLoopbackSocket forger(port);
    ASSERT_TRUE(forger.bound()) << "127.0.0.2:" << port;
    Bytes const forged{0, 0, 0, 2, 0x11, 0x22, 0x33};
    Bytes const genuine{0, 0, 0, 2, 0x3D, 0x5C, 0x11};
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(forger.SendTo127001(nettest::FrameBytes(35, 2, 0, forged), hostUdp));
    // Sent after the forged one on the same loopback: once it is in, the
    // forged datagram has been read too.
    ASSERT_TRUE(Peer(2).SendDatagram(nettest::FrameBytes(35, 2, 0, genuine), hostUdp));
    bool const heard = nettest::PumpUntil(Net(), [&] { return Count(35, 2) >= 1; });
    nettest::PumpFor(Net(), 30);
    std::string const err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(heard);
    ASSERT_EQ(Count(35), 1);
    for (network::NetworkMessage const& m : m_net)
    {
        if (m.Type == 35)
        {
            EXPECT_EQ(nettest::BytesOf(m.mData), genuine);
        }
    }
    EXPECT_NE(err.find("network: dropped a datagram from 127.0.0.2:" + std::to_string(port) +
                       ", no joined player\n"),
              std::string::npos)
        << err;
}

} // namespace
