/*
 * Runs HUD animations as a small state machine: mKind selects the schedule, mPhase the step in it,
 * and mMotion with mParamA and mParamB the formula that moves the picture. The constructors make
 * the picture, record its full size and let SetupKindOfEffect set phase 0. UpdateEvent then
 * interpolates from start to end and calls SwitchType when a phase has run out. The schedule ends
 * in a hidden phase, which IsEventOver recognises by its number, so SwitchType and IsEventOver
 * must be changed together.
 */
#include "game/hud/HUDEffect.h"

#include "graphics/scene/Sprite.h"
#include "gui/ZBColor.h"
#include "gui/ZBImage.h"
#include "gui/ZBText.h"

#include <cmath>

namespace
{
double const S = Render::Texture::SpriteObject::Screen_Size;
// With a screen 11.54 units high and its origin in the centre, the edges lie at 5.77 (HalfS). A
// picture centred at FullS, 11.54, is therefore well outside, which is where flights begin or end.
float const FifthS = static_cast<float>(S / 5.0);
float const ThirdS = static_cast<float>(S / 3.0);
float const FullS = static_cast<float>(S);
float const HalfS = static_cast<float>(S / 2.0);
// One whole turn in 500 ms.
double const TurnRate = 1.38889;
// How long a hidden last phase lasts; nobody waits for it.
int const HiddenDuration = 10000;
// The backing plate of a text effect: moonlight, nearly opaque, reaching
// this far (window units, about four pixels of the design window) past the
// text on every side.
GUI::ZBColor const PlateColour{250, 244, 210};
unsigned char const PlateAlpha = 235;
float const PlateMarginX = 0.005f;
float const PlateMarginY = 0.0067f;
} // namespace

HUDEffect::HUDEffect(HUDEffectKind kind, std::string const& file, int time)
{
    Init(kind, time);
    if (kind == YouWin)
        MakeTextImage("You Win!", 300, 0, 0, 0);
    else if (kind == YouLose)
        MakeTextImage("You Lose", 300, 0, 0, 0);
    else if (kind == PressAnyKey)
        MakeTextImage("Press Any Key", 150, 255, 0, 0);
    else
        mImage = new GUI::ZBImage(file, file, true);
    mImage->reloadTexture();
    mWidth = mImage->width();
    mHeight = mImage->height();
    // The target is still (0, 0) here, so a pie splash starts at the centre; a target set later
    // reaches its entry phase only through another call of SetupKindOfEffect.
    SetupKindOfEffect();
}

HUDEffect::HUDEffect(std::string const& text, int size, double scale, int time)
{
    Init(TextMessage, time);
    MakePlatedTextImage(text, size);
    // The scale goes into the recorded size only; the SetSize(1.0, 1.0) of the TextMessage entry
    // phase then applies it to the picture.
    mWidth = static_cast<float>(mImage->width() * scale);
    mHeight = static_cast<float>(mImage->height() * scale);
    SetupKindOfEffect();
}

HUDEffect::~HUDEffect()
{
    delete mImage;
}

void HUDEffect::Init(HUDEffectKind kind, int time)
{
    mLastUpdateTime = time;
    mWidth = mHeight = 0.0f;
    mEndX = mEndY = mStartX = mStartY = 0.0f;
    mPhase = 0;
    mTimerDuration = 0;
    mKind = kind;
    mMotion = 0;
    mTargetX = mTargetY = 0.0f;
    mPhaseStart = time;
    mPhaseDuration = 1000;
    mParamA = mParamB = 1.0;
    mImage = nullptr;
}

void HUDEffect::MakeTextImage(std::string const& text, int size, unsigned char r, unsigned char g,
                              unsigned char b)
{
    GUI::ZBText style(text);
    // The font size must be set before width() and height() are read, as they give the size of the
    // picture made below.
    style.setSize(size, size);
    style.setColor(GUI::ZBColor{r, g, b});
    mImage = new GUI::ZBImage(style.width(), style.height(), "", true);
    mImage->draw(style, 0.0f, 0.0f, true, false);
}

void HUDEffect::MakePlatedTextImage(std::string const& text, int size)
{
    GUI::ZBText style(text);
    style.setSize(size, size);
    style.setColor(GUI::ZBColor{0, 0, 0});
    // One margin on either side makes two in the size, and the text is drawn one margin in, which
    // centres it on the plate.
    mImage = new GUI::ZBImage(style.width() + 2 * PlateMarginX, style.height() + 2 * PlateMarginY,
                              "", true);
    mImage->colorFill(PlateColour);
    mImage->AlphaImage(PlateAlpha, false);
    mImage->draw(style, PlateMarginX, PlateMarginY, true, true);
}

void HUDEffect::SetSize(double widthFactor, double heightFactor)
{
    // The factors apply to the recorded full size, not to the present one, so calls in successive
    // frames do not compound.
    if (mImage)
        mImage->setDimensions(static_cast<float>(widthFactor * mWidth),
                              static_cast<float>(heightFactor * mHeight));
}

void HUDEffect::PlaceAt(double x, double y)
{
    if (mImage && mImage->mSprite)
    {
        mImage->mSprite->m_Position[0] = x;
        mImage->mSprite->m_Position[1] = y;
    }
}

void HUDEffect::Hide()
{
    if (mImage && mImage->mSprite)
        mImage->mSprite->m_Visible = false;
    mPhaseDuration = HiddenDuration;
}

// Describes the next stretch of movement but leaves the start point and mPhaseStart to the caller.
// The end point is copied, so a change of mTargetX or mTargetY during a flight has no effect on
// that flight.
void HUDEffect::SetPhase(float endX, float endY, int motion, double a, double b, int duration)
{
    mEndX = endX;
    mEndY = endY;
    mMotion = motion;
    mParamA = a;
    mParamB = b;
    mPhaseDuration = duration;
}

// Does not touch mPhaseStart: Init has set it for a new effect, and InitalizeEffectTimer sets it
// after the call.
void HUDEffect::SetupKindOfEffect()
{
    if (!mImage)
        return;
    mPhase = 0;
    mImage->drawOn();
    if (mImage->mSprite)
        mImage->mSprite->m_Position[2] = 110.0;

    switch (mKind)
    {
    case ItemToSlot:
    case ItemWithoutSlot:
    case SmoresTreat:
    case GoldItemToSlot:
    case BottleOPopTreat:
    case GagToLabel:
        // Enters from below the screen and comes to rest right of the centre at (2.308, 0), making
        // one turn about the upright axis on the way. The next group does the same from above.
        mStartX = FifthS;
        mStartY = -FullS;
        SetPhase(FifthS, 0.0f, 1, 0.0, TurnRate, 500);
        break;
    case JunkToSlot:
    case SnakeCanHit:
    case TreatPicture:
    case PeppermintTreat:
    case WhipperHit:
        mStartX = FifthS;
        mStartY = FullS;
        SetPhase(FifthS, 0.0f, 1, 0.0, TurnRate, 500);
        break;
    case YouWin:
    case YouLose:
        mStartX = mStartY = 0.0f;
        // At 4 ms a degree the words make a full turn every 1440 ms, on the spot.
        SetPhase(0.0f, 0.0f, 2, -1.0, 4.0, 60000);
        break;
    case PieSplashSinking:
        mStartX = mTargetX;
        mStartY = mTargetY;
        // Sinks 2 units in 20 seconds while turning 20000 / 400 = 50 degrees. The sliding splash
        // covers 1 unit in 18 seconds and turns about 49 degrees the other way.
        SetPhase(mTargetX, mTargetY - 2.0f, 2, -1.0, 400.0, 20000);
        SetSize(2.0, 2.0);
        break;
    case PieSplashSliding:
        mStartX = mTargetX;
        mStartY = mTargetY;
        SetPhase(mTargetX, mTargetY - 1.0f, 2, 1.0, 370.0, 18000);
        SetSize(2.1, 1.8);
        break;
    case TextMessage:
        mStartX = 0.0f;
        mStartY = ThirdS;
        SetPhase(0.0f, ThirdS, 6, 10.0, 10.0, 2000);
        SetSize(1.0, 1.0);
        break;
    case PressAnyKey:
        mStartX = 0.0f;
        mStartY = ThirdS;
        // Motion 0 has no case in UpdateEvent, so this text simply stands still.
        SetPhase(0.0f, ThirdS, 0, -1.0, 4.0, 60000);
        break;
    case EffectTimerIcon:
        mStartX = mStartY = 0.0f;
        // The size follows 1.5 * sin(2.41 * t): from nothing at t = 0 to 1.5 times full size at
        // about t = 0.65, and back to 1.5 * sin(2.41), about 1.0, at the end. The icon pops up and
        // settles without a jump into the next phase.
        SetPhase(0.0f, 0.0f, 7, 2.41, 1.5, 2000);
        break;
    }
    PlaceAt(mStartX, mStartY);
}

void HUDEffect::SwitchType()
{
    // Rotation and size go back to neutral first, because a phase may end at an odd angle or size:
    // a pulse stops at about 1.07 times full size.
    if (mImage && mImage->mSprite)
        mImage->mSprite->m_Rotation = math::vector<double, 3>(0.0, 0.0, 0.0);
    if (mImage)
        mImage->setDimensions(mWidth, mHeight);
    ++mPhase;
    PlaceAt(mEndX, mEndY);
    if (mKind != YouWin && mKind != YouLose && mKind != TextMessage && mKind != PressAnyKey)
    {
        // The next flight begins where this one ended. The kinds left out never move, so their
        // start and end are already the same.
        mStartX = mEndX;
        mStartY = mEndY;
    }

    // The pulse at the resting point, the flight to the target with a turn,
    // and the spin down to nothing there.
    auto const pulse = [this] { SetPhase(FifthS, 0.0f, 3, 3.0, 0.5, 1000); };
    auto const swing = [this](int ms) { SetPhase(FifthS, 0.0f, 6, 10.0, 10.0, ms); };
    auto const flyTurning = [this] { SetPhase(mTargetX, mTargetY, 2, -1.0, TurnRate, 500); };
    // Shrinks to nothing while turning 1 degree per ms, nearly three turns in all. After a pulse
    // at the resting point it also carries the picture to the target.
    auto const spinAway = [this] { SetPhase(mTargetX, mTargetY, 5, -1.0, 0.0, 1000); };

    switch (mKind)
    {
    case ItemToSlot:
    case SmoresTreat:
    case GoldItemToSlot:
    case BottleOPopTreat:
    case GagToLabel:
    case JunkToSlot:
        if (mPhase == 1)
        {
            if (mKind == JunkToSlot)
                swing(1000);
            else
                pulse();
        }
        else if (mPhase == 2)
            flyTurning();
        else if (mPhase == 3)
            spinAway();
        else if (mPhase == 4)
            Hide();
        break;
    case ItemWithoutSlot:
        if (mPhase == 1)
            swing(1500);
        else if (mPhase == 2)
            SetPhase(FifthS, -FullS, 1, -1.0, TurnRate, 500);
        else if (mPhase == 3)
            Hide();
        break;
    case YouWin:
    case YouLose:
    case TextMessage:
        if (mPhase >= 1 && mPhase <= 4)
            Hide();
        break;
    case PieSplashSinking:
    case PieSplashSliding:
    {
        bool const sinking = mKind == PieSplashSinking;
        // From where the first stretch ended, the splash goes on to below the screen, rocking by
        // up to 5 degrees.
        if (mPhase == 1)
            SetPhase(mEndX, -FullS, 6, 30.0, sinking ? 5.0 : -5.0, sinking ? 10000 : 12000);
        else if (mPhase == 2)
            Hide();
        // The reset at the top of SwitchType brought back the plain size, so the splash's stretch
        // has to be applied again.
        if (sinking)
            SetSize(2.0, 2.0);
        else
            SetSize(2.1, 1.8);
        PlaceAt(mStartX, mStartY);
        break;
    }
    case SnakeCanHit:
        if (mPhase == 1)
            swing(1000);
        else if (mPhase == 2)
            SetPhase(mTargetX, HalfS, 2, -1.0, TurnRate, 500);
        else if (mPhase == 3)
            SetPhase(mTargetX, -FullS, 2, 0.0, TurnRate, 1000);
        else if (mPhase == 4)
            Hide();
        break;
    case TreatPicture:
    case PeppermintTreat:
    case WhipperHit:
        if (mPhase == 1)
        {
            if (mKind == WhipperHit)
                swing(1000);
            else
                pulse();
        }
        else if (mPhase == 2)
            spinAway();
        else if (mPhase == 3)
            Hide();
        break;
    case PressAnyKey:
        break;
    case EffectTimerIcon:
        NextTimerIconPhase();
        break;
    }
}

// Sets only motion and duration, so the icon stays where it is. The phases add up to the whole
// effect: 2000 entry + (total - 7000) turn + 4000 pulse + 1000 spin = total. For a total of 15000
// the turn lasts 8000 ms at 8000 / 360 = 22 ms a degree, about 364 degrees. A total from 7000 to
// 7359 gives a rate of 0, which UpdateEvent takes as no turn.
void HUDEffect::NextTimerIconPhase()
{
    if (mPhase == 1)
    {
        // Integer division on purpose: the turn rate drops the remainder.
        int const turn = mTimerDuration - 7000;
        mMotion = 2;
        mParamA = 1.0;
        mParamB = static_cast<double>(turn / 360);
        mPhaseDuration = turn;
    }
    else if (mPhase == 2)
    {
        mMotion = 3;
        mParamA = 3.0;
        mParamB = 0.5;
        mPhaseDuration = 4000;
    }
    else if (mPhase == 3)
    {
        mMotion = 5;
        mParamA = -1.0;
        mParamB = 0.0;
        mPhaseDuration = 1000;
    }
    else if (mPhase == 4)
        Hide();
}

void HUDEffect::UpdateEvent(int now)
{
    int const dt = now - mLastUpdateTime;
    mLastUpdateTime = now;
    int const elapsed = now - mPhaseStart;
    // A call ends at most one phase, and the next begins at `now`, so time overrun is not carried
    // over. Nothing more is drawn in this call, as SwitchType has already placed the picture at
    // the end point.
    if (elapsed > mPhaseDuration)
    {
        SwitchType();
        mPhaseStart = now;
        return;
    }
    // The share of the phase that has passed, from 0 to 1; a phase of no length counts as complete
    // instead of dividing by zero.
    double const t = mPhaseDuration > 0 ? static_cast<double>(elapsed) / mPhaseDuration : 1.0;
    Render::Texture::SpriteObject* const sprite = mImage ? mImage->mSprite : nullptr;
    double const A = mParamA;
    double const B = mParamB;
    // A turn rate of 0 would divide by zero; such a phase does not turn.
    double const step = B != 0.0 ? dt / B : 0.0;
    switch (mMotion)
    {
    // B is in ms per degree: a frame of 16 ms at TurnRate adds 16 / 1.38889, about 11.5 degrees.
    // Only the sign of A matters, and 0.0 turns the same way as a positive value.
    case 1:
        if (sprite)
            sprite->m_Rotation[1] += A >= 0.0 ? -step : step;
        break;
    case 2:
        if (sprite)
            sprite->m_Rotation[2] += A >= 0.0 ? -step : step;
        break;
    // Pulse: with A = 3 and B = 0.5 the size swells to 1.5 about halfway through and falls back to
    // nearly 1.
    case 3:
        SetSize(1.0 + B * std::sin(A * t), 1.0 + B * std::sin(A * t));
        break;
    case 4:
        SetSize(A + (B - A) * t, A + (B - A) * t);
        break;
    case 5:
        if (sprite && A != 0.0)
            sprite->m_Rotation[2] += dt / A;
        SetSize(1.0 + (B - 1.0) * t, 1.0 + (B - 1.0) * t);
        break;
    case 6:
        // Swing: the angle is set outright, not added to. With A = B = 10 it starts at 10 degrees
        // and passes upright three times before the phase ends.
        if (sprite)
            sprite->m_Rotation[2] = B * std::cos(A * t);
        break;
    case 7:
        SetSize(B * std::sin(A * t), B * std::sin(A * t));
        break;
    default:
        break;
    }
    PlaceAt(mStartX + (mEndX - mStartX) * t, mStartY + (mEndY - mStartY) * t);
}

bool HUDEffect::IsEventOver() const
{
    // Each number is the phase at which SwitchType calls Hide for that kind. The test is for
    // equality, so it holds for as long as that hidden phase lasts.
    switch (mKind)
    {
    case ItemToSlot:
    case JunkToSlot:
    case SnakeCanHit:
    case SmoresTreat:
    case GoldItemToSlot:
    case BottleOPopTreat:
    case GagToLabel:
    case EffectTimerIcon:
        return mPhase == 4;
    case ItemWithoutSlot:
    case TreatPicture:
    case PeppermintTreat:
    case WhipperHit:
        return mPhase == 3;
    case PieSplashSinking:
    case PieSplashSliding:
        return mPhase == 2;
    case YouWin:
    case YouLose:
    case TextMessage:
        return mPhase == 1;
    case PressAnyKey:
        return false;
    }
    return false;
}

void HUDEffect::ShowEffect(bool show)
{
    if (mImage && mImage->mSprite)
        mImage->mSprite->m_Visible = show && !IsEventOver();
}

void HUDEffect::InitalizeEffectTimer(int total, int left, int now)
{
    // Must be stored before SwitchType runs, because NextTimerIconPhase works out the length and
    // rate of the slow turn from it.
    mTimerDuration = total;
    if (mImage && mImage->mSprite)
        mImage->mSprite->m_Rotation[2] = 0.0;
    if (mImage)
        mImage->setDimensions(mWidth, mHeight);
    int const elapsed = total - left;
    if (elapsed < 2000)
    {
        SetupKindOfEffect();
        mPhaseStart = now - elapsed;
    }
    else if (elapsed < total - 5000)
    {
        // SwitchType adds one to mPhase, so each branch sets the number before the phase it wants;
        // here that is the slow turn.
        mPhase = 0;
        SwitchType();
        // Dated back to when the turn would have begun, with the angle already covered. With total
        // 15000 and left 9000, elapsed is 6000, the turn began 4000 ms ago and the icon stands at
        // -4000 / 22, about -182 degrees.
        mPhaseStart = now - elapsed + 2000;
        if (mImage && mImage->mSprite && mParamB != 0.0)
            mImage->mSprite->m_Rotation[2] = (2000 - elapsed) / mParamB;
    }
    else if (elapsed >= total - 2000)
    {
        mPhase = 2;
        SwitchType();
        mPhaseStart = now;
    }
    else
    {
        mPhase = 1;
        SwitchType();
        // The pulse begins when 5000 ms are left. With 3000 left it is dated 2000 ms back, which
        // leaves 2000 ms of pulse and then the 1000 ms spin.
        mPhaseStart = now + left - 5000;
    }
    // Start and end both become the target, so the icon plays its phases in place; UpdateEvent
    // then puts it there at once instead of a frame later.
    mStartX = mEndX = mTargetX;
    mStartY = mEndY = mTargetY;
    UpdateEvent(now);
}
