// GUI::ZBImage: the one 2D picture class of the game (menus, HUD, lobby and
// the players' name tags). An image is either
// - a private picture: a picture file loaded into an image of its own, never
//   shown, used as a source when composing (skins, page-file pictures); or
// - a packed image: a slot of a shared 512 x 512 texture page with a sprite
//   of its own drawing that slot. Widgets make a blank packed image of their
//   size, compose pictures and texts into it and switch it on.
//
// Every picture sits inside a 1-pixel border of its slot (or private image)
// that is transparent when the image is made. Positions and sizes are
// window units; pixels are window units times the window size (truncated
// for offsets, rounded up for the size of a blank image). Picture files are
// drawn for the 800 x 600 window and shown scaled with the window, as text
// is (gui/PictureScale.h): a picture keeps its share of the window at every
// size. A private picture keeps it whatever its size; a picture packed
// straight into a slot and grown past a slot by the scaling is made as large
// as a slot holds, in its own proportions.
//
// Contract:
// - A shared picture reads the picture cache's own pixels (the widgets'
//   default skins and the page files' pictures): nothing may compose into
//   it. DeleteImageCache leaves shared pictures still alive empty.
// - Picture files are read once: mImageCache keeps every file by name and
//   window size, an unreadable one as a null picture, until DeleteImageCache; an unreadable
//   file is one stderr line naming it, once in a run. The cache keeps each
//   picture inside the clear 1-pixel border a private picture has, so that
//   a shared picture needs no copy of its own. An image made
//   from an unreadable file, or from one too large for a page, or a blank
//   image of no size, has no slot, no sprite and size 0; every operation on
//   it then does nothing.
// - Compositing with reload false only marks the page; the page is uploaded
//   once, at the next drawOn of any of its images. Compositing writes only
//   inside this image's own picture: a larger source is cut off.
// - A page keeps its pixels in main memory only from a read or change
//   (through textureImage) to its next upload; between, the card alone holds
//   them and they are read back when next asked for.
// - A cached picture keeps its pixels in main memory only from a read (a
//   picture made from it, or textureImage of a shared picture) to the next
//   LetGoOfPicturePixels, which the menu calls when it has built a page file
//   and as it draws each frame: what was composed is in the pages by then.
//   The next read decodes the file again, to the same pixels (scaled to the
//   same size); a file that no longer reads is one stderr line, and its
//   picture stays blank in main memory from then on.
// - The pages (mRoots) live until DeleteAllTextures. Packed images still
//   alive then lose their slot and sprite and become empty, so destroying
//   them later is safe.
// - mSprite is public: the name tags and the HUD's effects move, scale or
//   turn the sprite themselves.
// - Main thread only; the renderer and the window must exist (their
//   Instance() exceptions pass through, except while loading a file).
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Render
{
namespace Texture
{
class Image;
class SpriteObject;
} // namespace Texture
} // namespace Render

namespace GUI
{

struct ZBColor;
class ZBText;

class ZBImage
{
public:
    // A pixel rectangle; row 0 is the top of the image.
    struct Rectangle
    {
        int x;
        int y;
        int w;
        int h;

        bool operator==(Rectangle const& other) const
        {
            return x == other.x && y == other.y && w == other.w && h == other.h;
        }
    };

    // A node of a page's packing tree: a leaf, or split into two children.
    struct Node
    {
        explicit Node(Rectangle const& area);
        ~Node();

        Node* children[2];
        Rectangle rect;
        bool used;

    private:
        Node(Node const&) = delete;
        Node& operator=(Node const&) = delete;
    };

    // One texture page: 512 x 512 at 32 bits, with its texture and tree.
    struct NodeEntry
    {
        NodeEntry();
        ~NodeEntry();

        Node* root;
        Render::Texture::Image* image;
        int texture;
        bool dirty;
        // The last size that did not fit, until a slot is freed: a size at
        // least as large in both directions need not walk the tree again.
        int failedW;
        int failedH;
        // Clears a freed slot: at once while the pixels are in main memory,
        // else when a slot of the page is next handed out, so that freeing
        // slots (a whole menu going) reads nothing back from the card.
        void clearSlot(Rectangle const& slot);
        void clearFreedSlots();
        std::vector<Rectangle> freed;

    private:
        NodeEntry(NodeEntry const&) = delete;
        NodeEntry& operator=(NodeEntry const&) = delete;
    };

    // One picture file as the renderer loaded it, inside a clear 1-pixel
    // border (null when unreadable). The image stays while its pixels come
    // and go (see LetGoOfPicturePixels).
    struct ImageCacheEntry
    {
        std::string name;
        Render::Texture::Image* image;
        // The file read; the picture is scaled from it when `name` is not it.
        std::string file;
        // Pixels that could not be read again: blank, and never let go.
        bool kept = false;

        bool operator==(std::string const& other) const { return name == other; }
        // The image with its pixels in main memory, read again from the file
        // when they were let go.
        Render::Texture::Image* withPixels();
    };

    static constexpr int PageSize = 512;

    // A picture file: packed into a page slot with a sprite, or private.
    ZBImage(std::string const& fileName, std::string const& name, bool packed);
    struct SharedPicture
    {
    };
    // A private picture of the file, unnamed, sharing its pixels.
    ZBImage(SharedPicture, std::string const& fileName);
    // A blank packed image; `screen` false makes a sprite of the 3D scene
    // instead of an overlay sprite. Wider or higher than a page is cut to
    // the page (510 pixels of content).
    ZBImage(float width, float height, std::string const& name, bool screen);
    // A packed image showing the slot of `owner` (a packed image) through a sprite of its own,
    // of the owner's size; compositing into it paints the owner's pixels. The slot stays the
    // owner's: it goes when the owner does, which the view keeps alive. An owner without a
    // slot gives an empty image.
    ZBImage(std::shared_ptr<ZBImage> const& owner, bool screen);

    // The image to read or change, its pixels in main memory (a page's come
    // back from the card); null without one.
    virtual Render::Texture::Image* textureImage() const;
    // Whether there is one, without bringing a page's pixels back.
    bool hasTextureImage() const { return mImage != nullptr; }
    virtual Rectangle const& textureRect() const;
    virtual int texture();
    virtual ~ZBImage();
    virtual float width() const;
    virtual float height() const;
    // Stored only when the image has a sprite.
    virtual void setLocation(float x, float y);
    virtual void setDimensions(float width, float height);
    // Composing, at x, y (window units) inside the picture: the text's or
    // the source's picture replaces the pixels, or with `blend` is laid over
    // them by its alpha; `reload` uploads the page at once.
    virtual void draw(ZBText const& text, float x, float y, bool reload, bool blend);
    virtual void draw(ZBImage const& source, float x, float y, bool reload, bool blend);
    // A crop of the source's picture from its top-left corner, not a scaling.
    virtual void draw(ZBImage const& source, float x, float y, float width, float height,
                      bool reload, bool blend);
    // The source's picture at x (window units), from the top to the bottom
    // of this picture: when this picture is the higher, the source's top and
    // bottom halves go to its top and bottom and the source's middle row is
    // repeated between them, so a framed panel keeps its frame at any
    // height. Copies, not blended; marks the page, uploads nothing.
    void drawTall(ZBImage const& source, float x);
    // Paints a rectangle of the inner picture in one colour, alpha
    // untouched: x and y (window units) as for draw, width and height
    // rounded to whole pixels and at least one. Marks the page.
    void fillRect(ZBColor const& color, float x, float y, float width, float height);
    // The colour of the whole slot, border included; alpha untouched. Marks
    // nothing.
    virtual void colorFill(ZBColor const& color);
    virtual void drawOn();
    virtual void drawOff();
    virtual bool isOn();
    virtual void reloadTexture();
    virtual float area();
    // The alpha of the whole slot, border included. Marks nothing.
    virtual void AlphaImage(unsigned char alpha, bool reload);
    virtual void setZ(float z);
    virtual void setOverlayColor(ZBColor const& color, bool on);
    // Re-sorts the overlay after depths changed.
    virtual void sortScreenSprites();

    std::string const& name() const { return mName; }
    void setName(std::string const& name) { mName = name; }
    std::string const& fileName() const { return mFileName; }
    // True for a picture that shares its file's pixels (SharedPicture).
    bool isSharedPicture() const { return mPicture != nullptr; }
    // The image this one reads or changes, as an identity: its pixels need
    // not be in main memory.
    Render::Texture::Image const* imageKey() const { return mImage; }

    // The widest and highest packed image in window units.
    static float maxWidth();
    static float maxHeight();

    // Closes every page; packed images still alive become empty.
    static void DeleteAllTextures();
    static void DeleteImageCache();
    // Every cached picture lets go of its pixels; they are read from the
    // file again when next needed.
    static void LetGoOfPicturePixels();
    // Every page changed since its last upload goes to the card with the
    // next frame, rather than when one of its images is next switched on,
    // and then lets go of its pixels.
    static void SendChangedPages();

    static std::list<NodeEntry*> mRoots;
    static std::list<ImageCacheEntry*> mImageCache;

protected:
    // The leaf given to `wanted`, or null.
    static Node* Insert(Rectangle const* wanted, Node* node);
    static bool packImage(Rectangle const* wanted, NodeEntry** page, Rectangle& slot);
    static Node* findNode(Node* node, Rectangle const& rect);
    // The file's picture inside its clear 1-pixel border, its pixels in
    // main memory, or null.
    static Render::Texture::Image* getImage(std::string const& fileName, bool fitSlot = false);
    // The file's cache entry, made and read the first time; null only when
    // the renderer could not be reached or threw. A picture scaled to the
    // window keeps its scaled size at any size; with `fitSlot` one grown
    // past a page's slot is made as large as a slot holds instead, in its
    // own proportions (a separate entry).
    static ImageCacheEntry* getEntry(std::string const& fileName, bool fitSlot = false);
    // The cache's name of a file's picture at the window's size: the file
    // name itself in the design window (gui/PictureScale.h).
    static std::string scaledName(std::string const& fileName);
    void Using(NodeEntry const* page, Rectangle const& slot, bool screen);
    void setFileName(std::string const& fileName, bool packed);

    std::string mName;
    int mTexture;

public:
    Render::Texture::SpriteObject* mSprite;

protected:
    Render::Texture::Image* mImage;
    Rectangle mTextureRect;
    std::string mFileName;
    double mScreenX;
    double mScreenY;
    float mWidth;
    float mHeight;
    bool mPacked;
    bool* mPageDirty;
    // A shared picture's cache entry: mImage is the entry's picture.
    ImageCacheEntry* mPicture = nullptr;
    // Where the image stands in sLivePacked (packed) or sLiveShared (a
    // shared picture), when it does.
    std::list<ZBImage*>::iterator mLiveEntry;
    bool mLive = false;
    // The image whose slot this one shows, when it is a view of another.
    std::shared_ptr<ZBImage> mSlotOwner;

private:
    ZBImage(ZBImage const&) = delete;
    ZBImage& operator=(ZBImage const&) = delete;

    // Marks the page when this image belongs to one.
    void markPage();
    // Uploads or marks, as a compose operation ends.
    void finishDraw(bool reload);
    // Makes the 1-pixel border of the slot transparent.
    void clearBorder(Render::Texture::Image* image, Rectangle const& slot);
    // Copies a source rectangle into the inner picture at x, y (window
    // units), cut to the inner picture and to the source's own area.
    void compose(Render::Texture::Image const& source, Rectangle const& area, float x, float y,
                 bool reload, bool blend);
    // The same at a pixel offset (dx, dy) from the inner picture's corner;
    // marks nothing.
    void composeAt(Render::Texture::Image const& source, Rectangle const& area, int dx, int dy,
                   bool blend);
    // Drops slot, sprite, picture and page flag (the page is gone).
    void forgetPage();

    // Packed images that hold a slot, so that DeleteAllTextures can empty
    // them before the pages and sprites go; shared pictures, so that
    // DeleteImageCache can empty them before their pixels go.
    static std::list<ZBImage*> sLivePacked;
    static std::list<ZBImage*> sLiveShared;
};

} // namespace GUI
