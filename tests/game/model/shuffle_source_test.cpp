// Where the shuffles draw from. The lists dealt from the catalogue are a
// shuffle drawn from lrand48 alone, the generator the program never seeds:
// std::rand, which "-srand" reseeds, plays no part in them. A shuffle that
// went back to std::rand would deal other lists after another srand.
#include "game/model/GameListElement.h"
#include "game/model/Item.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace
{

// The catalogue's codes shuffled as the deal does, from lrand48: position
// k swaps with one of 0 .. k drawn for it.
std::vector<int> ShuffledCatalogue()
{
    std::vector<int> codes;
    for (int kind = 0; kind < 6; ++kind)
        for (int variant = 0; variant < 5; ++variant)
            codes.push_back(kind * 5 + variant);
    for (std::size_t k = 1; k < codes.size(); ++k)
        std::swap(codes[k], codes[static_cast<std::size_t>(lrand48()) % (k + 1)]);
    return codes;
}

std::vector<int> Indexes(std::vector<GameListElement> const& list)
{
    std::vector<int> out;
    for (GameListElement const& e : list)
        out.push_back(ItemCatalogueIndex(e));
    return out;
}

TEST(ShuffleSource, AListIsTheFirstItemsOfAnLrand48ShuffleWhateverRandWasSeededWith)
{
    for (long shuffleSeed : {1L, 99L})
    {
        srand48(shuffleSeed);
        std::vector<int> expected = ShuffledCatalogue();
        expected.resize(12);
        std::vector<std::vector<int>> dealt;
        for (unsigned randSeed : {3u, 4000u})
        {
            srand48(shuffleSeed);
            std::srand(randSeed);
            dealt.push_back(Indexes(GameListElement::CreateList(12, false)));
            EXPECT_EQ(expected, dealt.back())
                << "lrand48 seed " << shuffleSeed << ", srand " << randSeed;
        }
    }
}

} // namespace
