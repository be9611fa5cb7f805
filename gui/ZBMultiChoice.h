// GUI::ZBMultiChoice: the base of the widgets that offer a list of text
// choices (the list box and the combo box). It owns the ordered choice texts
// and the two signals by which the derived widget announces a choice made by
// the user; it draws nothing and keeps no selection.
//
// Contract:
// - insertChoice appends, duplicates and empty texts included; removeChoice
//   takes out the first equal text (plain string equality). Neither emits.
// - The base never reorders the list and never emits itemChanged or
//   indexChanged: when and in which order they fire is the derived widget's
//   affair. Derived widgets may change the list directly (clearing it).
// - numChoices is the list's own count: always in step with it, and it
//   costs the same at any length.
#pragma once

#include "gui/ZBWidget.h"

#include <list>
#include <string>

namespace GUI
{

class ZBMultiChoice : public ZBWidget
{
public:
    ZBMultiChoice(ZBWidget* parent, std::string const& name);
    ~ZBMultiChoice() override;

    virtual void insertChoice(std::string const& text);
    virtual void removeChoice(std::string const& text);

    std::list<std::string> const& choices() const { return mChoices; }
    int numChoices() const;
    bool empty() const { return mChoices.empty(); }
    // Exchanges the places of the first choice equal to `first` and the
    // first equal to `second`; nothing when either is missing.
    void swapChoices(std::string const& first, std::string const& second);

protected:
    std::list<std::string> mChoices;

public:
    ZBSignal<std::string const&> itemChanged;
    ZBSignal<int> indexChanged;
};

} // namespace GUI
