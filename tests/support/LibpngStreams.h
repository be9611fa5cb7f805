// libpng reading from and writing to memory, for the decoder tests and
// benchmarks that use libpng as their yardstick: hand AppendToString with a
// std::string to png_set_write_fn, and ReadFromString with a PngReadCursor
// to png_set_read_fn. Reading past the end of the bytes is a libpng error
// ("read past the end"), which longjmps to the caller's setjmp.
#pragma once

#include <png.h>

#include <cstddef>
#include <string>

namespace libpng_streams
{

struct PngReadCursor
{
    std::string const* bytes;
    std::size_t at;
};

void AppendToString(png_structp png, png_bytep data, png_size_t length);
void ReadFromString(png_structp png, png_bytep data, png_size_t length);

} // namespace libpng_streams
