// The PNG reader on files built byte by byte: chunk rules, the exact failure texts, the
// deflate corner cases and the scan-line filters.
#include "codec_fixtures.h"
#include "graphics/PNGLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace codec_test;
using Render::Texture::Image;
using Render::Texture::PNG::PNGLoader;

namespace
{

// One 2 x 2 RGB picture and its zlib stream.
Bytes const RgbRows =
    Rows({Bytes("\x01\x02\x03\x04\x05\x06", 6), Bytes("\x07\x08\x09\x0a\x0b\x0c", 6)});
// Width 2, height 2, 8 bits a sample, colour type 2 (RGB). A row is one filter byte and six sample
// bytes, so the picture takes exactly 14 raw bytes.
Bytes const RgbIhdr = Ihdr(2, 2, 8, 2);
Bytes Zlib(Bytes const& raw)
{
    return ZlibCompress(raw, 9, 0);
}
Bytes GoodFile()
{
    return Png(RgbIhdr, {}, {Zlib(RgbRows)});
}

// A zlib stream of one final fixed block.
Bytes FixedStream(std::vector<Op> const& ops)
{
    return ZlibWrap(FixedBlock(ops));
}

// The pixels as numbers, so that a failed comparison prints values instead of raw characters. The
// count is width x height x depth / 8, which holds because the rows lie in the image without
// padding between them.
std::vector<int> Data(Image const& image)
{
    std::size_t const n =
        static_cast<std::size_t>(image.m_Width) * image.m_Height * image.GetBpp() / 8;
    return std::vector<int>(image.m_Data, image.m_Data + n);
}

// Flips the bits of mask in one byte. The file is taken by value, so the caller's copy stays
// whole, and the chunk's CRC is not made again: the changed byte no longer agrees with it.
Bytes Corrupt(Bytes file, std::size_t at, unsigned char mask)
{
    file[at] = static_cast<char>(file[at] ^ mask);
    return file;
}

} // namespace

TEST(PngLoader, DecodesEachColourTypeIntoItsImageDepth)
{
    struct Case
    {
        int colourType;
        int width;
        Bytes row;
        int bpp;
        std::vector<int> pixels;
    };
    // Two entries: (10, 20, 30) and (40, 50, 60).
    Bytes const plte = Chunk("PLTE", Bytes("\x0a\x14\x1e\x28\x32\x3c", 6));
    // Grey and palette pictures stay at one byte a pixel, RGB at three. Grey with alpha has no
    // image depth of its own and is widened to 32 bits by repeating the grey: 0x64 0x07 becomes
    // 100, 100, 100, 7. Palette pixels keep their indices, here 1 and 0, and are not turned into
    // colours.
    std::vector<Case> const cases{
        {0, 2, Bytes("\x05\xfa", 2), 8, {5, 250}},
        {2, 1, Bytes("\x01\x02\x03", 3), 24, {1, 2, 3}},
        {3, 2, Bytes("\x01\x00", 2), 8, {1, 0}},
        {4, 1, Bytes("\x64\x07", 2), 32, {100, 100, 100, 7}},
        {6, 1, Bytes("\x01\x02\x03\x04", 4), 32, {1, 2, 3, 4}},
    };
    for (Case const& c : cases)
    {
        std::vector<Bytes> before;
        // Type 3 gets its palette here; a grey picture with a PLTE chunk would be refused, as
        // FailureTexts shows.
        if (c.colourType == 3)
            before.push_back(plte);
        Loaded loaded =
            LoadPng(Png(Ihdr(c.width, 1, 8, c.colourType), before, {Zlib(Rows({c.row}))}));
        ASSERT_EQ(loaded.error, "") << c.colourType;
        EXPECT_EQ(loaded.image->GetBpp(), c.bpp) << c.colourType;
        EXPECT_EQ(Data(*loaded.image), c.pixels) << c.colourType;
        // A grey image is 8 bits deep like a palette one, so the reader gives it a palette too, a
        // ramp in which entry n is the grey n at full alpha.
        if (c.colourType == 0)
        {
            auto const& e = loaded.image->m_Palette[200];
            EXPECT_EQ(std::vector<int>({e.red, e.green, e.blue, e.alpha}),
                      std::vector<int>({200, 200, 200, 255}));
        }
    }
}

TEST(PngLoader, PaletteEntriesHaveFullAlphaAndUnsetEntriesAreClear)
{
    // By the PNG standard these two zeros would make both palette entries fully transparent. The
    // alpha of 255 expected below shows that the reader passes the chunk over.
    Bytes const trns = Chunk("tRNS", Bytes("\x00\x00", 2));
    Bytes const plte = Chunk("PLTE", Bytes("\x0a\x14\x1e\x28\x32\x3c", 6));
    // Pixel 5 points past the two entries of the palette. That is no error: the picture loads, and
    // the entries that PLTE did not set are zero in all four fields.
    Loaded loaded =
        LoadPng(Png(Ihdr(2, 1, 8, 3), {plte, trns}, {Zlib(Rows({Bytes("\x01\x05", 2)}))}));
    ASSERT_EQ(loaded.error, "");
    auto const* palette = loaded.image->m_Palette;
    EXPECT_EQ(std::vector<int>({palette[0].red, palette[0].alpha}), std::vector<int>({10, 255}));
    EXPECT_EQ(std::vector<int>({palette[1].blue, palette[1].alpha}), std::vector<int>({60, 255}));
    EXPECT_EQ(
        std::vector<int>({palette[5].red, palette[5].green, palette[5].blue, palette[5].alpha}),
        std::vector<int>({0, 0, 0, 0}));

    // 256 entries, or 768 bytes, is the longest palette taken; FailureTexts has the refusal of
    // 257.
    Bytes full;
    for (int i = 0; i < 256; ++i)
        full += Bytes{static_cast<char>(i), 0, 0};
    EXPECT_EQ(LoadPng(Png(Ihdr(1, 1, 8, 3), {Chunk("PLTE", full)}, {Zlib(Rows({"x"}))})).error, "");
}

TEST(PngLoader, AncillaryChunksBeforeDataAreSkipped)
{
    // A lower-case first letter marks a chunk as ancillary, which lets the reader skip even a type
    // it does not know, such as zzZz. The third letter still has to be a capital, or the type
    // itself is refused.
    std::vector<Bytes> const before{Chunk("tEXt", "Comment\0hello"), Chunk("gAMA", "\0\0\xb1\x8f"),
                                    Chunk("zzZz", "whatever")};
    Loaded loaded = LoadPng(Png(RgbIhdr, before, {Zlib(RgbRows)}));
    ASSERT_EQ(loaded.error, "");
    EXPECT_EQ(Data(*loaded.image), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Skipped chunks are not checked: a wrong CRC there does not matter.
    Bytes skipped = Chunk("tEXt", "abc");
    // The last byte of a chunk belongs to its CRC, so the data stays as it was and only the check
    // is wrong.
    skipped.back() ^= 1;
    EXPECT_EQ(LoadPng(Png(RgbIhdr, {skipped}, {Zlib(RgbRows)})).error, "");
}

TEST(PngLoader, AdlerTrailerIsNotChecked)
{
    // A zlib stream ends with the four bytes of its Adler-32 sum. The last one is changed before
    // Png wraps the stream in a chunk, so the chunk's own CRC fits the changed bytes and the Adler
    // sum is the only thing wrong.
    Bytes zlib = Zlib(RgbRows);
    zlib.back() ^= 0x55;
    EXPECT_EQ(LoadPng(Png(RgbIhdr, {}, {zlib})).error, "");
}

TEST(PngLoader, DataMaySplitAtAnyByteAfterTheHeader)
{
    // 64 rows of nine bytes: filter byte 0 wherever i is a multiple of 9, then eight grey pixels.
    Bytes raw;
    for (int i = 0; i < 64 * 9; ++i)
        raw += static_cast<char>(i % 9 == 0 ? 0 : (i * 7) % 251);
    Bytes const zlib = ZlibCompress(raw, 6, 0);
    Bytes const whole = Png(Ihdr(8, 64, 8, 0), {}, {zlib});
    Loaded expected = LoadPng(whole);
    ASSERT_EQ(expected.error, "");
    // The first piece has at least three bytes, because a first chunk with nothing but the
    // two-byte zlib header is refused (see "header-only first data" in FailureTexts). The second
    // number is the length of the pieces after it.
    for (std::size_t first : {3u, 4u, 10u})
        for (std::size_t size : {1u, 2u, 7u, 64u})
        {
            Loaded split = LoadPng(Png(Ihdr(8, 64, 8, 0), {}, Split(zlib, first, size)));
            ASSERT_EQ(split.error, "") << first << "/" << size;
            EXPECT_EQ(Data(*split.image), Data(*expected.image)) << first << "/" << size;
        }
}

TEST(PngLoader, ADataChunkOnEitherSideOfAReadStepIsReadWhole)
{
    // Chunk data arrives in pieces that grow from 4 KiB to 1 MiB: one stored stream in one
    // chunk, for pictures whose chunk ends just before and just after the 64 KiB, 128 KiB,
    // 1 MiB and 2 MiB marks, decodes to every byte it holds.
    int const width = 1023;
    // A row of 1023 pixels and its filter byte make 1024 bytes, so the height is the raw size in
    // KiB. 63 rows are 64512 bytes and stay below the 64 KiB mark even with the stream's few bytes
    // of framing; 64 rows are 65536 bytes, and the framing takes the chunk past it. The other
    // pairs do the same at their marks.
    for (int height : {63, 64, 127, 128, 1023, 1024, 2047, 2048})
    {
        std::vector<Bytes> rows;
        for (int y = 0; y < height; ++y)
        {
            Bytes row(static_cast<std::size_t>(width), '\0');
            // Each row starts one value further on than the row above, so a row that was lost,
            // repeated or shifted would not compare equal.
            for (int x = 0; x < width; ++x)
                row[static_cast<std::size_t>(x)] = static_cast<char>((x * 7 + y) % 251);
            rows.push_back(row);
        }
        Loaded loaded =
            LoadPng(Png(Ihdr(width, height, 8, 0), {}, {ZlibWrap(StoredDeflate(Rows(rows)))}));
        ASSERT_EQ(loaded.error, "") << height;
        ASSERT_EQ(loaded.image->m_Height, height);
        bool same = true;
        // Stops at the first row that differs, so a bad picture gives one failure instead of up to
        // two million. The cast in the comparison matters where char is signed: values from 128 up
        // would otherwise be negative on one side and never match.
        for (int y = 0; y < height && same; ++y)
            same = std::equal(rows[y].begin(), rows[y].end(),
                              loaded.image->m_Data + static_cast<std::size_t>(y) * width,
                              [](char a, unsigned char b)
                              { return static_cast<unsigned char>(a) == b; });
        EXPECT_TRUE(same) << height;
    }
}

TEST(PngLoader, NextChunkIsReadAsSoonAsTheDataRunsOut)
{
    // A stored block ends on a byte boundary: when it ends its chunk, the next chunk is read at
    // once, while the image data is still being read. The trailer may then follow in a chunk
    // of its own, but the file may not end there.
    Bytes const deflate = Bytes("\x78\x01", 2) + StoredDeflate(RgbRows);
    // At level 0 the same rows give a stream with the same layout: two header bytes, five bytes of
    // block header, 14 raw bytes, then the Adler sum. deflate is the first 21 of these, so the cut
    // at 2 + 21 - 2 = 21 leaves the four trailer bytes.
    Bytes const trailer = ZlibCompress(RgbRows, 0, 0).substr(2 + deflate.size() - 2);
    ASSERT_EQ(trailer.size(), 4u);
    // The trailer may stand alone here because the stored block ended exactly with its chunk, and
    // the reader had already moved to the next one. With a compressed block the rest of a trailer
    // in its own chunk is refused, as in "trailer in its own chunk" of FailureTexts.
    EXPECT_EQ(LoadPng(Png(RgbIhdr, {}, {deflate, trailer})).error, "");
    EXPECT_EQ(LoadPng(Png(RgbIhdr, {}, {deflate})).error, "A IDAT chunk was expected");
}

TEST(PngLoader, DeflateCornerCases)
{
    // Eleven X from one literal and a copy of length 10 at distance 1.
    Loaded run =
        LoadPng(Png(Ihdr(11, 1, 8, 0), {}, {FixedStream({Lit(0), Lit('X'), Copy(10, 1)})}));
    ASSERT_EQ(run.error, "");
    EXPECT_EQ(Data(*run.image), std::vector<int>(11, 'X'));

    // One stored block of 40000 bytes.
    Bytes raw;
    // 200 rows of one filter byte and 199 pixels are 40000 bytes, which fits in one stored block
    // since its 16-bit length goes up to 65535.
    for (int row = 0; row < 200; ++row)
    {
        raw += '\0';
        for (int x = 0; x < 199; ++x)
            raw += static_cast<char>(row * 3 + x);
    }
    Loaded stored = LoadPng(Png(Ihdr(199, 200, 8, 0), {}, {ZlibWrap(StoredDeflate(raw))}));
    ASSERT_EQ(stored.error, "");
    // The image holds no filter bytes, so its rows are 199 apart, not 200: row 5, column 7 holds
    // 15 + 7 = 22.
    EXPECT_EQ(stored.image->m_Data[199 * 5 + 7], static_cast<unsigned char>(5 * 3 + 7));

    // A window smaller than the copy distance: the distance wraps round the window.
    std::vector<Op> ops{Lit(0)};
    for (int i = 0; i < 300; ++i)
        ops.push_back(Lit(i % 256));
    // 300 literals and the three copied bytes fill the 303 pixels of the row; the leading Lit(0)
    // is the filter byte.
    ops.push_back(Copy(3, 300));
    Bytes small = FixedStream(ops);
    small[0] = 0x08; // CINFO 0: a 256-byte window
    // The two header bytes read as one number must divide by 31, so a new first byte needs a new
    // second one: 0x081d = 2077 = 31 x 67.
    small[1] = 0x1d;
    Loaded wrapped = LoadPng(Png(Ihdr(303, 1, 8, 0), {}, {small}));
    ASSERT_EQ(wrapped.error, "");
    // Distance 300 in a 256-byte window reads 44 back.
    EXPECT_EQ(Data(*wrapped.image).back(), (302 - 44) % 256);
}

TEST(PngLoader, Filters)
{
    // The predictor works out left + above - upper left and returns whichever of the three is
    // nearest to it. For (10, 20, 10) that is 20, the byte above. For (20, 10, 0) it is 30, and
    // the left byte 20 is closest.
    EXPECT_EQ(PNGLoader::PaethPreductor(10, 20, 10), 20);
    EXPECT_EQ(PNGLoader::PaethPreductor(10, 10, 10), 10);
    EXPECT_EQ(PNGLoader::PaethPreductor(0, 255, 255), 0);
    EXPECT_EQ(PNGLoader::PaethPreductor(20, 10, 0), 20);

    struct Case
    {
        char const* what;
        int colourType;
        Bytes rows; // two rows, each with its filter byte
        std::vector<int> pixels;
    };
    // Sums wrap at 256 and neighbours outside the picture count as 0. Average, second row: 1 + (0
    // + 10) / 2 = 6, then 1 + (6 + 20) / 2 = 14. Up: 255 + 20 = 275, which leaves 19. In the last
    // case a pixel is two bytes in the file, so Sub reaches back two bytes, although the image
    // holds four: grey 1 + 10 = 11, alpha 2 + 20 = 22.
    std::vector<Case> const cases{
        {"average, first row", 0, Bytes("\x03\x0a\x14\x00\x00\x00", 6), {10, 25, 0, 0}},
        {"sub", 0, Bytes("\x01\x0a\x14\x01\xff\x02", 6), {10, 30, 255, 1}},
        {"up", 0, Bytes("\x02\x0a\x14\x02\x01\xff", 6), {10, 20, 11, 19}},
        {"average", 0, Bytes("\x00\x0a\x14\x03\x01\x01", 6), {10, 20, 6, 14}},
        {"paeth, first row is sub", 0, Bytes("\x04\x0a\x14\x04\x01\x01", 6), {10, 30, 11, 31}},
        {"sub by pixel",
         4,
         Bytes("\x01\x0a\x14\x01\x02\x00\x00\x00\x00\x00", 10),
         {10, 10, 10, 20, 11, 11, 11, 22, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (Case const& c : cases)
    {
        Loaded loaded = LoadPng(Png(Ihdr(2, 2, 8, c.colourType), {}, {Zlib(c.rows)}));
        ASSERT_EQ(loaded.error, "") << c.what;
        EXPECT_EQ(Data(*loaded.image), c.pixels) << c.what;
    }
    // PNG defines filters 0 to 4, so 5 is the first value past them.
    EXPECT_EQ(LoadPng(Png(Ihdr(2, 1, 8, 0), {}, {Zlib(Bytes("\x05\x00\x00", 3))})).error,
              "Undefined filter method");
}

TEST(PngLoader, FailureTexts)
{
    Bytes const good = GoodFile();
    // The picture needs exactly 14 raw bytes. The cases near the end compress 13 of them or 15,
    // and get different texts for too few and too many.
    Bytes const zlib = Zlib(RgbRows);
    Bytes const iend = Chunk("IEND", "");
    Bytes const head = Signature() + Chunk("IHDR", RgbIhdr);
    // Two entries, a valid palette. The bad ones below have 10 bytes, which is no multiple of
    // three, none at all, or 771 = 257 x 3.
    Bytes const plte = Chunk("PLTE", Bytes(6, 'p'));
    auto idat = [](Bytes const& data) { return Chunk("IDAT", data); };
    // Puts another two-byte header before the same deflate data. 0x78bb divides by 31, so it is
    // refused for its preset dictionary bit alone, while 0x789d leaves 1 and fails the check.
    auto withHeader = [&](Bytes const& cmfFlg) { return cmfFlg + zlib.substr(2); };
    Bytes bigLength = Chunk("IDAT", "x");
    // The length is big-endian, so the top byte 0x80 makes it negative when read as a signed
    // 32-bit number.
    bigLength[0] = '\x80';

    struct Case
    {
        char const* what;
        Bytes file;
        char const* error;
    };
    // Offsets in the damaged files: 8 + 8 + 3 skips the signature and the chunk's length and type
    // and lands on the low byte of the width, turning 2 into 18, a valid width that only the CRC
    // betrays. From the end, IEND takes 12 bytes and the IDAT CRC four, so size - 20 is the first
    // byte of the Adler sum: the decoder ignores it, but the chunk's CRC does not. Cutting 16
    // bytes removes that CRC as well, cutting 12 removes IEND alone.
    std::vector<Case> const cases{
        {"no signature", "\x89PNG\r\n\x1a\r" + good.substr(8),
         "The signiture is not a valid PNG signiture"},
        {"first chunk not IHDR", Signature() + plte + good.substr(8),
         "The first chunk is not the IHDR chunk"},
        {"IHDR size", Signature() + Chunk("IHDR", RgbIhdr.substr(0, 12)) + idat(zlib) + iend,
         "A IHDR chunk has an unsuported chunk size"},
        {"zero width", Png(Ihdr(0, 2, 8, 2), {}, {zlib}),
         "The dementions of the image are not valid"},
        {"negative height", Png(Ihdr(2, 0x80000000u, 8, 2), {}, {zlib}),
         "The dementions of the image are not valid"},
        {"too wide", Png(Ihdr(16385, 1, 8, 2), {}, {zlib}),
         "The dementions of the image are not valid"},
        {"16-bit", Png(Ihdr(2, 2, 16, 2), {}, {zlib}),
         "The bit depth is not supported, only 8 is supported"},
        {"colour type 1", Png(Ihdr(2, 2, 8, 1), {}, {zlib}), "Unknown color type"},
        {"compression", Png(Ihdr(2, 2, 8, 2, 1), {}, {zlib}), "Unknown compression method"},
        {"filter", Png(Ihdr(2, 2, 8, 2, 0, 1), {}, {zlib}), "Unknown filter method"},
        {"interlaced", Png(Ihdr(2, 2, 8, 2, 0, 0, 1), {}, {zlib}),
         "Adam 7 interlace is not supported"},
        {"interlace 2", Png(Ihdr(2, 2, 8, 2, 0, 0, 2), {}, {zlib}), "Unknown interlace method"},
        {"second IHDR", head + Chunk("IHDR", RgbIhdr) + idat(zlib) + iend,
         "A IHDR chunk was found at the wrong time"},
        {"flipped IHDR bit", Corrupt(good, 8 + 8 + 3, 0x10), "A bad critical chunk was found"},
        {"flipped IDAT bit", Corrupt(good, good.size() - 20, 0x01),
         "A bad critical chunk was found"},
        {"cut inside a chunk", good.substr(0, good.size() - 16), "A bad critical chunk was found"},
        {"cut at a chunk boundary", good.substr(0, good.size() - 12),
         "The chunk type is not valid"},
        {"digit in type", head + Chunk("ID4T", "x") + idat(zlib) + iend,
         "The chunk type is not valid"},
        {"lower-case third letter", head + Chunk("IDaT", "x") + idat(zlib) + iend,
         "The chunk type is not valid"},
        {"negative length", head + bigLength + iend, "The chunk size is not valid"},
        {"unknown critical", head + Chunk("QUUX", "x") + idat(zlib) + iend,
         "Unknown critical chunk found"},
        {"PLTE in grey", Png(Ihdr(1, 1, 8, 0), {plte}, {Zlib(Rows({"a"}))}),
         "A grayscale image is not allowed a palette"},
        {"two PLTE", Png(Ihdr(1, 1, 8, 3), {plte, plte}, {Zlib(Rows({"a"}))}),
         "Only one PLTE chunk is supported"},
        {"PLTE length 10",
         Png(Ihdr(1, 1, 8, 3), {Chunk("PLTE", Bytes(10, 'p'))}, {Zlib(Rows({"a"}))}),
         "The amount of palette entries in the PLTE chunk is not valid"},
        {"empty PLTE", Png(Ihdr(1, 1, 8, 3), {Chunk("PLTE", "")}, {Zlib(Rows({"a"}))}),
         "The amount of palette entries in the PLTE chunk is not valid"},
        {"257 entries",
         Png(Ihdr(1, 1, 8, 3), {Chunk("PLTE", Bytes(771, 'p'))}, {Zlib(Rows({"a"}))}),
         "The amount of palette entries in the PLTE chunk is not valid"},
        {"PLTE after data", head + idat(zlib) + plte + iend,
         "A PLTE chunk was found at the wrong time"},
        {"IEND first", head + iend, "A IEND chunk was found at the wrong time"},
        {"IEND with data", head + idat(zlib) + Chunk("IEND", "x"),
         "IEND has an unsuported chunk size"},
        {"empty IDAT", head + idat("") + iend, "A IDAT chunk size is too small"},
        {"IDAT of one byte", head + idat(zlib.substr(0, 1)) + idat(zlib.substr(1)) + iend,
         "IDAT header is invalid"},
        {"not deflate", head + idat(withHeader(Bytes("\x79\x9c", 2))) + iend,
         "IDAT header is invalid"},
        {"preset dictionary", head + idat(withHeader(Bytes("\x78\xbb", 2))) + iend,
         "IDAT header is invalid"},
        {"header check", head + idat(withHeader(Bytes("\x78\x9d", 2))) + iend,
         "IDAT header is invalid"},
        {"chunk between data",
         head + idat(zlib.substr(0, 6)) + Chunk("tEXt", "a") + idat(zlib.substr(6)) + iend,
         "A IDAT chunk was expected"},
        {"header-only first data", head + idat(zlib.substr(0, 2)) + idat(zlib.substr(2)) + iend,
         "A IDAT chunk was expected"},
        {"trailer in its own chunk",
         head + idat(zlib.substr(0, zlib.size() - 2)) + idat(zlib.substr(zlib.size() - 2)) + iend,
         "A IDAT chunk was found at the wrong time"},
        {"data ends inside a block", head + idat(zlib.substr(0, 6)) + iend,
         "A IDAT chunk was expected"},
        {"too few bytes", Png(RgbIhdr, {}, {Zlib(RgbRows.substr(1))}), "A IDAT chunk was expected"},
        {"too many bytes", Png(RgbIhdr, {}, {Zlib(RgbRows + "x")}),
         "The output buffer is out of room"},
        {"too many stored bytes", Png(RgbIhdr, {}, {ZlibWrap(StoredDeflate(RgbRows + "x"))}),
         "The output buffer is out of room"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(LoadPng(c.file).error, c.error) << c.what;
}

TEST(PngLoader, DeflateFailureTexts)
{
    Bytes const ihdr = Ihdr(11, 1, 8, 0);
    // Wraps the block in a good zlib header and good chunks, so that the text that comes back is
    // about the block.
    auto load = [&](Bytes const& deflate)
    { return LoadPng(Png(ihdr, {}, {ZlibWrap(deflate)})).error; };

    // Each block starts with a bit that marks the last block, then two bits for its type. Type 3
    // is reserved.
    BitWriter type3;
    type3.Bits(1, 1);
    type3.Bits(3, 2);

    // A stored block: five bits fill up the byte, then come the length and its one's complement.
    // 12 written twice is no such pair.
    BitWriter badStored;
    badStored.Bits(1, 1);
    badStored.Bits(0, 2);
    badStored.Bits(0, 5);
    badStored.Bits(12, 16);
    badStored.Bits(12, 16);

    // Dynamic blocks. The code-length code gives 2 bits to symbols 0, 16, 17 and 18 (codes
    // 00, 01, 10, 11 in symbol order).
    auto dynamic = [](int hdist, auto body)
    {
        // Deflate packs plain numbers from their lowest bit and Huffman codes from their highest,
        // hence the two calls Bits and Code. With hdist 0 the body has 257 + 1 = 258 code lengths
        // to give.
        BitWriter bits;
        bits.Bits(1, 1);
        bits.Bits(2, 2);
        bits.Bits(0, 5);     // 257 literal lengths
        bits.Bits(hdist, 5); // distance lengths - 1
        bits.Bits(0, 4);     // 4 code-length lengths: for 16, 17, 18, 0
        for (int i = 0; i < 4; ++i)
            bits.Bits(2, 3);
        body(bits);
        return bits.Finish();
    };
    // Symbol 18 stands for 11 to 138 zeros, with the count less 11 in seven bits. What is left
    // below 11 is written as single zero lengths. 257 takes two repeats, 138 and 119.
    auto zeros = [](BitWriter& bits, int count)
    {
        while (count >= 11)
        {
            int const n = std::min(count, 138);
            bits.Code(3, 2);
            bits.Bits(n - 11, 7);
            count -= n;
        }
        for (; count > 0; --count)
            bits.Code(0, 2);
    };
    Bytes const repeatFirst = dynamic(0,
                                      [&](BitWriter& bits)
                                      {
                                          zeros(bits, 257);
                                          bits.Code(1, 2); // 16 as the first distance length
                                          bits.Bits(0, 2);
                                      });
    Bytes const repeatAtStart = dynamic(0,
                                        [&](BitWriter& bits)
                                        {
                                            bits.Code(1, 2); // 16 with nothing before it
                                            bits.Bits(0, 2);
                                        });
    // 250 + 11 = 261 lengths, where the block has 258 in all.
    Bytes const repeatTooLong = dynamic(0,
                                        [&](BitWriter& bits)
                                        {
                                            zeros(bits, 250);
                                            bits.Code(3, 2); // 18: eleven more zeros, past the 257
                                            bits.Bits(0, 7);
                                        });
    // With all 258 lengths zero, no symbol has a code, so the bits that follow cannot match one.
    Bytes const noCodes = dynamic(0,
                                  [&](BitWriter& bits)
                                  {
                                      zeros(bits, 257);
                                      zeros(bits, 1);
                                      bits.Bits(0, 16); // a literal that no code matches
                                  });

    struct Case
    {
        char const* what;
        Bytes deflate;
        char const* error;
    };
    std::vector<Case> const cases{
        {"block type 3", type3.Finish(), "The decompression type for the block is not valid"},
        {"stored lengths", badStored.Finish(),
         "The lengths do not match in the uncompressed block"},
        // The literal and distance lengths are one sequence: 16 as the first distance length
        // repeats the last literal length, three times where one length is left.
        {"16 first in distances", repeatFirst, "The code length repeat is too long"},
        {"16 as the very first length", repeatAtStart, "No previus values know for copying"},
        {"repeat past the count", repeatTooLong, "The code length repeat is too long"},
        {"no literal codes", noCodes, "The huffman code is not valid"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(load(c.deflate), c.error) << c.what;

    // Writes a fixed block with good operations followed by one bare symbol and, unless
    // distanceCode is negative, a five-bit distance code. The 32 zero bits behind them keep the
    // reader from running out of input before it judges the symbol.
    auto fixed = [&](std::vector<Op> const& ops, unsigned symbol, int distanceCode)
    {
        BitWriter bits;
        bits.Bits(1, 1);
        bits.Bits(1, 2);
        FixedOps(bits, ops);
        bits.FixedLiteral(symbol);
        if (distanceCode >= 0)
            bits.Code(distanceCode, 5);
        bits.Bits(0, 32);
        return load(bits.Finish());
    };
    // The fixed code has room for length symbols 286 and 287 and for distance codes 30 and 31, but
    // deflate gives them no meaning. Symbol 257 is a valid length of 3, so the next two cases fail
    // on the distance; code 2 stands for distance 3.
    EXPECT_EQ(fixed({Lit(0), Lit(1)}, 286, -1), "The length value is not valid");
    EXPECT_EQ(fixed({Lit(0), Lit(1)}, 257, 30), "The distance value is not valid");
    EXPECT_EQ(fixed({Lit(0), Lit(1)}, 257, 2), "The distance value is not valid"); // 3 back of 2
}

TEST(PngLoader, EveryBitDepthButEightIsRefused)
{
    // Pictures with fewer or more bits a sample are refused whatever their colour type, even
    // where the data would fit them.
    for (int depth : {1, 2, 4, 16})
        for (int colourType : {0, 2, 3, 4, 6})
            EXPECT_EQ(LoadPng(Png(Ihdr(2, 2, depth, colourType), {}, {Zlib(RgbRows)})).error,
                      "The bit depth is not supported, only 8 is supported")
                << "depth " << depth << ", colour type " << colourType;
}
