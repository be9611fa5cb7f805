/*
 * Builds the widget trees of a page file from its XML and connects the signals the file names.
 * ReadRoot parses the file, BuildMenu walks the elements recursively with a stack of open frames,
 * and BuildWidget makes each widget inside the frame on top. Signal targets are only recorded
 * during the walk and connected at the end, since a target may come later in the file. MakePage
 * can build one page early and keep the parsed tree; MakeMenu then builds the rest around it, and
 * widget answers from the index that MakeMenu fills.
 */
#include "gui/ZBGUIFile.h"

#include "gui/FromString.h"
#include "gui/XML.h"
#include "gui/ZBBox.h"
#include "gui/ZBCanvas.h"
#include "gui/ZBCheckBox.h"
#include "gui/ZBComboBox.h"
#include "gui/ZBDialog.h"
#include "gui/ZBGrid.h"
#include "gui/ZBHBox.h"
#include "gui/ZBImage.h"
#include "gui/ZBImageAnimation.h"
#include "gui/ZBLabel.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBListBox.h"
#include "gui/ZBProgressBar.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBRadioButton.h"
#include "gui/ZBText.h"
#include "gui/ZBVBox.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace GUI
{

namespace
{

std::string const PictureFolder = "resources/gui/";

// The value of the last attribute of that name; `present` tells whether
// there was one.
std::string Attr(XML::Element const& element, std::string const& name, bool* present = nullptr)
{
    std::string value;
    bool found = false;
    for (XML::Attribute const& a : element.attributes)
        if (a.name == name)
        {
            value = a.value;
            found = true;
        }
    if (present)
        *present = found;
    return value;
}

// Tells an attribute with an empty value from a missing one, which the string returned by Attr
// cannot.
bool Has(XML::Element const& element, std::string const& name)
{
    bool present = false;
    Attr(element, name, &present);
    return present;
}

// atoi without its undefined overflow: saturates at the int range.
int ReadInt(std::string const& text, std::size_t from = 0, std::size_t to = std::string::npos)
{
    // The default end, npos, becomes the end of the text here. The range runs up to but not
    // including `to`, and without a digit in it the result is 0.
    to = std::min(to, text.size());
    std::size_t i = from;
    while (i < to && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < to && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // Capping at every step keeps the multiplication far from the limit of long long. The cap is
    // 2147483648, one above INT_MAX, so that -2147483648 can still be read; the positive value is
    // brought down to 2147483647 by the clamp below.
    for (; i < to && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL + INT_MAX);
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Keeps the value modulo 256 and does not saturate: 300 becomes 44 and -1 becomes 255.
unsigned char LowByte(int value)
{
    return static_cast<unsigned char>(static_cast<unsigned int>(value) & 0xFFu);
}

// A picture name that stays inside the picture folder.
bool InsideFolder(std::string const& piece)
{
    // front needs a piece that is not empty; ExtractImages passes over empty ones before it asks.
    if (piece.front() == '/' || piece.front() == '\\')
        return false;
    std::size_t start = 0;
    while (start <= piece.size())
    {
        std::size_t end = piece.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = piece.size();
        // Only a whole path part equal to ".." is refused, after either kind of slash:
        // "a/../b.png" fails, "a..b.png" passes. After a trailing slash start equals the size,
        // which compare still accepts as a position.
        if (piece.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// BuildMenu casts the widget of such an element to ZBFrame without a check and builds the
// element's children into it, so a name belongs here only if its class derives from ZBFrame.
bool IsFrameElement(std::string const& name)
{
    return name == "ZBCANVAS" || name == "ZBHBOX" || name == "ZBVBOX" || name == "ZBGRID" ||
           name == "ZBDIALOG";
}

// Has to agree with the branches of BuildWidget: a name listed here that has no branch there would
// be built as a list box.
bool IsWidgetElement(std::string const& name)
{
    static char const* const names[] = {
        "ZBCANVAS",      "ZBHBOX",     "ZBVBOX",   "ZBGRID",     "ZBDIALOG",
        "ZBPROGRESSBAR", "ZBLINEEDIT", "ZBLABEL",  "ZBCHECKBOX", "ZBPUSHBUTTON",
        "ZBRADIOBUTTON", "ZBCOMBOBOX", "ZBLISTBOX"};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The signal attributes of each element kind, in the order they are recorded.
std::vector<std::string> SignalAttributes(std::string const& element)
{
    // Each name returned must be one that FindSignal knows for the widget class of this element,
    // or the later connection fails with a message.
    if (element == "ZBPUSHBUTTON")
        return {"clicked", "doubleClicked"};
    if (element == "ZBCHECKBOX" || element == "ZBRADIOBUTTON")
        return {"checked", "unChecked"};
    if (element == "ZBPROGRESSBAR")
        return {"percentageChanged"};
    if (element == "ZBCOMBOBOX" || element == "ZBLISTBOX")
        return {"itemChanged"};
    if (element == "ZBLINEEDIT")
        return {"activated"};
    return {};
}

// A missing attribute or an unknown word means Top. The comparison is exact, so "Middle" gives Top
// as well.
ZBFrame::VAlignment VerticalWord(std::string const& word)
{
    if (word == "middle")
        return ZBFrame::Middle;
    if (word == "bottom")
        return ZBFrame::Bottom;
    return ZBFrame::Top;
}

// Falls back to Left in the same way.
ZBFrame::HAlignment HorizontalWord(std::string const& word)
{
    if (word == "center")
        return ZBFrame::Center;
    if (word == "right")
        return ZBFrame::Right;
    return ZBFrame::Left;
}

// The three kinds of signal a page file can name.
struct SourceSignal
{
    // FindSignal sets at most one of these three pointers. They point into the source widget and
    // are used at once, not kept.
    ZBSignalVoid* none = nullptr;
    ZBSignal<float>* number = nullptr;
    ZBSignal<std::string const&>* text = nullptr;

    bool found() const { return none || number || text; }

    // Hooks a method without parameters to whichever signal is set, so such a target can follow a
    // signal that carries a value. Call it only when found() holds, because the last branch uses
    // text without a test.
    template <typename C> void hookVoid(C* target, void (C::*method)()) const
    {
        if (none)
            none->hook(target, method);
        else if (number)
            number->hook(target, method);
        else
            text->hook(target, method);
    }
};

// The name alone does not decide: the source must also be of a class that has the signal,
// otherwise all three pointers stay null. "activated" is looked for on line edits only, not on
// dialogs.
SourceSignal FindSignal(ZBWidget* source, std::string const& name)
{
    SourceSignal s;
    if (name == "clicked" || name == "doubleClicked")
    {
        if (ZBButton* const b = dynamic_cast<ZBButton*>(source))
            s.none = name == "clicked" ? &b->clicked : &b->doubleClicked;
    }
    else if (name == "checked" || name == "unChecked")
    {
        if (ZBCheckBox* const c = dynamic_cast<ZBCheckBox*>(source))
            s.none = name == "checked" ? &c->checked : &c->unChecked;
        else if (ZBRadioButton* const r = dynamic_cast<ZBRadioButton*>(source))
            s.none = name == "checked" ? &r->checked : &r->unChecked;
    }
    else if (name == "percentageChanged")
    {
        if (ZBProgressBar* const p = dynamic_cast<ZBProgressBar*>(source))
            s.number = &p->percentageChanged;
    }
    else if (name == "itemChanged")
    {
        if (ZBMultiChoice* const m = dynamic_cast<ZBMultiChoice*>(source))
            s.text = &m->itemChanged;
    }
    else if (name == "activated")
    {
        if (ZBLineEdit* const l = dynamic_cast<ZBLineEdit*>(source))
            s.text = &l->activated;
    }
    return s;
}

} // namespace

// The target is held by name, as its widget may not exist yet when the record is made.
ZBGUIFile::DefaultSignal::DefaultSignal(ZBWidget* source_, std::string const& signalName_,
                                        std::string const& targetName_)
    : source(source_), signalName(signalName_), targetName(targetName_)
{
}

ZBGUIFile::ZBGUIFile(std::string const& name) : fileName(name), defaultPage(nullptr) {}

ZBGUIFile::~ZBGUIFile()
{
    // Deleting a page deletes the widgets nested in it through the frame destructors. That is why
    // widgetList, which names the same widgets and the pages too, is only cleared.
    for (ZBCanvas* page : pageList)
        delete page;
    pageList.clear();
    // These were taken out of their frames by a namesake, so no page deletes them.
    for (ZBWidget* orphan : orphans)
        delete orphan;
    orphans.clear();
    widgetList.clear();
    widgetIndex.clear();
    defaultSignals.clear();
    defaultPage = nullptr;
}

void ZBGUIFile::MakeMenu()
{
    // A pending tree means MakePage has already read the file, which is then not read a second
    // time.
    if (pending)
    {
        // The page built ahead splices in at its place; the rest is built now.
        std::unique_ptr<XML::Element> const root = std::move(pending);
        // builtAhead points into the tree held by root, so it is used and reset before root goes
        // out of scope.
        BuildRest(*root, builtAhead);
        builtAhead = nullptr;
    }
    else
        ParseXMLFile();
    // Later widgets overwrite earlier ones, so a name found on two pages leads to the one built
    // last. widgetList is in file order by now, also when a page was built ahead.
    for (ZBWidget* w : widgetList)
        widgetIndex[w->name()] = w;
}

void ZBGUIFile::MakePage(std::string const& pageName)
{
    // Works only as the first build step: with a tree waiting or widgets already made, the call
    // does nothing.
    if (pending || !widgetList.empty())
        return;
    auto root = std::make_unique<XML::Element>();
    if (!ReadRoot(*root))
    {
        // Reported once: the rest of the build finds nothing to build.
        pending = std::make_unique<XML::Element>();
        return;
    }
    for (XML::Element const& child : root->children)
        if (child.name == "ZBPAGE" && Attr(child, "name") == pageName)
        {
            BuildMenu(child, nullptr);
            // Moving the unique_ptr below does not move the elements themselves, so this address
            // still holds when MakeMenu compares against it. The signals of the page are only
            // recorded so far; they are connected by MakeMenu.
            builtAhead = &child;
            break;
        }
    // Kept even if no page had the name, which saves MakeMenu a second reading.
    pending = std::move(root);
}

// Returns false when nothing can be built, after a message except for an empty file name. Neither
// caller uses the contents of root after a false.
bool ZBGUIFile::ReadRoot(XML::Element& root)
{
    if (fileName.empty())
        return false;
    std::ifstream in;
    if (!Platform::OpenRegularFile(fileName, in))
    {
        std::cerr << "Couldn't open XML file " << fileName << std::endl;
        return false;
    }
    try
    {
        in >> root;
    }
    // Each line names the file: a game reads several page files.
    catch (XML::STREAM_ERROR const&)
    {
        std::cerr << "Error with the XML file " << fileName << "; its pages are not built"
                  << std::endl;
        return false;
    }
    catch (XML::XML_FORMAT_ERROR const& e)
    {
        std::cerr << "Error with the XML format: " << e.message << " in " << fileName
                  << "; its pages are not built" << std::endl;
        return false;
    }
    if (root.name != "ZBGUI")
    {
        std::cerr << "Not a ZBGUI file: " << fileName << "; its pages are not built" << std::endl;
        return false;
    }
    return true;
}

void ZBGUIFile::ParseXMLFile()
{
    XML::Element root;
    // No page was built ahead on this path, so null makes BuildRest build every child.
    if (ReadRoot(root))
        BuildRest(root, nullptr);
}

void ZBGUIFile::BuildRest(XML::Element const& root, XML::Element const* ahead)
{
    fileTitle = Attr(root, "name");
    std::string const defaultName = Attr(root, "default");

    std::list<ZBCanvas*> aheadPages;
    std::list<ZBWidget*> aheadWidgets;
    std::list<DefaultSignal> aheadSignals;
    // What was built ahead is set aside, so that the lists can grow in file order. With pages A,
    // B, C and B built ahead, the lists start empty, take A, get B spliced in at its turn, and
    // then take C. The order matters because page picks the first of a name and the signal targets
    // the last.
    aheadPages.swap(pageList);
    aheadWidgets.swap(widgetList);
    aheadSignals.swap(defaultSignals);
    for (XML::Element const& child : root.children)
    {
        // Compared by address and not by name, so a second page of the same name is still built.
        if (&child != ahead)
        {
            BuildMenu(child, nullptr);
            continue;
        }
        pageList.splice(pageList.end(), aheadPages);
        widgetList.splice(widgetList.end(), aheadWidgets);
        defaultSignals.splice(defaultSignals.end(), aheadSignals);
    }

    // The first page of that name in file order is the default; without a match defaultPage is
    // left as it was.
    for (ZBCanvas* page : pageList)
        if (page->name() == defaultName)
        {
            defaultPage = page;
            break;
        }
    // Has to wait until all pages stand, since a signal may target a widget of a later page.
    DoDefaultSignals();
}

// Hands the same stack on to every child; null means that no page is open yet.
void ZBGUIFile::BuildChildren(XML::Element const& element, std::stack<ZBFrame*>* frames)
{
    for (XML::Element const& child : element.children)
        BuildMenu(child, frames);
}

void ZBGUIFile::BuildMenu(XML::Element const& element, std::stack<ZBFrame*>* frames)
{
    std::string const& kind = element.name;
    // A ZBGUI element makes no widget of its own; its children are treated as if they stood in its
    // place.
    if (kind == "ZBGUI")
    {
        BuildChildren(element, frames);
        return;
    }
    std::string const name = Attr(element, "name");
    if (kind == "ZBPAGE")
    {
        ZBCanvas* const page = new ZBCanvas(nullptr, name);
        pageList.push_back(page);
        // Sizes are fractions of the window, so a page covers all of it.
        page->setWidth(1.0f);
        page->setHeight(1.0f);
        page->computeWidth();
        page->computeHeight();
        // Pages are listed among the widgets too, so widget and the signal targets can find them
        // by name.
        widgetList.push_back(page);
        // A page starts a stack of its own, so even one nested in another element becomes an
        // independent page and leaves the outer stack untouched.
        std::stack<ZBFrame*> own;
        own.push(page);
        BuildChildren(element, &own);
        return;
    }
    // An unknown element is passed over together with everything inside it.
    if (!IsWidgetElement(kind))
        return;
    if (!frames || frames->empty())
    {
        std::cerr << "Page file " << fileName << ": " << kind << " \"" << name
                  << "\" stands outside every page; skipped" << std::endl;
        return;
    }

    ZBFrame* const parent = frames->top();
    // A new push button takes every child of its name out of the frame
    // without deleting it; the file keeps those so that they are freed.
    std::vector<ZBWidget*> namesakes;
    // The pointers have to be collected before the button is built, because afterwards the frame
    // no longer lists them. countNamed answers from the index and spares the walk in the usual
    // case of a new name.
    if (kind == "ZBPUSHBUTTON" && parent->countNamed(name) != 0)
        for (ZBWidget* child : parent->widgets())
            if (child && child->name() == name)
                namesakes.push_back(child);
    ZBWidget* const widget = BuildWidget(element, parent);
    // Only those that really left the frame become the file's to delete; one still held is deleted
    // by its frame.
    for (ZBWidget* old : namesakes)
        if (!parent->holds(old))
            orphans.push_back(old);
    if (!parent->holds(widget))
    {
        // The frame refused it (a dialog holds push buttons only), so
        // nothing would ever own it.
        std::cerr << "Page file " << fileName << ": " << kind << " \"" << name
                  << "\" has no place in \"" << parent->name() << "\"; skipped" << std::endl;
        delete widget;
        // The return also drops the element's children, options and signals.
        return;
    }

    bool const frame = IsFrameElement(kind);
    if (kind != "ZBCANVAS" && kind != "ZBHBOX" && kind != "ZBVBOX")
        widget->setTooltip(Attr(element, "tooltip"));
    // The dialog's buttons are built further down, so they join while it is already active;
    // ZBDialog::add paints the dialog anew for each.
    if (kind == "ZBDIALOG" && Attr(element, "active") == "true")
        static_cast<ZBDialog*>(widget)->activate();
    // Only a canvas places its children by x and y. A dialog is left out because it centres itself
    // whenever it is shown.
    if (kind != "ZBDIALOG")
        if (ZBCanvas* const canvas = dynamic_cast<ZBCanvas*>(parent))
            canvas->moveWidget(name, ZBPoint{FromString<float>(Attr(element, "x")),
                                             FromString<float>(Attr(element, "y"))});
    // Listed before its children are built, so a frame comes before its contents in creation
    // order.
    widgetList.push_back(widget);
    if (kind == "ZBCOMBOBOX" || kind == "ZBLISTBOX")
        GetOptions(element.children, static_cast<ZBMultiChoice*>(widget));
    // A missing or empty attribute makes no record, so it causes no message about a failed
    // connection.
    for (std::string const& signal : SignalAttributes(kind))
    {
        std::string const target = Attr(element, signal);
        if (!target.empty())
            defaultSignals.emplace_back(widget, signal, target);
    }
    if (frame)
    {
        ZBBox* const box = dynamic_cast<ZBBox*>(widget);
        // ZBFrame::add recomputes sizes for every child, up through the parents. The box is held
        // while its children join and released once the last one is in, so the two calls must stay
        // paired.
        if (box)
            box->holdLayout();
        frames->push(static_cast<ZBFrame*>(widget));
        BuildChildren(element, frames);
        // Restores the parent for the next sibling; without it the siblings would end up inside
        // this frame.
        frames->pop();
        if (box)
            box->releaseLayout();
    }
}

// Each constructor is given the parent, which normally takes the widget in and so owns it;
// BuildMenu deletes a widget that was refused.
ZBWidget* ZBGUIFile::BuildWidget(XML::Element const& e, ZBFrame* parent)
{
    std::string const& kind = e.name;
    std::string const name = Attr(e, "name");
    int rate = 10;
    auto images = [&](char const* attribute) { return ExtractImages(e, name, attribute, rate); };
    // Null for a missing attribute, but a text object for one that is present and empty.
    auto optionalText = [&]() -> ZBText*
    {
        bool present = false;
        std::string const value = Attr(e, "text", &present);
        return present ? GetZBText(value) : nullptr;
    };
    auto background = [&](ZBFrame* frame)
    {
        bool present = false;
        std::string const colour = Attr(e, "bgcolor", &present);
        // The colour goes first because setBGColor does not upload the picture and setBGAlpha
        // does, so the alpha's upload carries the new colour along.
        if (present)
            frame->setBGColor(ColorFromString(colour));
        std::string const alpha = Attr(e, "bgalpha", &present);
        if (present)
            frame->setBGAlpha(LowByte(FromString<int>(alpha)));
        return frame;
    };

    if (kind == "ZBCANVAS")
        return new ZBCanvas(parent, name);
    // The align word of a ZBHBOX is vertical and its horizontal alignment is fixed to Left; for a
    // ZBVBOX it is the other way round.
    if (kind == "ZBHBOX")
        return background(new ZBHBox(parent, name, FromString<float>(Attr(e, "spacing")),
                                     VerticalWord(Attr(e, "align")), ZBFrame::Left));
    if (kind == "ZBVBOX")
        return background(new ZBVBox(parent, name, FromString<float>(Attr(e, "spacing")),
                                     ZBFrame::Top, HorizontalWord(Attr(e, "align"))));
    if (kind == "ZBGRID")
        return background(new ZBGrid(
            parent, name, FromString<int>(Attr(e, "cellsWide")),
            FromString<int>(Attr(e, "cellsHigh")), FromString<float>(Attr(e, "cellSpacingWidth")),
            FromString<float>(Attr(e, "cellSpacingHeight")),
            Attr(e, "orientation") == "TopToBottom" ? ZBGrid::TopToBottom : ZBGrid::LeftToRight,
            VerticalWord(Attr(e, "VAlignment")), HorizontalWord(Attr(e, "HAlignment"))));
    if (kind == "ZBDIALOG")
    {
        // Both texts exist even when their attributes are missing, and the dialog deletes them.
        // Its buttons come from nested elements, and the null background makes it use its default
        // one.
        ZBText* const title = GetZBText(Attr(e, "title"));
        ZBText* const body = GetZBText(Attr(e, "text"));
        return new ZBDialog(parent, name, title, body, nullptr, nullptr, nullptr, nullptr);
    }
    if (kind == "ZBPROGRESSBAR")
    {
        float const percentage = FromString<float>(Attr(e, "percentage"));
        ZBText* const text = GetZBText(Attr(e, "text"));
        ZBImage* const bar = images("imagesPB");
        ZBImage* const bg = images("imagesBG");
        // The constructor takes the background before the bar, the reverse of the order in which
        // they are read above.
        return new ZBProgressBar(parent, name, percentage, text, bg, bar);
    }
    if (kind == "ZBLINEEDIT")
    {
        bool limited = false;
        std::string const limit = Attr(e, "maxChars", &limited);
        // Without the attribute -1 is passed instead of a count; the list box below does the same
        // for its rows.
        int const maxChars = limited ? FromString<int>(limit) : -1;
        ZBText* const text = optionalText();
        ZBImage* const bg = images("images");
        ZBImage* const over = images("imagesOver");
        return new ZBLineEdit(parent, name, text, bg, maxChars, over);
    }
    if (kind == "ZBLABEL")
    {
        ZBText* const text = optionalText();
        return new ZBLabel(parent, name, text, images("images"));
    }
    if (kind == "ZBCHECKBOX")
        return new ZBCheckBox(parent, name, Attr(e, "defaultChecked") == "true", nullptr, nullptr);
    if (kind == "ZBRADIOBUTTON")
        return new ZBRadioButton(parent, name, Attr(e, "defaultChecked") == "true", nullptr,
                                 nullptr);
    if (kind == "ZBPUSHBUTTON")
    {
        ZBText* const caption = optionalText();
        ZBImage* const up = images("imagesUp");
        ZBImage* const down = images("imagesDown");
        ZBImage* const over = images("imagesOver");
        return new ZBPushButton(parent, name, caption, up, down, over);
    }
    if (kind == "ZBCOMBOBOX")
    {
        ZBImage* const base = images("imagesBase");
        ZBImage* const choices = images("imagesChoices");
        return new ZBComboBox(parent, name, base, choices, nullptr);
    }
    // ZBLISTBOX, the last kind IsWidgetElement lets through.
    bool counted = false;
    std::string const count = Attr(e, "choicesAtOnce", &counted);
    int const rows = counted ? FromString<int>(count) : -1;
    // A missing attribute means a scrollbar, while any value other than "true" turns it off. wrap,
    // in contrast, is off unless it is "true".
    bool const scrollbar = !Has(e, "haveScrollbar") || Attr(e, "haveScrollbar") == "true";
    bool const wrap = Attr(e, "wrap") == "true";
    ZBImage* const row = images("imagesChoiceBG");
    ZBImage* const selected = images("imagesChoiceSelectedBG");
    return new ZBListBox(parent, name, rows, scrollbar, row, selected, nullptr, nullptr, nullptr,
                         nullptr, wrap);
}

// Adds the choices in file order. The first text attribute of an OPTION counts here, whereas Attr
// takes the last; an OPTION without one adds nothing.
void ZBGUIFile::GetOptions(std::list<XML::Element> const& children, ZBMultiChoice* box)
{
    if (!box)
        return;
    for (XML::Element const& child : children)
    {
        if (child.name != "OPTION")
            continue;
        for (XML::Attribute const& a : child.attributes)
            if (a.name == "text")
            {
                box->insertChoice(a.value);
                break;
            }
    }
}

// Answers from the index, so widgets built by MakePage are found only after MakeMenu has run.
ZBWidget* ZBGUIFile::widget(std::string const& name) const
{
    auto const it = widgetIndex.find(name);
    return it == widgetIndex.end() ? nullptr : it->second;
}

// Searches the page list itself, so it also finds a page that MakePage has just built. Of several
// pages with one name the first in the list is returned.
ZBCanvas* ZBGUIFile::page(std::string const& name) const
{
    for (ZBCanvas* p : pageList)
        if (p && p->name() == name)
            return p;
    return nullptr;
}

void ZBGUIFile::DoDefaultSignals()
{
    // The last widget of each name that some record targets, in creation
    // order, as DefaultConnect finds it (null when there is none).
    std::unordered_map<std::string, ZBWidget*> lastOfName;
    // Entering the wanted names first lets one pass over the widgets serve all records, instead of
    // a search of the whole list for each.
    for (DefaultSignal const& record : defaultSignals)
        if (!record.targetName.empty())
            lastOfName.emplace(record.targetName, nullptr);
    if (lastOfName.empty())
        return;
    for (ZBWidget* const w : widgetList)
    {
        auto const named = lastOfName.find(w->name());
        // Overwritten at every match, so the last one stays: with an "ok" on page one and another
        // on page two, every record aimed at "ok" gets the one on page two.
        if (named != lastOfName.end())
            named->second = w;
    }
    for (DefaultSignal const& record : defaultSignals)
    {
        if (record.targetName.empty())
            continue;
        // The name was entered above, so the lookup adds nothing; it gives null when no widget
        // bears the name, and Connect then returns false.
        if (!Connect(record.source, record.signalName, lastOfName[record.targetName]))
            std::cerr << "Couldn't connect " << record.source->name() << "'s " << record.signalName
                      << " signal to " << record.targetName << std::endl;
    }
}

bool ZBGUIFile::DefaultConnect(ZBWidget* source, std::string const& signalName,
                               std::string const& targetName)
{
    ZBWidget* target = nullptr;
    // Searching from the end finds the last widget of the name, the same one that DoDefaultSignals
    // picks.
    for (auto it = widgetList.rbegin(); it != widgetList.rend(); ++it)
        if ((*it)->name() == targetName)
        {
            target = *it;
            break;
        }
    return Connect(source, signalName, target);
}

// The class of the target decides what happens, and the kind of signal must be able to supply it.
// False means that nothing was hooked.
bool ZBGUIFile::Connect(ZBWidget* source, std::string const& signalName, ZBWidget* target)
{
    if (signalName.empty() || !source || !target)
        return false;
    SourceSignal const signal = FindSignal(source, signalName);
    if (!signal.found())
        return false;

    if (ZBMultiChoice* const t = dynamic_cast<ZBMultiChoice*>(target))
    {
        if (!signal.text)
            return false;
        // Each emission adds its text as a new choice of the target.
        signal.text->hook(t, &ZBMultiChoice::insertChoice);
        return true;
    }
    if (ZBRadioButton* const t = dynamic_cast<ZBRadioButton*>(target))
    {
        // Any kind of signal will do, and it can only check the button: even the unChecked signal
        // of another widget does so.
        signal.hookVoid(t, &ZBRadioButton::setChecked);
        return true;
    }
    if (ZBCheckBox* const t = dynamic_cast<ZBCheckBox*>(target))
    {
        signal.hookVoid(t, &ZBCheckBox::setChecked);
        return true;
    }
    if (ZBLabel* const t = dynamic_cast<ZBLabel*>(target))
    {
        if (!signal.text)
            return false;
        // The cast picks the overload of setText that takes a string.
        signal.text->hook(t, static_cast<void (ZBLabel::*)(std::string const&)>(&ZBLabel::setText));
        return true;
    }
    if (ZBProgressBar* const t = dynamic_cast<ZBProgressBar*>(target))
    {
        if (!signal.number)
            return false;
        signal.number->hook(t, &ZBProgressBar::setPercentage);
        return true;
    }
    if (ZBDialog* const t = dynamic_cast<ZBDialog*>(target))
    {
        // One emission opens the dialog and the next closes it.
        signal.hookVoid(t, &ZBDialog::toggleActive);
        return true;
    }
    if (ZBLineEdit* const t = dynamic_cast<ZBLineEdit*>(target))
    {
        if (!signal.text)
            return false;
        signal.text->hook(t, &ZBLineEdit::setText);
        return true;
    }
    // Targets of other classes, such as push buttons and boxes, have no action to hook.
    return false;
}

// Reads a caption of the form text@size#r,g,b, where size and colour may be left out:
// "Play@120#255,0,0" shows "Play" at size 120 in red. A doubled @ stands for one literal @, so
// "a@@b" shows "a@b". The result is never null.
ZBText* ZBGUIFile::GetZBText(std::string const& value)
{
    std::size_t const at = value.find('@');
    std::string working = value;
    std::string visible;
    bool sized = false;
    int size = -1;
    if (at == std::string::npos)
        visible = value.substr(0, value.find('#'));
    else if (at + 1 < value.size() && value[at + 1] == '@')
    {
        // With one of the two signs gone the rest is text and colour only; a further @ is shown
        // and not read as a size.
        working.erase(at, 1);
        visible = working.substr(0, working.find('#'));
    }
    else
    {
        visible = value.substr(0, at);
        size = ReadInt(value, at + 1);
        // ReadInt stops at the # by itself. A size of -1 counts as not given and leaves the text's
        // own size.
        sized = size != -1;
    }

    ZBText* const text = new ZBText(visible);
    if (sized)
    {
        size = std::min(size, MaxTextSize);
        text->setSize(size, size);
    }
    // Searched in working and not in value, because removing the doubled sign shifts the positions
    // after it.
    std::size_t const hash = working.find('#');
    if (hash != std::string::npos)
    {
        std::size_t const first = working.find(',', hash + 1);
        std::size_t const second =
            first == std::string::npos ? std::string::npos : working.find(',', first + 1);
        // With fewer than two commas the text keeps its own colour. Each part is cut to its low
        // byte, so 256 gives 0.
        if (second != std::string::npos)
            text->setColor(ZBColor{LowByte(ReadInt(working, hash + 1, first)),
                                   LowByte(ReadInt(working, first + 1, second)),
                                   LowByte(ReadInt(working, second + 1))});
    }
    return text;
}

ZBColor ZBGUIFile::ColorFromString(std::string const& value)
{
    std::istringstream in(value);
    int r = 0;
    int g = 0;
    int b = 0;
    char separator = 0;
    // Reading stops at the first part that fails, and the parts from there on are 0: "10,20" gives
    // 10, 20, 0. Any single character counts as separator, but a space alone does not: in "10 20
    // 30" the 2 is taken as separator, which gives 10, 0, 0.
    if (!(in >> r))
        r = 0;
    else if (!(in >> separator >> g))
        g = 0;
    else if (!(in >> separator >> b))
        b = 0;
    return ZBColor{LowByte(r), LowByte(g), LowByte(b)};
}

// Turns a list of picture names separated by # into one animation, or null when the attribute is
// missing or no name is usable. A single name also becomes an animation, of one frame.
ZBImageAnimation* ZBGUIFile::ExtractImages(XML::Element const& element, std::string const& name,
                                           std::string const& attribute, int& frameRate)
{
    frameRate = 10;
    std::string list;
    for (XML::Attribute const& a : element.attributes)
    {
        // The whole attribute list is walked, so the rate counts whether it stands before or after
        // the pictures.
        if (a.name == "framerate")
            frameRate = FromString<int>(a.value);
        if (a.name == attribute)
            list = a.value;
    }
    if (list.empty())
        return nullptr;

    std::vector<ZBImage*> frames;
    std::size_t start = 0;
    while (start <= list.size())
    {
        std::size_t end = list.find('#', start);
        if (end == std::string::npos)
            end = list.size();
        std::string const piece = list.substr(start, end - start);
        // Moved on before the tests below, so that a skipped piece does not keep the loop in
        // place. "a.png##b.png" gives three pieces, of which the empty one is passed over.
        start = end + 1;
        if (piece.empty())
            continue;
        if (!InsideFolder(piece))
        {
            std::cerr << "Picture \"" << piece << "\" of " << name << " lies outside "
                      << PictureFolder << "; skipped" << std::endl;
            continue;
        }
        // The widgets only draw from their pictures, so a file named by
        // many widgets is decoded and held once.
        frames.push_back(new ZBImage(ZBImage::SharedPicture{}, PictureFolder + piece));
    }
    if (frames.empty())
        return nullptr;
    return new ZBImageAnimation(frames, frameRate, name + " image animation");
}

} // namespace GUI
