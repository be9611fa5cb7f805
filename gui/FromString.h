// GUI::FromString<T>: reads one number (T is float or int) from the start of
// a page-file attribute value, the way formatted stream extraction does:
// leading blanks are skipped, the longest start that forms a T is taken and
// the rest ignored ("10fps" gives 10, "3.7" as an int gives 3).
//
// A text that holds no number of the type (empty, letters, an int out of
// range) gives 0, so an absent or broken attribute never leaves a value
// undefined.
#pragma once

#include <sstream>
#include <string>

namespace GUI
{

template <typename T> T FromString(std::string const& text)
{
    // One stream per thread, emptied and refilled: making a stream costs more than reading a
    // number, and a page file reads several for each widget.
    static thread_local std::istringstream in;
    in.clear();
    in.str(text);
    T value{};
    if (!(in >> value))
        return T{};
    return value;
}

} // namespace GUI
