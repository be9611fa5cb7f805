// What meshes cost: reading the mesh texts (MB/s of text, animation files
// included for the characters), skinning one character, and a whole frame
// with eight animated characters at 800 x 600 (run under Xvfb; on Mesa's
// software renderer that is the figure that matters).
#include "BenchWindow.h"
#include "support/FrameReadBack.h"
#include "RunInSourceTree.h"
#include "platform/HeapTuning.h"
#include "graphics/Graphics.h"
#include "graphics/mesh/OpenGLAnimMesh.h"
#include "graphics/mesh/OpenGLAnimMeshObject.h"
#include "graphics/mesh/OpenGLMesh.h"
#include "graphics/mesh/OpenGLStaticMesh.h"
#include "graphics/mesh/ParseStream.h"
#include "graphics/opengl/OpenGLGraphics.h"
#include "graphics/scene/ViewFrustum.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Times mesh work at three depths: parsing text, skinning one character on the CPU, and rendering
// a finished frame. The parse benchmarks build or load their whole text first and hand it to one
// shared timing loop, so generating the text stays off the clock. The skinning benchmark calls the
// animation step directly and opens no window itself, while the frame benchmark goes through the
// renderer and needs one. The resource paths are relative, so the working directory must be in
// place before a benchmark runs.
char const* const kCharacter = "resources/characters/cowboy/cowboy.animesh";

// A prop-sized strip mesh: `strips` strips of 24 vertices.
std::string StripText(int strips)
{
    // The layout is the strip count, then for each strip its vertex count, its positions and its
    // texture pairs. Vertex 2 of strip 1 is written as "0.462 0.113 -0.5".
    std::ostringstream text;
    text << strips << "\n";
    for (int s = 0; s < strips; ++s)
    {
        text << 24 << "\n";
        for (int i = 0; i < 24; ++i)
            text << (i * 0.731 - s) << " " << (s * 0.113) << " " << (i % 2 ? 1.25 : -0.5) << "\n";
        // Dividing by 23, not 24, makes the first coordinate run from 0 to exactly 1 across the
        // strip's 24 vertices.
        for (int i = 0; i < 24; ++i)
            text << (i / 23.0) << " " << (i % 2) << "\n";
    }
    return text.str();
}

// A ground-sized triangle list of `triangles` triangles.
std::string TriangleText(int triangles)
{
    // Unlike the strips, this format counts vertices, not triangles, and repeats the count before
    // the texture pairs: 20000 triangles give 60000 twice. Positions carry brackets and commas, so
    // vertex 8 reads "(2, 1.5, -4.25)".
    std::ostringstream text;
    text << triangles * 3 << "\n";
    for (int i = 0; i < triangles * 3; ++i)
        text << "(" << i * 0.25 << ", " << (i % 7) * 1.5 << ", " << (i % 3) * -2.125 << ")\n";
    text << triangles * 3 << "\n";
    for (int i = 0; i < triangles * 3; ++i)
        text << (i % 2) << " " << (i % 3) * 0.5 << "\n";
    return text.str();
}

// A file that can't be opened yields an empty string, not an error, so the failure only shows when
// the text is parsed.
std::string ReadFile(std::string const& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

template <class Mesh> void ReadText(benchmark::State& state, std::string const& text)
{
    for (auto _ : state)
    {
        // Reading uses the stream up, so each pass needs a new one; copying the text into it is
        // part of the measured time.
        std::istringstream stream(text);
        auto mesh = parse_stream::read_clean<Mesh>(stream);
        if (!mesh)
            state.SkipWithError("the mesh did not read");
        // Keeps the compiler from dropping a parse whose result is otherwise unused.
        benchmark::DoNotOptimize(mesh);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}

void BM_ReadStaticMesh(benchmark::State& state)
{
    ReadText<Render::OpenGLStaticMesh>(state, StripText(2000));
}
BENCHMARK(BM_ReadStaticMesh)->Unit(benchmark::kMillisecond);

void BM_ReadDynamicMesh(benchmark::State& state)
{
    ReadText<Render::OpenGLMesh>(state, TriangleText(20000));
}
BENCHMARK(BM_ReadDynamicMesh)->Unit(benchmark::kMillisecond);

// The character's text and its eleven animation files together.
void BM_ReadCharacter(benchmark::State& state)
{
    std::string const text = ReadFile(kCharacter);
    long long bytes = static_cast<long long>(text.size());
    // One full read before the timed loop, so that first-time costs are not charged to the
    // measured passes.
    Render::OpenGLAnimMesh probe;
    std::istringstream stream(text);
    stream >> probe;
    for (std::filesystem::path const& anim :
         std::filesystem::directory_iterator("resources/characters/cowboy/anims"))
        bytes += static_cast<long long>(std::filesystem::file_size(anim));
    ReadText<Render::OpenGLAnimMesh>(state, text);
    // Replaces the figure ReadText has just set from the mesh text alone; it must therefore come
    // after that call.
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ReadCharacter)->Unit(benchmark::kMillisecond);

// One character's skin per update, without and with interpolation.
void BM_SkinCharacter(benchmark::State& state)
{
    std::ifstream file(kCharacter);
    Render::OpenGLAnimMesh mesh;
    file >> mesh;
    // The map and the object below refer to this local mesh, which is declared first and so
    // outlives both.
    std::map<int, Render::OpenGLMesh*> meshes{{0, &mesh}};
    Render::OpenGLAnimMeshObject object(0, -1, mesh);
    object.m_Animation = object.m_NextAnimation = 1;
    Render::ViewFrustum const everywhere(1);
    bool const interpolate = state.range(0) != 0;
    int time = 1000;
    for (auto _ : state)
    {
        // Time moves on each pass (1034, 1068, ...), so that successive updates ask for different
        // moments of the animation.
        time += 34;
        object.Animate(time, interpolate, meshes, everywhere);
    }
    state.counters["influences"] = static_cast<double>(mesh.m_BoneInfluences.size());
}
BENCHMARK(BM_SkinCharacter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame of eight running characters: update, draw, wait for the pixels.
void BM_FrameWithEightCharacters(benchmark::State& state)
{
    Render::OpenGLGraphics* const renderer = OpenBenchWindow(state);
    if (!renderer)
        return;
    Render::Graphics* const graphics = renderer;
    std::ifstream file(kCharacter);
    int const mesh = graphics->LoadAnimMesh(file);
    int const texture = graphics->LoadTexture("resources/characters/cowboy/cowboy_texture1.png",
                                              false, false, false, false);
    // The row runs from x = -3.5 to 3.5 with odd characters one unit further back, and the
    // animations cycle through 1, 2 and 3. Character 4 stands at x = 0.5, z = 0, turned by 80,
    // playing animation 2.
    for (int i = 0; i < 8; ++i)
    {
        Render::AnimMeshObject* const object = graphics->CreateAnimMeshObject(mesh, texture);
        object->m_Position = math::vector<double, 3>(-3.5 + i, 0.0, -1.0 * (i % 2));
        object->m_Rotation = math::vector<double, 3>(-90.0, 0.0, 20.0 * i);
        object->SetScale(math::vector<double, 3>(0.0254, 0.0254, 0.0254));
        object->m_Animation = object->m_NextAnimation = 1 + i % 3;
    }
    Render::camera view;
    view.eye = math::vector<double, 3>(0.0, 1.5, 6.0);
    view.center = math::vector<double, 3>(0.0, 1.0, 0.0);
    view.up = math::vector<double, 3>(0.0, 1.0, 0.0);
    int time = 1000;
    for (auto _ : state)
    {
        time += 16;
        graphics->UpdateAllAnimation(time);
        graphics->SetCamera(view);
        renderer->RenderScene();
        // OpenGL may queue commands and return early; without this wait the loop could time the
        // submission and not the drawing.
        glFinish();
    }
    // How much of the window the characters cover, to show they were drawn.
    frame_read_back::Frame frame;
    // Reads back after the timed loop, so the copy costs the result nothing, and before the window
    // closes, while there is still a frame to read.
    frame.Read();
    state.counters["covered_%"] = frame.Percent(frame.CountCovered());
    gl_window::Close();
}
BENCHMARK(BM_FrameWithEightCharacters)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    // Comes before the benchmarks so that the setting already holds for their allocations, which
    // the parse loops repeat on every pass.
    Platform::KeepFreedMemoryForReuse(); // as the game does at start-up
    return RunBenchmarksInSourceTree(argc, argv);
}
