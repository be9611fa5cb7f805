// Render::Texture::PNG::PNGLoader: the game's own PNG decoder, used by Image::LoadPNG.
//
// Contract:
// - Accepts 8-bit, non-interlaced PNG files of colour types grey (0), RGB (2), palette (3),
//   grey with alpha (4) and RGBA (6). Ancillary chunks before the image data are skipped
//   unread; every critical chunk's CRC must be right; the zlib Adler-32 is not checked.
// - StartDecompression() reads the signature and IHDR and returns the image description;
//   DecompressImage() reads the rest of the file. GetScanLine() then gives each unfiltered row.
// - One loader reads one stream once, forward. Every failure throws PNGLoadException with a
//   message; the loader frees its buffers in every case.
// - Pictures are limited to 16384 pixels a side.
#pragma once

#include "graphics/Inflate.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace Render
{
namespace Texture
{
namespace PNG
{

struct PNGImageInfo
{
    int m_Width;
    int m_Height;
    bool m_HasAlpha;    // colour types 4 and 6
    bool m_IsGrayscale; // colour types 0 and 4
    bool m_HasPalette;  // colour type 3
    int m_BytesPerRow;  // without the filter-type byte
    int m_PaletteEntries;
};

struct PNGPaletteEntry
{
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};

class PNGLoader : private Inflater::InputSource
{
public:
    class PNGLoadException
    {
    public:
        explicit PNGLoadException(std::string message) : m_Message(std::move(message)) {}
        std::string const& GetMessage() const { return m_Message; }

    private:
        std::string m_Message;
    };

    static constexpr unsigned char New_Loader = 0;
    static constexpr unsigned char Ready_For_IDAT = 1;
    static constexpr unsigned char Reading_IDAT = 2;
    static constexpr unsigned char Done_With_IDAT = 3;
    static constexpr unsigned char Done_With_File = 4;

    static constexpr int MaxSide = 16384;

    PNGLoader(std::istream& stream, int chunkBufferSize);
    ~PNGLoader();
    PNGLoader(PNGLoader const&) = delete;
    PNGLoader& operator=(PNGLoader const&) = delete;

    PNGImageInfo const* StartDecompression();
    void DecompressImage();
    unsigned char const* GetScanLine(int row) const;
    // Gives up the decoded rows (height x m_BytesPerRow bytes, from malloc) to the caller, who
    // frees them with std::free; GetScanLine fails afterwards. Null before the rows exist.
    unsigned char* TakeScanLines();
    PNGPaletteEntry GetPaletteEntry(int index) const;
    // All m_PaletteEntries entries at once (none before PLTE).
    PNGPaletteEntry const* GetPalette() const { return m_Palette.data(); }
    unsigned char GetState() const { return m_State; }

    static bool IsChunkType(unsigned char const* type, char const* name);
    static bool IsChunkTypeSupported(unsigned char const* type);
    static bool IsLetter(unsigned char c);
    static bool IsUppercase(unsigned char c);
    static bool CheckSigniture(unsigned char const* bytes);
    static unsigned char PaethPreductor(unsigned char left, unsigned char above,
                                        unsigned char upperLeft);

private:
    unsigned char m_State;
    std::istream& m_Stream;
    std::vector<unsigned char> m_ChunkBuffer; // 4 type bytes, then the data
    std::int64_t m_ChunkLength;
    std::vector<PNGPaletteEntry> m_Palette;
    PNGImageInfo m_ImageInfo;
    std::size_t m_WindowSize;
    Inflater m_Inflater;
    // The unfiltered rows, packed in place at the start of the inflater's output; null until
    // the image data is complete.
    unsigned char* m_ScanLines;

    static std::uint32_t ms_ChunkCRCTable[256];

    void SetChunkBufferSize(std::size_t size);
    void GetChunk();
    bool ReadChunkData(unsigned char const* type, std::int64_t length);
    void HandleChunk(int length);
    void HandleIHDR(int length);
    void HandlePLTE(int length);
    void HandleIDAT(int length);
    void HandleIEND(int length);
    void FinishImageData();
    static void MakeChunkCRCTable();
    bool CheckChunkCRC(std::size_t length, std::uint32_t crc) const;

    void NextInput(Inflater& inflater) override;

    // Unfilter one row of the decoded data (the bytes after its filter-type byte) into
    // m_ScanLines; rows go in order, each using the already unfiltered row above it. The rows
    // share one buffer: row r is read from r * (bytes per row + 1) + 1 and written to
    // r * bytes per row, so every byte is read before its place is written.
    void FilterLine(unsigned char type, int row);
    void SubFilterLine(int row);
    void UpFilterLine(int row);
    void AverageFilterLine(int row);
    void PaethFilterLine(int row);
    int BytesPerPixel() const;
    unsigned char const* FilteredRow(int row) const;
    unsigned char* ScanLine(int row);
};

} // namespace PNG
} // namespace Texture
} // namespace Render
