// Platform::KeepFreedMemoryForReuse: the C library's heap told to keep what is freed.
//
// A frame of the software OpenGL driver allocates and frees a block of about 64 KB for every
// draw call with its own state (the overlay's sprites go in runs, a few such calls a frame,
// but the world's objects and effects add theirs). By default glibc hands freed memory at the
// top of the heap back to the system (and serves larger blocks by mmap, returned at once on
// free), so the next frame faults the same pages in again: a GUI frame that drew each sprite
// on its own cost 3 ms one time and 11 the next. Called once at
// start-up, before the window opens, it makes the heap keep freed memory for reuse up to a
// bound. Blocks of many megabytes (decoded pictures) still come from mmap and go back at once.
// Without glibc it does nothing.
#pragma once

#include <cstddef>

namespace Platform
{

void KeepFreedMemoryForReuse();

// Grows the heap by about `bytes` at once (below the mmap bound set by KeepFreedMemoryForReuse,
// which must come first) and asks the kernel to back that stretch with 2 MB pages where it can;
// the stretch stays in the heap, free, for the allocations that follow.
//
// On the machines the game is timed on, the first touch of a fresh 4 KB page costs 16 to 26 us
// and a fresh 2 MB page about 8 us for each 4 KB of it. Between the window and the splash
// page's first picture, the front end's picture pages, the decoded pictures and the software
// driver's textures and first drawing touch several megabytes of fresh heap, which in 4 KB pages
// costs a third of that time. Once grown, the stretch does not count as fresh for calloc, which
// clears what it hands out of it: grown before the driver's context is made, it would clear the
// context's many large blocks that mostly stay untouched, so the game grows it after the window
// opens. A kernel without transparent huge pages, or set against them, ignores the advice.
void GrowTheHeapInLargePages(std::size_t bytes);

} // namespace Platform
