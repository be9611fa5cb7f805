// HUDGameAdapter: the running match as the in-game HUD reads it (HUDGamePort),
// taken from the game object at the moment of each call.
//
// The view holds the game by reference and owns nothing of it. Install()
// makes it the HUD's game; the destructor removes it again if it still is.
// Station spots are the ground centres of the stations the match made, in
// the order it made them. Main thread only.
#pragma once

#include "game/hud/HUDGamePort.h"

class Game;

namespace Links
{

class HUDGameAdapter : public HUDGamePort
{
public:
    explicit HUDGameAdapter(Game& game) : m_game(game) {}
    ~HUDGameAdapter() override;
    HUDGameAdapter(HUDGameAdapter const&) = delete;
    HUDGameAdapter& operator=(HUDGameAdapter const&) = delete;

    void Install() const;

    std::map<int, BasicPlayer*> const& Players() const override;
    std::list<GameMessage> const& GameMessages() const override;
    std::vector<vec2> ItemStationSpots() const override;
    std::vector<vec2> DoorSpots() const override;
    std::vector<vec2> GagStationSpots() const override;
    double CalcHeight(vec2 const& point) const override;
    int TimeLeft() const override;
    bool IsUnderTotalEclipse(int playerId) const override;
    bool HasLeft(int playerId) const override;
    Util::TimerObject* EffectTimers() const override;

private:
    Game& m_game;
};

} // namespace Links
