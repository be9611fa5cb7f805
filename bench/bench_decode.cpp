// Our inflate and PNG decoder against zlib, libdeflate and libpng on the same inputs, in the
// build the program ships. libdeflate is the fastest inflater about: its zlib decompression with
// one decompressor reused for every stream. The pictures: two large generated ones written by
// libpng (adaptive filters, zlib level 6), small icons of 16 to 24 pixels in each colour type, some
// of the game's own pictures one by one, and all of the game's pictures by size (one run decodes
// every file of the group). Both sides read from memory.
//
// Run with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true (the defaults
// here when no repetitions are given): the repetitions of all benchmarks are interleaved, and
// the table at the end gives, per picture, the median CPU time of each decoder and the ratio
// theirs / ours (above 1: ours is faster).
#include "support/LibpngStreams.h"

#include "graphics/Image.h"
#include "graphics/Inflate.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace
{

using Bytes = std::string;

// One row of the results table. The three vectors run in parallel: Add appends one entry to each
// per file, so files[i], zlib[i] and filteredSize[i] describe the same picture.
struct Input
{
    std::string name;
    std::vector<Bytes> files; // one picture, or a group decoded together
    // The payloads of a file's IDAT chunks joined into one zlib stream, still with its two-byte
    // header.
    std::vector<Bytes> zlib;  // each file's IDAT data
    // Size of each stream once inflated, which counts one filter byte in front of every row.
    std::vector<std::size_t> filteredSize;
    // Bytes of finished pixels over all files, the base of the throughput of the two PNG
    // benchmarks.
    std::size_t pixelBytes = 0;
};

// Something like a game texture: gradients, soft shapes, fine noise.
Bytes Texture(int width, int height, int channels)
{
    Bytes pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height * channels);
    // The fixed seed makes the noise, and so the compressed stream, the same on every run.
    unsigned seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            double const dx = x - width * 0.4, dy = y - height * 0.6;
            double const ring = std::sin(std::sqrt(dx * dx + dy * dy) * 0.05);
            for (int c = 0; c < channels; ++c)
            {
                seed = seed * 1103515245u + 12345u;
                // Three bits from the upper half of the seed, so the noise is 0 to 7.
                int const noise = static_cast<int>((seed >> 16) & 7);
                int value =
                    static_cast<int>(128 + 90 * ring * (c + 1) / 3 + (x + 2 * y) * c % 64) + noise;
                // Alpha ignores the rings: it is a chequerboard of 64-pixel squares, opaque or
                // half clear with noise (128 to 135).
                if (c == 3)
                    value = (x / 64 + y / 64) % 2 ? 255 : 128 + noise;
                // The clamp matters for the third channel, which can reach 128 + 90 + 63 + 7 =
                // 288.
                pixels.push_back(static_cast<char>(value < 0 ? 0 : value > 255 ? 255 : value));
            }
        }
    return pixels;
}

// Something like an icon: a shaded disc with a soft edge on a clear or flat background.
Bytes Icon(int side, int channels)
{
    Bytes pixels;
    // With side 16 the centre is 7.5, between the two middle pixels, which keeps the disc
    // symmetric; r is 6.72.
    double const r = side * 0.42, centre = (side - 1) / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            double const d = std::hypot(x - centre, y - centre);
            // Coverage falls from 1 to 0 over one pixel across the rim: it is 1 at d = r - 0.5,
            // one half at d = r and 0 at d = r + 0.5.
            double const cover = std::max(0.0, std::min(1.0, r - d + 0.5));
            int const shade = static_cast<int>(90 + 120 * (1 - d / r) + (x - y) * 2);
            for (int c = 0; c < channels; ++c)
            {
                int value = cover > 0 ? std::max(0, std::min(255, shade + 30 * c)) : 0;
                // With an alpha channel, coverage goes there and the colour stays unblended.
                // Without one, the colour is mixed over a flat 200, so a pixel outside the disc is
                // exactly 200.
                if (c == 3 || (channels == 2 && c == 1))
                    value = static_cast<int>(cover * 255);
                else if (channels == 1 || channels == 3)
                    value = static_cast<int>(cover * value + (1 - cover) * 200);
                pixels.push_back(static_cast<char>(value));
            }
        }
    return pixels;
}

// Encodes tightly packed 8-bit rows into a PNG held in memory. The colour type is the number PNG
// itself uses, and pixels must hold width * height * channels bytes for that type.
Bytes WritePng(Bytes const& pixels, int width, int height, int colourType)
{
    // A palette picture has one byte per pixel like a grey one, the byte being an index.
    int const channels = colourType == 0 || colourType == 3 ? 1
                         : colourType == 4                  ? 2
                         : colourType == 2                  ? 3
                                                            : 4;
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, not by a return value, so this has to
    // be set before the calls that follow.
    if (setjmp(png_jmpbuf(png)))
        throw std::runtime_error("libpng write failed");
    png_set_write_fn(png, &file, libpng_streams::AppendToString, nullptr);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    // All 256 entries are filled because a pixel byte may be any index. The blue value wraps at a
    // byte: entry 37 gives 259, stored as 3.
    std::vector<png_color> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = png_color{static_cast<png_byte>(i), static_cast<png_byte>(255 - i),
                               static_cast<png_byte>(i * 7)};
    // The palette has to be set before png_write_info, which writes the chunks that precede the
    // picture data.
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), 256);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(
                               pixels.data() + static_cast<std::size_t>(y) * width * channels));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

// PNG stores its numbers with the highest byte first: 00 00 02 00 is 512. The bytes are widened to
// unsigned 32 bits before shifting, since a promoted byte of 128 or more shifted by 24 would not
// fit a signed int.
std::uint32_t BigEndian32(unsigned char const* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

// Appends one PNG to the input, taking its sizes from the header. The header chunk comes first in
// a PNG: 8 bytes of signature, 4 of length and 4 of type put the width at 16, the height at 20,
// the bit depth at 24 and the colour type at 25. The sizes computed here hold for complete files
// with 8 bits per channel and no interlacing.
void Add(Input& input, Bytes const& file)
{
    unsigned char const* p = reinterpret_cast<unsigned char const*>(file.data());
    std::size_t const width = BigEndian32(p + 16), height = BigEndian32(p + 20);
    int const colourType = p[25];
    std::size_t const channels = colourType == 0 || colourType == 3 ? 1
                                 : colourType == 4                  ? 2
                                 : colourType == 2                  ? 3
                                                                    : 4;
    Bytes zlib;
    // Walks the chunks from behind the signature. Each has 4 bytes of length, 4 of type, the data
    // and a 4-byte checksum, so an empty chunk still takes 12 bytes.
    for (std::size_t at = 8; at + 12 <= file.size();)
    {
        std::size_t const length = BigEndian32(p + at);
        // An encoder may cut the zlib stream into several IDAT chunks at arbitrary places, so only
        // their joined data can be inflated.
        if (std::memcmp(p + at + 4, "IDAT", 4) == 0)
            zlib += file.substr(at + 8, length);
        at += length + 12;
    }
    input.files.push_back(file);
    input.zlib.push_back(zlib);
    // A 16 x 16 RGBA icon gives 16 * (16 * 4 + 1) = 1040 bytes.
    input.filteredSize.push_back(height * (width * channels + 1));
    // Grey with alpha counts four bytes a pixel because the decoders expand it to RGBA: a 24 x 24
    // one inflates to 1176 bytes but ends as 2304.
    input.pixelBytes += width * height * (channels == 2 ? 4 : channels);
}

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string.
Bytes ReadFile(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Builds the list whose order numbers everything else: an input's index is the argument of its
// benchmarks and its row in the final table. There are seven generated pictures, seven named ones
// and three groups, so the indices run from 0 to 16.
std::vector<Input> MakeInputs()
{
    std::vector<Input> inputs;
    auto generated = [&](std::string name, Bytes const& file)
    {
        // The input is put in the list first and filled in place, so the file data is not copied
        // again with it.
        inputs.push_back(Input{std::move(name), {}, {}, {}, 0});
        Add(inputs.back(), file);
    };
    generated("rgba512", WritePng(Texture(512, 512, 4), 512, 512, 6));
    generated("rgb1024", WritePng(Texture(1024, 1024, 3), 1024, 1024, 2));
    generated("icon16 rgba", WritePng(Icon(16, 4), 16, 16, 6));
    generated("icon20 rgb", WritePng(Icon(20, 3), 20, 20, 2));
    generated("icon24 rgba", WritePng(Icon(24, 4), 24, 24, 6));
    generated("icon24 grey+a", WritePng(Icon(24, 2), 24, 24, 4));
    // The single channel of the icon serves as palette indices here, not as grey values.
    generated("icon24 palette", WritePng(Icon(24, 1), 24, 24, 3));

    std::string const root = PORCHLARK_SOURCE_DIR "/resources/";
    for (char const* name :
         {"levels/suburbs/atlas.png", "levels/suburbs/sky.png", "gui/splash-topleft.png",
          "gui/logo.png", "gui/minimap.png", "gui/ZBBlankCheckBoxBG.png", "Star.png"})
    {
        inputs.push_back(Input{name, {}, {}, {}, 0});
        Add(inputs.back(), ReadFile(root + name));
    }
    // Every picture of the game, by its larger side.
    Input small{"all game, <= 32 px", {}, {}, {}, 0};
    Input middle{"all game, <= 128 px", {}, {}, {}, 0};
    Input large{"all game, larger", {}, {}, {}, 0};
    std::vector<std::filesystem::path> paths;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.path().extension() == ".png")
            paths.push_back(entry.path());
    // Directory iteration has no specified order; sorting makes each group decode its files in the
    // same order every time.
    std::sort(paths.begin(), paths.end());
    for (auto const& path : paths)
    {
        Bytes const file = ReadFile(path);
        unsigned char const* p = reinterpret_cast<unsigned char const*>(file.data());
        std::uint32_t const side = std::max(BigEndian32(p + 16), BigEndian32(p + 20));
        // The limits are inclusive: a picture of 32 x 20 is small, one of 20 x 100 is middle and
        // one of 129 x 8 is large.
        Add(side <= 32 ? small : side <= 128 ? middle : large, file);
    }
    // The groups are added even when no file fell into them, which keeps the indices fixed.
    inputs.push_back(small);
    inputs.push_back(middle);
    inputs.push_back(large);
    return inputs;
}

// The list is built on the first call and kept to the end of the program. Register makes that
// call, so reading and encoding happen before anything is timed, and references into the list stay
// valid throughout.
std::vector<Input> const& Inputs()
{
    static std::vector<Input> const inputs = MakeInputs();
    return inputs;
}

// The file as a stream without copying it, as libpng reads it through its callback.
class MemoryBuffer : public std::streambuf
{
public:
    // The get area spans the whole string, so reads need no refill and the end of the area is the
    // end of the file. setg wants a writable pointer, hence the cast; the bytes are only read. The
    // string must outlive the buffer.
    explicit MemoryBuffer(Bytes const& bytes)
    {
        char* const begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }

protected:
    // Serves tellg and seeks relative to the beginning, the current position or the end. seekpos
    // stays the base class's, which fails, so a reader that seeks to an absolute position would
    // need that overridden too.
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override
    {
        char* const target = (dir == std::ios_base::beg   ? eback()
                              : dir == std::ios_base::cur ? gptr()
                                                          : egptr()) +
                             offset;
        // A target outside the data fails and leaves the position as it was; exactly at the end is
        // allowed.
        if (target < eback() || target > egptr())
            return pos_type(off_type(-1));
        setg(eback(), target, egptr());
        return pos_type(target - eback());
    }
};

// Hands the inflater a complete stream in one piece. A second request means the decoder wants more
// than the stream holds, and it throws instead of giving the same bytes again. It keeps a
// reference, so the data must outlive it.
class WholeSource : public Render::Texture::PNG::Inflater::InputSource
{
public:
    explicit WholeSource(Bytes const& data) : m_Data(data) {}
    void NextInput(Render::Texture::PNG::Inflater& inflater) override
    {
        if (m_Given)
            throw std::runtime_error("read past the end");
        m_Given = true;
        // Our inflater is given the stream from behind the two-byte zlib header, while zlib and
        // libdeflate get the header as well. The data must be at least two bytes long, or the
        // length would wrap.
        inflater.SetInput(reinterpret_cast<unsigned char const*>(m_Data.data()) + 2,
                          m_Data.size() - 2);
    }

private:
    Bytes const& m_Data;
    bool m_Given = false;
};

// Bytes that one iteration of an inflate benchmark produces, over all files of the input. The
// three of them share it, so their rates count output, not compressed input, and can be compared.
std::size_t FilteredTotal(Input const& input)
{
    std::size_t total = 0;
    for (std::size_t size : input.filteredSize)
        total += size;
    return total;
}

// One iteration inflates every stream of the input, so a group's time is that of all its files
// together.
void OurInflate(benchmark::State& state)
{
    Input const& input = Inputs()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state)
        for (std::size_t i = 0; i < input.zlib.size(); ++i)
        {
            // A new inflater for each stream, as the PNG reader has one for each file.
            Render::Texture::PNG::Inflater inflater;
            WholeSource source(input.zlib[i]);
            inflater.Start(source, input.filteredSize[i], 32768);
            inflater.Decompress();
            benchmark::DoNotOptimize(inflater.GetOutput());
            // SkipWithError marks the run as failed but does not leave this loop, so the remaining
            // streams of the iteration are still decoded.
            if (inflater.GetOutputLength() != input.filteredSize[i])
                state.SkipWithError("wrong size");
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FilteredTotal(input)));
    state.SetLabel(input.name);
}

// The output buffer is allocated inside the timed loop for each stream. new[] without an
// initialiser leaves it unfilled, so no clearing is timed.
void ZlibInflate(benchmark::State& state)
{
    Input const& input = Inputs()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state)
        for (std::size_t i = 0; i < input.zlib.size(); ++i)
        {
            std::unique_ptr<unsigned char[]> out(new unsigned char[input.filteredSize[i]]);
            // Goes in as the room in the buffer and comes back as the bytes written; a stream that
            // needs more room makes uncompress fail.
            uLongf length = input.filteredSize[i];
            if (uncompress(out.get(), &length, reinterpret_cast<Bytef const*>(input.zlib[i].data()),
                           static_cast<uLong>(input.zlib[i].size())) != Z_OK)
                state.SkipWithError("zlib failed");
            benchmark::DoNotOptimize(out.get());
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FilteredTotal(input)));
    state.SetLabel(input.name);
}

void LibdeflateInflate(benchmark::State& state)
{
    Input const& input = Inputs()[static_cast<std::size_t>(state.range(0))];
    // The unique_ptr carries libdeflate's own free function, since the object must not go to
    // delete.
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    for (auto _ : state)
        for (std::size_t i = 0; i < input.zlib.size(); ++i)
        {
            std::unique_ptr<unsigned char[]> out(new unsigned char[input.filteredSize[i]]);
            // Given a place for the length, libdeflate also accepts a stream that ends before the
            // buffer is full, so the length is compared below.
            std::size_t length = 0;
            if (libdeflate_zlib_decompress(decompressor.get(), input.zlib[i].data(),
                                           input.zlib[i].size(), out.get(), input.filteredSize[i],
                                           &length) != LIBDEFLATE_SUCCESS ||
                length != input.filteredSize[i])
                state.SkipWithError("libdeflate failed");
            benchmark::DoNotOptimize(out.get());
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FilteredTotal(input)));
    state.SetLabel(input.name);
}

// Times the whole path from file bytes to image: chunk parsing, inflating, unfiltering and the
// allocation and release of the image, which the unique_ptr frees within each pass.
void OurPng(benchmark::State& state)
{
    Input const& input = Inputs()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state)
        for (Bytes const& file : input.files)
        {
            MemoryBuffer buffer(file);
            std::istream stream(&buffer);
            std::unique_ptr<Render::Texture::Image> image(Render::Texture::Image::LoadPNG(stream));
            benchmark::DoNotOptimize(image->m_Data);
        }
    // The rate counts finished pixels, as in Libpng, not the filtered bytes of the inflate
    // benchmarks.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.pixelBytes));
    state.SetLabel(input.name);
}

// libpng giving what our reader gives: 8-bit rows, grey with alpha as RGBA, palette indices.
void Libpng(benchmark::State& state)
{
    Input const& input = Inputs()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state)
        for (Bytes const& file : input.files)
        {
            libpng_streams::PngReadCursor cursor{&file, 0};
            png_structp png =
                png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
            png_infop info = png_create_info_struct(png);
            // Errors in the libpng calls below land here. The break leaves only the loop over
            // files; SkipWithError ends the iterations.
            if (setjmp(png_jmpbuf(png)))
            {
                state.SkipWithError("libpng failed");
                break;
            }
            png_set_read_fn(png, &cursor, libpng_streams::ReadFromString);
            png_read_info(png, info);
            if (png_get_color_type(png, info) == PNG_COLOR_TYPE_GRAY_ALPHA)
                png_set_gray_to_rgb(png);
            // Must follow the choice of conversions and precede the row size: for a grey and alpha
            // picture 24 wide it turns 48 bytes a row into 96, and the buffer is sized by that.
            png_read_update_info(png, info);
            std::size_t const rowBytes = png_get_rowbytes(png, info);
            int const height = static_cast<int>(png_get_image_height(png, info));
            std::unique_ptr<unsigned char[]> pixels(new unsigned char[rowBytes * height]);
            // png_read_image wants a pointer for each row; these all point into the one block.
            std::vector<png_bytep> rows(height);
            for (int y = 0; y < height; ++y)
                rows[y] = pixels.get() + y * rowBytes;
            png_read_image(png, rows.data());
            // Reads on to the end chunk, so the rest of the file is part of the time as well.
            png_read_end(png, nullptr);
            png_destroy_read_struct(&png, &info, nullptr);
            benchmark::DoNotOptimize(pixels.get());
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.pixelBytes));
    state.SetLabel(input.name);
}

// Registers at run time because the range of arguments depends on the list of inputs. main looks
// results up by these same names followed by the index, so a name changed here must change there
// too.
void Register()
{
    for (auto* bench : {benchmark::RegisterBenchmark("OurInflate", OurInflate),
                        benchmark::RegisterBenchmark("ZlibInflate", ZlibInflate),
                        benchmark::RegisterBenchmark("LibdeflateInflate", LibdeflateInflate),
                        benchmark::RegisterBenchmark("OurPng", OurPng),
                        benchmark::RegisterBenchmark("Libpng", Libpng)})
    {
        bench->DenseRange(0, static_cast<int>(Inputs().size()) - 1)->MinTime(0.1);
        bench->Unit(benchmark::kMicrosecond);
    }
}

// Prints the usual table and keeps each repetition's CPU time per iteration.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    // The library calls this with finished runs. Aggregates such as its own mean and median are
    // left out, as are failed runs, so the table rests on single repetitions.
    void ReportRuns(std::vector<Run> const& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // The key is built from the function name and argument only, as in "OurPng/3", because the
        // full name also carries suffixes such as the minimum time. The accumulated time is in
        // seconds over all iterations: 0.12 s in 400 iterations is kept as 0.0003.
        for (Run const& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                times[run.run_name.function_name + "/" + run.run_name.args].push_back(
                    run.cpu_accumulated_time / static_cast<double>(run.iterations));
    }
    // Returns 0 when nothing was recorded, for example when a filter left the benchmark out; main
    // relies on that.
    double Median(std::string const& name) const
    {
        auto const found = times.find(name);
        if (found == times.end() || found->second.empty())
            return 0;
        // nth_element reorders its range, so it works on a copy and the recorded times keep their
        // order.
        std::vector<double> t = found->second;
        std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
        // With five repetitions this is the third smallest; with an even number it is the upper of
        // the middle two, not their mean.
        return t[t.size() / 2];
    }
    std::size_t Count(std::string const& name) const
    {
        auto const found = times.find(name);
        return found == times.end() ? 0 : found->second.size();
    }
    std::map<std::string, std::vector<double>> times;
};

} // namespace

// Adds the default flags, lets the library parse them, registers and runs the benchmarks, then
// prints the table from the times the reporter kept. Register has to come before the run and the
// table after it.
int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    // Compares the 23 characters of the flag's name, so it matches whatever value follows.
    bool const repetitionsGiven = std::any_of(
        args.begin(), args.end(),
        [](char const* a) { return std::strncmp(a, "--benchmark_repetitions", 23) == 0; });
    // Writable arrays, because the argument list holds char* and a string literal does not convert
    // to that.
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!repetitionsGiven)
    {
        // Both go in right behind the program's name, ahead of the user's arguments, so an
        // interleaving flag given by the user is parsed later and wins.
        args.insert(args.begin() + 1, interleave);
        args.insert(args.begin() + 1, repetitions);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    Register();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nmedian CPU time per run, microseconds; ratio = theirs / ours\n");
    std::printf("%-26s %5s %10s %10s %6s %10s %6s %10s %10s %6s\n", "picture", "reps", "inflate",
                "zlib", "ratio", "libdeflate", "ratio", "png", "libpng", "ratio");
    for (std::size_t i = 0; i < Inputs().size(); ++i)
    {
        // The same index as in DenseRange, so row i shows the times of input i.
        std::string const arg = "/" + std::to_string(i);
        // The recorded times are seconds per iteration; the factor gives microseconds.
        double const ours = reporter.Median("OurInflate" + arg) * 1e6;
        double const zlib = reporter.Median("ZlibInflate" + arg) * 1e6;
        double const libdeflate = reporter.Median("LibdeflateInflate" + arg) * 1e6;
        double const png = reporter.Median("OurPng" + arg) * 1e6;
        double const libpng = reporter.Median("Libpng" + arg) * 1e6;
        // A row needs a time from at least one of our two decoders; when a filter selects only the
        // other libraries, nothing is printed.
        if (ours == 0 && png == 0)
            continue;
        // The repetitions shown are those of OurInflate. A ratio is 0.00 when either side has no
        // time; otherwise 50 for ours and 80 for zlib prints 1.60.
        std::printf("%-26s %5zu %10.1f %10.1f %6.2f %10.1f %6.2f %10.1f %10.1f %6.2f\n",
                    Inputs()[i].name.c_str(), reporter.Count("OurInflate" + arg), ours, zlib,
                    ours > 0 ? zlib / ours : 0.0, libdeflate, ours > 0 ? libdeflate / ours : 0.0,
                    png, libpng, png > 0 ? libpng / png : 0.0);
    }
    return 0;
}
