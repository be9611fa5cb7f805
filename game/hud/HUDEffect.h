// HUDEffect: one short animation of the in-game HUD on the screen overlay:
// a picture or a line of text that flies in, swings, pulses, spins, shrinks
// and vanishes along the fixed schedule of phases its kind chooses.
//
// Contract:
// - The effect owns one screen picture and writes its sprite directly. A
//   picture that could not be loaded (no sprite) makes every step a no-op
//   on screen while the schedule still runs, so the effect still ends.
// - The owner calls UpdateEvent once a frame with the game time and deletes
//   the effect once IsEventOver() is true; kind 15 never ends.
// - Overlay units: origin at the screen's centre, y upwards, the screen
//   Screen_Size (11.54) units high and wide.
// - The HUD reads and writes the fields directly (mKind, mTargetX,
//   mTargetY); the rest is public for the same reason.
// Main thread only.
#pragma once

#include <string>

namespace GUI
{
class ZBImage;
}

class HUDEffect
{
public:
    enum HUDEffectKind : int
    {
        ItemToSlot = 0,
        JunkToSlot = 1,
        ItemWithoutSlot = 2,
        YouWin = 3,
        YouLose = 4,
        PieSplashSinking = 5,
        PieSplashSliding = 6,
        SnakeCanHit = 7,
        TextMessage = 8,
        TreatPicture = 9,
        SmoresTreat = 10,
        PeppermintTreat = 11,
        GoldItemToSlot = 12,
        BottleOPopTreat = 13,
        WhipperHit = 14,
        PressAnyKey = 15,
        GagToLabel = 16,
        EffectTimerIcon = 17
    };

    // A picture effect; the file is ignored for kinds 3, 4 and 15, which
    // draw their own text. `time` is the game time in ms.
    HUDEffect(HUDEffectKind kind, std::string const& file, int time);
    // A text effect of kind 8: `text` in black in a font of `size` pixels on
    // a light backing plate, the picture drawn `scale` times its size.
    HUDEffect(std::string const& text, int size, double scale, int time);
    ~HUDEffect();
    HUDEffect(HUDEffect const&) = delete;
    HUDEffect& operator=(HUDEffect const&) = delete;

    // (Re)starts the entry phase of the kind.
    void SetupKindOfEffect();
    // Moves to the next phase.
    void SwitchType();
    void UpdateEvent(int now);
    bool IsEventOver() const;
    // An effect that is over stays hidden.
    void ShowEffect(bool show);
    // Puts an effect-timer icon into the phase and place that total - left
    // elapsed ms of a timed effect lasting total ms call for.
    void InitalizeEffectTimer(int total, int left, int now);

    int mLastUpdateTime;
    float mWidth;
    float mHeight;
    float mEndX;
    float mEndY;
    float mStartX;
    float mStartY;
    int mPhase;
    int mTimerDuration;
    HUDEffectKind mKind;
    int mMotion;
    float mTargetX;
    float mTargetY;
    int mPhaseStart;
    int mPhaseDuration;
    double mParamA;
    double mParamB;
    GUI::ZBImage* mImage;

private:
    // The next phase of an effect-timer icon: the slow turn, the pulse, the
    // spin away, then hidden.
    void NextTimerIconPhase();
    void Init(HUDEffectKind kind, int time);
    void MakeTextImage(std::string const& text, int size, unsigned char r, unsigned char g,
                       unsigned char b);
    // The black text of a text effect on a light plate a little larger than
    // the text, so that it reads over the night sky and the lit houses alike.
    void MakePlatedTextImage(std::string const& text, int size);
    void SetSize(double widthFactor, double heightFactor);
    void PlaceAt(double x, double y);
    void Hide();
    void SetPhase(float endX, float endY, int motion, double a, double b, int duration);
};
