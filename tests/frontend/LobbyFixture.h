// The lobby on the null renderer with the shipped front-end page file, an
// in-memory profile, a game stand-in that records what the lobby hands it
// and a network link that records what the lobby queues.
#pragma once

#include "gui/frontend/FrontEndGamePort.h"
#include "gui/frontend/Lobby.h"
#include "gui/frontend/FrontEndNetworkPort.h"
#include "graphics/null/NullGraphics.h"
#include "network/NetworkBase.h"
#include "network/NetworkMessage.h"
#include "support/SizedWindow.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "profiles/ProfileManager.h"

namespace lobby_test
{

class RecordingNet : public FrontEnd::FrontEndNetworkPort
{
public:
    void SendMessage(network::NetworkMessage const& msg) override
    {
        sent.push_back(msg);
        sent.back().From = id;
    }
    void FlushMessages() override { ++flushes; }
    int ID() const override { return id; }
    unsigned short UDPPort() const override
    {
        if (udpPortFails)
            throw FrontEndNetworkPort::NoUDPPort();
        return udpPort;
    }
    void AllowConnection(int slot) override { calls.push_back("allow " + std::to_string(slot)); }
    void RemoveConnection(int slot) override { calls.push_back("remove " + std::to_string(slot)); }
    void ShutDown() override { ++shutdowns; }
    void HostPort(unsigned short port) override
    {
        calls.push_back("host port " + std::to_string(port));
    }
    void ClientPort(unsigned short port) override
    {
        calls.push_back("client port " + std::to_string(port));
    }
    void UDPPort(unsigned short port) override
    {
        calls.push_back("udp port " + std::to_string(port));
    }
    void HostIP(char const* name) override { calls.push_back(std::string("host ip ") + name); }
    void AttemptConnection() override { calls.push_back("attempt"); }

    std::vector<network::NetworkMessage> sent;
    std::vector<std::string> calls;
    int id = 0;
    unsigned short udpPort = 4000;
    // UDPPort() throws as the networker's does without a UDP socket.
    bool udpPortFails = false;
    int flushes = 0;
    int shutdowns = 0;
};

class StandInGame : public FrontEnd::FrontEndGamePort
{
public:
    void SetupServerGame() override { roles.push_back("server"); }
    void SetupClientGame() override { roles.push_back("client"); }
    void SetupSoloGame() override { roles.push_back("solo"); }
    void SetPorchlarkListSize(int size) override { listSizes.push_back(size); }
    int PorchlarkListSize() const override { return listSizes.empty() ? 10 : listSizes.back(); }
    void AddPlayerOption(FrontEnd::PlayerOption const& option) override
    {
        options.push_back(option);
    }
    void EnterCountdownState() override { ++countdowns; }
    std::list<network::NetworkMessage>& NetworkMessages() override { return messages; }
    int LocalPlayerId() const override { return localId; }
    int NumPlayerStats() const override { return static_cast<int>(stats.size()); }
    InGamePlayerStats PlayerStats(int id) override { return stats[id]; }
    std::vector<std::pair<int, std::string>> Players() const override { return players; }
    std::string LocalPlayerName() const override { return localName; }
    int WinnerId() const override { return winner; }
    void TogglePauseOfTheGame() override { ++toggles; }
    int CurrentState() const override { return state; }
    bool DemoFlag() const override { return demo; }
    void SetDemoFlag(bool d) override { demo = d; }
    std::string MenuPageName() const override { return menuPage; }
    void RestartThemeMusic() override { ++musicRestarts; }
    void GameCleanup() override { ++cleanups; }

    std::vector<std::string> roles;
    std::vector<int> listSizes;
    std::vector<FrontEnd::PlayerOption> options;
    int countdowns = 0;
    std::list<network::NetworkMessage> messages;
    int localId = 0;
    std::map<int, InGamePlayerStats> stats;
    std::vector<std::pair<int, std::string>> players;
    std::string localName;
    int winner = -1;
    int toggles = 0;
    int state = 0;
    bool demo = false;
    std::string menuPage = "Main";
    int musicRestarts = 0;
    int cleanups = 0;
};

class SizingWindow : public sized_window::SizedWindow
{
public:
    bool SetWindowSize(int width, int height) override
    {
        sizes.emplace_back(width, height);
        return true;
    }

    std::vector<std::pair<int, int>> sizes;
};

class LobbyTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Offers one message to the lobby as a frame's list would.
    void Deliver(network::NetworkMessage msg, int from);
    // The payload of a queued message as hex, fields not separated.
    static std::string Hex(network::NetworkMessage const& msg);
    std::string LabelText(std::string const& id) const;

    cLobby& Lobby() { return *cLobby::GetLobby(); }

    std::unique_ptr<SizingWindow> m_window;
    std::unique_ptr<cProfileManager> m_profiles;
    RecordingNet m_net;
    StandInGame m_game;
};

// The same with the front end's start-up tasks hooked into the menu and run
// once on the page file already loaded, as the game does after each load.
class HookedLobbyTest : public LobbyTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace lobby_test
