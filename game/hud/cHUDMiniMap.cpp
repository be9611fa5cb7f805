// The HUD's minimap and the plark list page.
#include "game/hud/cHUD.h"

#include "game/BasicPlayer.h"
#include "game/Hotspot.h"
#include "game/hud/HUDGamePort.h"
#include "game/hud/HUDNames.h"
#include "graphics/Graphics.h"
#include "graphics/scene/Sprite.h"
#include "gui/ZBCanvas.h"
#include "gui/ZBCheckBox.h"
#include "gui/ZBColor.h"
#include "gui/ZBGrid.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBText.h"

#include <list>

using namespace hud_names;

namespace
{
// Keeps a clamped spot just short of the far edge, so an offset stays below the full size of the
// map.
double const EdgeMargin = 0.0001;

// The list's names in the hues of their stations, light enough to read on
// the night panel behind them, by ItemColor (the list holds kinds 0 to 5).
GUI::ZBColor const ListNameColours[9] = {
    {200, 200, 200}, // black: junk
    {255, 110, 110}, // red
    {110, 230, 110}, // green
    {250, 232, 90},  // yellow
    {214, 140, 255}, // purple
    {120, 172, 255}, // blue
    {255, 162, 56},  // orange
    {255, 205, 80},  // yellow-orange
    {245, 236, 214}, // white
};
// The panel under the list: the night blue of the game's other panels.
GUI::ZBColor const ListPanelColour{14, 18, 44};
unsigned char const ListPanelAlpha = 215;
double const DegreesPerRadian = 57.29577951308232;
std::string const BLANK_CHECK_BOX = "resources/gui/ZBBlankCheckBoxBG.png";

double MapOffset(double a, double extent, double size)
{
    return cHUD::MiniMapOffset(a, extent, size);
}

// A composed picture's dot for a spot, kept wholly inside the picture.
void Stamp(GUI::ZBImage& into, GUI::ZBImage const& dot, double ox, double oy)
{
    // Centres the dot on the spot, then pushes it back inside. A dot 10 wide at 98 on a picture
    // 100 wide would start at 93 and end at 103, so it starts at 90.
    double px = ox - dot.width() * 0.5;
    if (px < 0.0)
        px = 0.0;
    else if (px + dot.width() > into.width())
        px = into.width() - dot.width();
    double py = oy - dot.height() * 0.5;
    if (py < 0.0)
        py = 0.0;
    else if (py + dot.height() > into.height())
        py = into.height() - dot.height();
    into.draw(dot, static_cast<float>(px), static_cast<float>(py), false, true);
}
} // namespace

// --- minimap

double cHUD::MiniMapOffset(double a, double extent, double size)
{
    // World positions are centred on zero, so half the extent is added first. With extent 200 and
    // size 0.5, -100 gives 0, 0 gives 0.25, and 150 is held at the far edge, just under 0.5.
    double m = extent * 0.5 + a;
    if (m < 0.0)
        m = 0.0;
    else if (m + EdgeMargin > extent)
        m = extent - EdgeMargin;
    return m * (size / extent);
}

void cHUD::SetMiniMap(std::string const& fileName, double width, double height)
{
    // A size of zero or less becomes 1, because MiniMapOffset divides by it. This is done even
    // when the label is missing.
    mMiniMapWidth = width > 0.0 ? width : 1.0;
    mMiniMapHeight = height > 0.0 ? height : 1.0;
    GUI::ZBLabel* const label = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLabel>(MINI_MAP_NAME);
    if (!label)
        return;
    delete mMiniMapImage;
    // This copy stays free of dots as the base for RefreshMiniMap, while the label gets a separate
    // image of its own.
    mMiniMapImage = new GUI::ZBImage(fileName, fileName, false);
    label->setImage(new GUI::ZBImage(fileName, fileName, false));
    // PlaceArrow relies on this stored position, so a label that moves later needs SetMiniMap
    // again.
    mMiniMapPosition = label->absolutePosition();
    std::size_t const players = HUDGamePort::Installed().Players().size();
    // One arrow for each player but the followed one: four players need three. The test for zero
    // keeps the unsigned subtraction from wrapping.
    std::size_t const wanted = players > 0 ? players - 1 : 0;
    while (mOtherArrows.size() < wanted)
    {
        GUI::ZBImage* const arrow =
            new GUI::ZBImage(INVENTORY_IMAGE_PREFIX + "otherarrow.png", "Hello", true);
        if (arrow->mSprite)
        {
            arrow->mSprite->m_Position[2] = 45.0;
            arrow->mSprite->m_Visible = false;
        }
        mOtherArrows.push_back(arrow);
    }
    while (mOtherArrows.size() > wanted)
    {
        delete mOtherArrows.front();
        mOtherArrows.pop_front();
    }
}

void cHUD::PlaceArrow(GUI::ZBImage* arrow, BasicPlayer const& player)
{
    if (!arrow || !arrow->mSprite)
        return;
    double const S = Render::Texture::SpriteObject::Screen_Size;
    double const ox = MapOffset(player.m_Circle.center[0], mMiniMapWidth, mMiniMapImage->width());
    double const oy = MapOffset(player.m_Circle.center[1], mMiniMapHeight, mMiniMapImage->height());
    // The player arrow's half size centres the other arrows too, so mPlayerArrow and mMiniMapImage
    // must both exist; UpdateMiniMap checks them. The sum is in menu units, and S scales it to the
    // screen.
    arrow->mSprite->SetScreenPosition((mMiniMapPosition.x + (ox - mPlayerArrow->width() * 0.5)) * S,
                                      (mMiniMapPosition.y + (oy - mPlayerArrow->height() * 0.5)) *
                                          S);
    // The angle is subtracted because the sprite turns the opposite way, with a quarter turn
    // added: 0 radians gives 90 degrees, half of pi gives 360 and pi gives 270.
    arrow->mSprite->m_Rotation[2] = 360.0 - player.mCamera.ComputeAngle() * DegreesPerRadian + 90.0;
}

void cHUD::UpdateMiniMap()
{
    if (!mPlayerArrow || !mPlayer || !mMiniMapImage)
        return;
    PlaceArrow(mPlayerArrow, *mPlayer);
    if (!(mPlayer->mEffectFlags & BasicPlayer::SeeEveryPlayer))
        return;
    // Arrows are matched to players by map order. With players 1 to 4 and 2 followed, the three
    // arrows go to 1, 3 and 4.
    auto arrow = mOtherArrows.begin();
    for (auto const& entry : HUDGamePort::Installed().Players())
    {
        // Players beyond the number of arrows made by SetMiniMap are not shown.
        if (arrow == mOtherArrows.end())
            break;
        if (!entry.second || entry.second == mPlayer)
            continue;
        // A player who left the match is shown nowhere.
        if (HUDGamePort::Installed().HasLeft(entry.first))
            (*arrow)->drawOff();
        else
            PlaceArrow(*arrow, *entry.second);
        // A player who has left still uses up an arrow, so the players after them keep theirs.
        ++arrow;
    }
}

// Builds a new picture from the plain map each time, so old dots never pile up. Without
// SeeEveryPlayer the result is the plain map, which also removes dots drawn earlier.
void cHUD::RefreshMiniMap()
{
    if (!mMiniMapImage || !mPlayer)
        return;
    GUI::ZBLabel* const label = GUI::ZBMenu::GetMenu()->widget<GUI::ZBLabel>(MINI_MAP_NAME);
    if (!label)
        return;
    float const w = mMiniMapImage->width();
    float const h = mMiniMapImage->height();
    GUI::ZBImage* const composed = new GUI::ZBImage(w, h, "Minimap", true);
    composed->draw(*mMiniMapImage, 0.0f, 0.0f, false, false);
    if (mPlayer->mEffectFlags & BasicPlayer::SeeEveryPlayer)
    {
        HUDGamePort const& game = HUDGamePort::Installed();
        auto const stamp = [&](GUI::ZBImage const* dot, HUDGamePort::vec2 const& at)
        {
            if (dot)
                Stamp(*composed, *dot, MapOffset(at[0], mMiniMapWidth, w),
                      MapOffset(at[1], mMiniMapHeight, h));
        };
        std::vector<HUDGamePort::vec2> const stations = game.ItemStationSpots();
        // Pictures 0 to 5 are for item stations and start over after six, so the seventh station
        // uses picture 0 again.
        for (std::size_t i = 0; i < stations.size(); ++i)
            stamp(mMiniMapDots[i % 6], stations[i]);
        for (HUDGamePort::vec2 const& door : game.DoorSpots())
            stamp(mMiniMapDots[7], door);
        for (HUDGamePort::vec2 const& gag : game.GagStationSpots())
            stamp(mMiniMapDots[6], gag);
    }
    // Comes after the last dot is drawn, so the texture is made from the finished picture.
    composed->reloadTexture();
    label->setImage(composed);
    Render::Graphics::Instance()->UpdateScreenSprites();
}

// --- plark list page

void cHUD::SetupPlarkListPage()
{
    mPlarkListPage = new GUI::ZBCanvas(nullptr, "Porchlark List Page");
    mPlarkListPage->setX(0.15f);
    mPlarkListPage->setY(0.02f);
    mPlarkListPage->setWidth(1.0f);
    mPlarkListPage->setHeight(1.0f);
    mPlarkListPage->computeWidth();
    mPlarkListPage->computeHeight();
    mPlarkListGrid =
        new GUI::ZBGrid(mPlarkListPage, "plarklist - grid", 6, ListRows, 0.01f, 0.02f,
                        GUI::ZBGrid::LeftToRight, GUI::ZBFrame::Middle, GUI::ZBFrame::Left);
    mPlarkListGrid->setBGColor(ListPanelColour);
    mPlarkListGrid->setBGAlpha(ListPanelAlpha);
    mPlarkListRows.resize(ListRows);
    // The grid fills left to right with three pairs of box and label per line, so the order 0, 10,
    // 20, 1, 11, 21 makes the list read downwards. The numbers reach 29, so ListRows must be at
    // least 30.
    for (int r = 0; r < 10; ++r)
        for (int n : {r, r + 10, r + 20})
        {
            mPlarkListRows[n].first =
                new GUI::ZBCheckBox(mPlarkListGrid, "plarklist - checkbox " + std::to_string(n),
                                    false, nullptr, nullptr);
            GUI::ZBText* const text = new GUI::ZBText();
            text->setSize(100, 100);
            mPlarkListRows[n].second = new GUI::ZBLabel(
                mPlarkListGrid, "plarklist - label " + std::to_string(n), text, nullptr);
        }
    mPlarkListPage->setY(0.1f);
    ShowPlarkListPage(false);
}

void cHUD::UpdatePlarkListPage()
{
    // Without a player the list is empty, and the loop then blanks each row.
    std::list<Item> const list = mPlayer ? mPlayer->mPorchlarkList : std::list<Item>();
    auto item = list.begin();
    for (int n = 0; n < static_cast<int>(mPlarkListRows.size()); ++n)
    {
        GUI::ZBCheckBox* const box = mPlarkListRows[n].first;
        GUI::ZBLabel* const label = mPlarkListRows[n].second;
        std::string mark = BLANK_CHECK_BOX;
        std::string background = BLANK_CHECK_BOX;
        std::string text;
        GUI::ZBColor colour{0, 0, 0};
        bool checked = false;
        if (item != list.end())
        {
            mark = GUI::ZBCheckBox::defaultImageCheck();
            background = GUI::ZBCheckBox::defaultImageBG();
            // The name row ignores the gold mark; an element without a row
            // shows no name.
            int const index = ItemCatalogueIndex(item->element);
            if (index >= 0)
                text = ItemCatalogue[index].name;
            ItemColor const c = item->element.GetColor();
            // The range test protects the nine-entry table; a colour outside it leaves the name
            // black.
            if (c >= Black && c <= White)
                colour = ListNameColours[c];
            checked = item->delivered;
            ++item;
        }
        // The item has already been passed by here, so a row without widgets does not shift the
        // rows after it.
        if (!box || !label)
            continue;
        // An image is made only when the file name differs, so repeated updates of an unchanged
        // list create none.
        if (!box->imageCheck() || box->imageCheck()->fileName() != mark)
            box->setImageCheck(new GUI::ZBImage(mark, "", false));
        if (!box->imageBG() || box->imageBG()->fileName() != background)
            box->setImageBG(new GUI::ZBImage(background, "", false));
        box->setCheckedState(checked);
        label->setText(text, colour);
    }
}

void cHUD::ShowPlarkListPage(bool show)
{
    // Stored even when there is no page yet, but SetupPlarkListPage ends by setting it to false.
    mPlarkListShown = show;
    if (!mPlarkListPage)
        return;
    if (show)
        mPlarkListPage->draw();
    else
        mPlarkListPage->drawOff();
}
