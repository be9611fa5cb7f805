// The renderer's one pool of particle records, shared by every particle
// generator.
//
// Records are allocated a page at a time (never one by one), lent out as
// chains through GetParticles and taken back with FreeParticles; the pool
// never shrinks and frees its pages only when it is destroyed. An exhausted
// pool hands out a shorter chain than asked, possibly none. Records come
// back uninitialised: the effect that takes them writes every field.
#pragma once

namespace Render
{
namespace Particle
{

struct ParticleObject
{
    double position[3];
    double velocity[3];         // units per second
    double rotation[3];         // degrees about x, y, z
    double angular_velocity[3]; // degrees per second
    // Milliseconds after the effect's start: birth of a pending particle,
    // death of a live one.
    int time;
    ParticleObject* next;
};

class ParticleManager
{
public:
    // Both above 0, or the pool stays empty and hands out nothing.
    ParticleManager(int pageSize, int maxPages);
    ~ParticleManager();
    ParticleManager(ParticleManager const&) = delete;
    ParticleManager& operator=(ParticleManager const&) = delete;

    // A new page chained in order, its last `next` null; null when no more
    // pages may be made. The caller links it in.
    ParticleObject* AllocatePage();
    // Up to `count` records from the front of the free list; `got` receives
    // how many.
    ParticleObject* GetParticles(int count, int& got);
    // Puts the whole chain back in front of the free list; its length.
    int FreeParticles(ParticleObject* chain);

    ParticleObject* m_FreeList;
    ParticleObject** m_Pages;
    int m_PageSize;
    int m_MaxPages;
    int m_PageCount;
};

} // namespace Particle
} // namespace Render
