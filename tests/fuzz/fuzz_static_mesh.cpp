// Feeds arbitrary bytes to the static (strip) and dynamic (triangle list)
// mesh readers and to the geometry block reader. Whatever the text, reading
// ends with the stream's flags, never a crash or an allocation the text does
// not pay for; the triangle list built from a geometry block stays inside
// the block's lists.
#include "graphics/mesh/OpenGLMesh.h"
#include "graphics/mesh/OpenGLMeshData.h"
#include "graphics/mesh/OpenGLStaticMesh.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string const text(reinterpret_cast<const char*>(data), size);
    {
        std::istringstream in(text);
        Render::OpenGLStaticMesh mesh;
        in >> mesh;
        if (mesh.m_StripVertices.size() != mesh.m_StripTexCoords.size())
            std::abort();
        for (std::size_t s = 0; s < mesh.m_StripVertices.size(); ++s)
            if (mesh.m_StripVertices[s].size() != mesh.m_StripTexCoords[s].size())
                std::abort();
    }
    {
        std::istringstream in(text);
        Render::OpenGLMesh mesh;
        in >> mesh;
    }
    {
        std::istringstream in(text);
        Render::OpenGLMeshData block;
        in >> block;
        Render::OpenGLMesh mesh;
        mesh.UseMeshData(block);
        if (mesh.m_Vertices.size() != mesh.m_TexCoords.size() || mesh.m_Vertices.size() % 3 != 0)
            std::abort();
    }
    return 0;
}
