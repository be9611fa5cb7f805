// ReadyPagesForNextInput: what the GUI targets do with the shared texture
// pages between inputs. Making a page costs a 1 MiB picture filled pixel by
// pixel, which would cost more than most inputs; so once no packed image of
// the input is left, the first few pages are kept and returned to the state
// of fresh ones (one free slot of the whole page, every pixel zero, marked
// for upload) and the others go; a page the input left untouched is kept
// as it is. While any slot is still taken the pages
// are all closed as before, so a packed image that outlives its input still
// loses its page the way the game's own teardown makes it.
#pragma once

#include "graphics/Image.h"
#include "gui/ZBImage.h"

#include <cstddef>
#include <cstring>

namespace FuzzSupport
{

// A few pages serve most inputs; keeping more would only hold memory.
constexpr std::size_t kKeptPages = 4;

inline bool AnySlotTaken(GUI::ZBImage::Node const* node)
{
    return node &&
           (node->used || AnySlotTaken(node->children[0]) || AnySlotTaken(node->children[1]));
}

inline void ReadyPagesForNextInput()
{
    auto& pages = GUI::ZBImage::mRoots;
    for (GUI::ZBImage::NodeEntry const* page : pages)
        if (AnySlotTaken(page->root))
        {
            GUI::ZBImage::DeleteAllTextures();
            return;
        }
    while (pages.size() > kKeptPages)
    {
        delete pages.back();
        pages.pop_back();
    }
    // Empty pages are taken in order, so a kept one serves the next input
    // the way a page made afresh at the end of the list would.
    for (GUI::ZBImage::NodeEntry* const page : pages)
    {
        // A page whose whole never got split gave out no slot since it was
        // made ready, so none of its pixels was written.
        GUI::ZBImage::Node const* const root = page->root;
        bool const touched = root->used || root->children[0] || root->children[1];
        GUI::ZBImage::Rectangle const whole = root->rect;
        delete page->root;
        page->root = new GUI::ZBImage::Node(whole);
        page->failedW = GUI::ZBImage::PageSize + 1;
        page->failedH = GUI::ZBImage::PageSize + 1;
        page->dirty = true;
        if (touched)
            std::memset(page->image->m_Data, 0,
                        static_cast<std::size_t>(page->image->m_Width) * page->image->m_Height * 4);
    }
}

} // namespace FuzzSupport
