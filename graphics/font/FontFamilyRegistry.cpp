/*
 * Looks families up by path in an owning map, loads the ones not there yet and passes size changes
 * on to each of them.
 */
#include "graphics/font/FontFamilyRegistry.h"

#include "graphics/font/FontFamily.h"

namespace Render
{

FontFamilyRegistry::FontFamilyRegistry() = default;

// Defined here, where FontFamily is complete, because deleting through the map's unique_ptr needs
// the full type.
FontFamilyRegistry::~FontFamilyRegistry() = default;

FontFamily* FontFamilyRegistry::Load(std::string const& path, int width, int height)
{
    auto const found = m_Families.find(path);
    if (found != m_Families.end())
        return found->second.get();
    std::unique_ptr<FontFamily> family;
    try
    {
        family = std::make_unique<FontFamily>(path);
    }
    catch (FontFamily::bad_fontfamily_file const&)
    {
        return nullptr;
    }
    family->SetDeviceResolution(width, height);
    // Taken before the move, which leaves `family` null.
    FontFamily* const loaded = family.get();
    m_Families.emplace(path, std::move(family));
    return loaded;
}

void FontFamilyRegistry::SetDeviceResolution(int width, int height)
{
    for (auto& entry : m_Families)
        entry.second->SetDeviceResolution(width, height);
}

void FontFamilyRegistry::Clear()
{
    m_Families.clear();
}

} // namespace Render
