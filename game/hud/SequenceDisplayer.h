// SequenceDisplayer: the HUD's row of the followed player's search keys.
// It mirrors the player's search-sequence position, builds the row of up to
// six keys when a sequence starts, moves it on by one key (with the step
// sound) for every correct key, and starts the right, wrong and cancelled
// endings. It owns its SequenceEffects and deletes each one when its ending
// is over.
//
// Contract: times come from the game clock, so the row stands still while
// the game is paused; sounds go through HUDSoundPort and are skipped when no
// sound can be played; with no player followed nothing moves. Main thread
// only.
#pragma once

#include <list>

class BasicPlayer;
class SequenceEffect;

class SequenceDisplayer
{
public:
    SequenceDisplayer();
    ~SequenceDisplayer();
    SequenceDisplayer(SequenceDisplayer const&) = delete;
    SequenceDisplayer& operator=(SequenceDisplayer const&) = delete;

    void SetPlayer(BasicPlayer const* player);
    void ClearSequenceDisplay();
    void Update();
    void SequenceRight();
    void SequenceWrong();
    void InitalizeSequence();
    void NextSequenceKey();
    void SequenceCancled();
    void UpdateEffects();

    BasicPlayer const* Player() const { return mPlayer; }
    int ShownPosition() const { return mShownPosition; }
    std::list<SequenceEffect*> const& Effects() const { return mEffects; }

private:
    BasicPlayer const* mPlayer;
    int mShownPosition;
    std::list<SequenceEffect*> mEffects;
};
