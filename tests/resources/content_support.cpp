#include "content_support.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace content
{
namespace
{

constexpr double Inch = 39.37;
constexpr auto Max = std::numeric_limits<std::streamsize>::max();

Point ModelToLevel(double a, double b)
{
    return Point{a / Inch, -b / Inch};
}

// Moves the stream to the line after the next line whose first word, starting
// in the line's first column, is exactly the tag.
void FindTag(std::istream& in, std::string const& tag)
{
    while (in.good())
    {
        int c = in.peek();
        if (c != static_cast<unsigned char>(tag[0]))
        {
            in.ignore(Max, '\n');
            continue;
        }
        std::string word;
        in >> word;
        if (word == tag)
        {
            in.ignore(Max, '\n');
            return;
        }
    }
}

std::vector<std::string> Words(std::string const& line)
{
    std::istringstream s(line);
    std::vector<std::string> out;
    std::string w;
    while (s >> w)
        out.push_back(w);
    return out;
}

enum class Kind
{
    Tag,
    Name,
    Number,
    Skipped
};

Kind Classify(std::string const& w)
{
    unsigned char c = static_cast<unsigned char>(w[0]);
    if (c == '<')
        return Kind::Tag;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return Kind::Name;
    if (std::isdigit(c) || c == '.' || c == '-')
        return Kind::Number;
    return Kind::Skipped;
}

void ReadWorld(std::istream& in, Scene& scene)
{
    FindTag(in, "<Skybox>");
    in >> scene.sky;
    FindTag(in, "<Ground_Textures>");
    in.ignore(Max, ':');
    int count = 0;
    in >> count;
    for (int i = 0; i < count && in; ++i)
    {
        IndexedFile f;
        in >> f.index >> f.path;
        scene.groundTextures.push_back(f);
    }
    FindTag(in, "<Ground_Meshes>");
    in.ignore(Max, ':');
    count = 0;
    in >> count;
    for (int i = 0; i < count && in; ++i)
    {
        IndexedFile f;
        in >> f.index >> f.path;
        scene.groundMeshes.push_back(f);
    }
}

} // namespace

Scene ReadScene(std::string const& path)
{
    Scene scene;
    std::ifstream in(path);
    if (!in)
        return scene;
    scene.opened = true;
    std::string section;
    int pos = 0;
    IndexedFile pending;
    std::array<int, 4> object{};
    Point point;
    static const char* const known[] = {
        "<Dimensions>",     "<World_Info>",      "<Skybox>",          "<Ground_Textures>",
        "<Ground_Objects>", "<Height_Map>",      "<Object_Textures>", "<Object_Meshes>",
        "<Level_Objects>",  "<Normal_Hotspots>", "<Tot_Hotspots>",    "<Start_Locations>",
        "<AI_Nodes>",       "<Bounding_Boxes>",  "<Gag_Hotspots>"};
    auto fileList = [&](std::string const& w)
    {
        if (section == "<Normal_Hotspots>")
            scene.normalHotspotFiles.push_back(w);
        else if (section == "<AI_Nodes>")
            scene.aiNodeFiles.push_back(w);
        else
            scene.boxFiles.push_back(w);
    };
    std::string line;
    while (std::getline(in, line) && !in.eof())
    {
        for (std::string const& w : Words(line))
        {
            Kind k = Classify(w);
            if (k == Kind::Tag)
            {
                section.clear();
                pos = 0;
                for (char const* t : known)
                    if (w == t)
                        section = w;
                if (section == "<World_Info>")
                {
                    ReadWorld(in, scene);
                    section.clear();
                }
                continue;
            }
            if (section.empty() || k == Kind::Skipped)
                continue;
            bool files = section == "<Normal_Hotspots>" || section == "<AI_Nodes>" ||
                         section == "<Bounding_Boxes>";
            bool tables = section == "<Object_Textures>" || section == "<Object_Meshes>";
            if (k == Kind::Name)
            {
                if (section == "<Height_Map>")
                {
                    scene.heightMap = w;
                    section.clear();
                }
                else if (tables && pos % 3 == 2)
                {
                    pending.path = w;
                    (section == "<Object_Textures>" ? scene.objectTextures : scene.objectMeshes)
                        .push_back(pending);
                    ++pos;
                }
                else if (files)
                    fileList(w);
                else if (section != "<Level_Objects>")
                {
                    section.clear();
                    pos = 0;
                }
                continue;
            }
            double real = std::strtod(w.c_str(), nullptr);
            int whole = std::atoi(w.c_str());
            if (section == "<Dimensions>")
            {
                (pos == 0 ? scene.firstDimension : scene.secondDimension) = real;
                if (++pos == 2)
                    section.clear();
            }
            else if (tables)
            {
                if (pos % 3 == 0)
                    pending.index = whole;
                else if (pos % 3 == 1)
                    pending.flag = whole;
                else
                {
                    pending.path = w;
                    (section == "<Object_Textures>" ? scene.objectTextures : scene.objectMeshes)
                        .push_back(pending);
                }
                ++pos;
            }
            else if (section == "<Level_Objects>")
            {
                object[pos % 4] = whole;
                if (pos % 4 == 3)
                    scene.levelObjects.push_back(object);
                ++pos;
            }
            else if (section == "<Tot_Hotspots>")
            {
                if (pos % 4 == 0 || pos % 4 == 2)
                    point.x = real;
                else if (pos % 4 == 1)
                {
                    point.y = real;
                    scene.doors.push_back(Door{point, 0, 0});
                }
                else
                {
                    scene.doors.back().facing = point.x;
                    scene.doors.back().camera = real;
                }
                ++pos;
            }
            else if (section == "<Start_Locations>" || section == "<Gag_Hotspots>")
            {
                if (pos % 2 == 0)
                    point.x = real;
                else
                {
                    point.y = real;
                    (section == "<Start_Locations>" ? scene.starts : scene.gags).push_back(point);
                }
                ++pos;
            }
            else if (files)
                fileList(w);
            else if (section != "<Height_Map>")
                section.clear();
        }
    }
    return scene;
}

std::vector<Point> ReadPositions(std::string const& path)
{
    std::vector<Point> out;
    std::ifstream in(path);
    std::string line;
    while (in && std::getline(in, line) && !in.eof())
    {
        std::istringstream s(line);
        std::string w;
        while (s >> w)
        {
            if (s.eof())
                break; // the last word of a line with nothing after it is not looked at
            if (w == "Position:")
            {
                double a = 0, b = 0, c = 0;
                s >> a >> b >> c;
                out.push_back(ModelToLevel(a, b));
                if (!s)
                    break;
            }
        }
    }
    return out;
}

std::vector<WallBox> ReadBoxes(std::string const& path)
{
    std::vector<WallBox> out;
    std::ifstream in(path);
    std::string line;
    while (in && std::getline(in, line) && !in.eof())
    {
        if (line != "Vertices:")
            continue;
        Point p[4];
        for (Point& q : p)
        {
            double a = 0, b = 0, c = 0;
            in >> a >> b >> c;
            q = ModelToLevel(a, b);
        }
        if (!in)
            break;
        auto small = [](double v) { return std::fabs(v) < 0.0001 ? 0.0 : v; };
        WallBox box;
        box.centre = Point{(p[0].x + p[1].x + p[2].x + p[3].x) * 0.25,
                           (p[0].y + p[1].y + p[2].y + p[3].y) * 0.25};
        box.u = Point{small((p[1].x - p[3].x) * 0.5), small((p[1].y - p[3].y) * 0.5)};
        box.v = Point{small((p[1].x - p[0].x) * 0.5), small((p[1].y - p[0].y) * 0.5)};
        out.push_back(box);
    }
    return out;
}

Links ReadLinks(std::string const& path)
{
    Links links;
    std::ifstream in(path);
    std::string word;
    int n = 0;
    if (!(in >> word >> n) || word != "waypoints" || n < 0 || n > 100000)
        return links;
    for (int i = 0; i < n; ++i)
    {
        int index = -1;
        Point p;
        if (!(in >> index >> p.x >> p.y) || index != i)
            return links;
        links.nodes.push_back(p);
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

MeshInfo ReadStripMesh(std::string const& path)
{
    MeshInfo info;
    std::ifstream in(path);
    if (!in || !std::isdigit(in.peek()))
        return info;
    unsigned strips = 0;
    in >> strips;
    for (unsigned s = 0; s < strips && in; ++s)
    {
        unsigned m = 0;
        in >> m;
        float v = 0;
        for (unsigned i = 0; i < m * 5 && in; ++i)
            in >> v;
        info.vertices += m;
        info.texCoords += m;
        info.triangles += m >= 3 ? m - 2 : 0;
    }
    info.ok = in.good();
    return info;
}

MeshInfo ReadTriangleMesh(std::string const& path)
{
    MeshInfo info;
    std::ifstream in(path);
    if (!in || !std::isdigit(in.peek()))
        return info;
    unsigned n = 0;
    float v = 0;
    in >> n;
    info.vertices = static_cast<int>(n);
    for (unsigned i = 0; i < n * 3 && in; ++i)
        in >> v;
    in >> n;
    info.texCoords = static_cast<int>(n);
    for (unsigned i = 0; i < n * 2 && in; ++i)
        in >> v;
    info.triangles = info.vertices / 3;
    info.ok = in.good();
    return info;
}

namespace
{

Animation ReadAnimation(std::string const& path)
{
    Animation anim;
    std::ifstream in(path);
    if (!in)
        return anim;
    anim.opened = true;
    FindTag(in, "MOTIONS");
    in.ignore(Max, ':');
    in.ignore(Max, ':');
    int bones = 0;
    in >> bones;
    for (int i = 0; i < 5; ++i)
        in.ignore(Max, ':');
    in >> anim.name;
    in.ignore(Max, '\n');
    for (int b = 0; b < bones && in; ++b)
    {
        Track track;
        int frames = 0;
        in.ignore(Max, ':');
        in >> track.id;
        in.ignore(Max, ':');
        in >> frames;
        in.ignore(Max, ')');
        in.ignore(Max, ')');
        for (int f = 0; f < frames && in; ++f)
        {
            Frame fr;
            char comma = 0;
            in >> fr.t[0] >> fr.t[1] >> fr.t[2] >> fr.q[0] >> comma;
            if (comma != ',')
                in.putback(comma);
            in >> fr.q[1] >> fr.q[2] >> fr.q[3];
            track.frames.push_back(fr);
        }
        anim.tracks.push_back(track);
    }
    anim.ok = !in.fail();
    return anim;
}

} // namespace

AnimMesh ReadAnimMesh(std::string const& path)
{
    AnimMesh mesh;
    std::ifstream in(path);
    if (!in)
    {
        mesh.error = "does not open";
        return mesh;
    }
    FindTag(in, "MAX");
    int unused = 0;
    in >> unused;
    in.ignore(Max, '\n');
    in >> mesh.positions;
    FindTag(in, "Parity");
    in.ignore(Max, '\n');
    char structure = 0;
    in >> structure;
    if (structure != 'O')
    {
        mesh.error = "only the one-bone-per-position structure is written by our tools";
        return mesh;
    }
    FindTag(in, "ffset");
    int const n = mesh.positions > 0 && mesh.positions < 1000000 ? mesh.positions : 0;
    for (int i = 0; i < n && in; ++i)
    {
        std::array<float, 3> o{};
        double a, b, c;
        in >> a >> b >> c;
        o = {float(a), float(b), float(c)};
        mesh.offsets.push_back(o);
    }
    FindTag(in, "Bones");
    for (int i = 0; i < n && in; ++i)
    {
        int b = -1;
        in >> b;
        mesh.bones.push_back(b);
    }
    FindTag(in, "CONSOLIDATION");
    int faces = 0, subMeshes = 0;
    in.ignore(Max, ':');
    in >> faces;
    in.ignore(Max, ':');
    in >> subMeshes;
    if (subMeshes != 1)
    {
        mesh.error = "sub-mesh count is not 1";
        return mesh;
    }
    in.ignore(Max, '#');
    in.ignore(Max, '#');
    in.ignore(Max, '\n');
    for (int i = 0; i < faces * 3 && in; ++i)
    {
        int v;
        in >> v;
    }
    FindTag(in, "GEOMETRY");
    int p = 0, c = 0, u = 0;
    in.ignore(Max, ':');
    in >> p;
    in.ignore(Max, ':');
    in >> c;
    in.ignore(Max, ':');
    in >> u;
    in.ignore(Max, ':');
    if (p < 0 || c < 0 || u < 0 || p > 1000000 || c > 1000000 || u > 1000000)
    {
        mesh.error = "bad counts";
        return mesh;
    }
    mesh.corners = c;
    mesh.uvs = u;
    mesh.positionIndex.resize(c);
    for (int& i : mesh.positionIndex)
        in >> i;
    in.ignore(Max, ':');
    in.ignore(Max, '\n');
    for (int i = 0; i < p && in; ++i)
    {
        double a, b, cc;
        in >> a >> b >> cc;
        mesh.bindPositions.push_back({float(a), float(b), float(cc)});
    }
    in.ignore(Max, ':');
    mesh.uvIndex.resize(c);
    for (int& i : mesh.uvIndex)
        in >> i;
    in.ignore(Max, ':');
    in.ignore(Max, '\n');
    for (int i = 0; i < u * 2 && in; ++i)
    {
        double v;
        in >> v;
    }
    in.ignore(Max, ':');
    in.ignore(Max, '\n');
    for (int i = 0; i < c * 3 && in; ++i)
    {
        double v;
        in >> v;
    }
    in.ignore(Max, ':');
    int strips = 0;
    in >> strips;
    for (int s = 0; s < strips && s < 1000000 && in; ++s)
    {
        int len = 0;
        in >> len;
        std::vector<int> strip(len > 0 && len < 100000 ? len : 0);
        for (int& i : strip)
            in >> i;
        mesh.triangles += len >= 3 ? len - 2 : 0;
        mesh.strips.push_back(strip);
    }
    FindTag(in, "ANIMATIONS");
    in.ignore(Max, ':');
    int count = 0;
    in >> count;
    for (int a = 0; a < count && a < 1000 && in; ++a)
    {
        std::string file;
        in >> file;
        mesh.animationFiles.push_back(file);
        mesh.animations.push_back(ReadAnimation(file));
        in.ignore(Max, '\n');
    }
    mesh.ok = in.good() && static_cast<int>(mesh.bindPositions.size()) == p;
    if (!mesh.ok && mesh.error.empty())
        mesh.error = "the stream did not end clean";
    return mesh;
}

std::array<float, 3> Transform(Frame const& f, std::array<float, 3> const& p)
{
    float const q0 = f.q[0], q1 = f.q[1], q2 = f.q[2], q3 = f.q[3];
    float const r[3][3] = {
        {1 - 2 * (q1 * q1 + q2 * q2), 2 * (q0 * q1 + q2 * q3), 2 * (q0 * q2 - q1 * q3)},
        {2 * (q0 * q1 - q2 * q3), 1 - 2 * (q0 * q0 + q2 * q2), 2 * (q1 * q2 + q0 * q3)},
        {2 * (q0 * q2 + q1 * q3), 2 * (q1 * q2 - q0 * q3), 1 - 2 * (q0 * q0 + q1 * q1)}};
    std::array<float, 3> out{};
    for (int i = 0; i < 3; ++i)
        out[i] = r[i][0] * p[0] + r[i][1] * p[1] + r[i][2] * p[2] + f.t[i];
    return out;
}

double Distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

double BoxDistance(Point p, WallBox const& b)
{
    double const lu = std::hypot(b.u.x, b.u.y), lv = std::hypot(b.v.x, b.v.y);
    double const dx = p.x - b.centre.x, dy = p.y - b.centre.y;
    double const su = lu > 0 ? std::fabs(dx * b.u.x + dy * b.u.y) / lu : 0;
    double const sv = lv > 0 ? std::fabs(dx * b.v.x + dy * b.v.y) / lv : 0;
    return std::hypot(std::max(0.0, su - lu), std::max(0.0, sv - lv));
}

double SegmentBoxDistance(Point a, Point b, WallBox const& box)
{
    int const steps = std::max(2, static_cast<int>(Distance(a, b) / 0.02));
    double best = BoxDistance(a, box);
    for (int i = 1; i <= steps; ++i)
    {
        double t = static_cast<double>(i) / steps;
        best =
            std::min(best, BoxDistance(Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, box));
    }
    return best;
}

bool EndsWithWhiteSpace(std::string const& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0)
        return false;
    in.seekg(-1, std::ios::end);
    char c = 0;
    in.get(c);
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsRegularFile(std::string const& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace content
