// The renderer's mesh slots: placing meshes, animating the animated ones,
// drawing them, and their objects' part in unloading (reading and keeping
// the meshes is the registry's). Part of Render::OpenGLGraphics.
#include "graphics/opengl/OpenGLGraphics.h"

#include "graphics/mesh/OpenGLAnimMesh.h"
#include "graphics/mesh/OpenGLAnimMeshObject.h"
#include "graphics/mesh/OpenGLMesh.h"
#include "graphics/mesh/OpenGLSortedMeshObject.h"
#include "graphics/mesh/OpenGLStaticMesh.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Render
{

namespace
{

// Handed to every mesh object that gets a list, which frees it through this
// when it is deleted.
void FreeDisplayList(int list, int count)
{
    // The count covers a run of consecutive names, which is how glGenLists hands out the block
    // CreatePartLists asks for; a single list is a run of one.
    glDeleteLists(static_cast<GLuint>(list), count);
}

// OpenGL applies the last call to a vertex first: scale along the mesh's own axes, then the turns
// about z, y and x, then the move to the position. Angles are in degrees. The result is multiplied
// onto the current matrix, so callers push before and pop after.
void Place(GraphicObject const& object)
{
    glTranslated(object.m_Position[0], object.m_Position[1], object.m_Position[2]);
    // A turn by 0 would multiply by the identity, so it is left out, also from the lists this is
    // recorded into.
    if (object.m_Rotation[0] != 0)
        glRotated(object.m_Rotation[0], 1, 0, 0);
    if (object.m_Rotation[1] != 0)
        glRotated(object.m_Rotation[1], 0, 1, 0);
    if (object.m_Rotation[2] != 0)
        glRotated(object.m_Rotation[2], 0, 0, 1);
    glScaled(object.m_Scale[0], object.m_Scale[1], object.m_Scale[2]);
}

// Texturing (when textured), face culling and the depth test, as every
// mesh object is drawn, and their undoing.
void BeginMeshState(bool textured)
{
    if (textured)
        glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glCullFace(GL_BACK);
}

// Needs the same flag BeginMeshState was given: with false after true, texturing would stay on for
// whatever is drawn next.
void EndMeshState(bool textured)
{
    if (textured)
        glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

// The object's texture bound and its placement on the current matrix;
// true when textured.
bool BeginPlacement(GraphicObject const& object, int textureID)
{
    // The resource id is itself the OpenGL texture name. Without a texture nothing is bound, and
    // an earlier binding does no harm because texturing is off for such an object.
    bool const textured = textureID != Graphics::NullResourceID;
    if (textured)
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textureID));
    // This push is left open for the caller to pop: RecordMeshGeometry does so itself, and
    // DrawSortedMesh and DrawAnimMesh go through EndObject.
    glPushMatrix();
    Place(object);
    return textured;
}

// The mesh state with the object's texture and placement; true when
// textured.
bool BeginObject(GraphicObject const& object, int textureID)
{
    bool const textured = textureID != Graphics::NullResourceID;
    BeginMeshState(textured);
    return BeginPlacement(object, textureID);
}

// Undoes BeginObject and takes the value it returned.
void EndObject(bool textured)
{
    glPopMatrix();
    EndMeshState(textured);
}

// Whole triangles only, and with a texture no more vertices than there are
// coordinates: GL would read past either array otherwise.
GLsizei TriangleVertices(std::size_t vertices, std::size_t texCoords, bool textured)
{
    // With 100 vertices and 98 coordinates, a textured mesh gives min 98, less the remainder 2, so
    // 96 vertices; untextured it gives 99.
    std::size_t count = textured ? std::min(vertices, texCoords) : vertices;
    return static_cast<GLsizei>(count - count % 3);
}

// The object's one list for the whole mesh, or 0 when it has none that OpenGL still knows.
GLuint WholeList(OpenGLMeshObject const& object)
{
    // The query guards against a number whose list has since been deleted. Callers treat 0 as the
    // sign to draw the object directly.
    GLuint const list = static_cast<GLuint>(object.m_DisplayList);
    return object.m_DisplayList != 0 && glIsList(list) ? list : 0;
}

bool Visible(ViewFrustum const& frustum, math::vector<double, 3> const& centre, double radius)
{
    return frustum.CheckSphere(centre[0], centre[1], centre[2], radius);
}

// The centre of the object's bound: the mesh's own centre once culling was
// fitted to it, else the object's position.
math::vector<double, 3> const& BoundCentre(OpenGLMeshObject const& object)
{
    return object.m_CullingOptimized ? object.m_Centre : object.m_Position;
}

// The object's model matrix, as OpenGL builds it.
math::matrix<double, 4> ModelMatrix(GraphicObject const& object)
{
    // OpenGL does the multiplication, so bounds computed from this matrix match what Place puts on
    // the screen. The matrix mode is saved and put back because SetCamera leaves GL_PROJECTION
    // current and other code relies on that.
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    Place(object);
    GLdouble columns[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, columns);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(mode));
    math::matrix<double, 4> model;
    // OpenGL stores matrices by column, while model is indexed by row and then column. Element 12,
    // the x of the translation, goes to model[0][3].
    for (int i = 0; i < 16; ++i)
        model[i % 4][i / 4] = columns[i];
    return model;
}

math::vector<double, 3> ToWorld(math::matrix<double, 4> const& model,
                                math::vector<float, 3> const& vertex)
{
    // The fourth coordinate of 1 is what makes the translation count.
    math::vector<double, 4> p =
        model * math::vector<double, 4>(vertex[0], vertex[1], vertex[2], 1.0);
    // Place builds only moves, turns and scales, which leave this at 1; the division matters for a
    // matrix with a projective part, and 0 is passed over to avoid dividing by it.
    if (p[3] != 0)
        for (std::size_t i = 0; i < 3; ++i)
            p[i] /= p[3];
    return math::vector<double, 3>(p[0], p[1], p[2]);
}

// A mesh of more triangles than twice this is drawn in parts of this many,
// each culled on its own.
int const Part_Triangles = 96;

} // namespace

MeshObject* OpenGLGraphics::CreateMeshObject(int meshID, int textureID, bool blended, bool sorted)
{
    // Triangle meshes are looked up first and static ones only when that fails, so exactly one of
    // the two pointers is set past the check below.
    OpenGLMesh* const mesh = FindMesh(meshID);
    OpenGLStaticMesh* const staticMesh = mesh ? nullptr : FindStaticMesh(meshID);
    if (!mesh && !staticMesh)
        throw BadResourceID();
    // Sorting needs a triangle list: a static mesh has only strips.
    if (sorted && !mesh)
        throw BadResourceID();
    // A texture given by the caller wins over the mesh's own. If the mesh has none either, the id
    // stays NullResourceID and the object is drawn untextured.
    int const texture = textureID != NullResourceID
                            ? textureID
                            : (mesh ? mesh->m_TextureID : staticMesh->m_TextureID);
    // Sorted takes precedence: the blended flag is not looked at for such an object.
    if (sorted)
    {
        OpenGLSortedMeshObject* const object = new OpenGLSortedMeshObject(meshID, texture, mesh);
        m_SortedMeshObjects.push_back(object);
        return object;
    }
    // No display list is made at this point. Until CreateMeshList or OptimizeCulling runs for the
    // object, drawing it takes the direct path of DrawUnlistedMesh.
    OpenGLMeshObject* const object = new OpenGLMeshObject(meshID, texture, mesh, staticMesh);
    (blended ? m_BlendedMeshObjects : m_MeshObjects).push_back(object);
    return object;
}

// The objects all get the same time and interpolation setting, and the frustum as it stands at
// this call, which DrawTerrain rebuilds later when the frame is drawn.
void OpenGLGraphics::UpdateAllAnimation(int time)
{
    for (OpenGLAnimMeshObject* object : m_AnimMeshObjects)
        object->Animate(time, m_UseInterpolation, m_Meshes, m_Frustum);
}

// Fits the object's bound to its mesh: a world-space box over the vertices under the present
// placement, then its centre, then the box relative to that centre. It ends by rebuilding the
// lists, since only an object with a fitted bound can be split into parts. Sorted objects get the
// bound too, but no list.
void OpenGLGraphics::OptimizeCulling(MeshObject* base)
{
    OpenGLMeshObject* const object = dynamic_cast<OpenGLMeshObject*>(base);
    if (!object)
        return;
    OpenGLMesh const* const mesh = FindMesh(object->m_ResourceID);
    OpenGLStaticMesh const* const staticMesh =
        mesh ? nullptr : FindStaticMesh(object->m_ResourceID);
    if (!mesh && !staticMesh)
        return;

    math::matrix<double, 4> const model = ModelMatrix(*object);
    bool first = true;
    auto const fold = [&](math::vector<float, 3> const& vertex)
    {
        math::vector<double, 3> const world = ToWorld(model, vertex);
        // The first vertex seeds both corners; starting from zero would pull the world's origin
        // into the box of a mesh that lies far from it.
        if (first)
        {
            object->m_BoxMin = object->m_BoxMax = world;
            first = false;
            return;
        }
        for (std::size_t i = 0; i < 3; ++i)
        {
            object->m_BoxMin[i] = std::min(object->m_BoxMin[i], world[i]);
            object->m_BoxMax[i] = std::max(object->m_BoxMax[i], world[i]);
        }
    };
    if (mesh)
        std::for_each(mesh->m_Vertices.begin(), mesh->m_Vertices.end(), fold);
    else
        for (auto const& strip : staticMesh->m_StripVertices)
            std::for_each(strip.begin(), strip.end(), fold);

    // The corners become offsets from the centre: x from 2 to 6 gives a centre of 4 and a box from
    // -2 to 2. The centre must be taken before the corners are shifted.
    object->m_Centre = object->m_BoxMin + (object->m_BoxMax - object->m_BoxMin) * 0.5;
    object->m_BoxMin -= object->m_Centre;
    object->m_BoxMax -= object->m_Centre;
    object->m_CullingOptimized = true;
    // The scale is the one already held. The call comes after the box, centre and flag are set, so
    // that anything SetScale derives from them sees the new bound.
    object->SetScale(object->m_Scale);
    // Must follow the flag: CreatePartLists returns at once while m_CullingOptimized is false.
    CreateMeshList(object);
}

// Replaces the object's lists with new ones. The placement and texture binding are recorded in
// them, so a later change to either shows only after another call. Sorted objects are refused
// because their triangle order changes with the eye, and a list would freeze it.
void OpenGLGraphics::CreateMeshList(OpenGLMeshObject* object)
{
    if (!object || dynamic_cast<OpenGLSortedMeshObject*>(object))
        return;
    // The old parts go before anything can fail below; otherwise CallMeshLists, which prefers
    // parts, would go on showing the old geometry.
    object->FreeParts();
    if (object->m_DisplayList != 0)
        glDeleteLists(static_cast<GLuint>(object->m_DisplayList), 1);
    object->m_DisplayList = static_cast<int>(glGenLists(1));
    // glGenLists gives 0 when it cannot make a list. The object is then drawn directly.
    if (object->m_DisplayList == 0)
        return;
    object->m_FreeDisplayList = &FreeDisplayList;
    // The registry is asked by id before the object's mesh pointer is followed, so nothing is
    // recorded from a mesh that has been unloaded.
    bool const present = object->m_IsStatic ? m_StaticMeshes.count(object->m_ResourceID) != 0
                                            : m_Meshes.count(object->m_ResourceID) != 0;
    if (!present)
    {
        // The empty list is given back and the number cleared; left in place, it would pass for a
        // valid list and the object would be drawn as nothing.
        glDeleteLists(static_cast<GLuint>(object->m_DisplayList), 1);
        object->m_DisplayList = 0;
        std::fputs("couldn't create list\n", stderr);
        return;
    }
    // Texturing is switched on outside the list, so drawing has to know how the list was recorded,
    // even if m_TextureID changes afterwards.
    object->m_ListTextured = object->m_TextureID != NullResourceID;
    // GL_COMPILE records without drawing. Vertex arrays are read while recording, so the list
    // holds a copy of the vertices and later changes to the mesh do not reach it.
    glNewList(static_cast<GLuint>(object->m_DisplayList), GL_COMPILE);
    RecordMeshGeometry(object, 0, -1);
    glEndList();
    // Comes after glEndList because OpenGL cannot record one list inside another.
    CreatePartLists(object);
}

// Splits a large mesh into ranges, then gives each range a list and a bounding sphere. The
// whole-mesh list remains beside them, and an early return here simply leaves the object to be
// drawn by it.
void OpenGLGraphics::CreatePartLists(OpenGLMeshObject* object)
{
    object->FreeParts();
    if (!object->m_CullingOptimized || (!object->m_Mesh && !object->m_StaticMesh))
        return;
    bool const textured = object->m_TextureID != NullResourceID;
    int const partVertices = 3 * Part_Triangles;
    // Each part as (first, count): vertices of a triangle list, or strips
    // of a static mesh gathered until they hold a part's worth of vertices.
    std::vector<std::pair<int, int>> ranges;
    int vertices = 0;
    if (object->m_Mesh)
    {
        OpenGLMesh const& mesh = *object->m_Mesh;
        // 1000 triangles are 3000 vertices, cut at every 288: ten full parts and an eleventh of
        // the last 120. As 288 is a multiple of 3, no triangle is cut in two.
        vertices = static_cast<int>(
            TriangleVertices(mesh.m_Vertices.size(), mesh.m_TexCoords.size(), textured));
        for (int first = 0; first < vertices; first += partVertices)
            ranges.emplace_back(first, std::min(partVertices, vertices - first));
    }
    else
    {
        auto const& strips = object->m_StaticMesh->m_StripVertices;
        int const count = static_cast<int>(strips.size());
        int first = 0;
        int held = 0;
        // Strips are never split, so a part may hold more than 288 vertices. Strips of 200, 100
        // and 300 give (0, 2) with 300 vertices and (2, 1) with 300. The last strip closes its
        // part however little it holds.
        for (int k = 0; k < count; ++k)
        {
            held += static_cast<int>(strips[k].size());
            vertices += static_cast<int>(strips[k].size());
            if (held >= partVertices || k + 1 == count)
            {
                ranges.emplace_back(first, k + 1 - first);
                first = k + 1;
                held = 0;
            }
        }
    }
    // Up to 576 vertices, the extra lists and sphere tests are not taken on. A single long strip
    // also ends here, since one part would cull no better than the whole.
    if (vertices <= 2 * partVertices || ranges.size() < 2)
        return;
    int const count = static_cast<int>(ranges.size());
    // One block of consecutive names, so part k has the list base + k and the block can be
    // described by its first name and count.
    GLuint const base = glGenLists(count);
    if (base == 0)
        return;
    object->m_PartLists = static_cast<int>(base);
    object->m_PartCount = count;
    // Has to be read before glNewList: inside a list the matrix calls would be recorded instead of
    // carried out, and the query would return the wrong matrix.
    math::matrix<double, 4> const model = ModelMatrix(*object);
    for (int k = 0; k < count; ++k)
    {
        int const first = ranges[static_cast<std::size_t>(k)].first;
        int const length = ranges[static_cast<std::size_t>(k)].second;
        bool empty = true;
        math::vector<double, 3> lower;
        math::vector<double, 3> upper;
        auto const fold = [&](math::vector<float, 3> const& vertex)
        {
            math::vector<double, 3> const world = ToWorld(model, vertex);
            if (empty)
            {
                lower = upper = world;
                empty = false;
                return;
            }
            for (std::size_t i = 0; i < 3; ++i)
            {
                lower[i] = std::min(lower[i], world[i]);
                upper[i] = std::max(upper[i], world[i]);
            }
        };
        if (object->m_Mesh)
            for (int v = first; v < first + length; ++v)
                fold(object->m_Mesh->m_Vertices[static_cast<std::size_t>(v)]);
        else
            for (int strip = first; strip < first + length; ++strip)
                for (auto const& vertex :
                     object->m_StaticMesh->m_StripVertices[static_cast<std::size_t>(strip)])
                    fold(vertex);
        // The sphere is centred on the part's box and reaches its corners: half extents of (3, 4,
        // 0) give a radius of 5. It lies in world space, as the frustum test expects, and so holds
        // for the placement recorded in the list.
        OpenGLMeshObject::Part part;
        part.m_Centre = (lower + upper) * 0.5;
        math::vector<double, 3> const half = (upper - lower) * 0.5;
        part.m_Radius = std::sqrt(math::inner(half, half));
        part.m_List = static_cast<int>(base) + k;
        glNewList(base + static_cast<GLuint>(k), GL_COMPILE);
        RecordMeshGeometry(object, first, length);
        glEndList();
        object->m_Parts.push_back(part);
    }
}

// All old lists are deleted before a new one is made. In a single pass, OpenGL could hand out a
// number that a later object still holds from before, and clearing that object would delete the
// new list.
void OpenGLGraphics::ReloadMeshLists()
{
    for (auto* list : {&m_MeshObjects, &m_BlendedMeshObjects})
    {
        for (OpenGLMeshObject* object : *list)
        {
            if (object->m_DisplayList != 0)
                glDeleteLists(static_cast<GLuint>(object->m_DisplayList), 1);
            object->m_DisplayList = 0;
            object->FreeParts();
        }
    }
    for (auto* list : {&m_MeshObjects, &m_BlendedMeshObjects})
        for (OpenGLMeshObject* object : *list)
            CreateMeshList(object);
}

// Wraps the switches round RecordMeshGeometry, which leaves them to its caller so that many lists
// can be called under one setting.
void OpenGLGraphics::DrawMeshGeometry(OpenGLMeshObject* object, int first, int count)
{
    bool const textured = object->m_TextureID != NullResourceID;
    BeginMeshState(textured);
    RecordMeshGeometry(object, first, count);
    EndMeshState(textured);
}

// Used both for recording lists and for drawing at once. The client array calls and pointers take
// effect immediately even while a list is recorded; only the binding, matrix calls and the draws'
// vertices enter the list.
void OpenGLGraphics::RecordMeshGeometry(OpenGLMeshObject* object, int first, int count)
{
    bool const textured = BeginPlacement(*object, object->m_TextureID);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (object->m_Mesh)
    {
        OpenGLMesh const& mesh = *object->m_Mesh;
        glVertexPointer(3, GL_FLOAT, 0, mesh.m_Vertices.data());
        if (textured)
        {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 0, mesh.m_TexCoords.data());
        }
        else
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        GLsizei const all =
            TriangleVertices(mesh.m_Vertices.size(), mesh.m_TexCoords.size(), textured);
        if (count < 0)
        {
            first = 0;
            count = all;
        }
        // A range reaching past the usable vertices draws nothing at all, rather than being
        // shortened.
        if (count > 0 && first >= 0 && first + count <= all)
            glDrawArrays(GL_TRIANGLES, first, count);
    }
    else if (object->m_StaticMesh)
    {
        OpenGLStaticMesh const& mesh = *object->m_StaticMesh;
        if (textured)
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        std::size_t const strips = mesh.m_StripVertices.size();
        // Here first and count are strips, not vertices, and a range too long is cut at the last
        // strip. A count below 0 takes them all.
        std::size_t const from = count < 0 ? 0 : static_cast<std::size_t>(std::max(first, 0));
        std::size_t const to =
            count < 0 ? strips : std::min(strips, from + static_cast<std::size_t>(count));
        for (std::size_t s = from; s < to; ++s)
        {
            std::vector<math::vector<float, 3>> const& vertices = mesh.m_StripVertices[s];
            glVertexPointer(3, GL_FLOAT, 0, vertices.data());
            if (textured)
                glTexCoordPointer(2, GL_FLOAT, 0, mesh.m_StripTexCoords[s].data());
            else
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            if (!vertices.empty())
                glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertices.size()));
        }
    }
    // Closes the push from BeginPlacement. In a list both are recorded, so calling it leaves the
    // matrix as it was.
    glPopMatrix();
}

void OpenGLGraphics::CallMeshLists(OpenGLMeshObject* object)
{
    if (!object->m_Parts.empty())
    {
        // The parts in their order, so that what shows is what the whole
        // list shows: a part out of view has no pixel in it.
        for (OpenGLMeshObject::Part const& part : object->m_Parts)
            if (Visible(m_Frustum, part.m_Centre, part.m_Radius))
                glCallList(static_cast<GLuint>(part.m_List));
        return;
    }
    // With no usable list this draws nothing; DrawMesh checks HasMeshLists first so that such an
    // object is drawn directly instead.
    if (GLuint const list = WholeList(*object))
        glCallList(list);
}

// Parts are tested first, which spares the query to OpenGL inside WholeList.
bool OpenGLGraphics::HasMeshLists(OpenGLMeshObject const* object)
{
    return !object->m_Parts.empty() || WholeList(*object) != 0;
}

// Accepts null, which lets DrawMesh and DrawSortedMesh pass their argument on unchecked.
bool OpenGLGraphics::InView(OpenGLMeshObject const* object) const
{
    return object && object->m_Visible &&
           Visible(m_Frustum, BoundCentre(*object), object->m_Radius);
}

void OpenGLGraphics::DrawMesh(OpenGLMeshObject* object)
{
    if (!InView(object))
        return;
    if (HasMeshLists(object))
    {
        // Follows the texturing the lists were recorded with, not the object's present texture id.
        BeginMeshState(object->m_ListTextured);
        CallMeshLists(object);
        EndMeshState(object->m_ListTextured);
        return;
    }
    DrawUnlistedMesh(object);
}

void OpenGLGraphics::DrawUnlistedMesh(OpenGLMeshObject* object)
{
    // The flag keeps an object that stays without a list from writing the message every frame.
    if (!object->m_MissingListReported)
    {
        std::fputs("List was not called\n", stderr);
        object->m_MissingListReported = true;
    }
    if (object->m_Mesh || object->m_StaticMesh)
        DrawMeshGeometry(object, 0, -1);
}

void OpenGLGraphics::DrawOpaqueMeshes()
{
    // Nearest first, part by part across all objects: what they hide then
    // fails the depth test before it is shaded. Draws equally far keep the
    // order their objects were made in and their parts' order.
    m_OpaqueOrder.clear();
    // The squared distance sorts the same way as the distance and needs no root: an offset of (3,
    // 4, 0) gives 25.
    auto const distance = [this](math::vector<double, 3> const& centre)
    {
        math::vector<double, 3> const d = centre - m_Camera.eye;
        return math::inner(d, d);
    };
    for (OpenGLMeshObject* object : m_MeshObjects)
    {
        if (!InView(object))
            continue;
        if (!object->m_Parts.empty())
        {
            for (OpenGLMeshObject::Part const& part : object->m_Parts)
                if (Visible(m_Frustum, part.m_Centre, part.m_Radius))
                    m_OpaqueOrder.push_back({distance(part.m_Centre), object, part.m_List});
            continue;
        }
        // A missing list is queued as 0 and still takes its turn by distance.
        m_OpaqueOrder.push_back(
            {distance(BoundCentre(*object)), object, static_cast<int>(WholeList(*object))});
    }
    std::stable_sort(m_OpaqueOrder.begin(), m_OpaqueOrder.end(),
                     [](OpaqueDraw const& a, OpaqueDraw const& b)
                     { return a.distance < b.distance; });
    // Culling and the depth test stay on through them all and texturing
    // changes only between a textured and an untextured object: every
    // switch makes OpenGL check its state again before the next draw.
    bool on = false;
    // Tells the texturing state only while on is true.
    bool textured = false;
    for (OpaqueDraw const& draw : m_OpaqueOrder)
    {
        OpenGLMeshObject* const object = draw.object;
        // The direct draw turns the mesh state on and off itself, so the running state is closed
        // first and begun afresh by the next listed draw. For textured, untextured, then unlisted,
        // the steps are: begin with texturing, switch texturing off, end, draw directly.
        if (draw.list == 0)
        {
            if (on)
                EndMeshState(textured);
            on = false;
            DrawUnlistedMesh(object);
            continue;
        }
        if (!on)
            BeginMeshState(object->m_ListTextured);
        else if (object->m_ListTextured != textured)
        {
            if (object->m_ListTextured)
                glEnable(GL_TEXTURE_2D);
            else
                glDisable(GL_TEXTURE_2D);
        }
        on = true;
        textured = object->m_ListTextured;
        glCallList(static_cast<GLuint>(draw.list));
    }
    if (on)
        EndMeshState(textured);
}

void OpenGLGraphics::DrawSortedMesh(OpenGLSortedMeshObject* object)
{
    if (!InView(object))
        return;
    bool const textured = BeginObject(*object, object->m_TextureID);
    // The eye in the mesh's own frame, which the placement turns z-up.
    math::vector<double, 3> e;
    for (std::size_t i = 0; i < 3; ++i)
        e[i] = m_Camera.eye[i] / object->m_Scale[i];
    // Sorting comes before the array pointers are taken, so that they refer to the vertices in
    // this view's order.
    object->sort(math::vector<double, 3>(e[0], -e[2], -e[1]));
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, object->m_SortedVertices.data());
    if (textured)
    {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, object->m_SortedTexCoords.data());
    }
    else
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    GLsizei const count = TriangleVertices(object->m_SortedVertices.size(),
                                           object->m_SortedTexCoords.size(), textured);
    if (count > 0)
        glDrawArrays(GL_TRIANGLES, 0, count);
    EndObject(textured);
}

// Draws from the object's own skinned positions, which change as it is animated, so no display
// list is used. The mesh supplies the strips, indices and texture coordinates.
void OpenGLGraphics::DrawAnimMesh(OpenGLAnimMeshObject* object)
{
    if (!object || !object->m_Visible)
        return;
    if (!Visible(m_Frustum, object->m_Position, object->m_Radius))
        return;
    // Looked up by id at each draw, so an object whose mesh is no longer registered shows nothing.
    auto const found = m_Meshes.find(object->m_ResourceID);
    if (found == m_Meshes.end())
        return;
    OpenGLAnimMesh const* const mesh = dynamic_cast<OpenGLAnimMesh const*>(found->second);
    // The strips index the skinned positions through the mesh's position indices, so the two
    // arrays must match in length; an object not yet skinned is passed over.
    if (!mesh || object->m_Skinned.size() != mesh->m_Positions.size())
        return;
    bool const textured = BeginObject(*object, object->m_TextureID);
    for (std::vector<int> const& strip : mesh->m_Strips)
    {
        glBegin(GL_TRIANGLE_STRIP);
        for (int corner : strip)
        {
            // A corner has separate indices for its texture coordinate and its position, which one
            // array index could not express. The coordinate must come first, because glVertex
            // emits the vertex with the values current at that moment.
            if (textured)
                glTexCoord2fv(mesh->m_UVs[mesh->m_UVIndex[corner]].data());
            glVertex3fv(object->m_Skinned[mesh->m_PositionIndex[corner]].data());
        }
        glEnd();
    }
    EndObject(textured);
}

// Mesh objects hold plain pointers to their mesh, so they have to be deleted before it is.
// Animated objects are not handled in this function.
void OpenGLGraphics::RemoveObjectsOfMesh(int id)
{
    auto const shows = [id](GraphicObject const* object) { return object->m_ResourceID == id; };
    RemoveAndDeleteIf(m_BlendedMeshObjects, shows);
    RemoveAndDeleteIf(m_MeshObjects, shows);
    RemoveAndDeleteIf(m_SortedMeshObjects, shows);
}

// Objects go before the registry's meshes, for they point into them.
void OpenGLGraphics::FreeMeshes()
{
    DeleteAll(m_MeshObjects);
    DeleteAll(m_BlendedMeshObjects);
    DeleteAll(m_SortedMeshObjects);
    FreeMeshRegistry();
}

} // namespace Render
