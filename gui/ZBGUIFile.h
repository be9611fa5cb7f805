// GUI::ZBGUIFile: one GUI page file ("resources/gui/frontend.xml",
// "resources/gui/ingame.xml"). It reads the XML file, builds every page and
// widget the file describes, wires the signal attributes between widgets of
// the file and answers look-ups of pages and widgets by name. The menu keeps
// one per loaded file.
//
// Contract:
// - The file owns its pages; each page owns its widget tree. widgetList and
//   the name index only point into those trees, and into the widgets that a
//   push button of the same name took out of its frame, which the file
//   keeps and deletes itself.
// - Problems of the file itself (it cannot be opened, it is not XML of the
//   page grammar, its root is not "ZBGUI") are written to stderr as one line
//   and leave the file empty; they are never thrown. Widget elements that
//   have no frame to live in, picture names that leave "resources/gui/" and
//   signal attributes that cannot be connected are reported the same way and
//   skipped. Exceptions of the widgets themselves (a text without a font)
//   pass to the caller, which deletes the half-built file.
// - widget() knows nothing before MakeMenu; the last widget of a name in
//   creation order wins the index, page() returns the first page of a name.
// - MakePage builds one page of the file ahead of the others (a start-up
//   picture shown while the rest is built); a later MakeMenu builds the
//   others and leaves pages, widgets, the name index and the connected
//   signals exactly as one MakeMenu of the whole file would: the page that
//   went ahead keeps its place in the file's order. MakePage on a file
//   already built, or a second time, does nothing.
// - The value readers (GetZBText, ColorFromString, ExtractImages) use
//   nothing of the file and never fail.
#pragma once

#include "gui/ZBColor.h"

#include <list>
#include <map>
#include <memory>
#include <stack>
#include <string>

namespace XML
{
struct Element;
}

namespace GUI
{

class ZBCanvas;
class ZBFrame;
class ZBImageAnimation;
class ZBMultiChoice;
class ZBText;
class ZBWidget;

class ZBGUIFile
{
public:
    // One signal attribute met while building, connected at the end.
    struct DefaultSignal
    {
        DefaultSignal(ZBWidget* source, std::string const& signalName,
                      std::string const& targetName);

        ZBWidget* source;
        std::string signalName;
        std::string targetName;
    };

    // The largest text size a page file may ask for; larger ones are cut to
    // it (FreeType would render glyphs of any size it is given).
    static constexpr int MaxTextSize = 1024;

    explicit ZBGUIFile(std::string const& fileName);
    ~ZBGUIFile();

    void MakeMenu();
    void MakePage(std::string const& pageName);
    // True after MakePage until MakeMenu has built the rest.
    bool partlyBuilt() const { return pending != nullptr; }
    void ParseXMLFile();
    void BuildMenu(XML::Element const& element, std::stack<ZBFrame*>* frames);
    void GetOptions(std::list<XML::Element> const& children, ZBMultiChoice* box);
    void DoDefaultSignals();
    bool DefaultConnect(ZBWidget* source, std::string const& signalName,
                        std::string const& targetName);

    ZBCanvas* GetDefaultPage() const { return defaultPage; }
    ZBWidget* widget(std::string const& name) const;
    ZBCanvas* page(std::string const& name) const;
    std::list<ZBCanvas*>& pages() { return pageList; }
    void SetFile(std::string const& name) { fileName = name; }

    std::string const& path() const { return fileName; }
    std::string const& title() const { return fileTitle; }
    // Every widget built from an element, pages included, in creation order.
    std::list<ZBWidget*> const& widgets() const { return widgetList; }
    std::list<DefaultSignal> const& signalRecords() const { return defaultSignals; }

    // 'text[@size][#r,g,b]', "@@" standing for "@".
    static ZBText* GetZBText(std::string const& value);
    // 'r,g,b'; components that cannot be read are 0.
    static ZBColor ColorFromString(std::string const& value);
    // The image list of `attribute` ('a.png#b.png') as an animation named
    // after the widget, or null when the list is absent or names nothing
    // usable. frameRate receives the element's "framerate" (10 without).
    static ZBImageAnimation* ExtractImages(XML::Element const& element, std::string const& name,
                                           std::string const& attribute, int& frameRate);

private:
    ZBGUIFile(ZBGUIFile const&) = delete;
    ZBGUIFile& operator=(ZBGUIFile const&) = delete;

    // Builds the element's widget, or null for elements that make none.
    ZBWidget* BuildWidget(XML::Element const& element, ZBFrame* parent);
    // Reads the file into `root`; false (reported on stderr) when it is not
    // a page file, leaving the file empty.
    bool ReadRoot(XML::Element& root);
    // Builds every top-level element of `root` in file order, but for `ahead`,
    // built already, whose pages, widgets and signals are spliced in at its place.
    void BuildRest(XML::Element const& root, XML::Element const* ahead);
    void BuildChildren(XML::Element const& element, std::stack<ZBFrame*>* frames);
    // DefaultConnect with the target found; false for a null target.
    bool Connect(ZBWidget* source, std::string const& signalName, ZBWidget* target);

    std::list<DefaultSignal> defaultSignals;
    std::string fileName;
    std::string fileTitle;
    ZBCanvas* defaultPage;
    std::list<ZBCanvas*> pageList;
    std::list<ZBWidget*> widgetList;
    std::map<std::string, ZBWidget*> widgetIndex;
    // Widgets a later push button of the same name took out of their frame;
    // they stay in widgetList and are deleted with the file.
    std::list<ZBWidget*> orphans;
    // The file read by MakePage and the element it built, until MakeMenu.
    std::unique_ptr<XML::Element> pending;
    XML::Element const* builtAhead = nullptr;
};

} // namespace GUI
