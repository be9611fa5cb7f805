// PictureDifference: how two RGBA frames of the same size differ, for tests
// that draw one picture two ways and read both back whole.
//
// Contract:
// - Only the colour channels (the first three bytes of each pixel) count.
// - differing is the number of pixels with any colour channel apart,
//   largest the greatest difference of one channel over the whole frame.
// - Both frames hold the same number of bytes, a multiple of four.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace picture_difference
{

struct PictureDifference
{
    long differing = 0;
    int largest = 0;
};

inline PictureDifference ComparePictures(std::vector<unsigned char> const& one,
                                         std::vector<unsigned char> const& other)
{
    PictureDifference difference;
    for (std::size_t i = 0; i < one.size(); i += 4)
    {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(one[i + c] - other[i + c]));
        if (worst > 0)
            ++difference.differing;
        difference.largest = std::max(difference.largest, worst);
    }
    return difference;
}

} // namespace picture_difference
