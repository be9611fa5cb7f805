/*
 * Loads the shipped content for the checks and measures it. Building a Suburb first enters the
 * source tree and creates the null renderer through its base class, then loads the scene with
 * stderr captured, so a check can ask afterwards how the load went. The readers report failure in
 * what they return: a picture carries error text, a set of links its ok flag. The distance
 * functions build on one another, from a single wall box up to a list of walls or a whole segment.
 */
#include "content_support.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/null/NullGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace content
{

void EnterSourceTree()
{
    // A failure here is recorded without stopping the caller, which goes on in the old directory.
    if (chdir(PORCHLARK_SOURCE_DIR) != 0)
        ADD_FAILURE() << "cannot enter " << PORCHLARK_SOURCE_DIR;
}

NullRenderer::NullRenderer() : m_Graphics(nullptr)
{
    EnterSourceTree();
    m_Graphics = Render::NullGraphics::Create();
    // The content at its own size: the game may halve ground textures, the
    // checks look at the files as they are.
    m_Graphics->UseFullSizeImages(true);
}

NullRenderer::~NullRenderer()
{
    Render::Graphics::Destroy();
}

Suburb::Suburb()
{
    ::testing::internal::CaptureStderr();
    // Catching these lets the constructor reach the end of the capture below. `loaded` then stays
    // false and `exception` names the cause.
    try
    {
        loaded = level.LoadSceneFile(SceneFile);
    }
    catch (Render::Graphics::BadSize const&)
    {
        exception = "BadSize";
    }
    catch (Render::Graphics::BadResourceID const&)
    {
        exception = "BadResourceID";
    }
    catch (Render::Graphics::SetUpFailure const&)
    {
        exception = "SetUpFailure";
    }
    complaints = ::testing::internal::GetCapturedStderr();
}

Suburb::~Suburb()
{
    // This body runs before the base destructor, so the scene is freed while the renderer still
    // exists.
    level.FreeScene();
}

Picture LoadPicture(Render::NullGraphics& graphics, std::string const& path)
{
    Picture pic;
    ::testing::internal::CaptureStderr();
    Render::Texture::Image* const image = graphics.LoadTheImage(path);
    std::string const err = ::testing::internal::GetCapturedStderr();
    if (!image)
        pic.error = "does not load";
    else
    {
        pic.width = image->m_Width;
        pic.height = image->m_Height;
        pic.bpp = image->GetBpp();
        graphics.DeleteImage(image);
    }
    if (!err.empty())
        pic.error += " stderr: " + err;
    return pic;
}

bool TextureSide(int side)
{
    // 1 is a power of two but is refused; 2, 4 and so on up to 512 pass.
    return Render::Texture::Image::IsPowerOfTwo(side) && side >= 2 && side <= 512;
}

Links ReadLinks(std::string const& path)
{
    Links links;
    std::ifstream in(path);
    std::string word;
    int n = 0;
    // Each early return leaves `ok` false, though nodes or pairs read so far stay in the result.
    if (!(in >> word >> n) || word != "waypoints" || n < 0 || n > 100000)
        return links;
    for (int i = 0; i < n; ++i)
    {
        int index = -1;
        double x = 0, y = 0;
        // Indices must count up from 0 without gaps, so a node's position in the list is its
        // index.
        if (!(in >> index >> x >> y) || index != i)
            return links;
        links.nodes.emplace_back(x, y);
    }
    int m = 0;
    if (!(in >> word >> m) || word != "links" || m < 0 || m > 1000000)
        return links;
    for (int i = 0; i < m; ++i)
    {
        int a = -1, b = -1;
        if (!(in >> a >> b))
            return links;
        links.pairs.emplace_back(a, b);
    }
    links.ok = true;
    return links;
}

double Distance(vec2 a, vec2 b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

double BoxDistance(vec2 p, collision::Box const& box)
{
    vec2 const c = box.m_BoundingCircle.center;
    double const lu = std::hypot(box.m_U[0], box.m_U[1]), lv = std::hypot(box.m_V[0], box.m_V[1]);
    double const dx = p[0] - c[0], dy = p[1] - c[1];
    // The offset is projected on each half-axis, and only the part beyond the half-length counts.
    // With centre (0, 0), U (2, 0), V (0, 1) and p (5, 5), the excesses are 3 and 4, giving 5. A
    // zero-length axis gives 0 instead of a division by zero. The axes must be perpendicular.
    double const su = lu > 0 ? std::fabs(dx * box.m_U[0] + dy * box.m_U[1]) / lu : 0;
    double const sv = lv > 0 ? std::fabs(dx * box.m_V[0] + dy * box.m_V[1]) / lv : 0;
    return std::hypot(std::max(0.0, su - lu), std::max(0.0, sv - lv));
}

double WallDistance(vec2 p, std::vector<collision::Box> const& walls)
{
    // With no walls the result stays infinite, so a minimum-clearance check passes.
    double best = std::numeric_limits<double>::infinity();
    for (collision::Box const& b : walls)
        best = std::min(best, BoxDistance(p, b));
    return best;
}

double SegmentBoxDistance(vec2 a, vec2 b, collision::Box const& box)
{
    // A 1 m segment takes 50 steps; the floor of 2 keeps the division below valid when a and b
    // coincide.
    int const steps = std::max(2, static_cast<int>(Distance(a, b) / 0.02));
    double best = BoxDistance(a, box);
    for (int i = 1; i <= steps; ++i)
    {
        double const t = static_cast<double>(i) / steps;
        best = std::min(best,
                        BoxDistance(vec2(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t), box));
    }
    return best;
}

std::vector<std::string> TextFilesUnder(std::string const& dir,
                                        std::vector<std::string> const& extensions)
{
    std::vector<std::string> out;
    std::error_code error;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(dir, error))
        if (entry.is_regular_file() &&
            std::find(extensions.begin(), extensions.end(), entry.path().extension().string()) !=
                extensions.end())
            out.push_back(entry.path().string());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

bool EndsWithWhiteSpace(std::string const& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // Opened at the end, the stream's position is the file size, so an empty file returns false
    // before the seek back.
    if (!in || in.tellg() <= 0)
        return false;
    in.seekg(-1, std::ios::end);
    char c = 0;
    in.get(c);
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace content
