#include "game/model/GameListElement.h"

#include <cstdlib>
#include <utility>

namespace
{
int const GoldMark = 8;
int const ItemKinds = 6;
int const VariantsPerKind = 5;
int const JunkKind = 6;
} // namespace

// clang-format off
char const GameListElement::ItemNames[35][20] = {
    "Claw Hammer", "Monkey Wrench", "Bicycle Pump", "Watering Can", "Paint Brush",
    "Funny Papers", "Comic Book", "Dictionary", "Notepad", "Crossword",
    "Malt Shake", "Hamburger", "Pumpkin Pie", "Hot Dog", "Turkey Leg",
    "Turtleneck", "Mittens", "Necktie", "Bunny Slippers", "Top Hat",
    "Pogo Stick", "Jack-in-the-Box", "Letter Blocks", "Toy Train", "Teddy Bear",
    "Catcher's Mitt", "Horseshoe", "Ref's Whistle", "Baseball", "Bowling Pin",
    "Coal", "Trash", "Whoopie Cushion", "Trash", "Trash"};

// The crossword has no picture of its own and borrows the comic book's; the
// junk pictures live one folder up, with the gag pictures.
char const GameListElement::ItemFilenames[35][16] = {
    "clawhammer", "monkeywrench", "bicyclepump", "watercan", "paintbrush",
    "funnypapers", "comicbook", "dictionary", "notepad", "comicbook",
    "maltshake", "hamburger", "pumpkinpie", "hotdog", "turkeyleg",
    "turtleneck", "mittens", "necktie", "bunnyslippers", "tophat",
    "pogostick", "jackinthebox", "letterblocks", "toytrain", "teddybear",
    "catchersmitt", "horseshoe", "refswhistle", "baseball", "bowlingpin",
    "../gag-bagocoal", "../gag-none", "../gag-whoopie", "../gag-none", "../gag-none"};
// clang-format on

bool GameListElement::operator==(GameListElement const& other) const
{
    return kind == other.kind && (variant & ~GoldMark) == (other.variant & ~GoldMark);
}

ItemColor GameListElement::GetColor() const
{
    switch (kind)
    {
    case 0:
        return Red;
    case 1:
        return Green;
    case 2:
        return Yellow;
    case 3:
        return Purple;
    case 4:
        return Blue;
    case 5:
        return Orange;
    case 6:
        return Black;
    default:
        return NoColor;
    }
}

char GameListElement::GetNumberOfElement() const
{
    unsigned const bits = (static_cast<unsigned>(kind) << 4) | static_cast<unsigned>(variant);
    return static_cast<char>(static_cast<unsigned char>(bits & 0xFF));
}

GameListElement GameListElement::ConvertNumberToElement(char number)
{
    unsigned const byte = static_cast<unsigned char>(number);
    // The high nibble as a signed value: bytes 0x80..0xFF give -8..-1.
    int kind = static_cast<int>(byte >> 4);
    if (kind >= 8)
        kind -= 16;
    if (kind < 0 || kind > JunkKind)
        kind = JunkKind;
    int const low = static_cast<int>(byte & 15);
    GameListElement element;
    element.kind = kind;
    // A variant beyond 4 loses its gold mark too.
    element.variant = (low & 7) <= 4 ? low : 0;
    return element;
}

std::vector<GameListElement> GameListElement::CreateList(int count, bool independent)
{
    std::vector<GameListElement> list;
    if (count <= 0)
        return list;
    int const catalogueSize = ItemKinds * VariantsPerKind;
    list.reserve(static_cast<std::size_t>(count));
    if (count > catalogueSize || independent)
    {
        for (int i = 0; i < count; ++i)
        {
            GameListElement element;
            // Two separate draws, the kind first.
            element.kind = std::rand() % ItemKinds;
            element.variant = std::rand() % VariantsPerKind;
            list.push_back(element);
        }
        return list;
    }

    int codes[ItemKinds * VariantsPerKind];
    for (int kind = 0; kind < ItemKinds; ++kind)
        for (int variant = 0; variant < VariantsPerKind; ++variant)
            codes[kind * VariantsPerKind + variant] = kind * 256 + variant;
    // The shuffle draws from lrand48, which the program never seeds ("-srand"
    // reseeds std::rand only): every start of the program deals the same
    // sequence of lists. Clients get their lists from the host, so only the
    // host's sequence matters.
    for (int k = 1; k < catalogueSize; ++k)
        std::swap(codes[k], codes[lrand48() % (k + 1)]);
    for (int i = 0; i < count; ++i)
    {
        GameListElement element;
        element.kind = codes[i] >> 8;
        element.variant = codes[i] & 255;
        list.push_back(element);
    }
    return list;
}

int ItemCatalogueIndex(GameListElement const& element)
{
    int const variant = element.variant & ~GoldMark;
    if (element.kind < 0 || element.kind > JunkKind || variant < 0 || variant >= VariantsPerKind)
        return -1;
    return element.kind * VariantsPerKind + variant;
}
