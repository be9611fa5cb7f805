// Feeds arbitrary bytes to the world section reader on the null renderer.
// Whatever the text, the read must end with a world object, null or
// Render::Graphics::BadSize, leave no mesh of a failed section loaded, and
// delete cleanly afterwards.
//
// The seeds name the small ground mesh of tests/fuzz/fixtures (32 triangles,
// enough for the ground's tree to split): the mesh files themselves are the
// mesh reader's target, and the shipped-size fixture meshes here only parsed
// the same thousand numbers again for every mention, a few milliseconds each.
#include "graphics/Graphics.h"
#include "graphics/null/NullGraphics.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A fresh renderer each run, so what one section loads cannot pile up.
    Render::NullGraphics* const graphics = Render::NullGraphics::Create();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Render::WorldObject* world = nullptr;
    try
    {
        world = graphics->CreateWorldObject(in);
    }
    catch (const Render::Graphics::BadSize&)
    {
    }
    // Only a texture index written twice may leave a texture behind (the
    // earlier one); a mesh never stays.
    if (!world && !graphics->Meshes().empty())
        std::abort();
    graphics->DeleteObject(world);
    if (!graphics->Meshes().empty())
        std::abort();
    Render::Graphics::Destroy();
    return 0;
}
