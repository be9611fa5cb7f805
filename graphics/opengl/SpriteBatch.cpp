#include "graphics/opengl/SpriteBatch.h"

#include "graphics/opengl/CornerTurn.h"
#include "graphics/opengl/TexturedArrays.h"
#include "graphics/scene/Sprite.h"

#include <GL/glew.h>

#include <algorithm>
#include <limits>

namespace Render
{

namespace
{
// The overlay's camera distance from its plane.
constexpr double CameraDistance = 10.0;
// A margin of a tenth of a pixel of the tallest window in common use (about 0.001 overlay
// units), far above the rounding of the corners, so that two sprites that merely touch or
// round onto the same pixel count as overlapping.
constexpr double Margin = 11.547 / 1200.0 * 0.1;
} // namespace

bool SpriteBatch::RunState::operator==(RunState const& other) const
{
    if (texture != other.texture || blend != other.blend || useColor != other.useColor ||
        triangles != other.triangles || flat != other.flat || (flat && rgba != other.rgba))
        return false;
    // Sprites that draw untinted leave the colour white, whatever their own holds.
    return !useColor ||
           (color[0] == other.color[0] && color[1] == other.color[1] && color[2] == other.color[2]);
}

bool SpriteBatch::Box::Overlaps(Box const& other) const
{
    return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
}

void SpriteBatch::Box::Include(Box const& other)
{
    left = std::min(left, other.left);
    bottom = std::min(bottom, other.bottom);
    right = std::max(right, other.right);
    top = std::max(top, other.top);
}

bool SpriteBatch::Run::Overlaps(Box const& box) const
{
    if (!bounds.Overlaps(box))
        return false;
    return std::any_of(boxes.begin(), boxes.end(),
                       [&box](Box const& other) { return other.Overlaps(box); });
}

bool SpriteBatch::Add(Texture::OpenGLSprite const& sprite, std::uint32_t const* oneColour)
{
    using Texture::SpriteObject;
    int const mode = sprite.m_DrawMode;
    bool const quad = mode == SpriteObject::Quad_Draw;
    if (!sprite.m_Visible ||
        (!quad && (mode < SpriteObject::Top_Left || mode > SpriteObject::Top_Right)))
        return false;

    RunState state;
    state.texture = oneColour ? 0 : sprite.m_ResourceID;
    state.flat = oneColour != nullptr;
    state.rgba = oneColour ? *oneColour : 0;
    state.blend = sprite.m_Blend;
    state.useColor = sprite.m_UseColor;
    for (int i = 0; i < 3; ++i)
        state.color[i] = sprite.m_Color[i];
    state.triangles = !quad;

    // The corners in the cyclic order the draw modes start from, scaled, turned about z, then
    // y, then x (the order the matrix applies them to a vertex), then moved.
    static const double corners[4][2] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
    CornerTurn const turn(sprite.m_Rotation[0], sprite.m_Rotation[1], sprite.m_Rotation[2]);
    int const count = quad ? 4 : 3;
    float placed[4][5];
    double const infinity = std::numeric_limits<double>::infinity();
    Box box{infinity, infinity, -infinity, -infinity};
    for (int k = 0; k < count; ++k)
    {
        int const c = quad ? k : (mode + k) % 4;
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        turn.Apply(corners[c][0] * sprite.m_Scale[0], corners[c][1] * sprite.m_Scale[1], x, y, z);
        x += sprite.m_Position[0];
        y += sprite.m_Position[1];
        placed[k][0] = static_cast<float>(x);
        placed[k][1] = static_cast<float>(y);
        placed[k][2] = static_cast<float>(z);
        placed[k][3] = static_cast<float>(sprite.m_TexCoords[c][0]);
        placed[k][4] = static_cast<float>(sprite.m_TexCoords[c][1]);
        // Where the corner shows in the overlay plane; one near or behind the camera could
        // show anywhere.
        double const depth = CameraDistance - z;
        if (depth < 1.0)
        {
            box = Box{-infinity, -infinity, infinity, infinity};
            continue;
        }
        double const seen = CameraDistance / depth;
        box.Include(Box{x * seen, y * seen, x * seen, y * seen});
    }
    box.left -= Margin;
    box.bottom -= Margin;
    box.right += Margin;
    box.top += Margin;

    // The latest run of the same state that no run started after it overlaps, else a new one.
    Run* target = nullptr;
    for (std::size_t r = m_Used; r-- > 0;)
    {
        Run& run = m_Runs[r];
        if (run.state == state)
        {
            target = &run;
            break;
        }
        if (run.Overlaps(box))
            break;
    }
    if (!target)
    {
        if (m_Used == m_Runs.size())
            m_Runs.emplace_back();
        target = &m_Runs[m_Used++];
        target->state = state;
        target->vertices.clear();
        target->texCoords.clear();
        target->boxes.clear();
        target->bounds = box;
    }
    for (int k = 0; k < count; ++k)
    {
        target->vertices.insert(target->vertices.end(), placed[k], placed[k] + 3);
        target->texCoords.insert(target->texCoords.end(), placed[k] + 3, placed[k] + 5);
    }
    target->boxes.push_back(box);
    target->bounds.Include(box);
    return true;
}

void SpriteBatch::Flush()
{
    for (std::size_t r = 0; r < m_Used; ++r)
        DrawRun(m_Runs[r]);
    m_Used = 0;
}

void SpriteBatch::DrawRun(Run const& run)
{
    RunState const& state = run.state;
    if (state.flat)
        glColor4ub(static_cast<GLubyte>(state.rgba), static_cast<GLubyte>(state.rgba >> 8),
                   static_cast<GLubyte>(state.rgba >> 16), static_cast<GLubyte>(state.rgba >> 24));
    else
    {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(state.texture));
    }
    if (state.useColor)
    {
        glColor3f(state.color[0], state.color[1], state.color[2]);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    if (state.blend)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glAlphaFunc(GL_GREATER, 0.01f);
        glEnable(GL_ALPHA_TEST);
    }
    DrawTexturedArrays(state.triangles ? GL_TRIANGLES : GL_QUADS, run.vertices.data(),
                       run.texCoords.data(), static_cast<GLsizei>(run.vertices.size() / 3));
    ++m_DrawCount;
    if (state.useColor)
    {
        glColor3f(1, 1, 1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    if (state.blend)
    {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
    }
    if (state.flat)
        glColor4f(1, 1, 1, 1);
    glDisable(GL_TEXTURE_2D);
}

} // namespace Render
