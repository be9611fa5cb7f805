// Screen images: packing into texture pages, the picture cache, blank
// images, placement, compositing inside an image's own slot, deferred
// uploads, and images that outlive their pages.
#include "widget_test_support.h"

#include "graphics/Image.h"
#include "graphics/scene/Sprite.h"
#include "graphics/Graphics.h"
#include "gui/PictureScale.h"
#include "gui/ZBColor.h"
#include "gui/ZBImage.h"
#include "gui/ZBText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
using GUI::ZBImage;
using Rect = GUI::ZBImage::Rectangle;
using Render::Texture::SpriteObject;

// Reaches the packing operations and the members tests look at.
class Atlas : public ZBImage
{
public:
    using ZBImage::findNode;
    using ZBImage::Insert;
    using ZBImage::packImage;
    using ZBImage::ZBImage;

    // The flag belongs to the page, so images on one page point to the same one. Drawing into one
    // image sets it, and drawOn of another on that page clears it by uploading.
    bool* pageDirty() const { return mPageDirty; }
    double screenX() const { return mScreenX; }
};

// The RGBA bytes of a page pixel.
std::vector<int> PixelAt(Render::Texture::Image const* image, int x, int y)
{
    // Rows follow each other without padding, four bytes to a pixel. Nothing is checked here: the
    // picture must be 32-bit with its pixels in memory, and x and y must lie inside it.
    unsigned char const* p = image->m_Data + (y * image->m_Width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The RGBA bytes of an image's whole slot, border included, row by row.
std::vector<int> SlotPixels(ZBImage const& image)
{
    std::vector<int> bytes;
    // This call comes first because it also brings back pixels that were let go. An image without
    // a picture gives an empty list, which differs from a blank one that gives zeros.
    Render::Texture::Image const* const pixels = image.textureImage();
    if (!pixels)
        return bytes;
    Rect const r = image.textureRect();
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
        {
            std::vector<int> const p = PixelAt(pixels, x, y);
            bytes.insert(bytes.end(), p.begin(), p.end());
        }
    return bytes;
}

// The same for a picture set in a clear 1-pixel border.
std::vector<int> BorderedPixels(Render::Texture::Image const& picture)
{
    std::vector<int> bytes;
    // Both loops run one step past each side, so a 4 x 3 picture gives 6 x 5 pixels, the size of
    // its slot. The picture must be 32-bit.
    for (int y = -1; y <= picture.m_Height; ++y)
        for (int x = -1; x <= picture.m_Width; ++x)
        {
            bool const inside = x >= 0 && y >= 0 && x < picture.m_Width && y < picture.m_Height;
            std::vector<int> const p = inside ? PixelAt(&picture, x, y) : std::vector<int>(4, 0);
            bytes.insert(bytes.end(), p.begin(), p.end());
        }
    return bytes;
}

// The tests below compare the numbers of cache entries and pages with fixed values, so they need a
// start with an empty cache and no pages.
class ImageAtlasTest : public widget_test::WidgetTest
{
};

TEST(PackingTree, CutsTheLargerLeftoverFirst)
{
    struct Case
    {
        Rect wanted;
        Rect first;
        Rect second;
        Rect slot;
        Rect rest;
    };
    // In the first case the 512 x 512 root has 412 left over in width and 462 in height. The
    // height is cut first, giving a strip of 512 x 50 and the rest below it; the strip is then cut
    // into the 100 x 50 slot and a rest of 412 x 50. The second case is the same with the sides
    // exchanged.
    std::vector<Case> const cases{
        {{0, 0, 100, 50}, {0, 0, 512, 50}, {0, 50, 512, 462}, {0, 0, 100, 50}, {100, 0, 412, 50}},
        {{0, 0, 50, 100}, {0, 0, 50, 512}, {50, 0, 462, 512}, {0, 0, 50, 100}, {0, 100, 50, 412}},
        // Equal leftovers cut across the height.
        {{0, 0, 60, 60}, {0, 0, 512, 60}, {0, 60, 512, 452}, {0, 0, 60, 60}, {60, 0, 452, 60}},
    };
    for (Case const& c : cases)
    {
        ZBImage::Node root(Rect{0, 0, 512, 512});
        ZBImage::Node* const leaf = Atlas::Insert(&c.wanted, &root);
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->rect, c.slot);
        EXPECT_TRUE(leaf->used);
        EXPECT_EQ(root.children[0]->rect, c.first);
        EXPECT_EQ(root.children[1]->rect, c.second);
        // The slot is the first child of the first child, and what the second cut leaves over is
        // its sibling.
        EXPECT_EQ(root.children[0]->children[1]->rect, c.rest);
        EXPECT_EQ(Atlas::findNode(&root, c.slot), leaf);
        EXPECT_EQ(Atlas::findNode(&root, Rect{1, 1, 1, 1}), nullptr);
    }
}

TEST(PackingTree, AFreedLeafIsReusedWholeOrSplit)
{
    ZBImage::Node root(Rect{0, 0, 512, 512});
    Rect const big{0, 0, 100, 50};
    ZBImage::Node* const leaf = Atlas::Insert(&big, &root);
    // Clearing the flag is what frees a slot. The leaf keeps its rectangle, so a request of the
    // same size gets the same node back.
    leaf->used = false;
    EXPECT_EQ(Atlas::Insert(&big, &root), leaf);
    leaf->used = false;
    Rect const small{0, 0, 40, 50};
    // A smaller request splits the freed 100 x 50 leaf: the first child becomes the 40 x 50 slot,
    // and the old leaf turns into an inner node.
    ZBImage::Node* const part = Atlas::Insert(&small, &root);
    EXPECT_EQ(part->rect, (Rect{0, 0, 40, 50}));
    EXPECT_EQ(leaf->children[0], part);
}

TEST_F(ImageAtlasTest, PagesAreTriedInOrderAndOpenedOnlyWhenAllAreFull)
{
    // Two of these fill a 512 x 512 page exactly, so four requests must open two pages, with the
    // first two slots on one and the last two on the other.
    Rect const half{0, 0, 512, 256};
    ZBImage::NodeEntry* pages[4] = {};
    Rect slot{};
    for (ZBImage::NodeEntry*& page : pages)
        ASSERT_TRUE(Atlas::packImage(&half, &page, slot));
    EXPECT_EQ(ZBImage::mRoots.size(), 2u);
    EXPECT_EQ(pages[0], pages[1]);
    EXPECT_NE(pages[1], pages[2]);
    EXPECT_EQ(pages[2], pages[3]);
    Rect const tooWide{0, 0, 513, 1};
    // A picture one pixel wider than a page is refused, as is a null rectangle. These calls come
    // last because they pass pages[0] again as the place for the result.
    EXPECT_FALSE(Atlas::packImage(&tooWide, &pages[0], slot));
    EXPECT_FALSE(Atlas::packImage(nullptr, &pages[0], slot));
}

TEST_F(ImageAtlasTest, APagePictureFillsAFreshPageAndALargerOneIsNotPacked)
{
    // With a border of one pixel on each side, 510 becomes 512 and just fills a page, while 511
    // becomes 513 and cannot be packed.
    std::string const fits = widget_test::WritePicture("fits", 510, 510, 1, 2, 3, 255);
    std::string const wide = widget_test::WritePicture("wide", 511, 10, 1, 2, 3, 255);
    Atlas full(fits, "full", true);
    EXPECT_EQ(full.textureRect(), (Rect{0, 0, 512, 512}));
    EXPECT_NE(full.mSprite, nullptr);
    EXPECT_EQ(full.fileName(), fits);
    Atlas none(wide, "none", true);
    // A picture that could not be packed leaves an image with no sprite, no size and no file name.
    EXPECT_EQ(none.mSprite, nullptr);
    EXPECT_EQ(none.width(), 0);
    EXPECT_EQ(none.fileName(), "");
    // As a private picture any size works.
    Atlas own(wide, "own", false);
    // A private picture has its own pixels and is not bound to the page size: 511 x 10 plus the
    // border is 513 x 12. The width in window units leaves the border out. Read from a file this
    // way, it gets no sprite.
    EXPECT_EQ(own.textureRect(), (Rect{0, 0, 513, 12}));
    EXPECT_FLOAT_EQ(own.width(), 511.0f / 800);
    EXPECT_EQ(own.mSprite, nullptr);
}

TEST_F(ImageAtlasTest, APackedPictureSitsInsideATransparentBorder)
{
    std::string const path = widget_test::WritePicture("red", 4, 3, 200, 0, 0, 255);
    Atlas image(path, "red", true);
    // The slot is 4 + 2 by 3 + 2 pixels, so the first pixel of the picture is at (1, 1) and the
    // last corner of the border at (5, 4).
    Rect const r = image.textureRect();
    EXPECT_EQ(r.w, 6);
    EXPECT_EQ(r.h, 5);
    Render::Texture::Image const* page = image.textureImage();
    EXPECT_EQ(PixelAt(page, r.x + 1, r.y + 1), (std::vector<int>{200, 0, 0, 255}));
    EXPECT_EQ(PixelAt(page, r.x, r.y + 1)[3], 0);
    EXPECT_EQ(PixelAt(page, r.x + 5, r.y + 4)[3], 0);
    EXPECT_FLOAT_EQ(image.width(), 4.0f / 800);
    EXPECT_FLOAT_EQ(image.height(), 3.0f / 600);
    // Packing marks the page as changed but does not upload it; that waits for a drawOn.
    EXPECT_TRUE(*image.pageDirty());
}

TEST_F(ImageAtlasTest, AFileIsReadOnceAndAnUnreadableOneIsCachedAsNothing)
{
    std::string const path = widget_test::WritePicture("once", 8, 8, 1, 1, 1, 255);
    ZBImage a(path, "a", false);
    ZBImage b(path, "b", true);
    // The cache goes by the file, so another name or packing instead of a private picture adds no
    // second entry.
    EXPECT_EQ(ZBImage::mImageCache.size(), 1u);

    std::string const missing = ::testing::TempDir() + "no-such-picture.png";
    Atlas first(missing, "x", true);
    Atlas second(missing, "y", false);
    EXPECT_EQ(ZBImage::mImageCache.size(), 2u);
    // A failed load is kept as an entry with a null picture. The second request for the missing
    // file finds it, and the count stays at 2.
    EXPECT_EQ(ZBImage::mImageCache.back()->image, nullptr);
    for (Atlas const* image : {&first, &second})
    {
        EXPECT_EQ(image->mSprite, nullptr);
        EXPECT_EQ(image->textureImage(), nullptr);
        EXPECT_EQ(image->width(), 0);
        EXPECT_EQ(image->height(), 0);
    }
}

TEST_F(ImageAtlasTest, SharedPrivateAndPackedPicturesShowTheFileInsideAClearBorder)
{
    // Colour and alpha change across this picture, and its sides are not
    // those of any other skin.
    std::string const file = "resources/gui/listrow.png";
    std::unique_ptr<Render::Texture::Image> const decoded(
        Render::Texture::Image::LoadTheImage(file));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->GetBpp(), 32);
    Render::Graphics* const graphics = Render::Graphics::Instance();
    for (auto const& size : {std::make_pair(800, 600), std::make_pair(1024, 768)})
    {
        // The size is set before the images are made, because a picture is scaled for the window
        // it is made in.
        m_window->m_width = size.first;
        m_window->m_height = size.second;
        // Another window shows the picture scaled with it.
        Render::Texture::Image* const scaled = GUI::ScaledPicture(
            *decoded, GUI::DesignPixels(decoded->m_Width, size.first, GUI::DesignWidth),
            GUI::DesignPixels(decoded->m_Height, size.second, GUI::DesignHeight));
        // At the design size the file's own pixels are expected, so that case does not depend on
        // the scaler being right.
        Render::Texture::Image const& expected = size.first == 800 ? *decoded : *scaled;
        std::vector<int> const wanted = BorderedPixels(expected);
        ZBImage const shared(ZBImage::SharedPicture{}, file);
        ZBImage const own(file, "own", false);
        ZBImage const packed(file, "packed", true);
        EXPECT_EQ(SlotPixels(shared), wanted) << size.first;
        EXPECT_EQ(SlotPixels(own), wanted) << size.first;
        EXPECT_EQ(SlotPixels(packed), wanted) << size.first;
        // The scaled picture is handed to the graphics object for deletion, while the decoded one
        // belongs to its unique_ptr.
        graphics->DeleteImage(scaled);
    }
}

TEST_F(ImageAtlasTest, ASharedPictureOutlivingTheCacheIsEmpty)
{
    std::string const path = widget_test::WritePicture("late-shared", 6, 4, 50, 60, 70, 255);
    auto shared = std::make_unique<ZBImage>(ZBImage::SharedPicture{}, path);
    ASSERT_NE(shared->textureImage(), nullptr);
    // A shared image keeps no pixels of its own: once the cache is gone it has no picture, and
    // drawing from it leaves the target clear.
    ZBImage::DeleteImageCache();
    EXPECT_EQ(shared->textureImage(), nullptr);
    Atlas target(0.05f, 0.05f, "t", true);
    target.draw(*shared, 0, 0, false, false);
    EXPECT_EQ(
        PixelAt(target.textureImage(), target.textureRect().x + 1, target.textureRect().y + 1),
        (std::vector<int>{0, 0, 0, 0}));
    // The image is destroyed after its cache entry has gone, so its destructor must cope with that
    // as well.
    shared.reset();
    // The file comes afresh for the next one.
    ZBImage const again(ZBImage::SharedPicture{}, path);
    // The slot is 6 + 2 = 8 pixels wide, so pixel 9 is the second one of the second row, the first
    // inside the border. Its first byte is the red value 50.
    EXPECT_EQ(SlotPixels(again)[4 * 9], 50);
}

// The cache's entry of a file at the window's size.
ZBImage::ImageCacheEntry const* Cached(std::string const& file)
{
    for (ZBImage::ImageCacheEntry const* entry : ZBImage::mImageCache)
        if (entry->file == file && entry->image)
            return entry;
    return nullptr;
}

TEST_F(ImageAtlasTest, APictureWhosePixelsWereLetGoIsReadAgainToTheSamePixels)
{
    std::string const file = "resources/gui/listrow.png";
    for (auto const& size : {std::make_pair(800, 600), std::make_pair(1024, 768)})
    {
        m_window->m_width = size.first;
        m_window->m_height = size.second;
        ZBImage const shared(ZBImage::SharedPicture{}, file);
        std::vector<int> const first = SlotPixels(shared);
        ASSERT_FALSE(first.empty());
        // Letting go frees the pixels but keeps the entry and its picture object, so the shared
        // image still has something to refer to. The next use reads the file again. It is repeated
        // before each kind of image so that the shared, the packed and the private one each have
        // to start from a picture without pixels.
        ZBImage::LetGoOfPicturePixels();
        ZBImage::ImageCacheEntry const* const entry = Cached(file);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->image->m_Data, nullptr) << size.first;
        EXPECT_EQ(SlotPixels(shared), first) << size.first;
        ZBImage::LetGoOfPicturePixels();
        ZBImage const packed(file, "packed", true);
        EXPECT_EQ(SlotPixels(packed), first) << size.first;
        ZBImage::LetGoOfPicturePixels();
        ZBImage const own(file, "own", false);
        EXPECT_EQ(SlotPixels(own), first) << size.first;
        // Still one entry for the file at each size.
        EXPECT_EQ(ZBImage::mImageCache.size(), size.first == 800 ? 1u : 2u);
    }
}

TEST_F(ImageAtlasTest, APictureThatNoLongerReadsShowsBlankAndIsSaidOnce)
{
    std::string const path = widget_test::WritePicture("gone-bad", 5, 3, 10, 20, 30, 255);
    ZBImage const shared(ZBImage::SharedPicture{}, path);
    // The slot is 5 + 2 = 7 pixels wide, so pixel 8 is the first one inside the border. This read
    // shows that the picture was good before the file is spoiled.
    ASSERT_EQ(SlotPixels(shared)[4 * 8], 10);
    ZBImage::LetGoOfPicturePixels();
    // The file has to change after the pixels were let go; while they are in memory nothing would
    // read it again.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a picture";
    ::testing::internal::CaptureStderr();
    std::vector<int> const blank = SlotPixels(shared);
    // Letting go a second time and drawing once more gives the failure another chance to be
    // reported, yet the captured text must hold one message.
    ZBImage::LetGoOfPicturePixels();
    Atlas target(0.05f, 0.05f, "t", true);
    target.draw(shared, 0, 0, false, false);
    std::string const said = ::testing::internal::GetCapturedStderr();
    // The slot keeps its size of 7 x 5 pixels and is all zeros, so the layout does not shift when
    // a picture can no longer be read.
    EXPECT_EQ(blank, std::vector<int>(7 * 5 * 4, 0));
    EXPECT_EQ(
        PixelAt(target.textureImage(), target.textureRect().x + 1, target.textureRect().y + 1),
        (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(said, "ZBImage could not load \"" + path + "\" again; it shows blank.\n");
}

TEST_F(ImageAtlasTest, AnEmptyFileNameGivesAnEmptyImage)
{
    Atlas image("", "n", true);
    EXPECT_EQ(image.mSprite, nullptr);
    EXPECT_EQ(image.width(), 0);
    EXPECT_TRUE(ZBImage::mImageCache.empty());
}

TEST_F(ImageAtlasTest, ABlankImageTakesItsSizeInPixelsRoundedUpPlusTheBorder)
{
    Atlas image(0.1f, 0.1f, "blank", true);
    // A tenth of the 800 x 600 window is 80 x 60 pixels, and the border adds 2 to each side
    // length.
    EXPECT_EQ(image.textureRect(), (Rect{0, 0, 82, 62}));
    EXPECT_FLOAT_EQ(image.width(), 0.1f);
    EXPECT_FLOAT_EQ(image.height(), 0.1f);
    SpriteObject const* const s = image.mSprite;
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->m_Screen);
    EXPECT_TRUE(s->m_Blend);
    // A new image starts hidden; drawOn is what shows it.
    EXPECT_FALSE(s->m_Visible);
    // The texture coordinates leave the border out: the picture runs from pixel 1 to 81 across and
    // 1 to 61 down. The vertical coordinate counts from the bottom of the page, hence the 1 minus.
    EXPECT_FLOAT_EQ(s->m_TexCoords[SpriteObject::Top_Left][0], 1.0f / 512);
    EXPECT_FLOAT_EQ(s->m_TexCoords[SpriteObject::Top_Left][1], 1.0f - 1.0f / 512);
    EXPECT_FLOAT_EQ(s->m_TexCoords[SpriteObject::Bottom_Right][0], 81.0f / 512);
    EXPECT_FLOAT_EQ(s->m_TexCoords[SpriteObject::Bottom_Right][1], 1.0f - 61.0f / 512);
    // The share of the window is rounded to float before it is multiplied in double. The
    // comparison is exact, so the expected value has to be worked out in the same order.
    EXPECT_EQ(s->m_Scale[0], static_cast<float>(80.0f / 800) * 5.77);
}

TEST_F(ImageAtlasTest, BlankImagesOfNoSizeHaveNoSlotAndLargeOnesAreCut)
{
    for (float w : {0.0f, -0.5f})
    {
        Atlas image(w, 0.1f, "none", true);
        // One side of zero or less is enough to leave the image without a slot, though the height
        // here is valid.
        EXPECT_EQ(image.mSprite, nullptr) << w;
        EXPECT_EQ(image.width(), 0) << w;
    }
    Atlas huge(2.0f, 0.1f, "huge", false);
    // Two window widths would be 1600 pixels; the image is cut to the 512 of a page, also when it
    // is private.
    EXPECT_EQ(huge.textureRect().w, 512);
    EXPECT_FLOAT_EQ(huge.width(), 512.0f / 800);
    // A blank private image does have a sprite, unlike one read from a file, but the sprite is not
    // marked as a screen one.
    EXPECT_FALSE(huge.mSprite->m_Screen);
}

TEST_F(ImageAtlasTest, PlacementNeedsASpriteAndSizesAreNeverNegative)
{
    Atlas empty(0.0f, 0.0f, "e", true);
    empty.setLocation(0.5f, 0.5f);
    // Without a sprite the location is ignored, so the stored position stays at 0. The dimensions
    // are stored all the same, with a negative width turned into 0.
    EXPECT_EQ(empty.screenX(), 0);
    empty.setDimensions(-1, 0.2f);
    EXPECT_EQ(empty.width(), 0);
    EXPECT_FLOAT_EQ(empty.height(), 0.2f);
    EXPECT_FALSE(empty.isOn());

    Atlas image(0.1f, 0.1f, "i", true);
    image.setLocation(0.5f, 0.25f);
    image.setDimensions(0.2f, 0.1f);
    // Positions are in window units and are stored multiplied by Screen_Size, while the scale uses
    // a factor of its own.
    EXPECT_DOUBLE_EQ(image.screenX(), 0.5f * SpriteObject::Screen_Size);
    EXPECT_DOUBLE_EQ(image.mSprite->m_Scale[0], 0.2f * 5.77);
    image.setZ(3);
    EXPECT_EQ(image.mSprite->m_Position[2], 3);
    image.setOverlayColor(GUI::ZBColor{255, 0, 51}, true);
    EXPECT_TRUE(image.mSprite->m_UseColor);
    // Colour bytes become shares of 255: 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(image.mSprite->m_Color[2], 0.2f);
}

TEST_F(ImageAtlasTest, ThePageIsUploadedOnceAtTheNextDrawOn)
{
    Atlas a(0.1f, 0.1f, "a", true);
    Atlas b(0.1f, 0.1f, "b", true);
    // The count of uploads keeps running, so the checks compare with its value at this point.
    int const before = reloads();
    a.drawOn();
    b.drawOn();
    // Both images are on one page. The first drawOn uploads it for both, and the second finds
    // nothing changed.
    EXPECT_EQ(reloads(), before + 1);
    EXPECT_TRUE(a.isOn());
    b.draw(a, 0, 0, false, false);
    EXPECT_TRUE(*b.pageDirty());
    // The change was made through b, but showing a uploads it, because the page is what gets
    // uploaded.
    a.drawOn();
    EXPECT_EQ(reloads(), before + 2);
    a.drawOff();
    EXPECT_FALSE(a.isOn());
}

TEST_F(ImageAtlasTest, CompositingReplacesOrBlendsAndCropsWithoutScaling)
{
    std::string const path = widget_test::WritePicture("half", 40, 30, 0, 200, 0, 128);
    ZBImage source(path, "", false);
    Atlas target(0.1f, 0.1f, "t", true);
    Render::Texture::Image const* page = target.textureImage();
    Rect const r = target.textureRect();

    // Half of the 40 columns are asked for. They land in columns 1 to 20 of the slot and column 21
    // stays clear, so the source is cropped and not squeezed. Without blending its alpha of 128 is
    // copied as it is.
    target.draw(source, 0, 0, 20.0f / 800, 30.0f / 600, false, false);
    EXPECT_EQ(PixelAt(page, r.x + 1, r.y + 1), (std::vector<int>{0, 200, 0, 128}));
    EXPECT_EQ(PixelAt(page, r.x + 20, r.y + 1), (std::vector<int>{0, 200, 0, 128}));
    EXPECT_EQ(PixelAt(page, r.x + 21, r.y + 1)[3], 0);

    target.colorFill(GUI::ZBColor{100, 0, 0});
    target.AlphaImage(255, false);
    // The last argument turns blending on. The half-transparent green over red 100 must leave some
    // of both, and the bounds are loose so that rounding does not matter.
    target.draw(source, 0, 0, false, true);
    std::vector<int> const blended = PixelAt(page, r.x + 1, r.y + 1);
    EXPECT_GT(blended[0], 0);
    EXPECT_LT(blended[0], 100);
    EXPECT_GT(blended[1], 0);
}

// An oversized source must not paint over the neighbouring slot.
TEST_F(ImageAtlasTest, NothingIsPaintedOutsideTheImagesOwnPicture)
{
    std::string const path = widget_test::WritePicture("big", 100, 100, 9, 9, 9, 255);
    ZBImage source(path, "", false);
    Atlas small(10.0f / 800, 10.0f / 600, "s", true);
    Atlas neighbour(10.0f / 800, 10.0f / 600, "n", true);
    Render::Texture::Image const* page = small.textureImage();
    // The two slots must share a page; otherwise the check of the neighbour's pixel would prove
    // nothing.
    ASSERT_EQ(page, neighbour.textureImage());
    Rect const s = small.textureRect();
    Rect const n = neighbour.textureRect();
    std::vector<int> const before = PixelAt(page, n.x + 1, n.y + 1);

    // The three draws overrun in different ways: the first starts 400 pixels left of and 300 above
    // the slot and misses it, the second starts 4 and 3 pixels inside and runs out at the right
    // and bottom, and the third asks for a whole window from a source of 100 x 100.
    small.draw(source, -0.5f, -0.5f, false, false);
    small.draw(source, 0.005f, 0.005f, false, false);
    small.draw(source, 0, 0, 1.0f, 1.0f, false, true);
    EXPECT_EQ(PixelAt(page, n.x + 1, n.y + 1), before);
    EXPECT_EQ(PixelAt(page, s.x + 10, s.y + 10), (std::vector<int>{9, 9, 9, 255}));
    EXPECT_EQ(PixelAt(page, s.x + 1, s.y + 1)[0], 9);
    // The slot is 12 x 12 for a 10 x 10 picture. The last column and row are border and must stay
    // transparent, or the colour would bleed into the edge when the sprite is drawn.
    EXPECT_EQ(PixelAt(page, s.x + s.w - 1, s.y + 1)[3], 0);
    EXPECT_EQ(PixelAt(page, s.x + 1, s.y + s.h - 1)[3], 0);
}

TEST_F(ImageAtlasTest, DrawingAnEmptyTextChangesNothing)
{
    GUI::ZBText text;
    Atlas target(0.1f, 0.1f, "t", true);
    // Making the image marked the page as changed. Showing it uploads the page and clears the
    // flag, so that a later change can be noticed.
    target.drawOn();
    ASSERT_FALSE(*target.pageDirty());
    target.draw(text, 0, 0, false, false);
    EXPECT_FALSE(*target.pageDirty());
}

TEST_F(ImageAtlasTest, AFreedSlotIsGivenToTheNextImageOfItsSize)
{
    // Kept outside the block, because the first image must be destroyed, and its slot freed,
    // before the second one is made.
    Rect first{};
    {
        Atlas a(0.1f, 0.1f, "a", true);
        first = a.textureRect();
    }
    Atlas b(0.1f, 0.1f, "b", true);
    EXPECT_EQ(b.textureRect(), first);
}

TEST_F(ImageAtlasTest, ImagesStillAliveWhenThePagesCloseBecomeEmpty)
{
    // Held by pointer so that it can be destroyed after the pages have closed.
    auto image = std::make_unique<Atlas>(0.1f, 0.1f, "late", true);
    ZBImage::DeleteAllTextures();
    EXPECT_TRUE(ZBImage::mRoots.empty());
    EXPECT_EQ(image->mSprite, nullptr);
    EXPECT_EQ(image->textureImage(), nullptr);
    // Closing the pages took away the sprite and the picture. Showing the image, drawing it onto
    // itself and destroying it must all manage without them.
    image->drawOn();
    image->draw(*image, 0, 0, true, false);
    image.reset();
    Atlas fresh(0.1f, 0.1f, "fresh", true);
    EXPECT_NE(fresh.mSprite, nullptr);
    // The old page is not brought back: the next image opens a new one.
    EXPECT_EQ(ZBImage::mRoots.size(), 1u);
}

} // namespace

// In a 1024 x 768 window the splash quarters and the logo grow past a page's
// slot: as private pictures (what their labels compose from) they keep the
// share of the window their page file gives them; packed straight into a
// slot they are made as large as a slot holds, in their own proportions.
TEST_F(ImageAtlasTest, APicturePastASlotKeepsItsShareOfTheWindowAsAPrivatePicture)
{
    m_window->m_width = 1024;
    m_window->m_height = 768;
    struct Case
    {
        char const* file;
        float width;  // window units
        float height; // window units
    };
    // At this window size a splash quarter is 512 x 384 pixels, which the border takes to 514, and
    // the logo is 602 x 128. Both are too wide for a page of 512.
    for (Case const& c : {Case{"resources/gui/splash-topleft.png", 0.5f, 0.5f},
                          Case{"resources/gui/logo.png", 602.0f / 1024, 128.0f / 768}})
    {
        ZBImage const own(c.file, "", false);
        EXPECT_FLOAT_EQ(own.width(), c.width) << c.file;
        EXPECT_FLOAT_EQ(own.height(), c.height) << c.file;
        ZBImage const shared(ZBImage::SharedPicture{}, c.file);
        EXPECT_FLOAT_EQ(shared.width(), c.width) << c.file;
        EXPECT_FLOAT_EQ(shared.height(), c.height) << c.file;

        Atlas const packed(c.file, "packed", true);
        ASSERT_NE(packed.mSprite, nullptr) << c.file;
        Rect const slot = packed.textureRect();
        // The longer side of the slot fills the page, so the picture itself is 510 pixels long
        // there and the other side is shrunk to match.
        EXPECT_EQ(std::max(slot.w, slot.h), ZBImage::PageSize) << c.file;
        // The ratio of pixels times 768 / 1024 is the ratio in window units. For a quarter that is
        // about 510 / 382 * 0.75 = 1, the same as 0.5 / 0.5. The tolerance covers the rounding of
        // the shorter side to whole pixels.
        EXPECT_NEAR(float(slot.w - 2) / float(slot.h - 2) * 768 / 1024, c.width / c.height, 0.02f)
            << c.file;
    }
}
