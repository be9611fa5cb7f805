// AIGameAdapter: the running match as the computer players read it. It answers
// every AIGamePort question from the game's own records (players, events,
// stations, walls) and hands out one AIPlayerView per player that reads the
// player object itself.
//
// Contract: the game owns one view (Game::AIView, made on first use) and
// hands it to its AI module with GameToAI::InitAI_SetGamePointer when it
// sets up a host or solo match. Players lists the players still in the
// match: one who has left it (Game::HasLeft) is not there. A player view
// stays valid
// while its player lives, which outlasts every use the AI makes of it (the
// AI module is cleared before the players are deleted). Main thread only.
#pragma once

#include "ai/AIGamePort.h"

#include <map>
#include <memory>

class BasicPlayer;
class Game;

namespace Links
{

class AIGameAdapter : public AIGamePort
{
public:
    explicit AIGameAdapter(Game& game) : m_game(game) {}

    std::vector<PlayerEntry> Players() const override;
    c_AIMODULE* AIModule() override;
    std::list<GameMessage> const& Messages() const override;
    math::vector<double, 2> DropBoxPosition() const override;
    std::size_t ItemStationCount() const override;
    math::vector<double, 2> ItemStationPosition(std::size_t i) const override;
    int ItemStationColour(std::size_t i) const override;
    std::size_t GagStationCount() const override;
    math::vector<double, 2> GagStationPosition(std::size_t i) const override;
    std::size_t DoorCount() const override;
    math::vector<double, 2> DoorPosition(std::size_t i) const override;
    std::vector<collision::Box> const& WallBoxes() const override;
    bool ResetPlayerPos(int id) override;

private:
    Game& m_game;
    mutable std::map<BasicPlayer const*, std::unique_ptr<AIPlayerView>> m_views;
};

} // namespace Links
