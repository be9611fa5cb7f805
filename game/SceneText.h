// SceneText: the plain-text side of loading a level, with no renderer in
// sight: how the scene file's words are classed and turned into numbers, how
// the level's text files are opened, and the two small formats the scene
// file points at (position files and box files).
//
// Contract:
// - Nothing here throws. Every number that comes out is finite: a word or
//   stream number that is not a finite double ("-nan", "1e999", garbage)
//   becomes 0 and is reported with one stderr line naming the file (position
//   and box files report only their first).
// - Position and box readers only append to the list they are given.
// - Box entries with a zero or non-finite half axis are dropped (one stderr
//   line each): the wall tests cannot work with them.
// - Model coordinates (a, b, c) in inches map to the level point
//   (a / 39.37, -b / 39.37); c is dropped.
#pragma once

#include "game/model/Collision.h"
#include "platform/Vector.h"

#include <fstream>
#include <iosfwd>
#include <string>
#include <vector>

class SceneText
{
public:
    typedef math::vector<double, 2> vec2;

    enum WordClass
    {
        TagWord,
        NameWord,
        NumberWord,
        SkippedWord
    };

    // Classed by the first character: '<' a tag, an ASCII letter a name,
    // a digit, '.' or '-' a number, anything else skipped.
    static WordClass Classify(std::string const& word);

    // strtod of the longest valid prefix (0 when there is none); a value that
    // is not finite is reported against `file` and gives 0.
    static double ToReal(std::string const& word, std::string const& file);
    // atoi-like (longest valid prefix, 0 when none), clamped to int's range.
    static int ToInteger(std::string const& word);

    // Opens a regular file for reading; false (with the stream closed) for a
    // missing file, a directory, a device or a pipe. Prints nothing.
    static bool OpenTextFile(std::string const& path, std::ifstream& in);

    // Reads lines until one ends the file (a last line without a line break
    // is dropped) or the stream fails; for each line calls handle(line).
    // True when it stopped at the end of the file, false on a stream error.
    // `dropped`, when given, receives the last line without a line break.
    template <typename Handler>
    static bool ForEachLine(std::istream& in, Handler handle, std::string* dropped = nullptr)
    {
        std::string line;
        while (std::getline(in, line) && !in.eof())
            handle(line);
        if (dropped)
            *dropped = in.eof() ? line : std::string();
        return in.eof();
    }

    // Every word "Position:" that something follows on its line takes the
    // next three numbers of that line as a model point and appends its level
    // point to `out`. An unreadable number counts as 0, the point is still
    // appended and the rest of that line is skipped. A line that is not
    // text (garbled) is left out, as is the last line of a file that ends
    // inside it (cut short); the first such damage, an unreadable number, an
    // entry number that is not the entry's place in the file (entries count
    // from 0) or a file with no position at all is one stderr line naming
    // the file.
    static void ReadPositions(std::istream& in, std::string const& file, std::vector<vec2>& out);

    // Every line that is exactly "Vertices:" is followed by twelve numbers,
    // whatever their line breaks: the model vertices P0..P3 of one wall. An
    // unreadable number counts as 0; that box is still made and the reading
    // of the file stops. A file with no box at all is one stderr line.
    static void ReadBoxes(std::istream& in, std::string const& file,
                          std::vector<collision::Box>& out);

    // The wall box of four level points listed P0, P1, P2, P3 (P1 next to P0
    // and P3): C their mean, U = (P1 - P3) / 2, V = (P1 - P0) / 2, with half
    // axis components below 0.0001 in size made 0. False when U or V is zero,
    // when an edge between the box's corners comes out as zero (a short side
    // far from the origin) or anything is not finite; `box` is then left
    // alone.
    static bool MakeWallBox(vec2 const p[4], collision::Box& box);

    static vec2 ModelToLevel(double a, double b);
};
