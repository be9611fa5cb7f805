// The window sizes the options page offers, for the tests that check pages,
// the HUD or drawn text at each of them: the size as a test parameter with
// its name, and the check that a widget lies inside the window.
#pragma once

#include "gui/ZBFrame.h"
#include "gui/ZBWidget.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace offered_sizes
{

struct WindowSize
{
    int width;
    int height;
};

inline void PrintTo(WindowSize const& size, std::ostream* out)
{
    *out << size.width << "x" << size.height;
}

inline std::string Name(WindowSize const& size)
{
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// 640 x 480, 800 x 600 and 1024 x 768, for INSTANTIATE_TEST_SUITE_P.
inline auto All()
{
    return ::testing::Values(WindowSize{640, 480}, WindowSize{800, 600}, WindowSize{1024, 768});
}

// The tests' names: "640x480" and so on.
struct Named
{
    template <typename Info> std::string operator()(Info const& info) const
    {
        return Name(info.param);
    }
};

// `widget` and everything under it inside the window, to within a pixel's
// rounding; `size` names the window in the failures.
inline void ExpectInside(GUI::ZBWidget const& widget, std::string const& size)
{
    GUI::ZBPoint const at = widget.absolutePosition();
    float const slack = 1e-4f;
    EXPECT_GE(at.x, -slack) << widget.name() << " at " << size;
    EXPECT_GE(at.y, -slack) << widget.name() << " at " << size;
    EXPECT_LE(at.x + widget.width(), 1.0f + slack) << widget.name() << " at " << size;
    EXPECT_LE(at.y + widget.height(), 1.0f + slack) << widget.name() << " at " << size;
    if (auto const* const frame = dynamic_cast<GUI::ZBFrame const*>(&widget))
        for (GUI::ZBWidget const* const child : frame->widgets())
            ExpectInside(*child, size);
}

} // namespace offered_sizes
