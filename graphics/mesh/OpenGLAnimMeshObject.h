// Render::OpenGLAnimMeshObject: an animated mesh placed in the scene, every
// player character. Game code writes the public animation members of
// Render::AnimMeshObject (m_Animation, m_NextAnimation, m_Speed,
// m_EndCallback) and the placement members; once a frame the renderer's
// UpdateAllAnimation hands each object the game clock through Animate.
//
// Timing: key frames are 33.333332 ms apart. An animation ends when its
// elapsed time (scaled by m_Speed) reaches its frame count; then the queued
// m_NextAnimation takes over from its first frame. Queued equal to the one
// playing, it loops and the callback is not called; otherwise the callback
// is called once with 0 and cleared. A change of m_Animation restarts the
// clock at the next update; a change of m_Speed keeps the current frame.
// Without interpolation an object is updated at most once per key frame
// period; with it, at every call. Only objects inside the frustum get a new
// skin; the others advance their clock and keep their last pose.
//
// Limits the data may break without harm: an animation index out of range
// or an animation without frames holds the pose (its end still queues the
// next one); a track shorter than the animation's first track holds at its
// last frame; a speed of 0 holds the pose; progress before the start (a
// clock that went back, or a negative speed) shows the first frame.
//
// m_Skinned has one entry per position of the mesh, indexed like the mesh's
// m_Positions. The object does not own the mesh or the callback.
//
// The name stays as the renderers and the tests know it; the class calls
// no OpenGL.
#pragma once

#include "graphics/GraphicObject.h"

#include <map>
#include <vector>

namespace Render
{

class OpenGLMesh;
class OpenGLAnimMesh;
class ViewFrustum;

class OpenGLAnimMeshObject : public AnimMeshObject
{
public:
    // The key frame period in ms, as a float and as the double the frame
    // arithmetic uses.
    static constexpr float FramePeriod = 33.333332f;
    static constexpr double FramePeriodD = 33.33333206176758;

    // Box and skin sized from the mesh; animation 0 queued behind itself.
    OpenGLAnimMeshObject(int meshID, int textureID, OpenGLAnimMesh const& mesh);

    void SetScale(math::vector<double, 3> const& scale) override;

    // One update at game time `now` (ms). The mesh is looked up in `meshes`
    // by m_ResourceID; an object whose mesh is gone only keeps its clock.
    void Animate(int now, bool useInterpolation, std::map<int, OpenGLMesh*> const& meshes,
                 ViewFrustum const& frustum);

    int m_LastAnimation;
    double m_LastSpeed;
    std::vector<math::vector<float, 3>> m_Skinned;
    int m_StartTime;
    int m_LastUpdate;
    double m_Radius;
    math::vector<double, 3> m_BoxMin;
    math::vector<double, 3> m_BoxMax;

private:
    void Skin(OpenGLAnimMesh const& mesh, int frame, float t, bool useInterpolation);
};

} // namespace Render
