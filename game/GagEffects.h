// GagEffects: the particle effects of the gags: bursts round the players a
// whippersnapper hits, a burst over every player hit by a cream pie or a bag
// of coal, a spray between the thrower of a snake can and its victim, and a
// fountain from a whoopie cushion that goes off.
//
// It owns one world particle generator per gag, on the gag's own particle
// picture; both belong to the renderer and are handed back by Shutdown.
// There is no game logic here: the host calls an effect when it applies a
// gag, clients when the gag event arrives. Before Initialize and after
// Shutdown every effect does nothing; ids of players that are not in the map
// are skipped. Random numbers come from PlayerRandom. Main thread only.
#pragma once

#include "game/model/Item.h"

#include <map>
#include <vector>

namespace Render
{
class ParticleGenerator;
}

class BasicPlayer;
class Station;

class GagEffects
{
public:
    static constexpr int GagCount = ::GagCount;

    GagEffects();
    ~GagEffects();
    GagEffects(GagEffects const&) = delete;
    GagEffects& operator=(GagEffects const&) = delete;

    // Loads the pictures and makes the generators. What the renderer throws
    // (a picture that is missing or of a bad size) passes to the caller and
    // leaves the object uninitialised.
    void Initialize();
    void Shutdown();

    void WhipperSnappersEffect(std::map<int, BasicPlayer*> const& players, std::vector<char>& hit);
    void CreamPieEffect(std::map<int, BasicPlayer*> const& players, std::vector<char>& hit);
    void BagOCoalEffect(std::map<int, BasicPlayer*> const& players, std::vector<char>& hit);
    // Only the first player hit counts.
    void SnakeCanEffect(std::map<int, BasicPlayer*> const& players, int thrower,
                        std::vector<char>& hit);
    void WhoopieCushionEffect(Station const* cushion);

    bool mInitialized;
    int mTextures[GagCount];
    Render::ParticleGenerator* mGenerators[GagCount];

private:
    // The players named by `hit`, in order, that the map holds.
    static std::vector<BasicPlayer*> PlayersHit(std::map<int, BasicPlayer*> const& players,
                                                std::vector<char> const& hit);
};
