// GUI::ZBComboBox: the drop-down choice widget. Closed, it shows its base
// picture with the current choice written on it; a left-button release
// opens it, listing every choice on a row of its own below the base; a
// release on a row makes that choice current, reports it (itemChanged, then
// indexChanged) and closes the list; a release on the top line just closes.
//
// Contract:
// - The box owns its two pictures and its text style; null ones become the
//   defaults. The first choice inserted into an empty box becomes current.
// - setSelectedIndex and setSelectedChoice emit nothing; the current choice
//   need not be one of the choices (removing or clearing leaves it).
// - Every composition makes a new composed image; the size follows the
//   state (the open list's height), and the widget takes the size that
//   image got. After clearChoices on an open box the widget keeps its old
//   height until the next change of state or insertion.
// - A release below the top line reports itemChanged with the current
//   choice and indexChanged with the row under the pointer, also below the
//   last row, where the choice stays; receivers of the signals may destroy
//   the box.
#pragma once

#include "gui/ComposedImage.h"
#include "gui/ZBMultiChoice.h"

#include <memory>
#include <string>

namespace GUI
{

class ZBImage;
class ZBText;

class ZBComboBox : public ZBMultiChoice
{
public:
    enum State : int
    {
        Collapsed = 0,
        Expanded = 1
    };

    ZBComboBox(ZBWidget* parent, std::string const& name, ZBImage* base, ZBImage* choices,
               ZBText* text);
    ~ZBComboBox() override;

    void draw() override;
    void drawOff() override;
    void computeWidth() override;
    void computeHeight() override;
    void insertChoice(std::string const& text) override;
    void removeChoice(std::string const& text) override;

    void clearChoices();
    void expand();
    void collapse();
    void setState(State state);
    State state() const { return mState; }
    std::string const& currentChoice() const { return mCurrentChoice; }
    void setSelectedIndex(unsigned int index);
    void setSelectedChoice(std::string const& text);

    void mousePressHandler(MouseButtonEvent event);

    ZBImage* composedImage() const { return mComposed.get(); }

private:
    void composite();

    State mState;
    std::string mCurrentChoice;
    ZBImage* mBase;
    ZBImage* mChoicesBG;
    ZBText* mText;
    ComposedImage mComposed;
    std::shared_ptr<bool> mAlive;

public:
    ZBSignalVoid collapsed;
    ZBSignalVoid expanded;
};

} // namespace GUI
