#include "game/model/GameListElement.h"

#include <cstdlib>
#include <utility>

bool GameListElement::operator==(GameListElement const& other) const
{
    return kind == other.kind && (variant & ~GoldMark) == (other.variant & ~GoldMark);
}

ItemColor GameListElement::GetColor() const
{
    if (IsItemKind(kind))
        return ItemKindColors[kind];
    return kind == JunkKind ? Black : NoColor;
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
    // A variant without a row loses its gold mark too.
    element.variant = (low & (GoldMark - 1)) < VariantsPerKind ? low : 0;
    return element;
}

std::vector<GameListElement> GameListElement::CreateList(int count, bool independent)
{
    std::vector<GameListElement> list;
    if (count <= 0)
        return list;
    list.reserve(static_cast<std::size_t>(count));
    if (count > ListItemCount || independent)
    {
        for (int i = 0; i < count; ++i)
        {
            GameListElement element;
            // Two separate draws, the kind first.
            element.kind = std::rand() % ItemKindCount;
            element.variant = std::rand() % VariantsPerKind;
            list.push_back(element);
        }
        return list;
    }

    int codes[ListItemCount];
    for (int kind = 0; kind < ItemKindCount; ++kind)
        for (int variant = 0; variant < VariantsPerKind; ++variant)
            codes[kind * VariantsPerKind + variant] = kind * 256 + variant;
    // The shuffle draws from lrand48, which the program never seeds ("-srand"
    // reseeds std::rand only): every start of the program deals the same
    // sequence of lists. Clients get their lists from the host, so only the
    // host's sequence matters.
    for (int k = 1; k < ListItemCount; ++k)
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
