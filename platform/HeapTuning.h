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

namespace Platform
{

void KeepFreedMemoryForReuse();

} // namespace Platform
