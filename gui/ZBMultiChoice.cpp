/*
 * Edits an ordered list of texts by value; lookups search from the front, so with duplicates the
 * earliest match is the one affected.
 */
#include "gui/ZBMultiChoice.h"

#include <algorithm>

namespace GUI
{

ZBMultiChoice::ZBMultiChoice(ZBWidget* parent, std::string const& name) : ZBWidget(parent, name) {}

ZBMultiChoice::~ZBMultiChoice() {}

void ZBMultiChoice::insertChoice(std::string const& text)
{
    mChoices.push_back(text);
}

void ZBMultiChoice::removeChoice(std::string const& text)
{
    auto const found = std::find(mChoices.begin(), mChoices.end(), text);
    if (found != mChoices.end())
        mChoices.erase(found);
}

int ZBMultiChoice::numChoices() const
{
    return static_cast<int>(mChoices.size());
}

void ZBMultiChoice::swapChoices(std::string const& first, std::string const& second)
{
    auto const a = std::find(mChoices.begin(), mChoices.end(), first);
    auto const b = std::find(mChoices.begin(), mChoices.end(), second);
    if (a == mChoices.end() || b == mChoices.end())
        return;
    // Swaps the strings, not the list nodes, so iterators keep their places; two equal arguments
    // find one element and change nothing.
    std::iter_swap(a, b);
}

} // namespace GUI
