// Our inflate and PNG decoder against zlib and libpng on the same inputs: a 512 x 512 RGBA
// and a 1024 x 1024 RGB picture, written by libpng (adaptive filters, zlib level 6, dynamic
// Huffman blocks). Speeds are MB/s of decoded output; after the runs the ratios ours/theirs
// are printed.
#include "support/LibpngStreams.h"

#include "graphics/Image.h"
#include "graphics/Inflate.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Bytes = std::string;

struct Input
{
    Bytes png;                // the file
    Bytes zlib;               // its IDAT data
    std::size_t filteredSize; // the decompressed scan lines
    std::size_t pixelBytes;
};

// Something like a game texture: gradients, soft shapes, fine noise.
Bytes Picture(int width, int height, int channels)
{
    Bytes pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height * channels);
    unsigned seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            double const dx = x - width * 0.4, dy = y - height * 0.6;
            double const ring = std::sin(std::sqrt(dx * dx + dy * dy) * 0.05);
            for (int c = 0; c < channels; ++c)
            {
                seed = seed * 1103515245u + 12345u;
                int const noise = static_cast<int>((seed >> 16) & 7);
                int value =
                    static_cast<int>(128 + 90 * ring * (c + 1) / 3 + (x + 2 * y) * c % 64) + noise;
                if (c == 3)
                    value = (x / 64 + y / 64) % 2 ? 255 : 128 + noise;
                pixels.push_back(static_cast<char>(value < 0 ? 0 : value > 255 ? 255 : value));
            }
        }
    return pixels;
}

Input MakeInput(int width, int height, int channels)
{
    Bytes const pixels = Picture(width, height, channels);
    Input input;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
        throw std::runtime_error("libpng write failed");
    png_set_write_fn(png, &input.png, libpng_streams::AppendToString, nullptr);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, width, height, 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(
                               pixels.data() + static_cast<std::size_t>(y) * width * channels));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);

    for (std::size_t at = 8; at + 12 <= input.png.size();)
    {
        unsigned char const* p = reinterpret_cast<unsigned char const*>(input.png.data()) + at;
        std::size_t const length = (std::size_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
        if (std::memcmp(p + 4, "IDAT", 4) == 0)
            input.zlib += input.png.substr(at + 8, length);
        at += length + 12;
    }
    input.pixelBytes = static_cast<std::size_t>(width) * height * channels;
    input.filteredSize = input.pixelBytes + height;
    return input;
}

Input const& Get(int which)
{
    static Input const inputs[2] = {MakeInput(512, 512, 4), MakeInput(1024, 1024, 3)};
    return inputs[which];
}

char const* const Names[2] = {"rgba512", "rgb1024"};

class WholeSource : public Render::Texture::PNG::Inflater::InputSource
{
public:
    explicit WholeSource(Bytes const& data) : m_Data(data) {}
    void NextInput(Render::Texture::PNG::Inflater& inflater) override
    {
        if (m_Given)
            throw std::runtime_error("read past the end");
        m_Given = true;
        inflater.SetInput(reinterpret_cast<unsigned char const*>(m_Data.data()) + 2,
                          m_Data.size() - 2);
    }

private:
    Bytes const& m_Data;
    bool m_Given = false;
};

void OurInflate(benchmark::State& state)
{
    Input const& input = Get(static_cast<int>(state.range(0)));
    Render::Texture::PNG::Inflater inflater;
    for (auto _ : state)
    {
        WholeSource source(input.zlib);
        inflater.Start(source, input.filteredSize, 32768);
        inflater.Decompress();
        benchmark::DoNotOptimize(inflater.GetOutput());
        if (inflater.GetOutputLength() != input.filteredSize)
            state.SkipWithError("wrong size");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.filteredSize));
    state.SetLabel(Names[state.range(0)]);
}

void ZlibInflate(benchmark::State& state)
{
    Input const& input = Get(static_cast<int>(state.range(0)));
    std::vector<unsigned char> out(input.filteredSize);
    for (auto _ : state)
    {
        uLongf length = out.size();
        if (uncompress(out.data(), &length, reinterpret_cast<Bytef const*>(input.zlib.data()),
                       static_cast<uLong>(input.zlib.size())) != Z_OK)
            state.SkipWithError("zlib failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.filteredSize));
    state.SetLabel(Names[state.range(0)]);
}

void OurPng(benchmark::State& state)
{
    Input const& input = Get(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        std::istringstream stream(input.png);
        std::unique_ptr<Render::Texture::Image> image(Render::Texture::Image::LoadPNG(stream));
        benchmark::DoNotOptimize(image->m_Data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.pixelBytes));
    state.SetLabel(Names[state.range(0)]);
}

void Libpng(benchmark::State& state)
{
    Input const& input = Get(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        libpng_streams::PngReadCursor cursor{&input.png, 0};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png)))
        {
            state.SkipWithError("libpng failed");
            break;
        }
        png_set_read_fn(png, &cursor, libpng_streams::ReadFromString);
        png_read_info(png, info);
        std::size_t const rowBytes = png_get_rowbytes(png, info);
        int const height = static_cast<int>(png_get_image_height(png, info));
        std::unique_ptr<unsigned char[]> pixels(new unsigned char[rowBytes * height]);
        std::vector<png_bytep> rows(height);
        for (int y = 0; y < height; ++y)
            rows[y] = pixels.get() + y * rowBytes;
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.pixelBytes));
    state.SetLabel(Names[state.range(0)]);
}

BENCHMARK(OurInflate)->Arg(0)->Arg(1);
BENCHMARK(ZlibInflate)->Arg(0)->Arg(1);
BENCHMARK(OurPng)->Arg(0)->Arg(1);
BENCHMARK(Libpng)->Arg(0)->Arg(1);

// Prints the usual table and remembers each run's speed for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(std::vector<Run> const& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (Run const& run : runs)
        {
            auto const found = run.counters.find("bytes_per_second");
            if (found != run.counters.end() && run.run_type == Run::RT_Iteration)
                speeds[run.benchmark_name()] = found->second.value;
        }
    }
    std::map<std::string, double> speeds;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int i = 0; i < 2; ++i)
    {
        std::string const arg = "/" + std::to_string(i);
        auto ratio = [&](char const* ours, char const* theirs)
        {
            auto const a = reporter.speeds.find(ours + arg), b = reporter.speeds.find(theirs + arg);
            if (a == reporter.speeds.end() || b == reporter.speeds.end() || b->second == 0)
                return;
            std::printf("%-8s %-10s %8.1f MB/s vs %8.1f MB/s: ratio %.2f\n", Names[i], ours,
                        a->second / 1e6, b->second / 1e6, a->second / b->second);
        };
        ratio("OurInflate", "ZlibInflate");
        ratio("OurPng", "Libpng");
    }
    return 0;
}
