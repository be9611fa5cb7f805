// Playing animations on animated mesh objects: frame timing, the end of an
// animation and its callback, loops, speed changes, update cadence with and
// without interpolation, culling, and the limits of the data. Runs on the
// null renderer, which animates exactly as the OpenGL one does.
#include "mesh_fixture_support.h"
#include "renderer_support.h"

#include "graphics/mesh/OpenGLAnimMesh.h"
#include "graphics/mesh/OpenGLAnimMeshObject.h"
#include "graphics/scene/ViewFrustum.h"
#include "platform/Function.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
using Render::AnimMeshObject;
using Render::Graphics;
using Render::OpenGLAnimMeshObject;
using vec3f = math::vector<float, 3>;

// Stands in for the game's end-of-animation callback and records how often it ran and with which
// argument. Tests hand its address to an object, so it must outlive the updates that may call it.
class CountingCallback : public utility::function::ufunobj<void, void>
{
public:
    void operator()(int argument) const override
    {
        ++m_calls;
        m_argument = argument;
    }
    // Mutable because the call operator it overrides is const.
    mutable int m_calls = 0;
    // Starts at -1 so that a call with argument 0, which the tests expect, can be told from no
    // call.
    mutable int m_argument = -1;
};

// Indices into the animations of the mesh that AnimatedSquare writes. A new object starts at index
// 0, so it stands until a test says otherwise.
int const kStand = 0;
int const kWalk = 1;

// Loads the animated square into the null renderer and makes one object of it. The tests write the
// object's public state directly, then drive it with UpdateAllAnimation, whose argument is an
// absolute time in milliseconds rather than a step.
class Animation : public renderer_test::NullRendererTest
{
protected:
    void SetUp() override
    {
        // The base creates the renderer that the next lines load through, so it has to run first.
        NullRendererTest::SetUp();
        std::istringstream stream(mesh_test::AnimatedSquare(mesh_test::TempDir("porchlark-anim")));
        m_mesh = m_graphics->LoadAnimMesh(stream);
        // A fatal failure here keeps the test body from running with a null object.
        ASSERT_NE(m_mesh, Graphics::NullResourceID);
        // The tests need the skinned positions and timing fields of the concrete class, so the
        // returned object is cast down to it.
        m_object = static_cast<OpenGLAnimMeshObject*>(m_graphics->CreateAnimMeshObject(m_mesh, -1));
    }

    // Walk once, then stand; interpolation off unless asked.
    void WalkThenStand(bool interpolate = false)
    {
        m_graphics->UseInterpolation(interpolate);
        m_object->m_Animation = kWalk;
        m_object->m_NextAnimation = kStand;
        m_object->m_EndCallback = &m_callback;
    }

    // Bone 0's x in "walk" at frame f, as position 0 sees it (offset -1).
    static float WalkX(int frame) { return -3.0f + 6.0f * frame / 29.0f - 1.0f; }
    // Compared with WalkX, which runs from -4 at frame 0 to 2 at frame 29.
    float X0() const { return m_object->m_Skinned[0][0]; }

    int m_mesh = Graphics::NullResourceID;
    OpenGLAnimMeshObject* m_object = nullptr;
    CountingCallback m_callback;
};

TEST_F(Animation, ANewObjectLoopsTheFirstAnimationWithoutCallback)
{
    EXPECT_EQ(m_object->m_Animation, 0);
    EXPECT_EQ(m_object->m_NextAnimation, 0);
    EXPECT_EQ(m_object->m_EndCallback, nullptr);
    EXPECT_EQ(m_object->m_Speed, 1.0);
    EXPECT_EQ(m_object->m_Scale, (math::vector<double, 3>(1.0, 1.0, 1.0)));
    EXPECT_EQ(m_object->m_Skinned.size(), 6u);
    // Bind-pose box (0, 0, 0) to (2, 3, 3).
    EXPECT_NEAR(m_object->m_Radius, std::sqrt(22.0), 1e-5);
    // The radius follows the scale at once, without an update in between: it is the distance from
    // the origin to the far corner, sqrt(4 + 9 + 9), times 2.
    m_object->SetScale(math::vector<double, 3>(2.0, 2.0, 2.0));
    EXPECT_NEAR(m_object->m_Radius, 2 * std::sqrt(22.0), 1e-5);
}

TEST_F(Animation, ThirtyFramesEndAfterOneSecondAndTheQueuedOneTakesOver)
{
    WalkThenStand();
    // The first update starts the clock: the walk begins at 5000, not at time 0.
    m_graphics->UpdateAllAnimation(5000);
    EXPECT_NEAR(X0(), WalkX(0), 1e-5f);
    // 999 ms at 30 frames a second is 29.97, cut to frame 29, the last one. The walk is still
    // current and the callback still waits.
    m_graphics->UpdateAllAnimation(5999);
    EXPECT_EQ(m_object->m_Animation, kWalk);
    EXPECT_NEAR(X0(), WalkX(29), 1e-5f);
    EXPECT_EQ(m_callback.m_calls, 0);
}

TEST_F(Animation, AtOneSecondTheCallbackFiresOnceAndTheNextAnimationShows)
{
    WalkThenStand();
    m_graphics->UpdateAllAnimation(5000);
    // Exactly 1000 ms is frame 30, one past the end, so this update switches to the queued
    // animation and shows it at once.
    m_graphics->UpdateAllAnimation(6000);
    EXPECT_EQ(m_callback.m_calls, 1);
    EXPECT_EQ(m_callback.m_argument, 0);
    // The object drops the callback when it calls it, which is what keeps it from firing again.
    EXPECT_EQ(m_object->m_EndCallback, nullptr);
    EXPECT_EQ(m_object->m_Animation, kStand);
    // Stand's first frame: the bind pose.
    EXPECT_NEAR(m_object->m_Skinned[0][1], 3.0f, 1e-5f);
    // Standing is still queued behind itself and loops for three more seconds; none of those
    // rounds may reach the callback.
    for (int t = 6040; t < 9000; t += 40)
        m_graphics->UpdateAllAnimation(t);
    EXPECT_EQ(m_callback.m_calls, 1);
    EXPECT_EQ(m_object->m_Animation, kStand);
}

TEST_F(Animation, ALoopingAnimationNeverCallsBack)
{
    WalkThenStand();
    // Queuing the current animation behind itself is what makes a loop; the callback then stays
    // set and unused.
    m_object->m_NextAnimation = kWalk;
    for (int t = 0; t <= 5000; t += 40)
        m_graphics->UpdateAllAnimation(t);
    EXPECT_EQ(m_callback.m_calls, 0);
    EXPECT_EQ(m_object->m_EndCallback, &m_callback);
    EXPECT_EQ(m_object->m_Animation, kWalk);
    // 5000 ms is frame 150, which is frame 0 of the sixth round.
    EXPECT_NEAR(X0(), WalkX(0), 1e-5f);
    // 334 ms gives 10.02 and so frame 10; 333 ms would give 9.99 and still show frame 9.
    m_graphics->UpdateAllAnimation(5000 + 334);
    EXPECT_NEAR(X0(), WalkX(10), 1e-5f);
}

TEST_F(Animation, WritingTheSameAnimationAgainDoesNotRestartIt)
{
    WalkThenStand();
    m_object->m_NextAnimation = kWalk;
    m_graphics->UpdateAllAnimation(0);
    m_graphics->UpdateAllAnimation(500);
    // A restart comes from a changed index, not from the write itself. The walk goes on, and 540
    // ms is 16.2, so frame 16; a restart would show frame 0.
    m_object->m_Animation = kWalk;
    m_graphics->UpdateAllAnimation(540);
    EXPECT_NEAR(X0(), WalkX(16), 1e-5f);
    // A different index does restart, with the time of the next update as its start.
    m_object->m_Animation = kStand;
    m_graphics->UpdateAllAnimation(580);
    EXPECT_EQ(m_object->m_StartTime, 580);
}

TEST_F(Animation, DoublingTheSpeedHalfWayKeepsTheFrameAndEndsSooner)
{
    WalkThenStand();
    m_graphics->UpdateAllAnimation(0);
    m_graphics->UpdateAllAnimation(500);
    EXPECT_NEAR(X0(), WalkX(15), 1e-5f);
    // Changing the speed must not make the pose jump, so the time already played is rescaled when
    // the next update notices the change.
    m_object->m_Speed = 2.0;
    m_graphics->UpdateAllAnimation(540);
    // The update sees the new speed at 540 ms, which becomes 270 ms at speed
    // 2: still frame 16, as at speed 1. The rest takes 230 ms more.
    EXPECT_NEAR(X0(), WalkX(16), 1e-5f);
    // 220 ms after the change is short of the 230 that remain; 260 ms, at 800, is past them.
    m_graphics->UpdateAllAnimation(760);
    EXPECT_EQ(m_callback.m_calls, 0);
    m_graphics->UpdateAllAnimation(800);
    EXPECT_EQ(m_callback.m_calls, 1);
}

// One row of the cadence test: calls come a fixed interval apart, and the list says which of them
// should do work.
struct Cadence
{
    int interval;
    bool interpolate;
    std::vector<bool> updated; // per call after the first
};

// GoogleTest finds this overload by argument type and uses it to name the row in failure messages.
void PrintTo(Cadence const& c, std::ostream* out)
{
    *out << "every " << c.interval << " ms" << (c.interpolate ? ", interpolated" : "");
}

// Animation is already a test class, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class UpdateCadence : public Animation, public ::testing::WithParamInterface<Cadence>
{
};

TEST_P(UpdateCadence, WithoutInterpolationAtMostOncePerFramePeriod)
{
    m_graphics->UseInterpolation(GetParam().interpolate);
    int time = 1000;
    m_graphics->UpdateAllAnimation(time);
    for (std::size_t call = 0; call < GetParam().updated.size(); ++call)
    {
        // The time of the last update is the witness: it changes when a call is carried out and
        // stays when the call is skipped. Time rises with each call, so an update cannot leave the
        // old value behind.
        int const before = m_object->m_LastUpdate;
        time += GetParam().interval;
        m_graphics->UpdateAllAnimation(time);
        EXPECT_EQ(m_object->m_LastUpdate != before, GetParam().updated[call]) << "call " << call;
    }
}

// A frame lasts 33.3 ms, counted from the last call that was carried out. At 16 ms steps the calls
// after 16 and 32 ms are skipped and the one at 48 is done; then 64 and 80 are skipped, being 16
// and 32 ms later, and 96 is done. With interpolation the 16 ms calls all count.
INSTANTIATE_TEST_SUITE_P(Intervals, UpdateCadence,
                         ::testing::Values(Cadence{20, false, {false, true, false, true}},
                                           Cadence{
                                               16, false, {false, false, true, false, false, true}},
                                           Cadence{34, false, {true, true, true}},
                                           Cadence{16, true, {true, true, true}}));

TEST_F(Animation, InterpolationBlendsTowardsTheNextFrame)
{
    WalkThenStand(true);
    m_graphics->UpdateAllAnimation(0);
    m_graphics->UpdateAllAnimation(50);
    // Frame 1 and half of the way to frame 2.
    float const t = std::fmod(50.0f, 33.333332f) / 33.333332f;
    // 50 ms is frame 1.5, so x lies midway between -3.793 and -3.586.
    EXPECT_NEAR(X0(), WalkX(1) * (1 - t) + WalkX(2) * t, 1e-4f);
}

TEST_F(Animation, AnObjectWhoseMeshIsUnloadedIsPassedOver)
{
    WalkThenStand();
    m_graphics->UpdateAllAnimation(0);
    std::vector<vec3f> const skin = m_object->m_Skinned;
    // The object outlives its mesh and stays registered, so updates still reach it and must cope
    // with an id that no longer resolves.
    m_graphics->UnloadResource(m_mesh);
    ASSERT_EQ(m_graphics->AnimMeshObjects().size(), 1u);
    // The walk would have ended by now. No callback and an unchanged skin show that the object was
    // skipped as a whole.
    m_graphics->UpdateAllAnimation(2000);
    EXPECT_EQ(m_object->m_Skinned, skin);
    EXPECT_EQ(m_callback.m_calls, 0);
    m_graphics->DeleteObject(m_object);
    EXPECT_TRUE(m_graphics->AnimMeshObjects().empty());
}

// Data the game must not send, which must still not hurt.
struct Abuse
{
    // Also the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    char const* name;
    int animation;
    int next;
    double speed;
    // Absolute times, passed in order after a first update at 0.
    std::vector<int> times;
    // The index expected at the end; it may be an invalid one, since bad values are left in place.
    int animationAfter;
};

void PrintTo(Abuse const& c, std::ostream* out)
{
    *out << c.name;
}

class BadAnimationState : public Animation, public ::testing::WithParamInterface<Abuse>
{
};

TEST_P(BadAnimationState, HoldsThePoseInstead)
{
    // Gives the object a sound pose before the bad state is written, so there is something to
    // hold.
    m_graphics->UpdateAllAnimation(0);
    std::vector<vec3f> const skin = m_object->m_Skinned;
    m_object->m_Animation = GetParam().animation;
    m_object->m_NextAnimation = GetParam().next;
    m_object->m_Speed = GetParam().speed;
    for (int time : GetParam().times)
        m_graphics->UpdateAllAnimation(time);
    EXPECT_EQ(m_object->m_Animation, GetParam().animationAfter);
    for (vec3f const& p : m_object->m_Skinned)
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(std::isfinite(p[i]));
    // The walk cases have a valid index and may show a frame of the walk, so they are held to
    // finite numbers alone. The others must keep the earlier pose exactly.
    if (GetParam().animationAfter != kWalk)
    {
        EXPECT_EQ(m_object->m_Skinned, skin);
    }
}

// The queued 9 becomes current once standing ends, within these 200 ms, and the pose is then held.
// 1e300 gives frame numbers too large for an int, and the last case makes the difference of two
// times overflow one. The lowest int is written as a subtraction because 2147483648 is not an int
// literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadAnimationState,
    ::testing::Values(Abuse{"IndexPastTheEnd", 7, 7, 1.0, {100, 200}, 7},
                      Abuse{"NegativeIndex", -1, -1, 1.0, {100, 200}, -1},
                      Abuse{"QueuedIndexPastTheEnd", 0, 9, 1.0, {100, 200}, 9},
                      Abuse{"SpeedZero", kWalk, kWalk, 0.0, {100, 200, 300}, kWalk},
                      Abuse{"NegativeSpeed", kWalk, kWalk, -3.0, {100, 200, 300}, kWalk},
                      Abuse{"HugeSpeed", kWalk, kWalk, 1e300, {100, 200, 300}, kWalk},
                      Abuse{"TimeGoesBack", kWalk, kWalk, 1.0, {5000, 100, -2000000000}, kWalk},
                      Abuse{
                          "ExtremeTimes", kWalk, kWalk, 1.0, {2147483647, -2147483647 - 1}, kWalk}),
    [](::testing::TestParamInfo<Abuse> const& info) { return std::string(info.param.name); });

// Calls Animate directly, without a renderer, so the mesh map and the frustum can be chosen here.
TEST(AnimationCulling, AnObjectOutOfViewAdvancesButKeepsItsSkin)
{
    std::istringstream stream(mesh_test::AnimatedSquare(mesh_test::TempDir("porchlark-cull")));
    Render::OpenGLAnimMesh mesh;
    stream >> mesh;
    ASSERT_FALSE(stream.fail());
    // Animate looks the mesh up by id, so this key has to match the 5 given to the object.
    std::map<int, Render::OpenGLMesh*> meshes{{5, &mesh}};
    OpenGLAnimMeshObject object(5, -1, mesh);
    CountingCallback callback;
    object.m_Animation = kWalk;
    object.m_NextAnimation = kStand;
    object.m_EndCallback = &callback;

    // The view volume of identity matrices: the cube from -1 to 1.
    Render::ViewFrustum frustum(1);
    math::matrix<double, 4> identity;
    frustum.CreateFrustum(identity);

    // Far outside the cube even with the object's radius of about 4.7 added.
    object.m_Position = math::vector<double, 3>(100.0, 0.0, 0.0);
    object.Animate(0, false, meshes, frustum);
    // The skin is still zeros: the object was culled before a first pose was computed.
    EXPECT_EQ(object.m_Skinned[0], vec3f());
    // Time must run on out of sight, or game logic waiting for the callback would hang until the
    // object came into view.
    object.Animate(1000, false, meshes, frustum);
    EXPECT_EQ(callback.m_calls, 1);
    EXPECT_EQ(object.m_Animation, kStand);
    EXPECT_EQ(object.m_Skinned[0], vec3f());

    object.m_Position = math::vector<double, 3>();
    // Back in view, the skin is filled by the next update, 100 ms into standing.
    object.Animate(1100, false, meshes, frustum);
    EXPECT_NEAR(object.m_Skinned[0][1], 3.0f, 1e-5f);
}

} // namespace
