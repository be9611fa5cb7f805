/*
 * Keeps the one match link that the HUD reads through: Install puts a game into a shared slot, and
 * Installed answers that game or, while none is set, a constant empty match, so callers need no
 * null check.
 */
#include "game/hud/HUDGamePort.h"

#include "platform/InstalledSlot.h"

namespace
{

class NoGame : public HUDGamePort
{
public:
    std::map<int, BasicPlayer*> const& Players() const override { return mPlayers; }
    std::list<GameMessage> const& GameMessages() const override { return mMessages; }
    std::vector<vec2> ItemStationSpots() const override { return {}; }
    std::vector<vec2> DoorSpots() const override { return {}; }
    std::vector<vec2> GagStationSpots() const override { return {}; }
    double CalcHeight(vec2 const&) const override { return 0.0; }
    int TimeLeft() const override { return 0; }
    bool IsUnderTotalEclipse(int) const override { return false; }
    bool HasLeft(int) const override { return false; }
    Util::TimerObject* EffectTimers() const override { return nullptr; }

private:
    // Stay empty for good: the getters return references, so the containers have to live as long
    // as the object.
    std::map<int, BasicPlayer*> mPlayers;
    std::list<GameMessage> mMessages;
};

using Slot = utility::InstalledSlot<HUDGamePort const, NoGame const>;

} // namespace

HUDGamePort const& HUDGamePort::Installed()
{
    return Slot::Installed();
}

void HUDGamePort::Install(HUDGamePort const* game)
{
    Slot::Install(game);
}
