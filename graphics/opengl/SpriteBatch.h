// Render::SpriteBatch: the overlay's sprites drawn in runs, one vertex array and one draw call
// per run of sprites that share a texture and draw state.
//
// A software OpenGL driver spends far more on each sprite's matrix push, begin/end and state
// changes than on its pixels, and allocates a vertex buffer for each begin/end pair, which made
// GUI frames slow and unsteady. The batch places and turns every sprite's corners itself, as
// the renderer's DrawSprite would with the model-view matrix (push, translate, the rotations
// about x, y and z when not 0, scale, pop), so a run shows the same pixels, up to the rounding
// of the edges and of the texture filtering, in the same order.
//
// Order: within one draw call primitives are drawn in turn, so later sprites still blend over
// earlier ones. A sprite may also join an earlier run of its state, and so be drawn before
// sprites added between, when it overlaps none of those: where nothing overlaps, the order
// shows nowhere. Overlap is judged on the sprites' boxes in the overlay plane, as the
// overlay's camera sees them, widened by a margin; a sprite turned so far that it reaches the
// camera overlaps everything.
//
// Contract: Add the sprites in drawing order, then Flush; Flush also before anything else is
// drawn in between (overlay particles), and at the end of the overlay. A run's state is its
// texture (or the one colour it is drawn in untextured), blending, tint (its colour when it
// uses one) and primitive (square or one triangle). Invisible sprites and draw modes that show
// nothing are skipped. Only overlay sprites (z taken as 0, seen from (0, 0, 10)) are meant for it.
// Each run switches on texturing, its tint and its blending and switches them off again (the colour
// back to white), as DrawSprite does; a tinted run modulates the texture by its colour and leaves
// the texture taken as it is (GL_REPLACE), as the renderer draws with the colour white. Flush needs
// the renderer's OpenGL context. The arrays are kept between frames, so that a steady overlay
// allocates nothing per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Render
{
namespace Texture
{
class OpenGLSprite;
}

class SpriteBatch
{
public:
    // False when the sprite shows nothing and was left out. With `oneColour` (R in the lowest
    // byte, then G, B and A) the sprite is drawn untextured in that colour: for a sprite whose
    // texels are all that colour where filtering takes them, which then shows the same.
    bool Add(Texture::OpenGLSprite const& sprite, std::uint32_t const* oneColour = nullptr);
    // Draws the runs gathered, in the order they were started, and empties the batch.
    void Flush();
    // Draw calls made since the last ResetDrawCount (for tests and benchmarks).
    int DrawCount() const { return m_DrawCount; }
    void ResetDrawCount() { m_DrawCount = 0; }

private:
    struct RunState
    {
        int texture = 0;
        bool blend = false;
        bool useColor = false;
        float color[3] = {1.0f, 1.0f, 1.0f};
        bool triangles = false;
        // Untextured (texture 0) in this colour.
        bool flat = false;
        std::uint32_t rgba = 0;

        bool operator==(RunState const& other) const;
    };

    // What a sprite covers in the overlay plane, widened by the margin.
    struct Box
    {
        double left, bottom, right, top;

        bool Overlaps(Box const& other) const;
        void Include(Box const& other);
    };

    struct Run
    {
        RunState state;
        std::vector<float> vertices;  // x, y, z per corner
        std::vector<float> texCoords; // s, t per corner
        std::vector<Box> boxes;
        Box bounds;

        bool Overlaps(Box const& box) const;
    };

    void DrawRun(Run const& run);

    // m_Runs[0, m_Used) are this frame's; the rest keep their storage for the next.
    std::vector<Run> m_Runs;
    std::size_t m_Used = 0;
    int m_DrawCount = 0;
};

} // namespace Render
