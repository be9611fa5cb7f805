// Every page of both shipped page files at each window size the options
// page offers, its labels filled as wide as a match and a profile fill them.
// A page is laid out at 800 x 600 and its pictures and text follow the
// window, so what could break at another size is a picture or a text that
// does not scale with the rest: every widget of every page, and of every
// dialog shown on it, must lie inside the window, every caption inside its
// button's picture, and every widget a player clicks or types into must be
// what a click at its centre reaches.
#include "support/GuiTeardown.h"
#include "support/OfferedSizes.h"
#include "support/SizedWindow.h"

#include "graphics/null/NullGraphics.h"
#include "gui/ZBButton.h"
#include "gui/ZBCanvas.h"
#include "gui/ZBDialog.h"
#include "gui/ZBFrame.h"
#include "gui/ZBGUIFile.h"
#include "gui/ZBImage.h"
#include "gui/ZBLabel.h"
#include "gui/ZBLineEdit.h"
#include "gui/ZBMultiChoice.h"
#include "gui/ZBPushButton.h"
#include "gui/ZBText.h"
#include "platform/GameClock.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using offered_sizes::WindowSize;

class PageLayout : public ::testing::TestWithParam<WindowSize>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, chdir(PORCHLARK_SOURCE_DIR));
        Platform::SetFixedTicks(5000);
        cTimer::DestroyTimer();
        m_window = std::make_unique<sized_window::SizedWindow>(GetParam().width, GetParam().height);
        Render::NullGraphics::Create(GetParam().width, GetParam().height);
    }
    void TearDown() override
    {
        m_file.reset();
        gui_teardown::Close(gui_teardown::Renderer);
        m_window.reset();
        cTimer::DestroyTimer();
        Platform::UseRealTicks();
    }

    std::string Size() const { return offered_sizes::Name(GetParam()); }

    void ExpectInside(GUI::ZBWidget const& widget) const
    {
        offered_sizes::ExpectInside(widget, Size());
    }

    // Whether a player acts on `widget` with a click or with typing.
    static bool Clickable(GUI::ZBWidget const& widget)
    {
        return dynamic_cast<GUI::ZBButton const*>(&widget) ||
               dynamic_cast<GUI::ZBLineEdit const*>(&widget) ||
               dynamic_cast<GUI::ZBMultiChoice const*>(&widget);
    }

    // Every clickable widget under `frame` (dialogs apart) is what the page
    // hands a click at its centre to.
    void ExpectReachable(GUI::ZBCanvas const& page, GUI::ZBWidget const& widget, int& count) const
    {
        if (dynamic_cast<GUI::ZBDialog const*>(&widget))
            return;
        if (Clickable(widget))
        {
            ++count;
            GUI::ZBPoint const at = widget.absolutePosition();
            GUI::ZBPoint const centre{at.x + widget.width() * 0.5f, at.y + widget.height() * 0.5f};
            EXPECT_EQ(page.widgetAt(centre), &widget)
                << widget.name() << " on " << page.name() << " at " << Size();
        }
        if (auto const* const frame = dynamic_cast<GUI::ZBFrame const*>(&widget))
            for (GUI::ZBWidget const* const child : frame->widgets())
                ExpectReachable(page, *child, count);
    }

    // A caption wider or higher than its button's picture would run past it.
    void ExpectCaptionsInsideTheirButtons(GUI::ZBWidget const& widget) const
    {
        if (auto const* const button = dynamic_cast<GUI::ZBPushButton const*>(&widget))
            if (button->imageUp() && button->imageUp()->width() > 0 && button->composedImage())
            {
                float const slack = 1.5f / static_cast<float>(GetParam().width);
                EXPECT_LE(button->composedImage()->width(), button->imageUp()->width() + slack)
                    << "the caption of " << button->name() << " at " << Size();
                EXPECT_LE(button->composedImage()->height(),
                          button->imageUp()->height() +
                              1.5f / static_cast<float>(GetParam().height))
                    << "the caption of " << button->name() << " at " << Size();
            }
        if (auto const* const frame = dynamic_cast<GUI::ZBFrame const*>(&widget))
            for (GUI::ZBWidget const* const child : frame->widgets())
                ExpectCaptionsInsideTheirButtons(*child);
    }

    // The labels the game fills, filled as wide as a match and a profile
    // make them: names of the longest a profile takes, the largest figures.
    void FillAsThePlayerSeesIt()
    {
        std::string const name = "Hannelore-Marie";
        auto set = [this](std::string const& id, std::string const& text)
        {
            if (auto* const label = dynamic_cast<GUI::ZBLabel*>(m_file->widget(id)))
                label->setText(text);
        };
        for (int n = 0; n < 8; ++n)
        {
            std::string const row = "stats - player " + std::to_string(n);
            set(row + " name lbl", name);
            set(row + " gag success lbl", "0.667");
            set(row + " search percentage lbl", "66.7%");
            set(row + " search time lbl", "12.3 seconds");
            set(row + " items obtained lbl", "30");
            set(row + " items collected lbl", "30");
            set("lobby - slot " + std::to_string(n) + " name lbl", name);
        }
        for (char const* id : {"total rounds won", "total gags pulled", "searches"})
            set(std::string("profsel - ") + id + " lbl", "9999/9999/0.667");
        for (char const* c : {"raravevo", "dive", "vivod", "diruzi"})
        {
            set(std::string("profsel - rounds wonlost ") + c + " lbl", "9999/9999");
            set(std::string("profsel - total play time ") + c + " lbl", "999:59:59");
            set(std::string("profsel - search percentage ") + c + " lbl", "12.3456 sec");
        }
        set("profsel - total play time lbl", "999:59:59");
        set("lobby - local player name lbl", name);
        set("pause - stats name lbl", name);
        set("pause - stats search time value lbl", "12.3456 sec");
        for (char const* key : {"forward", "backward", "left", "right", "gag", "search", "boost",
                                "chat", "rotright", "rotleft"})
            set(std::string("pause - ") + key + " value lbl", "Joystick +X Axis");
        set("ingame - cur time lbl", "59:59");
    }

    void CheckEveryPage(std::string const& path)
    {
        m_file = std::make_unique<GUI::ZBGUIFile>(path);
        m_file->MakeMenu();
        FillAsThePlayerSeesIt();
        ASSERT_FALSE(m_file->pages().empty()) << path;
        int pages = 0, clickable = 0, dialogs = 0;
        for (GUI::ZBCanvas* const page : m_file->pages())
        {
            SCOPED_TRACE(page->name());
            ++pages;
            page->draw();
            for (GUI::ZBWidget const* const widget : page->widgets())
            {
                ExpectInside(*widget);
                ExpectReachable(*page, *widget, clickable);
                ExpectCaptionsInsideTheirButtons(*widget);
            }
            for (GUI::ZBWidget* const widget : page->widgets())
            {
                auto* const dialog = dynamic_cast<GUI::ZBDialog*>(widget);
                if (!dialog)
                    continue;
                ++dialogs;
                dialog->activate();
                ExpectInside(*dialog);
                ASSERT_FALSE(dialog->widgets().empty()) << dialog->name();
                for (GUI::ZBWidget const* const button : dialog->widgets())
                {
                    GUI::ZBPoint const at = button->absolutePosition();
                    GUI::ZBPoint const centre{at.x + button->width() * 0.5f,
                                              at.y + button->height() * 0.5f};
                    EXPECT_EQ(page->widgetAt(centre), button)
                        << button->name() << " of " << dialog->name() << " at " << Size();
                }
                dialog->deActivate();
            }
            page->drawOff();
        }
        EXPECT_EQ(pages, static_cast<int>(m_file->pages().size()));
        EXPECT_GT(clickable, 0);
        EXPECT_GE(dialogs, pages);
    }

    std::unique_ptr<sized_window::SizedWindow> m_window;
    std::unique_ptr<GUI::ZBGUIFile> m_file;
};

TEST_P(PageLayout, EveryFrontEndWidgetLiesInsideTheWindowAndEveryControlTakesItsClick)
{
    CheckEveryPage("resources/gui/frontend.xml");
}

TEST_P(PageLayout, EveryInGameWidgetLiesInsideTheWindowAndEveryControlTakesItsClick)
{
    CheckEveryPage("resources/gui/ingame.xml");
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedSize, PageLayout, offered_sizes::All(),
                         offered_sizes::Named());

} // namespace
