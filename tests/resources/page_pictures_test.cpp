// The pictures of the menus, lobby and HUD: every picture a shipped page
// file or the lobby and HUD code name must be a sound PNG that the game's
// reader decodes and that fits the texture pages, and the pictures that
// share a place on screen must fit it together.
#include "shipped_pages.h"
#include "support/PagePictures.h"

#include "graphics/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace
{

using namespace shipped_pages;
using page_pictures::CheckPng;
using page_pictures::PngInfo;

bool IsPowerOfTwo(std::uint32_t v)
{
    return v >= 2 && (v & (v - 1)) == 0;
}

// Every picture the pages name, as "resources/gui/" + each piece of each image list.
std::set<std::string> PicturesOfPages()
{
    std::set<std::string> out;
    for (PageFile const* file : BothFiles())
        for (auto const& w : file->widgets)
            for (XML::Attribute const& a : w->element->attributes)
            {
                if (a.name.compare(0, 6, "images") != 0)
                    continue;
                std::string list = a.value;
                std::size_t start = 0;
                while (start <= list.size())
                {
                    std::size_t const hash = list.find('#', start);
                    std::string const piece = list.substr(
                        start, hash == std::string::npos ? std::string::npos : hash - start);
                    out.insert("resources/gui/" + piece);
                    if (hash == std::string::npos)
                        break;
                    start = hash + 1;
                }
            }
    return out;
}

// The pictures the lobby and the HUD load by name.
std::set<std::string> PicturesOfCode()
{
    std::string const gui = "resources/gui/";
    std::set<std::string> out = {gui + "tinyrank.png",        gui + "rank.png",
                                 gui + "bootup.png",          gui + "bootover.png",
                                 gui + "bootdown.png",        gui + "minimap.png",
                                 gui + "hud-playerarrow.png", gui + "hud-otherarrow.png",
                                 gui + "piefilling.png",      gui + "garbagebag.png"};
    for (char const* c : {"tomboy", "greaser", "cowboy", "schoolgirl"})
        for (char const* form : {"mini", "small", "smallbr"})
            out.insert(gui + c + form + ".png");
    for (char const* letter : {"a", "b", "c", "d", "f"})
        for (char const* step : {"plus", "", "minus"})
            out.insert(gui + letter + step + "grade.png");
    for (char const* word : {"black", "red", "green", "yellow", "purple", "blue", "orange"})
    {
        out.insert(gui + "hud-" + word + "-item.png");
        out.insert(gui + "hud-" + word + "-gold-item.png");
    }
    out.insert(gui + "hud-no-item.png");
    out.insert(gui + "hud-blank-item.png");
    for (char const* gag : {"whipsnap", "creampie", "whoopie", "bagocoal", "snakecan", "none"})
        out.insert(gui + "gag-" + gag + ".png");
    for (char const* item :
         {"clawhammer",   "monkeywrench", "bicyclepump",   "watercan",  "paintbrush",
          "funnypapers",  "comicbook",    "dictionary",    "notepad",   "maltshake",
          "hamburger",    "pumpkinpie",   "hotdog",        "turkeyleg", "turtleneck",
          "mittens",      "necktie",      "bunnyslippers", "tophat",    "pogostick",
          "jackinthebox", "letterblocks", "toytrain",      "teddybear", "catchersmitt",
          "horseshoe",    "refswhistle",  "baseball",      "bowlingpin"})
    {
        out.insert(gui + "items/" + item + ".png");
        out.insert(gui + "items/Gold-" + item + ".png");
    }
    // Junk names pictures of the parent folder and has no gold form.
    for (char const* junk : {"../gag-bagocoal", "../gag-none", "../gag-whoopie"})
        out.insert(gui + "items/" + junk + ".png");
    for (char const* treat : {"bottleo'pop", "peppermint", "s'mores", "lollipop", "jellybeans"})
        out.insert(gui + treat + ".png");
    for (char const* icon : {"bottleo'pop small", "peppermint small", "s'mores small",
                             "lollipop small", "eclipse", "whipper"})
        out.insert(gui + "timer/" + icon + ".png");
    for (char const* key : {"up", "down", "left", "right", "boost"})
        out.insert(gui + "searchkeys/" + key + ".png");
    for (char const* dot : {"red", "green", "yellow", "purple", "blue", "orange", "gag", "white"})
        out.insert(std::string("resources/hotspots/minimap") + dot + ".png");
    return out;
}

} // namespace

// Every picture named by a page file or by the lobby and HUD code decodes and fits a
// 512 x 512 texture page with its border: at most 510 pixels a side.
TEST(Pictures, EveryNamedPictureIsAPngThatFitsATexturePage)
{
    std::set<std::string> all = PicturesOfPages();
    std::set<std::string> const code = PicturesOfCode();
    all.insert(code.begin(), code.end());
    EXPECT_GT(all.size(), 150u);
    for (std::string const& path : all)
    {
        PngInfo const info = CheckPng(path);
        if (!info.ok)
        {
            ADD_FAILURE() << path << ": " << info.error;
            continue;
        }
        EXPECT_LE(info.width, 510u) << path;
        EXPECT_LE(info.height, 510u) << path;
        // And the game's own reader decodes it to the size its header gives.
        try
        {
            std::unique_ptr<Render::Texture::Image> const image(
                Render::Texture::Image::LoadTheImage(Root + "/" + path));
            ASSERT_NE(image, nullptr) << path;
            EXPECT_EQ(static_cast<std::uint32_t>(image->m_Width), info.width) << path;
            EXPECT_EQ(static_cast<std::uint32_t>(image->m_Height), info.height) << path;
        }
        catch (Render::Texture::Image::ImageLoadException const& e)
        {
            ADD_FAILURE() << path << ": " << e.GetMessage();
        }
    }
}

// The splash is four quarter pictures that together cover the 800 x 600 start-up window.
TEST(Pictures, SplashQuartersCoverTheStartUpWindow)
{
    Widget const* page = Front().Page("Tollmere");
    ASSERT_NE(page, nullptr);
    double covered = 0;
    for (Widget const* w : Front().ChildrenOf(page))
    {
        std::string const image = Attr(*w->element, "images");
        if (w->Tag() != "ZBLABEL" || image.empty())
            continue;
        PngInfo const info = CheckPng("resources/gui/" + image);
        ASSERT_TRUE(info.ok) << image << ": " << info.error;
        double const x = std::atof(Attr(*w->element, "x").c_str()) * 800;
        double const y = std::atof(Attr(*w->element, "y").c_str()) * 600;
        EXPECT_LE(x + info.width, 800.5) << image;
        EXPECT_LE(y + info.height, 600.5) << image;
        covered += double(info.width) * info.height;
    }
    EXPECT_DOUBLE_EQ(covered, 800.0 * 600.0);
}

// The seven effect-timer icons share the boost bar: one seventh of its width each.
TEST(Pictures, TimerIconsFitTheirSeventhOfTheBoostBar)
{
    Widget const* bar = Match().Find("ingame - boost progbar");
    ASSERT_NE(bar, nullptr);
    PngInfo const barPicture = CheckPng("resources/gui/" + Attr(*bar->element, "imagesBG"));
    ASSERT_TRUE(barPicture.ok);
    for (char const* icon : {"bottleo'pop small", "peppermint small", "s'mores small",
                             "lollipop small", "eclipse", "whipper"})
    {
        PngInfo const info = CheckPng(std::string("resources/gui/timer/") + icon + ".png");
        ASSERT_TRUE(info.ok) << icon << ": " << info.error;
        EXPECT_LE(info.width * 7, barPicture.width) << icon;
    }
}

// Particle pictures go to the renderer as textures, which must have power-of-two sides.
TEST(Pictures, HudParticleTexturesArePowersOfTwo)
{
    int present = 0;
    for (char const* name : {"whoopie", "star", "bagocoal"})
    {
        std::string const path = std::string("resources/particles/") + name + ".png";
        if (ReadAll(path).empty())
            continue;
        ++present;
        PngInfo const info = CheckPng(path);
        ASSERT_TRUE(info.ok) << path << ": " << info.error;
        EXPECT_TRUE(IsPowerOfTwo(info.width) && IsPowerOfTwo(info.height)) << path;
    }
    if (present == 0)
        GTEST_SKIP() << "no particle pictures in the tree yet";
}
