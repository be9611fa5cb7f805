// Render::FontFamilyRegistry: the renderer's font families, each loaded once
// and kept under the exact path string it was asked for.
//
// The renderer holds one registry and answers LoadFontFamily and
// ClearFontFamilies through it. A family is loaded on first request, given
// the renderer's pixel size as its device resolution (so text sizes in 1/64
// point grow with the window) and kept until Clear; a path that fails is not
// remembered, so asking again tries the file again. Paths are compared as
// strings: "./x" and "x" are two families. The registry owns its families
// and deletes them in Clear and on destruction. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace Render
{

class FontFamily;

class FontFamilyRegistry
{
public:
    FontFamilyRegistry();
    ~FontFamilyRegistry();
    FontFamilyRegistry(FontFamilyRegistry const&) = delete;
    FontFamilyRegistry& operator=(FontFamilyRegistry const&) = delete;

    // The family kept under `path`, else a newly loaded one at the given
    // resolution, else null (nothing printed, nothing kept).
    FontFamily* Load(std::string const& path, int width, int height);
    // New resolution for every family, when the renderer's size changes.
    void SetDeviceResolution(int width, int height);
    // Deletes every family.
    void Clear();

    std::size_t Size() const { return m_Families.size(); }

private:
    std::map<std::string, std::unique_ptr<FontFamily>> m_Families;
};

} // namespace Render
