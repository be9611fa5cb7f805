// The review program, run from the repository root under the test's X
// server: it writes a picture of every page, of every dialog open over its
// page, of the level, of every character animation and of moments of a
// running match and of a watched one, each a PNG of the expected size (the
// matches' showing a drawn suburb, not a cleared window), and a folder it
// cannot write to ends the run with one line and a non-zero status.
#include "support/TestTemp.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
std::string const Program = std::string(PORCHLARK_BINARY_DIR) + "/tools/review/porchlark-review";

struct Outcome
{
    int status;
    std::string err;
};

// Well inside the 900 s the test may take, and past the review's two
// match children of 300 s each.
int const RunSeconds = 700;

Outcome Review(std::string const& out)
{
    std::string const err = TestTempPath("review-stderr.txt");
    // Its match children are bound by their own guards; this bounds the
    // whole run as well, so that a hang anywhere fails the test with a line
    // inside the test's time rather than having it killed with its files.
    std::string const command = "cd '" + std::string(PORCHLARK_SOURCE_DIR) + "' && timeout -k 10 " +
                                std::to_string(RunSeconds) + " '" + Program + "' '" + out +
                                "' >/dev/null 2>'" + err + "'";
    int const status = std::system(command.c_str());
    std::ifstream in(err);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(err.c_str());
    int const code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 124 || code == 137)
        text += "the review did not end within " + std::to_string(RunSeconds) + " s\n";
    return {code, text};
}

// Width and height from the PNG header; 0, 0 when it is no PNG.
std::pair<unsigned, unsigned> PngSize(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    static unsigned char const signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in || !std::equal(signature, signature + 8, head) ||
        std::string(reinterpret_cast<char*>(head + 12), 4) != "IHDR")
        return {0, 0};
    auto const word = [&](int at)
    {
        return (unsigned(head[at]) << 24) | (unsigned(head[at + 1]) << 16) |
               (unsigned(head[at + 2]) << 8) | unsigned(head[at + 3]);
    };
    return {word(16), word(20)};
}

// The picture's RGB pixels, top row first; empty when libpng cannot read it.
std::vector<unsigned char> PngPixels(std::string const& path, unsigned& width, unsigned& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<unsigned char> pixels;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return pixels;
    image.format = PNG_FORMAT_RGB;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    {
        png_image_free(&image);
        return {};
    }
    width = image.width;
    height = image.height;
    return pixels;
}

// How many different colours (to 1/16 per channel) a 40 x 40 grid over the
// picture shows: the suburb with its players and HUD shows many, a cleared
// or unlit window a handful.
std::size_t GridColours(std::vector<unsigned char> const& rgb, unsigned width, unsigned height)
{
    std::set<int> colours;
    for (unsigned gy = 0; gy < 40; ++gy)
        for (unsigned gx = 0; gx < 40; ++gx)
        {
            std::size_t const x = (2 * gx + 1) * width / 80;
            std::size_t const y = (2 * gy + 1) * height / 80;
            unsigned char const* const p = &rgb[(y * width + x) * 3];
            colours.insert((p[0] / 16) * 256 + (p[1] / 16) * 16 + p[2] / 16);
        }
    return colours.size();
}

TEST(Review, WritesEveryPageTheLevelEveryAnimationAndARunningMatch)
{
    std::string const out = TestTempPath("review");
    std::system(("rm -rf '" + out + "'").c_str());
    Outcome const run = Review(out);
    // Xvfb now and then refuses the first connections; the program retries
    // but may still give up on a bad day.
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<std::string> const pages = {
        "frontend-Tollmere",   "frontend-Main",         "frontend-Demo",
        "frontend-Credits",    "frontend-Profsel",      "frontend-Profsetup",
        "frontend-Options",    "frontend-Join",         "frontend-Lobby",
        "frontend-Keybinding", "frontend-Loading_Game", "frontend-Loading_Initial",
        "frontend-Stats",      "ingame-Countdown",      "ingame-In-Game",
        "ingame-Pause",        "ingame-Loading_Initial"};
    for (std::string const& page : pages)
        EXPECT_EQ(PngSize(out + "/pages/" + page + ".png"), std::make_pair(800u, 600u)) << page;
    EXPECT_EQ(PngSize(out + "/level-menu.png"), std::make_pair(800u, 600u));
    EXPECT_EQ(PngSize(out + "/level-top.png"), std::make_pair(800u, 600u));
    for (char const* c : {"tomboy", "greaser", "cowboy", "schoolgirl"})
        for (char const* a : {"stand", "run", "run_loaded", "run_heavy", "search", "handle_items",
                              "throw_gag", "hit_by_gag", "knock_door", "bored", "out_of_breath"})
        {
            std::string const name = std::string(c) + "-" + a;
            EXPECT_EQ(PngSize(out + "/characters/" + name + ".png"), std::make_pair(900u, 600u))
                << name;
        }
    std::vector<std::vector<unsigned char>> moments;
    for (char const* moment : {"countdown", "start", "running"})
    {
        std::string const path = out + "/match/" + moment + ".png";
        unsigned width = 0;
        unsigned height = 0;
        moments.push_back(PngPixels(path, width, height));
        ASSERT_FALSE(moments.back().empty()) << path;
        EXPECT_EQ(std::make_pair(width, height), std::make_pair(800u, 600u)) << moment;
        EXPECT_GT(GridColours(moments.back(), width, height), 60u)
            << moment << ": the suburb, the players and the HUD are drawn";
    }
    EXPECT_NE(moments[0], moments[1]) << "the countdown is over at the start";
    EXPECT_NE(moments[1], moments[2]) << "the match runs on";

    // Each dialog, open over its page: the page's picture with the dialog on.
    std::pair<char const*, char const*> const dialogs[] = {
        {"frontend-main_-_help_dlg", "frontend-Main"},
        {"frontend-tollmere_-_help_dlg", "frontend-Tollmere"},
        {"frontend-demo_-_help_dlg", "frontend-Demo"},
        {"frontend-credits_-_help_dlg", "frontend-Credits"},
        {"frontend-profsel_-_help_dlg", "frontend-Profsel"},
        {"frontend-profsetup_-_help_dlg", "frontend-Profsetup"},
        {"frontend-profsetup_-_invalid_name_dlg", "frontend-Profsetup"},
        {"frontend-options_-_help_dlg", "frontend-Options"},
        {"frontend-join_-_help_dlg", "frontend-Join"},
        {"frontend-lobby_-_help_dlg", "frontend-Lobby"},
        {"frontend-lobby_-_players_not_ready_dlg", "frontend-Lobby"},
        {"frontend-lobby_-_not_enough_players_dlg", "frontend-Lobby"},
        {"frontend-lobby_-_no_more_slots_dlg", "frontend-Lobby"},
        {"frontend-lobby_-_join_deny_dlg", "frontend-Lobby"},
        {"frontend-lobby_-_booted_dlg", "frontend-Lobby"},
        {"frontend-lobby_-_server_quit_dlg", "frontend-Lobby"},
        {"frontend-keybinding_-_help_dlg", "frontend-Keybinding"},
        {"frontend-loading_game_-_help_dlg", "frontend-Loading_Game"},
        {"frontend-loading_initial_-_help_dlg", "frontend-Loading_Initial"},
        {"frontend-stats_-_help_dlg", "frontend-Stats"},
        {"ingame-countdown_-_help_dlg", "ingame-Countdown"},
        {"ingame-in-game_-_help_dlg", "ingame-In-Game"},
        {"ingame-pause_-_help_dlg", "ingame-Pause"},
        {"ingame-loading_initial_-_help_dlg", "ingame-Loading_Initial"}};
    for (auto const& [dialog, page] : dialogs)
    {
        unsigned width = 0;
        unsigned height = 0;
        std::vector<unsigned char> const open =
            PngPixels(out + "/dialogs/" + dialog + ".png", width, height);
        ASSERT_FALSE(open.empty()) << dialog;
        EXPECT_EQ(std::make_pair(width, height), std::make_pair(800u, 600u)) << dialog;
        EXPECT_NE(open, PngPixels(out + "/pages/" + page + ".png", width, height))
            << dialog << " is drawn over " << page;
    }

    // Watch a Match: the view behind one computer player after another.
    std::vector<std::vector<unsigned char>> watched;
    for (char const* moment : {"watch-first", "watch-second", "watch-third"})
    {
        std::string const path = out + "/match/" + moment + ".png";
        unsigned width = 0;
        unsigned height = 0;
        watched.push_back(PngPixels(path, width, height));
        ASSERT_FALSE(watched.back().empty()) << path;
        EXPECT_EQ(std::make_pair(width, height), std::make_pair(800u, 600u)) << moment;
        EXPECT_GT(GridColours(watched.back(), width, height), 60u)
            << moment << ": the suburb, the players and the HUD are drawn";
    }
    EXPECT_NE(watched[0], watched[1]) << "the view has turned";
    EXPECT_NE(watched[1], watched[2]) << "the view has turned again";
    std::system(("rm -rf '" + out + "'").c_str());
}

TEST(Review, AnOutputFolderThatCannotBeMadeIsOneLineAndAFailure)
{
    std::string const blocker = TestTempPath("review-blocker");
    std::ofstream(blocker) << "a file, not a folder\n";
    Outcome const run = Review(blocker + "/out");
    std::remove(blocker.c_str());
    EXPECT_EQ(run.status, 1);
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.err.rfind("porchlark-review: ", 0), 0u) << run.err;
}

} // namespace
