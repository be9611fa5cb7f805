// GUI::ZBColor: the toolkit's colour value, three unsigned bytes red, green
// and blue (0 to 255), with no alpha. Where transparency matters (frame
// backgrounds, screen images) an alpha byte is kept beside the colour.
//
// A colour has no constructor: it is brace-initialised ({r, g, b}) or filled
// component by component, and is copied and passed by value freely (the
// implicit copy operations, all of them). Two
// colours are equal when all three components are; there is no inequality
// operator, callers negate ==.
#pragma once

namespace GUI
{

struct ZBColor
{
    unsigned char r;
    unsigned char g;
    unsigned char b;

    bool operator==(ZBColor const& other) const
    {
        return r == other.r && g == other.g && b == other.b;
    }
};

} // namespace GUI
