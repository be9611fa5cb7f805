/*
 * Packs pictures as bordered rectangles, the slots, into shared square pages of one texture each,
 * and shows each through a sprite whose texture coordinates point into its slot. A file is read
 * once into a cache, scaled to the window, and goes from there into a slot or a private image, or
 * is shared as it lies in the cache. Drawing changes pixels in main memory and marks the page;
 * reloadTexture, drawOn or SendChangedPages then upload it. The lists of pages, cached pictures
 * and live images are static, so that emptying pages or cache can first detach the images still
 * pointing into them.
 */
#include "gui/ZBImage.h"

#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/scene/Sprite.h"
#include "gui/PictureScale.h"
#include "gui/ZBColor.h"
#include "gui/ZBText.h"
#include "platform/GameWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <utility>

namespace GUI
{

std::list<ZBImage::NodeEntry*> ZBImage::mRoots;
std::list<ZBImage::ImageCacheEntry*> ZBImage::mImageCache;
// Both lists hold plain pointers to living images. Each image keeps its own iterator, so its
// destructor unlinks it without a search.
std::list<ZBImage*> ZBImage::sLivePacked;
std::list<ZBImage*> ZBImage::sLiveShared;

namespace
{

using Render::Graphics;
using Render::Texture::SpriteObject;

int windowWidth()
{
    return Window::GameWindow::Instance()->m_width;
}

int windowHeight()
{
    return Window::GameWindow::Instance()->m_height;
}

// Window units to a pixel offset or count, truncated toward zero. Values far
// outside any page are held at a size that still clips to nothing, so the
// conversion never overflows.
int toPixels(float units, int window)
{
    float const pixels = units * static_cast<float>(window);
    // Negated so that NaN, which fails every comparison, lands here as well; being unequal to
    // itself, it becomes 0.
    if (!(pixels > -16777216.0f))
        return pixels != pixels ? 0 : -16777216;
    if (pixels > 16777216.0f)
        return 16777216;
    return static_cast<int>(pixels);
}

} // namespace

// A node starts as a free leaf. Insert later gives it two children at once or marks it used.
ZBImage::Node::Node(Rectangle const& area) : children{nullptr, nullptr}, rect(area), used(false) {}

ZBImage::Node::~Node()
{
    delete children[0];
    delete children[1];
}

// The failed sizes start one above PageSize, which means that no request has been refused yet: a
// request that fits a page is smaller, so packImage does not skip the page.
ZBImage::NodeEntry::NodeEntry()
    : root(nullptr), image(nullptr), texture(-1), dirty(true), failedW(PageSize + 1),
      failedH(PageSize + 1)
{
    Graphics* const graphics = Graphics::Instance();
    // A new image is clear already, its alpha included.
    image = graphics->CreateImage(PageSize, PageSize, 32);
    root = new Node(Rectangle{0, 0, PageSize, PageSize});
    // Its pixels go to the card with the frame that first shows the page.
    texture = graphics->CreateTextureDrawnLater(image, true);
    // Every read and change goes through ImageToChange (textureImage), so the
    // page's pixels need stay in main memory only from a change to the
    // upload that sends it.
    graphics->LetGoOfPixelsAfterUploads(texture);
    dirty = true;
}

ZBImage::NodeEntry::~NodeEntry()
{
    delete root;
    Graphics* const graphics = Graphics::Instance();
    if (texture != -1)
        graphics->UnloadResource(texture);
    graphics->DeleteImage(image);
}

// With the pixels in main memory the slot is blanked at once. When they are on the card alone, the
// rectangle is only noted, so freeing an image does not fetch the whole page back.
void ZBImage::NodeEntry::clearSlot(Rectangle const& slot)
{
    if (image->m_Data)
        image->FillRect(0, 0, 0, slot.x, slot.y, slot.w, slot.h);
    else
        freed.push_back(slot);
}

// packImage runs this before it hands out a slot. Any later, the fill could wipe what the new
// owner had already drawn into a reused slot.
void ZBImage::NodeEntry::clearFreedSlots()
{
    if (freed.empty())
        return;
    if (Render::Texture::Image* const pixels = Graphics::Instance()->ImageToChange(texture))
        for (Rectangle const& slot : freed)
            pixels->FillRect(0, 0, 0, slot.x, slot.y, slot.w, slot.h);
    freed.clear();
}

ZBImage::ZBImage(std::string const& fileName, std::string const& name, bool packed)
    : mTexture(-1), mSprite(nullptr), mImage(nullptr), mTextureRect{0, 0, 0, 0}, mScreenX(0),
      mScreenY(0), mWidth(0), mHeight(0), mPacked(false), mPageDirty(nullptr)
{
    // setFileName comes before setLocation and drawOff because those two act on the sprite, which
    // only a packed picture gets here.
    setName(name);
    setFileName(fileName, packed);
    setLocation(0, 0);
    drawOff();
}

ZBImage::ZBImage(SharedPicture, std::string const& fileName)
    : mTexture(-1), mSprite(nullptr), mImage(nullptr), mTextureRect{0, 0, 0, 0}, mScreenX(0),
      mScreenY(0), mWidth(0), mHeight(0), mPacked(false), mPageDirty(nullptr)
{
    ImageCacheEntry* const entry = fileName.empty() ? nullptr : getEntry(fileName);
    if (!entry || !entry->image)
        return;
    // The cached picture has the border already: it is used as it is.
    mPicture = entry;
    // Borrowed from the cache: while mPicture is set the destructor deletes no image, and
    // DeleteImageCache clears both pointers.
    mImage = entry->image;
    mLiveEntry = sLiveShared.insert(sLiveShared.end(), this);
    mLive = true;
    mFileName = fileName;
    mTextureRect = Rectangle{0, 0, mImage->m_Width, mImage->m_Height};
    // The border does not count towards the size: a cached image 66 pixels wide in a window of 640
    // measures 64 / 640 = 0.1.
    setDimensions(static_cast<float>(mImage->m_Width - 2) / static_cast<float>(windowWidth()),
                  static_cast<float>(mImage->m_Height - 2) / static_cast<float>(windowHeight()));
    setLocation(0, 0);
    drawOff();
}

ZBImage::ZBImage(float width, float height, std::string const& name, bool screen)
    : mTexture(-1), mSprite(nullptr), mImage(nullptr), mTextureRect{0, 0, 0, 0}, mScreenX(0),
      mScreenY(0), mWidth(0), mHeight(0), mPacked(true), mPageDirty(nullptr)
{
    setName(name);
    setLocation(0, 0);
    // A size of 0, a negative size or NaN: no slot and no sprite.
    if (width > 0 && height > 0)
    {
        int const windowW = windowWidth();
        int const windowH = windowHeight();
        float const fw = std::ceil(width * static_cast<float>(windowW));
        float const fh = std::ceil(height * static_cast<float>(windowH));
        int pw = PageSize;
        int ph = PageSize;
        // Compared as floats, so that a huge width never reaches the cast to int. In a window 1024
        // wide, 0.1 gives 102.4, rounded up to 103, and a slot of 105 with the border.
        if (fw + 2 > PageSize)
            width = static_cast<float>(PageSize) / static_cast<float>(windowW);
        else
            pw = static_cast<int>(fw) + 2;
        if (fh + 2 > PageSize)
            height = static_cast<float>(PageSize) / static_cast<float>(windowH);
        else
            ph = static_cast<int>(fh) + 2;

        Rectangle const wanted{0, 0, pw, ph};
        NodeEntry* page = nullptr;
        Rectangle slot{0, 0, 0, 0};
        if (packImage(&wanted, &page, slot))
        {
            Using(page, slot, screen);
            // The flag lives in the page, and the images on that page point to the same one: an
            // upload made through one of them clears it for the others.
            mPageDirty = &page->dirty;
            *mPageDirty = true;
            // Using has set the size from whole pixels. The size asked for is put back without
            // touching the sprite: for 0.1 of 1024 the sprite spans 103 pixels while width() still
            // answers 0.1.
            mWidth = width;
            mHeight = height;
            clearBorder(textureImage(), slot);
            markPage();
        }
    }
    drawOff();
}

// Makes a view: a second sprite on the owner's slot, with a place and visibility of its own but
// the same pixels. Holding the owner keeps the slot from being freed and given away while the view
// lives. An owner without a picture gives an empty view.
ZBImage::ZBImage(std::shared_ptr<ZBImage> const& owner, bool screen)
    : mTexture(-1), mSprite(nullptr), mImage(nullptr), mTextureRect{0, 0, 0, 0}, mScreenX(0),
      mScreenY(0), mWidth(0), mHeight(0), mPacked(true), mPageDirty(nullptr)
{
    if (owner && owner->mPacked && owner->mImage && owner->mSprite)
    {
        // An image does not record its page, so the page is found by the picture both share.
        for (NodeEntry const* page : mRoots)
        {
            if (page->image != owner->mImage)
                continue;
            mSlotOwner = owner;
            Using(page, owner->mTextureRect, screen);
            mPageDirty = owner->mPageDirty;
            mWidth = owner->mWidth;
            mHeight = owner->mHeight;
            break;
        }
    }
    drawOff();
}

ZBImage::~ZBImage()
{
    // A renderer that is gone took every sprite and image it owned with it,
    // the packed pages too.
    Graphics* const graphics = Render::GraphicsOrNull();
    if (mPacked)
    {
        drawOff();
        if (mLive)
            sLivePacked.erase(mLiveEntry);
        mLive = false;
        if (mSprite)
        {
            if (!graphics)
                return;
            graphics->DeleteObject(mSprite);
        }
        // A view leaves the slot to its owner.
        if (mImage && !mSlotOwner)
        {
            for (NodeEntry* page : mRoots)
            {
                if (page->image != mImage)
                    continue;
                // Freed leaves are not joined again: the slot can take a picture of its own size,
                // or a smaller one that splits it further.
                if (Node* const node = findNode(page->root, mTextureRect))
                {
                    page->clearSlot(mTextureRect);
                    node->used = false;
                    // The freed slot may hold a size this page refused earlier, so the record of
                    // refusals starts afresh.
                    page->failedW = PageSize + 1;
                    page->failedH = PageSize + 1;
                }
                break;
            }
        }
    }
    else if (mPicture)
    {
        // The picture stays in the cache for its other users; only the entry in the live list
        // goes.
        if (mLive)
            sLiveShared.erase(mLiveEntry);
        mLive = false;
    }
    else if (mImage && graphics)
        graphics->DeleteImage(mImage);
}

// Code that reads or writes pixels has to come through here rather than use mImage, whose pixels
// may have been let go. A shared picture is read again from its file if need be, a page is asked
// for through its texture, and a private image is returned as it is.
Render::Texture::Image* ZBImage::textureImage() const
{
    if (mPicture)
        return mPicture->withPixels();
    // A page's pixels may be on the card alone since its last upload.
    if (mPacked && mImage && mTexture != -1)
        if (Graphics* const graphics = Render::GraphicsOrNull())
            if (Render::Texture::Image* const pixels = graphics->ImageToChange(mTexture))
                return pixels;
    return mImage;
}

ZBImage::Rectangle const& ZBImage::textureRect() const
{
    return mTextureRect;
}

int ZBImage::texture()
{
    return mTexture;
}

float ZBImage::width() const
{
    return mWidth;
}

float ZBImage::height() const
{
    return mHeight;
}

float ZBImage::area()
{
    return width() * height();
}

// The sized constructor cuts a width that does not fit a page to this same value.
float ZBImage::maxWidth()
{
    return static_cast<float>(PageSize) / static_cast<float>(windowWidth());
}

float ZBImage::maxHeight()
{
    return static_cast<float>(PageSize) / static_cast<float>(windowHeight());
}

// Without a sprite the call is dropped and the place is not remembered, so an image has to have
// its picture before it is positioned.
void ZBImage::setLocation(float x, float y)
{
    if (!mSprite || mTexture == -1)
        return;
    mScreenX = x * SpriteObject::Screen_Size;
    mScreenY = y * SpriteObject::Screen_Size;
    mSprite->SetScreenPosition(mScreenX, mScreenY);
}

void ZBImage::setDimensions(float width, float height)
{
    // Negative sizes and NaN become 0, since neither passes the test. The size is kept even when
    // there is no sprite to scale.
    mWidth = width >= 0 ? width : 0;
    mHeight = height >= 0 ? height : 0;
    if (!mSprite || mTexture == -1)
        return;
    double const half = SpriteObject::Screen_Size * 0.5;
    mSprite->SetScale(math::vector<double, 3>(mWidth * half, mHeight * half, 0.0));
    mSprite->SetScreenPosition(mScreenX, mScreenY);
}

void ZBImage::drawOn()
{
    // Uploading is put off until the image is shown, so many drawings made with reload off cost
    // one upload. Images without a page have no flag and skip this.
    if (mPageDirty && *mPageDirty)
        reloadTexture();
    if (mSprite)
        mSprite->m_Visible = true;
}

void ZBImage::drawOff()
{
    if (mSprite)
        mSprite->m_Visible = false;
}

bool ZBImage::isOn()
{
    return mSprite && mSprite->m_Visible;
}

// The whole page is sent, with whatever its other images have changed, which is why the shared
// flag may be cleared.
void ZBImage::reloadTexture()
{
    Graphics::Instance()->ReloadTexture(texture());
    if (mPageDirty)
        *mPageDirty = false;
}

void ZBImage::setZ(float z)
{
    if (mSprite)
        mSprite->m_Position[2] = z;
}

void ZBImage::setOverlayColor(ZBColor const& color, bool on)
{
    if (!mSprite)
        return;
    mSprite->m_Color[0] = color.r / 255.0f;
    mSprite->m_Color[1] = color.g / 255.0f;
    mSprite->m_Color[2] = color.b / 255.0f;
    mSprite->m_UseColor = on;
}

void ZBImage::sortScreenSprites()
{
    Graphics::Instance()->UpdateScreenSprites();
}

// A rendered text has no border, so all of its image is copied; the overloads that take an image
// skip the outermost pixels of the source.
void ZBImage::draw(ZBText const& text, float x, float y, bool reload, bool blend)
{
    if (text.text().empty() || !textureImage())
        return;
    Render::Texture::Image const* const image = text.renderedImage();
    if (!image)
        return;
    compose(*image, Rectangle{0, 0, image->m_Width, image->m_Height}, x, y, reload, blend);
}

void ZBImage::draw(ZBImage const& source, float x, float y, bool reload, bool blend)
{
    Render::Texture::Image const* const image = source.textureImage();
    if (!mImage || !image)
        return;
    Rectangle const& sr = source.textureRect();
    // The source without its border: a slot at (10, 20) of 34 x 18 is read from (11, 21), 32 x 16.
    compose(*image, Rectangle{sr.x + 1, sr.y + 1, sr.w - 2, sr.h - 2}, x, y, reload, blend);
}

void ZBImage::draw(ZBImage const& source, float x, float y, float width, float height, bool reload,
                   bool blend)
{
    Render::Texture::Image const* const image = source.textureImage();
    if (!mImage || !image)
        return;
    Rectangle const& sr = source.textureRect();
    // The size crops the source from its top left corner and does not scale it. More than the
    // source holds is cut to what it holds; a negative size ends as nothing in composeAt.
    int const w = std::min(toPixels(width, windowWidth()), sr.w - 2);
    int const h = std::min(toPixels(height, windowHeight()), sr.h - 2);
    compose(*image, Rectangle{sr.x + 1, sr.y + 1, w, h}, x, y, reload, blend);
}

void ZBImage::colorFill(ZBColor const& color)
{
    Render::Texture::Image* const image = textureImage();
    if (!image)
        return;
    // This is the whole slot, border included, whereas fillRect stays inside the border.
    Rectangle const& slot = textureRect();
    image->FillRect(color.r, color.g, color.b, slot.x, slot.y, slot.w, slot.h);
}

void ZBImage::AlphaImage(unsigned char alpha, bool reload)
{
    Render::Texture::Image* const image = textureImage();
    if (!image)
        return;
    Rectangle const& slot = textureRect();
    image->SetAlpha(alpha, slot.x, slot.y, slot.w, slot.h);
    if (reload)
        reloadTexture();
}

void ZBImage::compose(Render::Texture::Image const& source, Rectangle const& area, float x, float y,
                      bool reload, bool blend)
{
    composeAt(source, area, toPixels(x, windowWidth()), toPixels(y, windowHeight()), blend);
    finishDraw(reload);
}

// Copies pixels to an offset counted from the picture's corner inside the border. It neither marks
// nor uploads the page, so each caller does that once when it has finished.
void ZBImage::composeAt(Render::Texture::Image const& source, Rectangle const& area, int x, int y,
                        bool blend)
{
    Render::Texture::Image* const dest = textureImage();
    if (!dest)
        return;
    Rectangle const& slot = textureRect();
    int const innerX = slot.x + 1;
    int const innerY = slot.y + 1;
    int const innerRight = slot.x + slot.w - 1;
    int const innerBottom = slot.y + slot.h - 1;

    // These sums cannot overflow, because toPixels holds its results to 16777216 either way.
    int dx = innerX + x;
    int dy = innerY + y;
    int sx = area.x;
    int sy = area.y;
    int w = std::max(area.w, 0);
    int h = std::max(area.h, 0);
    // Nothing lands outside this image's own picture, so neighbouring slots
    // of the page are never painted over.
    if (dx < innerX)
    {
        // What sticks out on the left is skipped in the source too. With innerX = 1, x = -5 and 20
        // pixels to copy, dx is -4: the copy starts 5 pixels into the source, is 15 wide and lands
        // at 1.
        sx += innerX - dx;
        w -= innerX - dx;
        dx = innerX;
    }
    if (dy < innerY)
    {
        sy += innerY - dy;
        h -= innerY - dy;
        dy = innerY;
    }
    // The right and bottom edges only shorten the copy. With innerRight = 33 and dx = 21, 12
    // pixels remain; a start beyond the edge gives a negative count, which the next test drops.
    w = std::min(w, innerRight - dx);
    h = std::min(h, innerBottom - dy);
    if (w > 0 && h > 0)
    {
        if (blend)
            dest->BlitAlpha(dx, dy, source, sx, sy, w, h, 255);
        else
        {
            dest->CopyRect(dx, dy, source, sx, sy, w, h);
        }
    }
}

// Fills this image's height with a source that may be shorter: the upper half goes to the top, the
// lower half to the bottom, and one row from the middle is repeated between them, so the ends keep
// their shape.
void ZBImage::drawTall(ZBImage const& source, float x)
{
    Render::Texture::Image const* const image = source.textureImage();
    if (!mImage || !image || !textureImage())
        return;
    Rectangle const& sr = source.textureRect();
    int const sourceH = sr.h - 2;
    int const height = textureRect().h - 2;
    int const dx = toPixels(x, windowWidth());
    // There is nothing to stretch, or no two halves to part: the source is copied from the top and
    // composeAt cuts what is too much.
    if (height <= sourceH || sourceH < 2)
    {
        composeAt(*image, Rectangle{sr.x + 1, sr.y + 1, sr.w - 2, sourceH}, dx, 0, false);
        markPage();
        return;
    }
    // The lower half takes the odd row. A source 9 high in a picture 20 high gives top 4 and
    // bottom 5: rows 4 to 14 repeat source row 4, and the lower half fills rows 15 to 19.
    int const top = sourceH / 2;
    int const bottom = sourceH - top;
    composeAt(*image, Rectangle{sr.x + 1, sr.y + 1, sr.w - 2, top}, dx, 0, false);
    for (int row = top; row < height - bottom; ++row)
        composeAt(*image, Rectangle{sr.x + 1, sr.y + 1 + top, sr.w - 2, 1}, dx, row, false);
    composeAt(*image, Rectangle{sr.x + 1, sr.y + 1 + top, sr.w - 2, bottom}, dx, height - bottom,
              false);
    markPage();
}

void ZBImage::fillRect(ZBColor const& color, float x, float y, float width, float height)
{
    Render::Texture::Image* const image = textureImage();
    if (!image)
        return;
    Rectangle const& slot = textureRect();
    int const innerX = slot.x + 1;
    int const innerY = slot.y + 1;
    int const innerRight = slot.x + slot.w - 1;
    int const innerBottom = slot.y + slot.h - 1;
    int const left = std::max(innerX, innerX + toPixels(x, windowWidth()));
    int const top = std::max(innerY, innerY + toPixels(y, windowHeight()));
    // Sizes are rounded but never below one pixel, so a thin line stays visible: 0.0003 of a
    // window 1024 wide is 0.3 pixels and becomes 1.
    auto const whole = [](float units, int window)
    { return std::max(1, static_cast<int>(std::lround(units * static_cast<float>(window)))); };
    // Measured from the start before clipping, so a rectangle that begins outside the picture
    // keeps its true right edge: from -5 with a width of 20, it ends 15 pixels into the picture.
    int const right =
        std::min(innerRight, innerX + toPixels(x, windowWidth()) + whole(width, windowWidth()));
    int const bottom =
        std::min(innerBottom, innerY + toPixels(y, windowHeight()) + whole(height, windowHeight()));
    if (right > left && bottom > top)
        image->FillRect(color.r, color.g, color.b, left, top, right - left, bottom - top);
    markPage();
}

// Without reload the change waits for the next drawOn of an image on this page, or for
// SendChangedPages.
void ZBImage::finishDraw(bool reload)
{
    if (reload)
        reloadTexture();
    else
        markPage();
}

void ZBImage::markPage()
{
    if (mPageDirty)
        *mPageDirty = true;
}

// Only the alpha goes to 0; the colours stay. The clear ring parts a picture from its neighbours
// on the page, so filtering at its edge meets clear pixels of its own slot.
void ZBImage::clearBorder(Render::Texture::Image* image, Rectangle const& slot)
{
    image->SetAlpha(0, slot.x, slot.y, slot.w, 1);
    image->SetAlpha(0, slot.x, slot.y, 1, slot.h);
    image->SetAlpha(0, slot.x + slot.w - 1, slot.y, 1, slot.h);
    image->SetAlpha(0, slot.x, slot.y + slot.h - 1, slot.w, 1);
}

// Finds a free leaf for the wanted size, splitting larger leaves on the way, and marks it used.
// Null means that no free leaf of this subtree is large enough. A node with children is no slot
// itself, only the way to its leaves.
ZBImage::Node* ZBImage::Insert(Rectangle const* wanted, Node* node)
{
    if (node->children[0] || node->children[1])
    {
        if (node->children[0])
            if (Node* const found = Insert(wanted, node->children[0]))
                return found;
        return node->children[1] ? Insert(wanted, node->children[1]) : nullptr;
    }
    Rectangle const& r = node->rect;
    if (node->used || r.w < wanted->w || r.h < wanted->h)
        return nullptr;
    if (r.w == wanted->w && r.h == wanted->h)
    {
        node->used = true;
        return node;
    }
    // The cut runs across the direction with more room to spare, which leaves the larger remainder
    // whole. For 30 x 20 in a free 100 x 100, dw is 70 and dh 80: a strip of 100 x 20 is cut off
    // first, and the next call cuts it into 30 x 20 and 70 x 20.
    int const dw = r.w - wanted->w;
    int const dh = r.h - wanted->h;
    if (dw > dh)
    {
        node->children[0] = new Node(Rectangle{r.x, r.y, wanted->w, r.h});
        node->children[1] = new Node(Rectangle{r.x + wanted->w, r.y, r.w - wanted->w, r.h});
    }
    else
    {
        node->children[0] = new Node(Rectangle{r.x, r.y, r.w, wanted->h});
        node->children[1] = new Node(Rectangle{r.x, r.y + wanted->h, r.w, r.h - wanted->h});
    }
    // The first child already matches the wanted size in one direction, so at most one more split
    // follows.
    return Insert(wanted, node->children[0]);
}

// Looks for a slot in the pages in order of their age and adds a page when none has room. It
// returns false, with page and slot untouched, for a size larger than a page. The caller has to
// draw or clear the slot itself.
bool ZBImage::packImage(Rectangle const* wanted, NodeEntry** page, Rectangle& slot)
{
    if (!wanted)
        return false;
    if (mRoots.empty())
        mRoots.push_back(new NodeEntry());
    Rectangle const& full = mRoots.front()->root->rect;
    if (wanted->w > full.w || wanted->h > full.h)
        return false;
    for (NodeEntry* entry : mRoots)
    {
        // A page that refused a size also refuses whatever is at least as wide and as high, until
        // a slot is freed. After a refusal of 40 x 30, 50 x 30 is skipped, but 50 x 20 is still
        // tried.
        if (wanted->w >= entry->failedW && wanted->h >= entry->failedH)
            continue;
        if (Node* const node = Insert(wanted, entry->root))
        {
            entry->clearFreedSlots();
            *page = entry;
            slot = node->rect;
            return true;
        }
        entry->failedW = wanted->w;
        entry->failedH = wanted->h;
    }
    NodeEntry* const fresh = new NodeEntry();
    mRoots.push_back(fresh);
    Node* const node = Insert(wanted, fresh->root);
    if (!node)
        return false;
    *page = fresh;
    slot = node->rect;
    return true;
}

// Ties the image to a slot: the page's picture and texture, a sprite of its own, and its place in
// the live list. It has to run before textureImage can reach the page's pixels, and it sets the
// size from the slot.
void ZBImage::Using(NodeEntry const* page, Rectangle const& slot, bool screen)
{
    mImage = page->image;
    mTexture = page->texture;
    mSprite = Graphics::Instance()->CreateSpriteObject(page->texture, screen);
    mSprite->m_Blend = true;
    mTextureRect = slot;
    // An image already in the list is not added a second time, since its one iterator could unlink
    // only one entry.
    if (!mLive)
    {
        mLiveEntry = sLivePacked.insert(sLivePacked.end(), this);
        mLive = true;
    }

    float const pageW = static_cast<float>(mImage->m_Width);
    float const pageH = static_cast<float>(mImage->m_Height);
    // The coordinates leave out the border, and v runs upwards while pixel rows run downwards. On
    // a page of 256 x 256, a slot of 66 x 34 at (0, 0) spans u from 1/256 to 65/256 and v from
    // 255/256 down to 223/256.
    float const uLeft = static_cast<float>(slot.x + 1) / pageW;
    float const vTop = 1.0f - static_cast<float>(slot.y + 1) / pageH;
    float const uRight = uLeft + static_cast<float>(slot.w - 2) / pageW;
    float const vBottom = vTop - static_cast<float>(slot.h - 2) / pageH;
    using Corner = math::vector<double, 2>;
    mSprite->m_TexCoords[SpriteObject::Top_Left] = Corner(uLeft, vTop);
    mSprite->m_TexCoords[SpriteObject::Bottom_Left] = Corner(uLeft, vBottom);
    mSprite->m_TexCoords[SpriteObject::Bottom_Right] = Corner(uRight, vBottom);
    mSprite->m_TexCoords[SpriteObject::Top_Right] = Corner(uRight, vTop);

    setDimensions(static_cast<float>(slot.w - 2) / static_cast<float>(windowWidth()),
                  static_cast<float>(slot.h - 2) / static_cast<float>(windowHeight()));
}

// Both halves of a split are smaller than their parent, so a rectangle names one node at most. The
// loop follows the second children and recurses only into the first.
ZBImage::Node* ZBImage::findNode(Node* node, Rectangle const& rect)
{
    for (Node* n = node; n; n = n->children[1])
    {
        if (n->rect == rect)
            return n;
        if (n->children[0])
            if (Node* const found = findNode(n->children[0], rect))
                return found;
    }
    return nullptr;
}

Render::Texture::Image* ZBImage::getImage(std::string const& fileName, bool fitSlot)
{
    ImageCacheEntry* const entry = getEntry(fileName, fitSlot);
    return entry ? entry->withPixels() : nullptr;
}

// Looks a picture up by file name and window size, and reads, scales and borders it on the first
// request. The entry may hold a null image, and the result itself is null when loading threw, so
// callers test both.
ZBImage::ImageCacheEntry* ZBImage::getEntry(std::string const& fileName, bool fitSlot)
{
    std::string key = scaledName(fileName);
    // Only a scaled picture is fitted: a design picture too large for a
    // slot stays as it is, and cannot be packed.
    fitSlot = fitSlot && key != fileName;
    // One file may thus have two entries at the same window size, one at its full scaled size and
    // one made to fit a slot.
    if (fitSlot)
        key += "\nslot";
    for (ImageCacheEntry* entry : mImageCache)
        if (*entry == key)
            return entry;
    // A file that failed once is not read again at another size.
    for (ImageCacheEntry* entry : mImageCache)
        if (*entry == fileName && !entry->image)
            return entry;
    Render::Texture::Image* picture = nullptr;
    try
    {
        picture = Graphics::Instance()->LoadTheImage(fileName);
    }
    catch (...)
    {
        std::cerr << "ZBImage could not load \"" << fileName << "\"." << std::endl;
        return nullptr;
    }
    // Kept as a null picture, so the file is said once, not by every
    // widget that shows it.
    if (!picture)
    {
        std::cerr << "ZBImage could not load \"" << fileName << "\"." << std::endl;
        mImageCache.push_back(new ImageCacheEntry{fileName, nullptr, fileName});
        return mImageCache.back();
    }
    Graphics* const graphics = Graphics::Instance();
    if (key != fileName)
    {
        int w = DesignPixels(picture->m_Width, windowWidth(), DesignWidth);
        int h = DesignPixels(picture->m_Height, windowHeight(), DesignHeight);
        // Grown past a page's slot, a picture to pack could not be packed at
        // all: it is made as large as a slot holds, in its own proportions.
        // A private picture keeps its scaled size.
        int const most = PageSize - 2;
        if (fitSlot && (w > most || h > most))
        {
            // One factor serves both sides: if a slot held 254 pixels, 508 x 100 would give 0.5
            // and become 254 x 50. The lower bound of 1 keeps a very thin picture from vanishing.
            double const fit = std::min(double(most) / w, double(most) / h);
            w = std::max(1, static_cast<int>(w * fit));
            h = std::max(1, static_cast<int>(h * fit));
        }
        Render::Texture::Image* const scaled = ScaledPicture(*picture, w, h);
        graphics->DeleteImage(picture);
        picture = scaled;
    }
    // A new image is clear, its border included.
    Render::Texture::Image* const bordered =
        graphics->CreateImage(picture->m_Width + 2, picture->m_Height + 2, 32);
    if (bordered)
        bordered->CopyRect(1, 1, *picture, 0, 0, picture->m_Width, picture->m_Height);
    graphics->DeleteImage(picture);
    // The key serves for lookup, while the plain file name is kept beside it so that withPixels
    // can read the file again.
    mImageCache.push_back(new ImageCacheEntry{key, bordered, fileName});
    return mImageCache.back();
}

// Gives the cached picture its pixels back after LetGoOfPicturePixels has freed them. The image
// object stays the same, so pointers to it held by shared images remain valid.
Render::Texture::Image* ZBImage::ImageCacheEntry::withPixels()
{
    if (!image || image->m_Data)
        return image;
    int const w = image->m_Width - 2;
    int const h = image->m_Height - 2;
    std::unique_ptr<Render::Texture::Image> read;
    try
    {
        read.reset(Render::Texture::Image::LoadTheImage(file));
    }
    catch (Render::Texture::Image::ImageLoadException const&)
    {
    }
    catch (Render::Texture::Image::ImageFormatException const&)
    {
    }
    // Scaled to the size it had, as when it was first read.
    Render::Texture::Image* const scaled =
        read && name != file ? ScaledPicture(*read, w, h) : nullptr;
    Render::Texture::Image const* const source = scaled ? scaled : read.get();
    // A file whose picture no longer has the remembered size counts as not found, because the
    // slots and sizes taken from the entry depend on it.
    bool const found = source && source->m_Width == w && source->m_Height == h;
    // Clear, its border included.
    Render::Texture::Image again(image->m_Width, image->m_Height, 32);
    if (found)
        again.CopyRect(1, 1, *source, 0, 0, w, h);
    if (scaled)
        Graphics::Instance()->DeleteImage(scaled);
    if (!found)
    {
        std::cerr << "ZBImage could not load \"" << file << "\" again; it shows blank."
                  << std::endl;
        // LetGoOfPicturePixels passes over a kept picture. Otherwise the blank one would be freed,
        // and the file tried and reported again at the next use.
        kept = true;
    }
    // The fresh pixels move into the cached image, and the temporary one leaves with the null
    // pointer, so nothing is copied or freed twice.
    std::swap(image->m_Data, again.m_Data);
    return image;
}

// At the design size the name is the key itself. At another size the window is part of it, as in
// "a.png", a line break and "800x600", so pictures scaled for different windows do not mix.
std::string ZBImage::scaledName(std::string const& fileName)
{
    int const w = windowWidth();
    int const h = windowHeight();
    if (w == DesignWidth && h == DesignHeight)
        return fileName;
    // A name no file has: a line break cannot stand in a path of a page file.
    return fileName + "\n" + std::to_string(w) + "x" + std::to_string(h);
}

void ZBImage::setFileName(std::string const& fileName, bool packed)
{
    if (fileName.empty())
        return;
    mTexture = -1;
    Render::Texture::Image* picture = getImage(fileName);
    // The cached size includes the border, so it compares directly with a page. Only a picture too
    // large for one is fetched again in the form that fits a slot.
    if (packed && picture && (picture->m_Width > PageSize || picture->m_Height > PageSize))
        picture = getImage(fileName, true);
    mPacked = packed;
    // A file that could not be read leaves the image empty.
    if (!picture)
        return;
    int const pw = picture->m_Width - 2;
    int const ph = picture->m_Height - 2;
    if (packed)
    {
        Rectangle const wanted{0, 0, pw + 2, ph + 2};
        NodeEntry* page = nullptr;
        Rectangle slot{0, 0, 0, 0};
        if (!packImage(&wanted, &page, slot))
            return;
        Using(page, slot, true);
        mPageDirty = &page->dirty;
        *mPageDirty = true;
        // Fetched after Using, which sets the texture that textureImage asks for.
        Render::Texture::Image* const pixels = textureImage();
        pixels->CopyRect(slot.x + 1, slot.y + 1, *picture, 1, 1, slot.w - 2, slot.h - 2);
        mFileName = fileName;
        clearBorder(pixels, slot);
    }
    else
    {
        // A private copy, which drawing may change without touching the cached picture. This image
        // owns it and has no sprite.
        mImage = Graphics::Instance()->CreateImage(pw + 2, ph + 2, 32);
        if (!mImage)
            return;
        mTextureRect = Rectangle{0, 0, pw + 2, ph + 2};
        // The border comes clear with the cached picture.
        mImage->CopyRect(0, 0, *picture, 0, 0, pw + 2, ph + 2);
        mFileName = fileName;
        setDimensions(static_cast<float>(pw) / static_cast<float>(windowWidth()),
                      static_cast<float>(ph) / static_cast<float>(windowHeight()));
    }
}

// Only drops what belonged to the page; the size and the file name stay, and the image then acts
// as one without a picture.
void ZBImage::forgetPage()
{
    mSprite = nullptr;
    mImage = nullptr;
    mTexture = -1;
    mPageDirty = nullptr;
    mTextureRect = Rectangle{0, 0, 0, 0};
}

void ZBImage::DeleteAllTextures()
{
    // The images are detached before the pages go, since their flags and pictures point into them.
    // With mLive off, a later destructor does not use an iterator into the emptied list.
    for (ZBImage* image : sLivePacked)
    {
        image->forgetPage();
        image->mLive = false;
    }
    sLivePacked.clear();
    for (NodeEntry* page : mRoots)
        delete page;
    mRoots.clear();
}

void ZBImage::LetGoOfPicturePixels()
{
    // Only the pixel blocks go; the image objects keep their width and height, and withPixels
    // fills them again on demand.
    for (ImageCacheEntry* entry : mImageCache)
        if (entry->image && entry->image->m_Data && !entry->kept)
        {
            std::free(entry->image->m_Data);
            entry->image->m_Data = nullptr;
        }
}

// Uploads each changed page once, however many of its images were drawn into; a drawOn that
// follows finds the flag clear.
void ZBImage::SendChangedPages()
{
    for (NodeEntry* page : mRoots)
        if (page->dirty)
        {
            Graphics::Instance()->ReloadTexture(page->texture);
            page->dirty = false;
        }
}

void ZBImage::DeleteImageCache()
{
    // Shared images point straight at the cached pictures and are emptied first. Packed and
    // private images hold copies of their own and keep what they show.
    for (ZBImage* image : sLiveShared)
    {
        image->mPicture = nullptr;
        image->mImage = nullptr;
        image->mTextureRect = Rectangle{0, 0, 0, 0};
        image->mLive = false;
    }
    sLiveShared.clear();
    for (ImageCacheEntry* entry : mImageCache)
    {
        Graphics::Instance()->DeleteImage(entry->image);
        delete entry;
    }
    mImageCache.clear();
}

} // namespace GUI
