/*
 * Two callbacks that fetch a string or a cursor from libpng's io pointer and move bytes through
 * it.
 */
#include "LibpngStreams.h"

#include <cstring>

namespace libpng_streams
{

void AppendToString(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

void ReadFromString(png_structp png, png_bytep data, png_size_t length)
{
    PngReadCursor* const cursor = static_cast<PngReadCursor*>(png_get_io_ptr(png));
    // With 10 bytes and the cursor at 8, asking for 4 gives 12 > 10; png_error does not return, so
    // nothing is copied.
    if (cursor->at + length > cursor->bytes->size())
        png_error(png, "read past the end");
    std::memcpy(data, cursor->bytes->data() + cursor->at, length);
    cursor->at += length;
}

} // namespace libpng_streams
