/*
 * Advances one animated character per call and rebuilds its skin. Animate turns the game clock
 * into a frame number and a fraction, hands over to the queued animation at the end, and calls
 * Skin once the clock, mesh and frustum checks have passed. m_StartTime, m_LastAnimation and
 * m_LastSpeed carry over between calls, so a change made from outside is noticed at the next
 * update.
 */
#include "graphics/mesh/OpenGLAnimMeshObject.h"

#include "graphics/mesh/OpenGLAnimMesh.h"
#include "graphics/scene/ViewFrustum.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Render
{

namespace
{
int ClampToInt(long long value)
{
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}
} // namespace

OpenGLAnimMeshObject::OpenGLAnimMeshObject(int meshID, int textureID, OpenGLAnimMesh const& mesh)
    : AnimMeshObject(meshID), m_LastAnimation(-1), m_LastSpeed(1.0),
      m_Skinned(mesh.m_Positions.size()), m_StartTime(0), m_LastUpdate(0), m_Radius(1.0),
      m_BoxMin(mesh.m_Min), m_BoxMax(mesh.m_Max)
{
    m_TextureID = textureID;
    m_Scale = math::vector<double, 3>(1.0, 1.0, 1.0);
    OpenGLAnimMeshObject::SetScale(m_Scale);
}

// The radius is the longer of the distances from the origin to the scaled m_BoxMin and m_BoxMax:
// corners (-1, 0, -1) and (1, 2, 1) at scale 1 give squares 2 and 6, so about 2.45.
void OpenGLAnimMeshObject::SetScale(math::vector<double, 3> const& scale)
{
    m_Scale = scale;
    math::vector<double, 3> const a = scale * m_BoxMin;
    math::vector<double, 3> const b = scale * m_BoxMax;
    m_Radius = std::sqrt(std::max(math::inner(a, a), math::inner(b, b)));
}

void OpenGLAnimMeshObject::Animate(int now, bool useInterpolation,
                                   std::map<int, OpenGLMesh*> const& meshes,
                                   ViewFrustum const& frustum)
{
    // Also true on the update after an animation ended, since the switch below leaves
    // m_LastAnimation alone; the new animation's time counts from that update.
    if (m_Animation != m_LastAnimation)
    {
        m_LastAnimation = m_Animation;
        m_StartTime = now;
    }
    long long const sinceUpdate = std::llabs(static_cast<long long>(now) - m_LastUpdate);
    if (static_cast<float>(sinceUpdate) < FramePeriod && !useInterpolation)
        return;
    m_LastUpdate = now;
    long long elapsed = static_cast<long long>(now) - m_StartTime;

    // A speed of 0 holds the pose; the rescale waits until it moves again.
    if (m_Speed == 0.0)
        return;
    if (m_Speed != m_LastSpeed)
    {
        // Keep the animation where it is: the elapsed time at the new speed
        // that reaches the same place.
        double scaled = m_LastSpeed / m_Speed * static_cast<double>(elapsed);
        // Going from speed 1 to 2 at 300 ms gives 150, and 150 x 2 is the same place. NaN is
        // caught first because the clamp would turn it into 1e9.
        if (std::isnan(scaled))
            scaled = 0.0;
        scaled = std::max(-1e9, std::min(1e9, scaled));
        elapsed = static_cast<long long>(scaled);
        m_StartTime = ClampToInt(static_cast<long long>(now) - elapsed);
        elapsed = static_cast<long long>(now) - m_StartTime;
        m_LastSpeed = m_Speed;
    }

    auto const found = meshes.find(m_ResourceID);
    if (found == meshes.end())
        return;
    OpenGLAnimMesh const* const mesh = dynamic_cast<OpenGLAnimMesh const*>(found->second);
    if (!mesh)
        return;

    // Progress in frames; before the start it is the first frame.
    double const scaledTime = static_cast<double>(elapsed) * m_Speed;
    double progress = scaledTime / FramePeriodD;
    if (!(progress > 0.0))
        progress = 0.0;
    double const whole = std::trunc(progress);

    int count = mesh->FrameCount(m_Animation);
    int frame = 0;
    // An empty animation has count 0 and so ends at once. The comparison is made in double, before
    // any cast to int.
    if (whole >= count)
    {
        int const old = m_Animation;
        m_Animation = m_NextAnimation;
        if (m_Animation == old)
        {
            if (count == 0)
                return;
            // m_StartTime does not move on a loop, so whole keeps growing: 23 in a 10-frame
            // animation shows frame 3.
            frame = static_cast<int>(std::fmod(whole, static_cast<double>(count)));
        }
        else
        {
            // Cleared before the call, so a callback may queue another one.
            utility::function::ufunobj<void, void>* const callback = m_EndCallback;
            m_EndCallback = nullptr;
            if (callback)
                (*callback)(0);
            frame = 0;
        }
    }
    else
        frame = static_cast<int>(whole);

    if (!frustum.CheckSphere(m_Position[0], m_Position[1], m_Position[2], m_Radius))
        return;

    // The switch or the callback may have changed m_Animation, so the count is read again; Skin
    // divides by it and needs it above 0.
    count = mesh->FrameCount(m_Animation);
    if (count <= 0)
        return;
    frame = std::min(frame, count - 1);
    float t = 0.0f;
    // 50 ms of scaled time is progress 1.5: frame 1 and t about 0.5.
    if (progress > 0.0)
        t = std::fmod(static_cast<float>(scaledTime), FramePeriod) / FramePeriod;
    if (!(t >= 0.0f && t < 1.0f))
        t = 0.0f;
    Skin(*mesh, frame, t, useInterpolation);
}

void OpenGLAnimMeshObject::Skin(OpenGLAnimMesh const& mesh, int frame, float t,
                                bool useInterpolation)
{
    int const count = mesh.FrameCount(m_Animation);
    // The last frame blends towards the first: with 10 frames, frame 9 has next 0.
    int const next = (frame + 1) % count;
    // AddBoneSkin adds to what is there, so the last pose must be cleared first.
    m_Skinned.assign(mesh.m_Positions.size(), math::vector<float, 3>());
    for (auto const& track : mesh.m_Animations[m_Animation].m_Bones)
    {
        std::vector<OpenGLBoneFrame> const& frames = track.second.m_Frames;
        if (frames.empty())
            continue;
        // A track shorter than the first one holds at its last frame.
        int const last = static_cast<int>(frames.size()) - 1;
        OpenGLBoneFrame const& from = frames[std::min(frame, last)];
        OpenGLBoneFrame const& to = frames[std::min(next, last)];
        math::matrix<float, 4> m = from.m_Matrix;
        if (useInterpolation)
        {
            // Rotation and translation are blended apart and then composed, because a mix of two
            // rotation matrices is in general no rotation.
            math::quaternion<float> const q = math::slerp(from.m_Orientation, to.m_Orientation, t);
            math::vector<float, 3> const translation =
                from.m_Translation * (1.0f - t) + to.m_Translation * t;
            m = math::compose(q.row_major(), translation);
        }
        mesh.AddBoneSkin(track.first, m, m_Skinned);
    }
}

} // namespace Render
