/*
 * Keeps the free records in one linked list that grows by a page when it runs out, up to
 * m_MaxPages. Lending cuts a chain off the front and returning puts it back there, while m_Pages
 * remembers the allocations for the destructor.
 */
#include "graphics/particles/ParticleManager.h"

namespace Render
{
namespace Particle
{

ParticleManager::ParticleManager(int pageSize, int maxPages)
    : m_FreeList(nullptr), m_Pages(nullptr), m_PageSize(0), m_MaxPages(0), m_PageCount(0)
{
    if (pageSize <= 0 || maxPages <= 0)
        return;
    m_PageSize = pageSize;
    m_MaxPages = maxPages;
    m_Pages = new ParticleObject*[maxPages]();
    m_FreeList = AllocatePage();
}

ParticleManager::~ParticleManager()
{
    // Lent records lie in these pages too, so no chain may be used afterwards.
    for (int i = 0; i < m_PageCount; ++i)
        delete[] m_Pages[i];
    delete[] m_Pages;
}

ParticleObject* ParticleManager::AllocatePage()
{
    if (!m_Pages || m_PageCount >= m_MaxPages || m_PageSize <= 0)
        return nullptr;
    ParticleObject* const page = new ParticleObject[m_PageSize];
    for (int i = 0; i + 1 < m_PageSize; ++i)
        page[i].next = &page[i + 1];
    page[m_PageSize - 1].next = nullptr;
    m_Pages[m_PageCount++] = page;
    return page;
}

ParticleObject* ParticleManager::GetParticles(int count, int& got)
{
    got = 0;
    if (count <= 0)
        return nullptr;
    if (!m_FreeList)
    {
        m_FreeList = AllocatePage();
        if (!m_FreeList)
            return nullptr;
    }
    ParticleObject* const head = m_FreeList;
    ParticleObject* last = head;
    int counted = 1;
    while (counted < count)
    {
        // Here last is the tail of the free list, so a new page can be linked straight on. With
        // pages of 4 and 4 records free, a request for 6 adds a page and leaves 2 free.
        if (!last->next)
        {
            last->next = AllocatePage();
            if (!last->next)
                break;
        }
        last = last->next;
        ++counted;
    }
    // The remainder must be saved before the chain is cut, or it would be lost.
    m_FreeList = last->next;
    last->next = nullptr;
    got = counted;
    return head;
}

int ParticleManager::FreeParticles(ParticleObject* chain)
{
    if (!chain)
        return 0;
    // The chain must end in null and not be in the free list already, or the list would loop.
    int length = 1;
    ParticleObject* last = chain;
    while (last->next)
    {
        last = last->next;
        ++length;
    }
    last->next = m_FreeList;
    m_FreeList = chain;
    return length;
}

} // namespace Particle
} // namespace Render
