// Feeds arbitrary bytes to the animated mesh reader on the null renderer,
// then plays every animation of a mesh that loads, so that the bind pose,
// the skinning and the frame arithmetic meet whatever indices, counts and
// frames the text holds. Animation files are named inside the text; the
// seeds name the ones in the animation target's corpus (paths from the
// repository root, where the fuzz runs start).
#include "graphics/Graphics.h"
#include "graphics/mesh/OpenGLAnimMesh.h"
#include "graphics/null/NullGraphics.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Render::NullGraphics* const graphics = Render::NullGraphics::Create();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    int const id = graphics->LoadAnimMesh(in);
    if (id != Render::Graphics::NullResourceID)
    {
        auto const* const mesh =
            dynamic_cast<Render::OpenGLAnimMesh const*>(graphics->Meshes().at(id));
        Render::AnimMeshObject* const object = graphics->CreateAnimMeshObject(id, -1);
        int const animations = static_cast<int>(mesh->m_Animations.size());
        int time = 0;
        for (int a = -1; a <= animations; ++a)
        {
            object->m_Animation = a;
            object->m_NextAnimation = a + 1;
            for (int step = 0; step < 4; ++step)
            {
                time += 700;
                graphics->UpdateAllAnimation(time);
            }
        }
        graphics->UseInterpolation(false);
        graphics->UpdateAllAnimation(time + 5000);
    }
    Render::Graphics::Destroy();
    return 0;
}
