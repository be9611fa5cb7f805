#include "graphics/scene/OpenGLWorldObject.h"

#include "graphics/mesh/OpenGLMesh.h"
#include "graphics/scene/QuadNode.h"

#include <algorithm>
#include <cmath>

namespace Render
{

namespace
{

double const Full_Turn = 6.283185307179586;

// Deeper than any real ground needs (a leaf of 18 under 16 levels of
// quarters would hold billions of triangles), shallow enough for the stack.
int const Max_Tree_Depth = 32;

// A mirrored sky box shows the picture r times on each half of the cylinder,
// r the integer part of repeat; that needs an even count of segments whose
// half r divides. A repeat below 1 never allows it.
bool MirroredLayoutFits(int segments, double repeat)
{
    double const r = std::trunc(repeat);
    if (segments % 2 != 0 || !(r >= 1.0))
        return false;
    return std::fmod(static_cast<double>(segments / 2), r) == 0.0;
}

} // namespace

OpenGLWorldObject::OpenGLWorldObject(int resourceID, int skyBoxTexture, int floorTexture)
    : WorldObject(resourceID, skyBoxTexture, floorTexture), m_QuadTree(nullptr)
{
    SetupSkyBox(m_SkyBoxSegments, m_SkyBoxRepeat, false);
}

OpenGLWorldObject::~OpenGLWorldObject()
{
    delete m_QuadTree;
}

void OpenGLWorldObject::SetupSkyBox(int segments, double repeat, bool mirrored)
{
    if (segments <= 2)
        return;
    m_SkyBoxVertices.clear();
    m_SkyBoxTriangles.clear();
    double const step = Full_Turn / segments;
    using vec3 = math::vector<double, 3>;
    using tri = math::vector<int, 3>;
    // A column is a bottom and a top vertex at one angle; a segment is the
    // quad between the column starting at vertex `first` and the next one.
    auto const addColumn = [this](double angle)
    {
        m_SkyBoxVertices.push_back(vec3(std::cos(angle), 0.0, std::sin(angle)));
        m_SkyBoxVertices.push_back(vec3(std::cos(angle), 1.0, std::sin(angle)));
    };
    auto const addSegment = [this](int first)
    {
        m_SkyBoxTriangles.push_back(tri(first + 1, first, first + 2));
        m_SkyBoxTriangles.push_back(tri(first + 2, first + 3, first + 1));
    };

    if (mirrored && MirroredLayoutFits(segments, repeat))
    {
        // Every segment has its own two columns.
        for (int i = 0; i < segments; ++i)
        {
            addColumn(i * step);
            // The last segment closes exactly at angle 0.
            addColumn(i + 1 < segments ? (i + 1) * step : 0.0);
        }
        for (int i = 0; i < segments; ++i)
            addSegment(4 * i);
        m_SkyBoxMirrored = true;
    }
    else
    {
        // One column more than segments: the last lies on the first, at the
        // full turn, so that u can end at the whole repeat count.
        for (int i = 0; i <= segments; ++i)
            addColumn(i * step);
        for (int i = 0; i < segments; ++i)
            addSegment(2 * i);
        m_SkyBoxMirrored = false;
    }
    m_SkyBoxSegments = segments;
    RemapSkyBoxTexture(repeat);
}

void OpenGLWorldObject::RemapSkyBoxTexture(double repeat)
{
    if (repeat <= 0)
        repeat = m_SkyBoxSegments;
    if (m_SkyBoxMirrored && !MirroredLayoutFits(m_SkyBoxSegments, repeat))
        return;
    m_SkyBoxTexCoords.clear();
    using vec2 = math::vector<double, 2>;

    if (!m_SkyBoxMirrored)
    {
        double const step = repeat / m_SkyBoxSegments;
        double u = 0.0;
        for (int i = 0; i <= m_SkyBoxSegments; ++i)
        {
            m_SkyBoxTexCoords.push_back(vec2(u, m_SkyBoxV[V_Lower_Point]));
            m_SkyBoxTexCoords.push_back(vec2(u, m_SkyBoxV[V_Upper_Point]));
            u += step;
        }
    }
    else
    {
        int const half = m_SkyBoxSegments / 2;
        double const step = std::trunc(repeat) / half;
        double u = 0.0;
        bool rising = true;
        for (int i = 0; i < m_SkyBoxSegments; ++i)
        {
            if (rising)
            {
                m_SkyBoxTexCoords.push_back(vec2(u, 0.0));
                m_SkyBoxTexCoords.push_back(vec2(u, 1.0));
                u += step;
                m_SkyBoxTexCoords.push_back(vec2(u, 0.0));
                m_SkyBoxTexCoords.push_back(vec2(u, 1.0));
                if (u >= 0.9999)
                {
                    rising = false;
                    u = 1.0;
                }
            }
            else
            {
                // Falling copies are upside down as well as reversed.
                m_SkyBoxTexCoords.push_back(vec2(u, 1.0));
                m_SkyBoxTexCoords.push_back(vec2(u, 0.0));
                u -= step;
                m_SkyBoxTexCoords.push_back(vec2(u, 1.0));
                m_SkyBoxTexCoords.push_back(vec2(u, 0.0));
                if (u < 0.0001)
                {
                    rising = true;
                    u = 0.0;
                }
            }
        }
    }
    m_SkyBoxRepeat = repeat;
}

QuadNode* OpenGLWorldObject::CreateQuadNode(std::vector<int> const& faceStarts,
                                            std::vector<math::vector<float, 3>> const& vertices)
{
    return CreateQuadNode(faceStarts, vertices, 0);
}

QuadNode* OpenGLWorldObject::CreateQuadNode(std::vector<int> const& faceStarts,
                                            std::vector<math::vector<float, 3>> const& vertices,
                                            int depth)
{
    if (faceStarts.empty())
        return nullptr;
    using vec3 = math::vector<double, 3>;

    // The box of one triangle, widened into lower and upper.
    auto const widen = [&vertices](int face, vec3& lower, vec3& upper)
    {
        for (int j = 0; j < 3; ++j)
        {
            vec3 const corner(vertices[face + j]);
            for (std::size_t axis = 0; axis < 3; ++axis)
            {
                lower[axis] = std::min(lower[axis], corner[axis]);
                upper[axis] = std::max(upper[axis], corner[axis]);
            }
        }
    };

    QuadNode* const node = new QuadNode();
    vec3 lower(vertices[faceStarts.front()]);
    vec3 upper = lower;
    for (int face : faceStarts)
        widen(face, lower, upper);
    node->m_Lower = lower;
    node->m_Upper = upper;
    node->m_Centre = (lower + upper) * 0.5;

    if (faceStarts.size() <= static_cast<std::size_t>(Max_Leaf_Triangles) ||
        depth >= Max_Tree_Depth)
    {
        node->m_FaceStarts = faceStarts;
        return node;
    }

    // Only x and y split: the level turns the ground so that they span it.
    std::vector<int> quarters[4];
    for (int face : faceStarts)
    {
        vec3 own(vertices[face]);
        vec3 ownUpper = own;
        widen(face, own, ownUpper);
        vec3 const d = (own + ownUpper) * 0.5 - node->m_Centre;
        int quarter = 3;
        if (d[0] > 0 && d[1] > 0)
            quarter = 0;
        else if (d[0] < 0 && d[1] > 0)
            quarter = 2;
        else if (d[0] > 0 && d[1] < 0)
            quarter = 1;
        quarters[quarter].push_back(face);
    }
    // Triangles that all fall into one quarter (their centres coincide, say)
    // would be split again and again; they stay together in this leaf.
    for (std::vector<int> const& quarter : quarters)
    {
        if (quarter.size() == faceStarts.size())
        {
            node->m_FaceStarts = faceStarts;
            return node;
        }
    }
    for (int k = 0; k < 4; ++k)
        node->m_Children[k] = CreateQuadNode(quarters[k], vertices, depth + 1);
    node->m_IsLeaf = false;
    return node;
}

namespace
{

// Every whole triangle of the mesh: a trailing one or two corners are no
// triangle.
std::vector<int> FaceStarts(OpenGLMesh const& mesh)
{
    std::vector<int> starts;
    std::size_t const corners = mesh.m_Vertices.size();
    starts.reserve(corners / 3);
    for (std::size_t f = 0; f + 3 <= corners; f += 3)
        starts.push_back(static_cast<int>(f));
    return starts;
}

} // namespace

QuadNode* OpenGLWorldObject::CreateQaudTreeForMesh(OpenGLMesh* mesh)
{
    if (!mesh)
        return nullptr;
    QuadNode* const root = CreateQuadNode(FaceStarts(*mesh), mesh->m_Vertices);
    if (root)
        root->m_IsMeshRoot = true;
    return root;
}

void OpenGLWorldObject::CreateQuadTreeFromMesh(OpenGLMesh* mesh)
{
    if (!mesh)
        return;
    delete m_QuadTree;
    m_QuadTree = nullptr;
    m_QuadTree = CreateQuadNode(FaceStarts(*mesh), mesh->m_Vertices);
}

} // namespace Render
