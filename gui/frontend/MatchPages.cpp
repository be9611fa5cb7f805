#include "gui/frontend/MatchPages.h"
#include "gui/frontend/GameLink.h"
#include "gui/frontend/KeybindingName.h"
#include "gui/frontend/NetLink.h"
#include "gui/frontend/ProfileLink.h"

#include "gui/ZBLabel.h"
#include "gui/ZBMenu.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include <sstream>
#include <string>

namespace GUI
{

namespace
{

void SetLabel(std::string const& id, std::string const& text)
{
    if (ZBLabel* const label = ZBMenu::GetMenu()->widget<ZBLabel>(id))
        label->setText(text);
}

std::string Percent(int part, int whole)
{
    if (whole <= 0)
        return "NA";
    return std::to_string(static_cast<long long>(part) * 100 / whole) + "%";
}

std::string Figure(float value, char const* unit)
{
    std::ostringstream out;
    out.precision(3);
    out << value << unit;
    return out.str();
}

} // namespace

void UpdatePausePage()
{
    try
    {
        cProfile* const profile = FrontEnd::Profiles()->GetSelectedProfile();
        FrontEnd::GameLink* const game = FrontEnd::GetGameLink();
        if (!profile || !game)
            return;
        int const id = game->LocalPlayerId();
        if (id >= 0 && id < game->NumPlayerStats())
        {
            FrontEnd::MatchStats const s = game->PlayerStats(id);
            std::string const name = game->LocalPlayerName();
            if (!name.empty())
                SetLabel("pause - stats name lbl", name);
            SetLabel("pause - stats gag lbl", Percent(s.gagHits, s.gagsPulled));
            SetLabel("pause - stats search per value lbl",
                     Percent(s.successfulSearches, s.searchesFinished));
            std::string time = "NA";
            if (s.successfulSearches > 0)
            {
                std::ostringstream out;
                out << static_cast<double>(s.searchTime) / (s.successfulSearches * 1000.0)
                    << " sec";
                time = out.str();
            }
            SetLabel("pause - stats search time value lbl", time);
        }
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

void UpdateStatsPage()
{
    FrontEnd::GameLink* const game = FrontEnd::GetGameLink();
    if (!game)
        return;
    static char const* const suffixes[6] = {
        " name lbl",        " gag success lbl",    " search percentage lbl",
        " search time lbl", " items obtained lbl", " items collected lbl"};
    int n = 0;
    for (auto const& player : game->Players())
    {
        if (n > 7)
            break;
        std::string const prefix = "stats - player " + std::to_string(n);
        FrontEnd::MatchStats const s = game->PlayerStats(player.first);
        float const gag = s.gagsPulled == 0 ? 0.0f
                                            : static_cast<float>(s.gagHits) /
                                                  static_cast<float>(s.gagsPulled) * 100.0f;
        float const search = s.searchesFinished == 0
                                 ? 0.0f
                                 : static_cast<float>(s.successfulSearches) /
                                       static_cast<float>(s.searchesFinished) * 100.0f;
        float const time = s.successfulSearches == 0
                               ? 0.0f
                               : static_cast<float>(s.searchTime / (s.successfulSearches * 1000.0));
        std::string const texts[6] = {player.second,
                                      Figure(gag, "%"),
                                      Figure(search, "%"),
                                      Figure(time, " seconds"),
                                      std::to_string(s.itemsObtained),
                                      std::to_string(s.itemsDelivered)};
        for (int k = 0; k < 6; ++k)
            SetLabel(prefix + suffixes[k], texts[k]);
        ++n;
    }
    for (; n <= 7; ++n)
        for (char const* suffix : suffixes)
            SetLabel("stats - player " + std::to_string(n) + suffix, "");
}

void HandlePauseResumeClicked()
{
    if (FrontEnd::GameLink* const game = FrontEnd::GetGameLink())
        game->TogglePauseOfTheGame();
}

void HandlePauseQuitClicked()
{
    FrontEnd::GameLink* const game = FrontEnd::GetGameLink();
    if (!game)
        return;
    network::NetworkMessage quit;
    network::PreparePlayerQuit(&quit, game->LocalPlayerId());
    quit.To = -2;
    FrontEnd::Net().SendMessage(quit);
}

void HandleStatsOKClicked()
{
    FrontEnd::GameLink* const game = FrontEnd::GetGameLink();
    if (!game)
        return;
    if (game->CurrentState() == 7)
    {
        ZBMenu::GetMenu()->setPage(game->MenuPageName(), true);
        return;
    }
    ZBMenu::GetMenu()->setPage(game->DemoFlag() ? "Main" : "Lobby", true);
    game->SetDemoFlag(false);
    game->RestartThemeMusic();
}

} // namespace GUI
