// LeaderBoardEffect: one row of the HUD's leader board at the right edge of
// the window: a label with the player's delivered count and, right of it, a
// bar carrying the player's name filled with the delivered share of the
// player's item list. A row slides to a new place in one second, wiggles
// while its player carries items (faster the fuller the inventory), and can
// be tinted yellow for the followed player, grey for one who has left.
//
// Contract: the row owns its two widgets, which belong to no page; it
// places, shows and hides them itself. An inactive row (no player) is never
// drawn. Times are game-clock milliseconds passed in by the caller. A player
// with an empty item list shows an empty bar, and one with no inventory
// capacity wiggles at the base speed. Main thread only.
#pragma once

class BasicPlayer;

namespace GUI
{
class ZBLabel;
class ZBProgressBar;
} // namespace GUI

class LeaderBoardEffect
{
public:
    LeaderBoardEffect();
    ~LeaderBoardEffect();
    LeaderBoardEffect(LeaderBoardEffect const&) = delete;
    LeaderBoardEffect& operator=(LeaderBoardEffect const&) = delete;

    void InitalizeLeaderBoard();
    void SetupLeaderBoard(BasicPlayer const* player, int place);
    void UpdateLeaderBoard(BasicPlayer const* player, int now);
    void UpdateEffect(int now);
    void SetPosition(int place, int now);
    void DisplayEffect(bool show);
    void SelectLeaderBoard(bool selected);
    // The row of a player who has left the match is tinted grey (it keeps
    // its count and place); a row set up again starts untinted.
    void ShowGone(bool gone);

    int mWiggleStart;
    GUI::ZBLabel* mNumberLabel;
    GUI::ZBProgressBar* mProgressBar;
    int mPlace;
    int mFromPlace;
    int mMoveStart;
    bool mActive;
    float mWiggleSpeed;
    int mCarried;
    bool mDisplayed;
    bool mGone = false;

private:
    void PlaceY(double place);
    void SetDepth();
    void ShowCounts(BasicPlayer const* player);
};
