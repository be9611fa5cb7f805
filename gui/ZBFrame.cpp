/*
 * Keeps the ordered child list of a container widget together with an index of it by pointer and
 * by name, and shows the container's one-colour background. add and insertFirst put a child into
 * the list first and then enter it through joined; remove and detach go the other way, calling
 * left before they erase. The index stores an iterator to the first child of a name; swap, renamed
 * and left mark it unknown when it may be stale, and firstPlace looks it up again on demand.
 */
#include "gui/ZBFrame.h"

#include "gui/ZBImage.h"
#include "platform/GameWindow.h"

#include <algorithm>
#include <string>

namespace GUI
{

ZBFrame::ZBFrame(ZBWidget* parent, std::string const& name, VAlignment vAlignment,
                 HAlignment hAlignment, ZBColor const& bgColor, unsigned char bgAlpha)
    : ZBWidget(parent, name), mVAlignment(vAlignment), mHAlignment(hAlignment), mBGColor(bgColor),
      mBGAlpha(bgAlpha)
{
    showBackground(true);
}

ZBFrame::~ZBFrame()
{
    for (ZBWidget* child : mChildren)
        delete child;
    mChildren.clear();
}

void ZBFrame::draw()
{
    mBackground->setDimensions(width(), height());
    mBackground.drawAt(absolutePosition());
}

void ZBFrame::drawOff()
{
    mBackground.drawOff();
}

void ZBFrame::add(ZBWidget* widget)
{
    if (!widget)
        return;
    mChildren.push_back(widget);
    joined(widget, false);
    computeWidth();
    computeHeight();
}

void ZBFrame::insertFirst(ZBWidget* widget)
{
    mChildren.push_front(widget);
    joined(widget, true);
}

void ZBFrame::joined(ZBWidget* widget, bool atFront)
{
    ++mMembers[widget];
    Namesakes& named = mNames[widget->name()];
    if (named.count == 0 || atFront)
    {
        named.known = true;
        // Holds only right after the push, when the new child stands at the very beginning or the
        // very end. An append under a name already listed leaves the stored place alone, as the
        // earlier child still comes first.
        named.first = atFront ? mChildren.begin() : std::prev(mChildren.end());
    }
    ++named.count;
}

// Runs while the widget is still in the list: the stored iterator is dereferenced below, and the
// erase would invalidate it.
void ZBFrame::left(ZBWidget* widget)
{
    auto const member = mMembers.find(widget);
    if (member != mMembers.end() && --member->second == 0)
        mMembers.erase(member);
    auto const named = mNames.find(widget->name());
    if (named == mNames.end())
        return;
    if (--named->second.count == 0)
        mNames.erase(named);
    else if (named->second.known && *named->second.first == widget)
        named->second.known = false;
}

std::list<ZBWidget*>::iterator ZBFrame::firstPlace(Namesakes& named, std::string const& name)
{
    if (!named.known)
    {
        named.first = std::find_if(mChildren.begin(), mChildren.end(),
                                   [&](ZBWidget const* child) { return child->name() == name; });
        named.known = true;
    }
    return named.first;
}

bool ZBFrame::holds(ZBWidget const* widget) const
{
    return mMembers.count(widget) != 0;
}

std::size_t ZBFrame::countNamed(std::string const& name) const
{
    auto const named = mNames.find(name);
    return named == mNames.end() ? 0 : named->second.count;
}

ZBWidget* ZBFrame::firstNamed(std::string const& name)
{
    auto const named = mNames.find(name);
    if (named == mNames.end())
        return nullptr;
    return *firstPlace(named->second, name);
}

// The child already bears its new name here. A pointer listed several times moves all its entries
// from the old name to the new one.
void ZBFrame::renamed(ZBWidget* child, std::string const& oldName)
{
    auto const member = mMembers.find(child);
    if (member == mMembers.end())
        return;
    std::size_t const times = member->second;
    auto const before = mNames.find(oldName);
    if (before != mNames.end())
    {
        if (before->second.count <= times)
            mNames.erase(before);
        else
        {
            before->second.count -= times;
            before->second.known = false;
        }
    }
    Namesakes& after = mNames[child->name()];
    // The renamed child may stand before the known first of its new name: in the list x, b, a,
    // renaming x to a moves the first a from the third place to the first.
    after.known = false;
    after.count += times;
}

void ZBFrame::remove(ZBWidget* widget)
{
    if (!widget)
        return;
    // A copy: the widget may be one of the children taken out.
    std::string const name = widget->name();
    auto const named = mNames.find(name);
    if (named != mNames.end())
    {
        // From the first of the name on, until every one of them is out.
        std::size_t remaining = named->second.count;
        auto it = firstPlace(named->second, name);
        while (remaining > 0 && it != mChildren.end())
        {
            if ((*it)->name() == name)
            {
                // left may drop the whole entry of the name, so the number still to go was copied
                // out beforehand. With a, b, a in the list both a go, b stays, and the walk ends
                // as remaining reaches 0.
                left(*it);
                it = mChildren.erase(it);
                --remaining;
                computeWidth();
                computeHeight();
            }
            else
                ++it;
        }
    }
    widget->drawOff();
}

void ZBFrame::detach(ZBWidget* widget)
{
    // A widget listed twice loses only its first place.
    auto const it = std::find(mChildren.begin(), mChildren.end(), widget);
    if (it == mChildren.end())
        return;
    left(*it);
    mChildren.erase(it);
    computeWidth();
    computeHeight();
}

void ZBFrame::swap(ZBWidget* a, ZBWidget* b)
{
    auto const ia = std::find(mChildren.begin(), mChildren.end(), a);
    auto const ib = std::find(mChildren.begin(), mChildren.end(), b);
    if (ia == mChildren.end() || ib == mChildren.end())
        return;
    // This exchanges the pointers and not the list nodes, so stored iterators stay valid, but
    // those of the two names may now lead to another widget.
    std::iter_swap(ia, ib);
    // The first of either name may have moved.
    for (ZBWidget const* const moved : {a, b})
    {
        auto const named = mNames.find(moved->name());
        if (named != mNames.end())
            named->second.known = false;
    }
}

bool ZBFrame::hasWidget(std::string const& name) const
{
    for (ZBWidget const* child : mChildren)
        if (child->name() == name)
            return true;
    return false;
}

ZBWidget* ZBFrame::findWidget(std::string const& name)
{
    if (mName == name)
        return this;
    for (ZBWidget* child : mChildren)
    {
        // A child frame compares its own name inside its own findWidget, so only the other widgets
        // are compared here.
        if (ZBFrame* const frame = dynamic_cast<ZBFrame*>(child))
        {
            if (ZBWidget* const found = frame->findWidget(name))
                return found;
        }
        else if (child->name() == name)
            return child;
    }
    return nullptr;
}

void ZBFrame::setBGColor(ZBColor const& color)
{
    mBGColor = color;
    showBackground(false);
}

void ZBFrame::setBGAlpha(unsigned char alpha)
{
    mBGAlpha = alpha;
    showBackground(true);
}

void ZBFrame::showBackground(bool upload)
{
    Window::GameWindow const* const window = Window::GameWindow::Instance();
    // The window size is part of the key, so frames share a picture only when it was made for the
    // same size. Colour 0,0,255 with alpha 0 in a window of 800 by 600 gives "frame background
    // 0,0,255 0 800x600".
    std::string const key = "frame background " + std::to_string(mBGColor.r) + ',' +
                            std::to_string(mBGColor.g) + ',' + std::to_string(mBGColor.b) + ' ' +
                            std::to_string(mBGAlpha) + ' ' + std::to_string(window->m_width) + 'x' +
                            std::to_string(window->m_height);
    if (mBackground.share(key, 0.08f, 0.08f))
    {
        mBackground->colorFill(mBGColor);
        mBackground->AlphaImage(mBGAlpha, upload);
    }
    // The size belongs to this frame's own sprite, not to the shared picture; draw sets it again
    // because the layout may have changed since.
    mBackground->setDimensions(width(), height());
    mBackground->setZ(-10.0f);
}

ZBWidget* ZBFrame::hitTest(std::list<ZBWidget*> const& children, ZBPoint point)
{
    for (ZBWidget* child : children)
    {
        ZBPoint const p = child->absolutePosition();
        if (point.x >= p.x && point.x <= p.x + child->width() && point.y >= p.y &&
            point.y <= p.y + child->height())
        {
            // The frame's answer is final even when it is null: a later sibling under the same
            // point is not tried.
            if (ZBFrame const* const frame = dynamic_cast<ZBFrame const*>(child))
                return frame->widgetAt(point);
            return child;
        }
    }
    return nullptr;
}

} // namespace GUI
