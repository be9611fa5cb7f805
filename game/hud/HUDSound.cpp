#include "game/hud/HUDSound.h"

namespace HUDSound
{

namespace
{
Player& CurrentPlayer()
{
    static Player player;
    return player;
}
Listener& CurrentListener()
{
    static Listener listener;
    return listener;
}
} // namespace

void SetPlayer(Player player)
{
    CurrentPlayer() = std::move(player);
}

void SetListener(Listener listener)
{
    CurrentListener() = std::move(listener);
}

void Play(std::string const& name, double x, double y, double z)
{
    if (!CurrentPlayer())
        return;
    try
    {
        CurrentPlayer()(name, x, y, z);
    }
    catch (...)
    {
        // No device or no free source: the display goes on silently.
    }
}

void PlayAtListener(std::string const& name)
{
    if (!CurrentListener())
        return;
    math::vector<double, 3> at;
    try
    {
        at = CurrentListener()();
    }
    catch (...)
    {
        return;
    }
    Play(name, at[0], at[1], at[2]);
}

} // namespace HUDSound
