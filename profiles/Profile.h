// cProfile: one player's persistent identity: a name, the ten key bindings
// that drive the player's actions and forty statistic counters gathered
// over every counted match, the last of which holds the rank points.
//
// The profile owns one private copy of each binding's input event; no
// binding is ever null and two profiles never share an event. Setting a
// binding copies the event it is given and leaves the source with its
// caller. The counters are unsigned 32-bit, start at 0, wrap silently and
// only grow, the rank points up to RankPointsCap. The profile manager owns
// every profile; the profile file stores them (WriteToFile / ReadFromFile).
#pragma once

#include "platform/InputEvent.h"

#include <array>
#include <iterator>
#include <memory>
#include <string>

namespace Profiles
{
class cProfileFileReader;
}

class cProfile
{
public:
    // Indices of the statistic words, in file order.
    enum Stat
    {
        RoundsPlayed,
        RoundsWon,
        RoundsLost,
        RoundsPlayedRaravevo,
        RoundsPlayedDive,
        RoundsPlayedVivod,
        RoundsPlayedDiruzi,
        RoundsWonRaravevo,
        RoundsWonDive,
        RoundsWonVivod,
        RoundsWonDiruzi,
        ItemsObtained,
        ItemsCollected,
        GagsPulled,
        GagHits,
        TimesGagged,
        PlayTime,
        PlayTimeRaravevo,
        PlayTimeDive,
        PlayTimeVivod,
        PlayTimeDiruzi,
        GoldItemsObtained,
        GoldItemsCollected,
        Searches,
        SuccessfulSearches,
        SearchTimeRaravevo,
        SuccessfulSearchesRaravevo,
        SearchesRaravevo,
        SearchTimeDive,
        SuccessfulSearchesDive,
        SearchesDive,
        SearchTimeVivod,
        SuccessfulSearchesVivod,
        SearchesVivod,
        SearchTimeDiruzi,
        SuccessfulSearchesDiruzi,
        SearchesDiruzi,
        Tricks,
        Treats,
        RankPoints,
        StatCount
    };

    static constexpr unsigned int RankPointsCap = 29940;
    static constexpr int BindingCount = 10;

    cProfile();
    ~cProfile();
    cProfile(cProfile const&) = delete;
    cProfile& operator=(cProfile const&) = delete;

    std::string const& GetName() const { return mName; }
    void SetName(std::string const& name) { mName = name; }

    Input::cInputEvent* GetMoveForward() const { return mMoveForward.get(); }
    Input::cInputEvent* GetMoveLeft() const { return mMoveLeft.get(); }
    Input::cInputEvent* GetMoveRight() const { return mMoveRight.get(); }
    Input::cInputEvent* GetMoveBackward() const { return mMoveBackward.get(); }
    Input::cInputEvent* GetSearch() const { return mSearch.get(); }
    Input::cInputEvent* GetGag() const { return mGag.get(); }
    Input::cInputEvent* GetBoost() const { return mBoost.get(); }
    Input::cInputEvent* GetChat() const { return mChat.get(); }
    Input::cInputEvent* GetRotateRight() const { return mRotateRight.get(); }
    Input::cInputEvent* GetRotateLeft() const { return mRotateLeft.get(); }

    void SetMoveForward(Input::cInputEvent const* event) { SetInputEvent(event, mMoveForward); }
    void SetMoveLeft(Input::cInputEvent const* event) { SetInputEvent(event, mMoveLeft); }
    void SetMoveRight(Input::cInputEvent const* event) { SetInputEvent(event, mMoveRight); }
    void SetMoveBackward(Input::cInputEvent const* event) { SetInputEvent(event, mMoveBackward); }
    void SetSearch(Input::cInputEvent const* event) { SetInputEvent(event, mSearch); }
    void SetGag(Input::cInputEvent const* event) { SetInputEvent(event, mGag); }
    void SetBoost(Input::cInputEvent const* event) { SetInputEvent(event, mBoost); }
    void SetChat(Input::cInputEvent const* event) { SetInputEvent(event, mChat); }
    void SetRotateRight(Input::cInputEvent const* event) { SetInputEvent(event, mRotateRight); }
    void SetRotateLeft(Input::cInputEvent const* event) { SetInputEvent(event, mRotateLeft); }

    // Binding i in binding order (forward, left, right, backward, search,
    // gag, boost, chat, rotate right, rotate left).
    Input::cInputEvent* GetBinding(int index) const;

    // Replaces the binding by a copy of `event`. A null event, or one of a
    // kind a binding cannot hold (the window-close event), keeps the old
    // binding; the event may be the binding itself.
    static void SetInputEvent(Input::cInputEvent const* event,
                              std::unique_ptr<Input::cInputEvent>& binding);
    // A fresh event of the same kind and defining parameters; null for a
    // kind a binding cannot hold.
    static std::unique_ptr<Input::cInputEvent> CopyInputEvent(Input::cInputEvent const& event);
    // The build's default event for binding i.
    static std::unique_ptr<Input::cInputEvent> DefaultInput(int index);
    void DefaultInputs();

    unsigned int GetStat(Stat stat) const { return mStats[stat]; }
    void SetStat(Stat stat, unsigned int value) { mStats[stat] = value; }

    // Rank points / 30 + 1: 1 to 999.
    unsigned int GetRank() const { return mStats[RankPoints] / 30 + 1; }

    // Adds the match that has just ended, as the installed game reports it.
    void UpdateStats();

    // "H:MM:SS", a clock's reading: 3725 gives "1:02:05".
    static std::string SecondsToString(int seconds);

    // One profile record of the profile file.
    void WriteToFile(std::ostream_iterator<char>& out) const;
    // Reads one record over this profile's name, statistics and bindings.
    // Throws cProfileFileReader::Damaged on a record that does not fit the
    // bytes left or holds a binding no save writes (an unknown kind, key or
    // direction, a flag other than 0 or 1, a small number beyond 255); the
    // profile is then partly overwritten and should be thrown away.
    void ReadFromFile(Profiles::cProfileFileReader& in);
    // Writes one binding record; a binding of a kind the file cannot hold is
    // written as `fallback` (the binding's default).
    static void WriteInputToFile(Input::cInputEvent const* event,
                                 Input::cInputEvent const& fallback,
                                 std::ostream_iterator<char>& out);
    static void ReadInputFromFile(std::unique_ptr<Input::cInputEvent>& binding,
                                  Profiles::cProfileFileReader& in);

    // Binds the keys to the game's actions and fills the statistics labels.
    void UpdateGame() const;

private:
    std::unique_ptr<Input::cInputEvent>& Binding(int index);

    std::string mName;
    std::unique_ptr<Input::cInputEvent> mMoveForward;
    std::unique_ptr<Input::cInputEvent> mMoveLeft;
    std::unique_ptr<Input::cInputEvent> mMoveRight;
    std::unique_ptr<Input::cInputEvent> mMoveBackward;
    std::unique_ptr<Input::cInputEvent> mSearch;
    std::unique_ptr<Input::cInputEvent> mGag;
    std::unique_ptr<Input::cInputEvent> mBoost;
    std::unique_ptr<Input::cInputEvent> mChat;
    std::unique_ptr<Input::cInputEvent> mRotateRight;
    std::unique_ptr<Input::cInputEvent> mRotateLeft;
    std::array<unsigned int, StatCount> mStats;
};
