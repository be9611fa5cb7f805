// Snapshot: the picture in the window's back buffer, read after a frame has
// been drawn and before it is presented, and written out as a PNG.
//
// Rows are kept top row first, the way a PNG stores them; pieces of several
// snapshots can be laid side by side before one is saved.
#pragma once

#include <string>
#include <vector>

namespace Review
{

class Snapshot
{
public:
    Snapshot() = default;
    Snapshot(int width, int height);

    // The whole viewport of the current GL context.
    static Snapshot ReadFrame(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The columns [left, left + width) of this picture, full height.
    Snapshot Columns(int left, int width) const;
    // Copies `piece` in with its top left at (x, y); what falls outside is cut.
    void Paste(Snapshot const& piece, int x, int y);

    // Writes an RGB PNG; false (with the reason in `error`) when it cannot.
    bool SavePng(std::string const& path, std::string& error) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_rgb; // 3 bytes a pixel, top row first
};

// Makes the folder and the folders above it; false when one cannot be made.
bool MakeFolders(std::string const& path);

} // namespace Review
