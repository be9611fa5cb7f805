// The HUD drawn for real over the suburb level, seen from the menu camera:
// an inventory, the current gag, the boost bar, the minimap with its arrows,
// a chat line and the leader board, each checked at its pixels on the OpenGL
// renderer, with the level showing around them.
#include "hud_gl_support.h"

#include "support/FrameReadBack.h"
#include "support/TextContrast.h"

#include "game/BasicPlayer.h"
#include "game/hud/HUDEffect.h"
#include "game/hud/LeaderBoardEffect.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBProgressBar.h"
#include "gui/ZBText.h"
#include "platform/InputMgr.h"

#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

namespace
{

using idle_player::IdlePlayer;

struct Rgb
{
    int r;
    int g;
    int b;
};

class HudScreen : public hud_gl::HudGL
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(HudGL::SetUp());
        ASSERT_NO_FATAL_FAILURE(ShowSuburb());
        for (int id = 0; id < 2; ++id)
        {
            IdlePlayer& p = AddPlayer(id);
            p.mName = id == 0 ? "Me" : "You";
            p.mInventoryCapacity = 4;
            p.mBoostMeter = 100.0;
            for (int i = 0; i < 10; ++i)
            {
                Item item;
                item.element.kind = i % 6;
                p.mPorchlarkList.push_back(item);
            }
            p.mCamera.center = math::vector<double, 3>(0.0, 0.0, 0.0);
            p.mCamera.eye = math::vector<double, 3>(-1.0, 0.0, 0.0);
            p.mCamera.up = math::vector<double, 3>(0.0, 1.0, 0.0);
            p.mCamera.ComputeNewVectors();
        }
        me = players[0].get();
        me->mEffectFlags = 4; // the s'mores: the other player shows on the map
        me->mCurGag = CreamPie;
        Item red;
        red.element.kind = 0;
        Item blue;
        blue.element.kind = 4;
        me->mInventory = {red, blue};
        players[1]->m_Circle.center = math::vector<double, 2>(-12.0, -12.0);
        players[1]->mCamera.SetCameraAngle(3.14159);

        hud = cHUD::GetHUD();
        hud->SetMiniMap("resources/gui/minimap.png", 40.0, 40.0);
        hud->SetupLeaderBoard();
        hud->SetPlayer(me, 0, true);
        hud->ShowExtraHUD(true);
        hud->ShowLeaderBoard(true);
        match.messages.emplace_back(GameMessagesTypes::ChatText, 1, -1);
        match.messages.back().CreateChatText(1, "Hello there");
    }

    void Frame()
    {
        hud->Update(0, false);
        match.messages.clear();
        menu->draw();
        Render::Graphics::Instance()->RenderAll();
    }

    // The pixel at window fraction (x, y) from the top left.
    static Rgb Pixel(float x, float y)
    {
        unsigned char rgba[4];
        glReadPixels(static_cast<int>(x * 800), 599 - static_cast<int>(y * 600), 1, 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba);
        return Rgb{rgba[0], rgba[1], rgba[2]};
    }
    // The pixels of a 17 x 17 square around window fraction (x, y).
    static std::vector<Rgb> Around(float x, float y)
    {
        std::vector<Rgb> out;
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx)
                out.push_back(Pixel(x + dx / 800.0f, y + dy / 600.0f));
        return out;
    }
    static int Differing(std::vector<Rgb> const& a, std::vector<Rgb> const& b)
    {
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += !(a[i].r == b[i].r && a[i].g == b[i].g && a[i].b == b[i].b);
        return n;
    }
    Rgb CentreOf(GUI::ZBWidget const* w) const
    {
        GUI::ZBPoint const p = w->absolutePosition();
        return Pixel(p.x + w->width() / 2, p.y + w->height() / 2);
    }
    GUI::ZBLabel* Label(std::string const& id) { return menu->widget<GUI::ZBLabel>(id); }

    IdlePlayer* me = nullptr;
    cHUD* hud = nullptr;
};

bool Same(Rgb a, Rgb b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(HudScreen, ShowsTheInventoryGagBarMapChatAndBoard)
{
    Frame();
    Frame();

    // The level: the window's middle band, between the HUD's panels, holds
    // the many colours of houses, trees and sky, not one clear colour.
    std::set<int> colours;
    for (float x = 0.3f; x < 0.7f; x += 0.01f)
        for (float y = 0.3f; y < 0.6f; y += 0.01f)
        {
            Rgb const p = Pixel(x, y);
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 40u) << "no level behind the HUD";

    // Inventory: a red item, a blue one, then an empty and a blank slot.
    Rgb const red = CentreOf(Label("ingame - inventory 0"));
    Rgb const blue = CentreOf(Label("ingame - inventory 1"));
    Rgb const blank = CentreOf(Label("ingame - inventory 9"));
    EXPECT_GT(red.r, red.b + 40) << red.r << "," << red.g << "," << red.b;
    EXPECT_GT(blue.b, blue.r + 40) << blue.r << "," << blue.g << "," << blue.b;
    EXPECT_FALSE(Same(red, blank));

    // The cream pie in the gag label, not the panel behind it.
    EXPECT_EQ(Label("ingame - cur gag lbl")->image()->fileName(), "resources/gui/gag-creampie.png");
    GUI::ZBLabel* const gag = Label("ingame - cur gag lbl");
    Rgb const pie = CentreOf(gag);
    EXPECT_FALSE(Same(pie, Rgb{14, 18, 44}));

    // A full meter: the bar is tinted green.
    GUI::ZBProgressBar* const bar = menu->widget<GUI::ZBProgressBar>("ingame - boost progbar");
    Rgb const boost = CentreOf(bar);
    EXPECT_GT(boost.g, boost.r + 40) << boost.r << "," << boost.g << "," << boost.b;
    EXPECT_GT(boost.g, boost.b + 40);

    // The chat line: light text somewhere along its label.
    GUI::ZBLabel* const chat = Label("ingame - chat message 0");
    ASSERT_GT(chat->width(), 0.0f);
    GUI::ZBPoint const c = chat->absolutePosition();
    int bright = 0;
    for (float x = c.x; x < c.x + chat->width(); x += 1.0f / 800)
        for (float y = c.y; y < c.y + chat->height(); y += 2.0f / 600)
        {
            Rgb const p = Pixel(x, y);
            bright += p.r > 150 && p.g > 150;
        }
    EXPECT_GT(bright, 10);

    // The leader board: the followed player's row tinted yellow at the top.
    LeaderBoardEffect const& mine = *hud->mLeaderBoard[0];
    LeaderBoardEffect const& theirs = *hud->mLeaderBoard[1];
    Rgb const top = CentreOf(mine.mProgressBar);
    Rgb const second = CentreOf(theirs.mProgressBar);
    EXPECT_LT(mine.mProgressBar->y(), theirs.mProgressBar->y());
    EXPECT_LE(top.b, 20) << top.r << "," << top.g << "," << top.b;
    EXPECT_GT(top.r + top.g, 60);
    EXPECT_FALSE(Same(top, second));

    // The minimap's arrows: the followed player at the map's centre and the
    // other one in its upper left part; both vanish with the extra HUD.
    GUI::ZBLabel* const map = Label("ingame - minimap lbl");
    GUI::ZBPoint const m = map->absolutePosition();
    float const otherX = m.x + map->width() * 0.2f;
    float const otherY = m.y + map->height() * 0.2f;
    float const centreX = m.x + map->width() / 2;
    float const centreY = m.y + map->height() / 2;
    std::vector<Rgb> const arrow = Around(centreX, centreY);
    std::vector<Rgb> const other = Around(otherX, otherY);
    hud->ShowExtraHUD(false);
    Frame();
    EXPECT_GT(Differing(arrow, Around(centreX, centreY)), 20);
    EXPECT_GT(Differing(other, Around(otherX, otherY)), 20);
}

// Text the HUD writes over the suburb must read wherever it lands: the
// chat line and the gold message are put over the brightest and the darkest
// spot of the level the window shows, and their letters must stand out from
// what is right behind them by a contrast of at least 4.5 to 1.
class HudTextOverTheSuburb : public HudScreen
{
protected:
    using Picture = frame_read_back::Frame;
    using Colour = frame_read_back::Colour;
    using Spot = text_contrast::Spot;

    static Picture Shot()
    {
        Picture frame;
        frame.Read();
        return frame;
    }
    static text_contrast::PixelAt Reader(Picture const& frame)
    {
        return [&frame](Spot s) { return frame.Pixel(s.x, 599 - s.y); };
    }
    // The top-left pixels of the brightest and the darkest w x h pixel block
    // of the part of the window where the level shows with nothing of the
    // HUD over it (left of the gag panel, above the minimap).
    static std::pair<Spot, Spot> Extremes(Picture const& scene, int w, int h)
    {
        auto const light = [&](int x0, int y0)
        {
            double sum = 0;
            for (int y = y0; y < y0 + h; y += 2)
                for (int x = x0; x < x0 + w; x += 2)
                {
                    Colour const c = scene.Pixel(x, 599 - y);
                    sum += 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
                }
            return sum;
        };
        Spot bright{0, 0}, dark{0, 0};
        double most = -1, least = 1e18;
        for (int y = 8; y + h < 330; y += 6)
            for (int x = 8; x + w < 480; x += 6)
            {
                double const l = light(x, y);
                if (l > most)
                    most = l, bright = Spot{x, y};
                if (l < least)
                    least = l, dark = Spot{x, y};
            }
        return {bright, dark};
    }
    static text_contrast::Area AreaOf(float x, float y, float w, float h)
    {
        return {std::max(0, static_cast<int>(x * 800)), std::max(0, static_cast<int>(y * 600)),
                std::min(800, static_cast<int>(std::ceil((x + w) * 800))),
                std::min(600, static_cast<int>(std::ceil((y + h) * 600)))};
    }
    static double Readability(Picture const& drawn, std::vector<Spot> const& letters)
    {
        Colour const face = text_contrast::Face(Reader(drawn), letters);
        Colour const ink = text_contrast::Ink(Reader(drawn), letters, face);
        return text_contrast::Contrast(ink, face);
    }
};

TEST_F(HudTextOverTheSuburb, TheChatLineReadsOverTheBrightestAndTheDarkestSpot)
{
    Frame();
    Frame();
    GUI::ZBLabel* const chat = Label("ingame - chat message 0");
    ASSERT_GT(chat->width(), 0.0f);
    GUI::ZBWidget* const column = menu->widget<GUI::ZBWidget>("ingame - chat vbox");
    ASSERT_NE(column, nullptr);
    hud->ShowExtraHUD(false);
    column->setX(2.0f);
    Frame();
    int const w = static_cast<int>(chat->width() * 800);
    int const h = static_cast<int>(chat->height() * 600);
    std::pair<Spot, Spot> const spots = Extremes(Shot(), w, h);

    GUI::ZBColor const colour = chat->text()->color();
    std::string const words = chat->text()->text();
    for (Spot const spot : {spots.first, spots.second})
    {
        SCOPED_TRACE("chat line at " + std::to_string(spot.x) + "," + std::to_string(spot.y));
        // The line's own offset in its column stays: the column moves.
        GUI::ZBPoint const from = chat->absolutePosition();
        column->setX(column->x() + spot.x / 800.0f - from.x);
        column->setY(column->y() + spot.y / 600.0f - from.y);
        chat->setText(words, colour);
        Frame();
        Picture const drawn = Shot();
        chat->setText(words, GUI::ZBColor{static_cast<unsigned char>(255 - colour.r),
                                          static_cast<unsigned char>(255 - colour.g),
                                          static_cast<unsigned char>(colour.b > 127 ? 0 : 255)});
        Frame();
        Picture const recoloured = Shot();
        GUI::ZBPoint const at = chat->absolutePosition();
        std::vector<Spot> const letters =
            text_contrast::Changed(Reader(drawn), Reader(recoloured),
                                   AreaOf(at.x, at.y, chat->width(), chat->height()), 32);
        ASSERT_GT(letters.size(), 30u);
        EXPECT_GE(Readability(drawn, letters), 4.5);
    }
}

TEST_F(HudTextOverTheSuburb, TheGoldMessageReadsOverTheBrightestAndTheDarkestSpot)
{
    hud->ShowExtraHUD(false);
    menu->widget<GUI::ZBWidget>("ingame - chat vbox")->setX(2.0f);
    Frame();
    HUDEffect gold("You got a GOLD item!", 100, 2.0, 1000);
    ASSERT_NE(gold.mImage, nullptr);
    ASSERT_NE(gold.mImage->mSprite, nullptr);
    gold.mImage->setDimensions(gold.mWidth, gold.mHeight);
    gold.mImage->drawOff();
    Frame();
    Picture const scene = Shot();
    int const w = std::min(470, static_cast<int>(gold.mWidth * 800));
    int const h = static_cast<int>(gold.mHeight * 600);
    std::pair<Spot, Spot> const spots = Extremes(scene, w, h);
    for (Spot const spot : {spots.first, spots.second})
    {
        SCOPED_TRACE("gold message at " + std::to_string(spot.x) + "," + std::to_string(spot.y));
        float const x = spot.x / 800.0f;
        float const y = spot.y / 600.0f;
        gold.mImage->drawOff();
        Frame();
        Picture const behind = Shot();
        gold.mImage->setLocation(x, y);
        gold.mImage->drawOn();
        Frame();
        Picture const drawn = Shot();
        // The message is black: its letters are the dark pixels it put there.
        text_contrast::Area const area = AreaOf(x, y, gold.mWidth, gold.mHeight);
        std::vector<Spot> letters;
        for (Spot const s : text_contrast::Changed(Reader(behind), Reader(drawn), area, 32))
        {
            Colour const c = drawn.Pixel(s.x, 599 - s.y);
            if (std::max({c.r, c.g, c.b}) < 64)
                letters.push_back(s);
        }
        ASSERT_GT(letters.size(), 100u) << "the letters do not show";
        EXPECT_GE(Readability(drawn, letters), 4.5);
    }
    gold.mImage->drawOff();
}

} // namespace
