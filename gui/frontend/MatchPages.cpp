/*
 * Fills the labels of the pause and statistics pages and carries out the clicks on their buttons.
 * The data goes one way: figures are read through the game port, turned into text by the small
 * helpers at the top, and written into labels looked up by id. Nothing is kept between calls, so a
 * page shows the figures of its last update until it is updated again. The click handlers change
 * no labels; they act on the game, the network or the current page.
 */
#include "gui/frontend/MatchPages.h"
#include "gui/frontend/FrontEndGamePort.h"
#include "gui/frontend/KeybindingName.h"
#include "gui/frontend/FrontEndNetworkPort.h"
#include "gui/frontend/ProfileSlot.h"

#include "gui/ZBColor.h"
#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "gui/ZBText.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include <sstream>
#include <string>

namespace GUI
{

namespace
{

// The plain form leaves bold and colour alone; the pause page uses it. An id the loaded page lacks
// is skipped.
void SetLabel(std::string const& id, std::string const& text)
{
    if (ZBLabel* const label = ZBMenu::GetMenu()->widget<ZBLabel>(id))
        label->setText(text);
}

// The grey of a player who left the match before its end.
ZBColor const GoneColor{140, 140, 140};

// The same in bold or plain type, and in grey for a player who left. The
// label draws its text again only when the text changes, so a change of
// look alone goes through an empty text.
void SetLabel(std::string const& id, std::string const& text, bool bold, bool gone)
{
    ZBLabel* const label = ZBMenu::GetMenu()->widget<ZBLabel>(id);
    if (!label)
        return;
    ZBText* const look = label->text();
    // Touches the look only when something differs, so a repeated update with the same figures
    // changes nothing. Grey is compared only for a player who left.
    if (look->bold() != bold || (gone && !(look->color() == GoneColor)))
    {
        look->setBold(bold);
        if (gone)
            look->setColor(GoneColor);
        // With the same text, the setText below would count as no change and the new look would
        // not be drawn. Emptying the label first makes it a change.
        if (look->text() == text)
            label->setText("");
    }
    label->setText(text);
}

// Whole per cent, cut off rather than rounded: 2 of 3 gives 200 / 3 = 66, shown as "66%". The
// product is taken in long long because part * 100 would overflow an int once part passes about 21
// million.
std::string Percent(int part, int whole)
{
    if (whole <= 0)
        return "NA";
    return std::to_string(static_cast<long long>(part) * 100 / whole) + "%";
}

// Three significant digits, not three decimals: 66.6667 with "%" becomes "66.7%" and 2.25 stays
// "2.25". From 1000 upwards the stream changes to exponent form, so 1234 would read "1.23e+03".
std::string Figure(float value, char const* unit)
{
    std::ostringstream out;
    out.precision(3);
    out << value << unit;
    return out.str();
}

// Gag hits per gag thrown. One throw hits every player in reach, so as a
// share of the throws it would read above 100 %.
float HitsPerThrow(InGamePlayerStats const& s)
{
    // No throws gives 0 instead of a division by zero. Three hits from two throws give 1.5.
    return s.gagsThrown <= 0 ? 0.0f
                             : static_cast<float>(s.gagHits) / static_cast<float>(s.gagsThrown);
}

} // namespace

void UpdatePausePage()
{
    try
    {
        // Fetched before any label is written, so that a missing profile, whether thrown or
        // returned as null, leaves the whole page untouched and not half updated.
        cProfile* const profile = FrontEnd::ProfileSlot::Installed().GetSelectedProfile();
        FrontEnd::FrontEndGamePort& game = FrontEnd::FrontEndGamePort::Installed();
        if (!profile)
            return;
        int const id = game.LocalPlayerId();
        // The id must be a valid index into the statistics. When it is not, the figures keep their
        // old text but the key bindings below are still refreshed.
        if (id >= 0 && id < game.NumPlayerStats())
        {
            InGamePlayerStats const s = game.PlayerStats(id);
            std::string const name = game.LocalPlayerName();
            if (!name.empty())
                SetLabel("pause - stats name lbl", name);
            // No throws reads "NA" here, while the statistics page shows 0 for the same case.
            SetLabel("pause - stats gag lbl",
                     s.gagsThrown <= 0 ? std::string("NA") : Figure(HitsPerThrow(s), ""));
            SetLabel("pause - stats search per value lbl", Percent(s.searchesDone, s.searches));
            std::string time = "NA";
            if (s.searchesDone > 0)
            {
                std::ostringstream out;
                // Mean time of a finished search, brought from thousandths to seconds: 4500 over 2
                // searches gives 4500 / 2000 = 2.25 sec. Multiplying by 1000.0 makes the division
                // a floating-point one, and the check above keeps the divisor from being zero.
                out << static_cast<double>(s.searchTime) / (s.searchesDone * 1000.0) << " sec";
                time = out.str();
            }
            SetLabel("pause - stats search time value lbl", time);
        }
        // The bindings come from the profile and not from the match, so they are shown even when
        // the player has no figures.
        SetLabel("pause - forward value lbl", KeybindingName(profile->GetMoveForward()));
        SetLabel("pause - backward value lbl", KeybindingName(profile->GetMoveBackward()));
        SetLabel("pause - left value lbl", KeybindingName(profile->GetMoveLeft()));
        SetLabel("pause - right value lbl", KeybindingName(profile->GetMoveRight()));
        SetLabel("pause - gag value lbl", KeybindingName(profile->GetGag()));
        SetLabel("pause - search value lbl", KeybindingName(profile->GetSearch()));
        SetLabel("pause - boost value lbl", KeybindingName(profile->GetBoost()));
        SetLabel("pause - chat value lbl", KeybindingName(profile->GetChat()));
        SetLabel("pause - rotright value lbl", KeybindingName(profile->GetRotateRight()));
        SetLabel("pause - rotleft value lbl", KeybindingName(profile->GetRotateLeft()));
    }
    catch (...)
    {
        // With no profile selected the page keeps the labels it had.
    }
}

// Writes eight rows, numbered 0 to 7, in the order in which Players() yields them, and blanks
// those left over. It needs no profile.
void UpdateStatsPage()
{
    FrontEnd::FrontEndGamePort& game = FrontEnd::FrontEndGamePort::Installed();
    // The order must match that of texts below: the two arrays are paired by index, and a label id
    // is the row's prefix plus the suffix.
    static char const* const suffixes[6] = {
        " name lbl",        " gag success lbl",    " search percentage lbl",
        " search time lbl", " items obtained lbl", " items collected lbl"};
    // The winner's row stands out in bold type.
    int const winner = game.WinnerId();
    int n = 0;
    for (auto const& player : game.Players())
    {
        // The page has eight rows; players after the eighth are not shown.
        if (n > 7)
            break;
        std::string const prefix = "stats - player " + std::to_string(n);
        InGamePlayerStats const s = game.PlayerStats(player.first);
        // Worked out in floating point, so 2 of 3 reads "66.7%" here where the pause page cuts it
        // to "66%". No searches gives 0.
        float const search = s.searches == 0 ? 0.0f
                                             : static_cast<float>(s.searchesDone) /
                                                   static_cast<float>(s.searches) * 100.0f;
        float const time = s.searchesDone == 0
                               ? 0.0f
                               : static_cast<float>(s.searchTime / (s.searchesDone * 1000.0));
        std::string const texts[6] = {player.second,
                                      Figure(HitsPerThrow(s), ""),
                                      Figure(search, "%"),
                                      Figure(time, " seconds"),
                                      std::to_string(s.itemsFound),
                                      std::to_string(s.itemsDelivered)};
        for (int k = 0; k < 6; ++k)
            SetLabel(prefix + suffixes[k], texts[k], player.first == winner,
                     game.HasLeft(player.first));
        ++n;
    }
    // Carries on from the n reached above: with three players, rows 3 to 7 are emptied, so no
    // names or figures of an earlier, larger match stay on the page.
    for (; n <= 7; ++n)
        for (char const* suffix : suffixes)
            SetLabel("stats - player " + std::to_string(n) + suffix, "", false, false);
}

void HandlePauseResumeClicked()
{
    FrontEnd::FrontEndGamePort::Installed().TogglePauseOfTheGame();
}

void HandlePauseQuitClicked()
{
    // The click itself neither stops the match nor changes the page; it only hands the message to
    // the network.
    network::NetworkMessage quit;
    network::PreparePlayerQuit(&quit, FrontEnd::FrontEndGamePort::Installed().LocalPlayerId());
    quit.To = -2;
    FrontEnd::FrontEndNetworkPort::Installed().SendMessage(quit);
}

void HandleStatsOKClicked()
{
    FrontEnd::FrontEndGamePort& game = FrontEnd::FrontEndGamePort::Installed();
    // In this state only the page changes: the network, the demo flag and the music are left as
    // they are.
    if (game.CurrentState() == AttractMenuState)
    {
        ZBMenu::GetMenu()->setPage(game.MenuPageName(), true);
        return;
    }
    // A Quick Match has no lobby to go back to: its hosted network goes
    // with it, or this copy would keep its ports at the main menu.
    if (game.DemoFlag())
        FrontEnd::FrontEndNetworkPort::Installed().ShutDown();
    // The flag decides both the shutdown above and the page here, so it may be cleared only after
    // both have read it.
    ZBMenu::GetMenu()->setPage(game.DemoFlag() ? "Main" : "Lobby", true);
    game.SetDemoFlag(false);
    game.RestartThemeMusic();
}

} // namespace GUI
