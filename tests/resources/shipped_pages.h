// The two shipped page files as the checks of tests/resources/ see them:
// read with the game's own XML reader, their widget elements listed in
// creation order with the page and the frame each is built in. Paths are
// relative to the source tree; a file that does not read keeps the reader's
// message in readError and lists no widgets.
#pragma once

#include "gui/XML.h"

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace shipped_pages
{

inline std::string const Root = PORCHLARK_SOURCE_DIR;
inline std::string const FrontEnd = "resources/gui/frontend.xml";
inline std::string const InGame = "resources/gui/ingame.xml";

inline std::string ReadAll(std::string const& path)
{
    std::ifstream in(Root + "/" + path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::string Attr(XML::Element const& e, std::string const& name)
{
    std::string value;
    for (XML::Attribute const& a : e.attributes)
        if (a.name == name)
            value = a.value; // the last one counts, as in the loader
    return value;
}

inline bool HasAttr(XML::Element const& e, std::string const& name)
{
    for (XML::Attribute const& a : e.attributes)
        if (a.name == name)
            return true;
    return false;
}

inline std::set<std::string> const WidgetTags = {
    "ZBPAGE",       "ZBCANVAS",      "ZBHBOX",     "ZBVBOX",   "ZBGRID",
    "ZBDIALOG",     "ZBPROGRESSBAR", "ZBLINEEDIT", "ZBLABEL",  "ZBCHECKBOX",
    "ZBPUSHBUTTON", "ZBRADIOBUTTON", "ZBCOMBOBOX", "ZBLISTBOX"};

inline std::set<std::string> const FrameTags = {"ZBPAGE", "ZBCANVAS", "ZBHBOX",
                                                "ZBVBOX", "ZBGRID",   "ZBDIALOG"};

// One widget element of a file, with the page and the frame it is built in.
struct Widget
{
    XML::Element const* element = nullptr;
    std::string page;
    Widget const* parent = nullptr; // null for a page
    std::string Name() const { return Attr(*element, "name"); }
    std::string Tag() const { return element->name; }
};

// A page file read with the game's XML reader, its widgets in creation order.
struct PageFile
{
    std::string path;
    std::string readError;
    XML::Element root;
    std::string trailing; // what follows the root element
    std::vector<std::unique_ptr<Widget>> widgets;
    std::vector<Widget const*> pages;

    explicit PageFile(std::string p) : path(std::move(p))
    {
        std::istringstream in(ReadAll(path));
        try
        {
            in >> root;
        }
        catch (XML::XML_FORMAT_ERROR const& e)
        {
            readError = "Error with the XML format: " + e.message;
            return;
        }
        catch (XML::STREAM_ERROR const&)
        {
            readError = "Error with the XML file";
            return;
        }
        std::ostringstream rest;
        rest << in.rdbuf();
        trailing = rest.str();
        Walk(root, nullptr, "");
    }

    void Walk(XML::Element const& e, Widget const* frame, std::string const& page)
    {
        for (XML::Element const& child : e.children)
        {
            if (child.name == "ZBPAGE")
            {
                widgets.push_back(std::make_unique<Widget>());
                Widget* w = widgets.back().get();
                w->element = &child;
                w->page = Attr(child, "name");
                pages.push_back(w);
                Walk(child, w, w->page);
            }
            else if (child.name == "ZBGUI")
                Walk(child, frame, page);
            else if (WidgetTags.count(child.name) != 0)
            {
                widgets.push_back(std::make_unique<Widget>());
                Widget* w = widgets.back().get();
                w->element = &child;
                w->page = page;
                w->parent = frame;
                if (FrameTags.count(child.name) != 0)
                    Walk(child, w, page);
            }
        }
    }

    Widget const* Find(std::string const& name) const
    {
        Widget const* found = nullptr;
        for (auto const& w : widgets)
            if (w->Name() == name)
                found = w.get(); // the last of a name wins the index
        return found;
    }

    Widget const* Page(std::string const& name) const
    {
        for (Widget const* p : pages)
            if (p->Name() == name)
                return p;
        return nullptr;
    }

    std::vector<Widget const*> ChildrenOf(Widget const* frame) const
    {
        std::vector<Widget const*> out;
        for (auto const& w : widgets)
            if (w->parent == frame)
                out.push_back(w.get());
        return out;
    }
};

inline PageFile const& Front()
{
    static PageFile const file(FrontEnd);
    return file;
}

inline PageFile const& Match()
{
    static PageFile const file(InGame);
    return file;
}

inline std::vector<PageFile const*> BothFiles()
{
    return {&Front(), &Match()};
}

} // namespace shipped_pages
