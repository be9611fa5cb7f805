// Writes every sound of the game, and the sound fixtures of the tests, as Ogg
// Vorbis: the effects under resources/audio/effects/, the four tunes under
// resources/audio/music/ and small test files under tests/sound/data/.
// Everything is synthesised here from tones, envelopes and noise, with a
// fixed seed and a fixed stream serial, so a run writes the same bytes every
// time. Run it through tools/make_sounds.sh from the top of the tree.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Sample counts, phase steps, filter coefficients and the encoder setup all use this one rate, so
// they have to change together. At 22050 samples a second, nothing above 11025 Hz can be
// represented.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A deterministic noise source, so that noisy sounds come out the same.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : mState(seed) {}
    double next()
    {
        // Unsigned 32-bit arithmetic wraps modulo 2^32, which is well defined, so a seed gives the
        // same sequence on every run. Dropping the low eight bits leaves a value from 0 to
        // 16777215, and dividing by 8388608 and taking off 1 maps it to -1 up to just below 1.
        mState = mState * 1664525u + 1013904223u;
        return static_cast<double>(mState >> 8) / 8388608.0 - 1.0;
    }

private:
    std::uint32_t mState;
};

// Turns a MIDI note number into hertz in equal temperament: 69 gives 440, and twelve steps up or
// down double or halve it, so 81 gives 880 and 57 gives 220.
double Midi(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A sound being built: one or two channels of float samples.
struct Sound
{
    Sound(double seconds, int channels) : channels(channels)
    {
        // Adding a half rounds to the nearest sample, so 0.7 seconds becomes 15435 samples. A
        // length of zero is allowed and gives empty channels. For mono, `right` stays empty, so
        // code that indexes it has to check `channels` first.
        left.assign(static_cast<size_t>(seconds * kRate + 0.5), 0.0);
        if (channels == 2)
            right = left;
    }
    // Holds for both channels, because a stereo `right` starts as a copy of `left` and nothing
    // resizes either afterwards.
    size_t length() const { return left.size(); }
    // Adds a mono voice at `start` seconds, panned from -1 (left) to 1 (right).
    void add(double start, std::vector<double> const& voice, double gain, double pan = 0.0)
    {
        // A negative `start` has no valid conversion to an unsigned index, so callers pass zero or
        // more.
        size_t const first = static_cast<size_t>(start * kRate + 0.5);
        // Equal-power panning: the squares of the two gains add up to 2 wherever the voice sits.
        // At pan 0 both are 1; at -1 the left gets about 1.414 and the right 0. Pan outside -1 to
        // 1 would take the root of a negative number. A mono sound ignores pan and keeps the voice
        // at its own level.
        double const l = channels == 2 ? std::sqrt((1.0 - pan) / 2.0) * 1.41421356 : 1.0;
        double const r = std::sqrt((1.0 + pan) / 2.0) * 1.41421356;
        // Whatever runs past the end of the sound is dropped, and the sound does not grow. Callers
        // choose start and length so that a voice fits, or accept that its tail is cut.
        for (size_t i = 0; i < voice.size() && first + i < left.size(); ++i)
        {
            left[first + i] += gain * l * voice[i];
            if (channels == 2)
                right[first + i] += gain * r * voice[i];
        }
    }
    // Scales the whole sound so that its loudest sample is `peak`.
    void normalise(double peak)
    {
        // The tiny starting value keeps a silent or empty sound from dividing by zero. One maximum
        // is taken over both channels and applied to both, so the stereo balance survives. Voices
        // are summed without limit in add(), so this step is what brings a dense mix back into
        // range before encoding.
        double most = 1e-9;
        for (double v : left)
            most = std::max(most, std::fabs(v));
        for (double v : right)
            most = std::max(most, std::fabs(v));
        for (double& v : left)
            v *= peak / most;
        for (double& v : right)
            v *= peak / most;
    }
    // Short fades at both ends, so that no sound starts or stops with a click.
    void fadeEnds(double seconds = 0.004)
    {
        // At the default 0.004 seconds this is 88 samples. The cap at half the length keeps the
        // two ramps from overlapping in a very short sound, and an empty sound gives 0, so the
        // loop that divides by n does not run.
        size_t const n = std::min(left.size() / 2, static_cast<size_t>(seconds * kRate));
        for (size_t i = 0; i < n; ++i)
        {
            // The first and last samples become exactly zero, and with 88 steps the sample at
            // index 44 is halved. Since this can only lower samples, the peak set by normalise()
            // remains an upper limit when the fade comes after it.
            double const g = static_cast<double>(i) / n;
            left[i] *= g;
            left[left.size() - 1 - i] *= g;
            if (channels == 2)
            {
                right[i] *= g;
                right[right.size() - 1 - i] *= g;
            }
        }
    }
    int channels;
    // Both hold samples at kRate; `right` is empty in a mono sound.
    std::vector<double> left, right;
};

// A voice of `seconds` whose sample at time t (and phase) the function gives.
// The phase follows a frequency that may change over time.
std::vector<double> Voice(double seconds, std::function<double(double)> const& frequency,
                          std::function<double(double, double)> const& sample)
{
    std::vector<double> out(static_cast<size_t>(seconds * kRate + 0.5));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        double const t = static_cast<double>(i) / kRate;
        // The sample is taken before the phase moves on, so each voice starts at phase 0. Both
        // functions are called once per sample in time order, which lets a caller pass one that
        // carries state, such as a noise source.
        out[i] = sample(t, phase);
        // The phase is the running sum of the frequency, in radians. Computing it as frequency
        // times t instead would give the wrong pitch, and jumps, whenever the frequency changes
        // during the voice.
        phase += 2.0 * kPi * frequency(t) / kRate;
        // Takes off 1024 whole turns to keep the number small. The sine of the phase, or of a
        // whole multiple of it, is the same before and after.
        if (phase > 2.0 * kPi * 1024)
            phase -= 2.0 * kPi * 1024;
    }
    return out;
}

// A constant pitch in the form Voice() expects. The value is captured by copy, so the returned
// function outlives this call.
std::function<double(double)> Fixed(double f)
{
    return [f](double) { return f; };
}

// Envelopes.
double Decay(double t, double rate)
{
    // The level falls to about 37% after 1/rate seconds: a rate of 10 reaches that at 0.1 seconds.
    // A rate of 0 gives a constant 1, which NoiseBurst() callers use for steady noise.
    return std::exp(-rate * t);
}

// A straight ramp up, a hold at full level and a straight ramp down to zero at `length`; there is
// no separate decay stage. With length 0.95, attack 0.03 and release 0.2, the level is 0.5 at
// 0.015 seconds and again at 0.85. `length` has to match the length of the voice, or the release
// is cut off or ends early.
double Adsr(double t, double length, double attack, double release)
{
    if (t < attack)
        return t / attack;
    if (t > length - release)
        return std::max(0.0, (length - t) / release);
    return 1.0;
}

// Timbres: a sum of harmonics with falling weights.
double Harmonics(double phase, std::initializer_list<double> weights)
{
    double v = 0.0;
    // The first weight belongs to the fundamental, the second to twice its frequency and so on. A
    // weight of zero still uses up its place, so {1.0, 0.0, 0.45} sounds the first and third
    // harmonics.
    int k = 1;
    for (double w : weights)
        v += w * std::sin(k++ * phase);
    return v;
}

double Brass(double phase)
{
    return Harmonics(phase, {1.0, 0.7, 0.5, 0.35, 0.25, 0.15, 0.1});
}

// Only the odd harmonics have weight, which gives the hollow tone of a clarinet-like instrument.
double Reed(double phase)
{
    return Harmonics(phase, {1.0, 0.0, 0.45, 0.0, 0.25, 0.0, 0.12});
}

// The upper partials are not whole multiples of the fundamental, and that is what makes the tone
// metallic.
double Bell(double phase)
{
    return std::sin(phase) + 0.35 * std::sin(2.76 * phase) + 0.18 * std::sin(5.4 * phase);
}

// A one-pole low pass over a whole voice.
std::vector<double> LowPass(std::vector<double> in, double cutoff)
{
    // The share of the gap between the output and the input that is closed at each sample. A
    // cutoff of 900 Hz gives about 0.226. For a positive cutoff it lies between 0 and 1, so the
    // filter cannot run away.
    double const a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
    double y = 0.0;
    for (double& v : in)
    {
        y += a * (v - y);
        v = y;
    }
    return in;
}

std::vector<double> HighPass(std::vector<double> in, double cutoff)
{
    // LowPass() takes its argument by value, so `in` is still the unfiltered voice here.
    // Subtracting the low part leaves the rest: the low-passed and high-passed versions add up to
    // the original.
    std::vector<double> const low = LowPass(in, cutoff);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] -= low[i];
    return in;
}

// White noise that fades at the given decay rate. The seed fixes every sample, so callers pass
// different seeds where repeated bursts should not sound identical.
std::vector<double> NoiseBurst(double seconds, double decay, std::uint32_t seed)
{
    Noise noise(seed);
    std::vector<double> out(static_cast<size_t>(seconds * kRate + 0.5));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = noise.next() * Decay(static_cast<double>(i) / kRate, decay);
    return out;
}

// A plucked or struck note of one of the timbres.
std::vector<double> Note(double seconds, double f, double (*timbre)(double), double decay,
                         double attack = 0.005)
{
    return Voice(seconds, Fixed(f),
                 [=](double t, double phase)
                 {
                     // The attack ramp enters twice, once here and once inside Adsr(), so the
                     // level rises as a square: halfway through the attack it is a quarter, before
                     // decay. The release is 0.03 seconds, or a quarter of the note if that is
                     // shorter, so a 0.08 second note releases over 0.02.
                     double const env = std::min(1.0, t / attack) * Decay(t, decay) *
                                        Adsr(t, seconds, attack, std::min(0.03, seconds / 4));
                     return env * timbre(phase);
                 });
}

double Sine(double phase)
{
    return std::sin(phase);
}

double Marimba(double phase)
{
    return std::sin(phase) + 0.25 * std::sin(4.0 * phase);
}

double Organ(double phase)
{
    return Harmonics(phase, {1.0, 0.5, 0.0, 0.3, 0.0, 0.0, 0.0, 0.2});
}

// The first terms of the Fourier series of a triangle wave: odd harmonics with weights of one over
// the square of their number and alternating signs.
double Triangle(double phase)
{
    return Harmonics(phase, {1.0, 0.0, -1.0 / 9, 0.0, 1.0 / 25, 0.0, -1.0 / 49});
}

// --- the effects -----------------------------------------------------------

Sound BagOfCoalHit()
{
    Sound s(0.7, 1);
    // The pitch drops from 115 Hz towards 45 Hz, which makes the sine sound like a thud and not a
    // steady note.
    s.add(0.0,
          Voice(
              0.5, [](double t) { return 45.0 + 70.0 * Decay(t, 12.0); },
              [](double t, double p) { return Decay(t, 9.0) * std::sin(p); }),
          1.0);
    s.add(0.0, LowPass(NoiseBurst(0.25, 20.0, 11), 900.0), 1.2);
    // The lumps of coal tumbling after the thud.
    double const lumps[] = {0.09, 0.16, 0.21, 0.30, 0.37, 0.46};
    // Each lump has its own seed, 20 to 25, and is quieter than the one before, from 0.5 down to
    // 0.25. The two filters together keep roughly the band from 500 to 3000 Hz.
    for (int i = 0; i < 6; ++i)
        s.add(lumps[i], HighPass(LowPass(NoiseBurst(0.05, 90.0, 20 + i), 3000.0), 500.0),
              0.5 - 0.05 * i);
    s.normalise(0.9);
    s.fadeEnds();
    return s;
}

Sound WhoopieCushionHit()
{
    // A rude buzz: a narrow pulse that wobbles and sags in pitch, fluttering.
    Sound s(1.0, 1);
    Noise jitter(7);
    // The pitch function captures `jitter` by reference and draws one value per sample, so the
    // result depends on Voice() calling it exactly once per sample in order. Apart from the wobble
    // and jitter, the pitch sags from 105 Hz to about 62 Hz.
    std::vector<double> buzz = Voice(
        0.95,
        [&](double t)
        { return 105.0 + 18.0 * std::sin(2 * kPi * 6.5 * t) - 45.0 * t + 6.0 * jitter.next(); },
        [](double t, double p)
        {
            // The pulse is high for 0.9 of the 6.28 radians in a cycle, about 14%. The low level
            // of -0.17 nearly balances that area, so the wave has almost no constant offset.
            double const pulse = std::fmod(p, 2 * kPi) < 0.9 ? 1.0 : -0.17;
            double const flutter = 0.65 + 0.35 * std::sin(2 * kPi * 23.0 * t);
            return Adsr(t, 0.95, 0.03, 0.2) * flutter * pulse;
        });
    // Two gentle low passes in a row roll the treble off more steeply than one, taking the harsh
    // edge off the pulse.
    s.add(0.0, LowPass(LowPass(buzz, 1800.0), 2400.0), 1.0);
    s.normalise(0.9);
    s.fadeEnds();
    return s;
}

Sound SnakeCanHit()
{
    // The pop of the lid, then the spring snake boinging out.
    Sound s(0.9, 1);
    s.add(0.0, HighPass(NoiseBurst(0.04, 80.0, 3), 1500.0), 0.8);
    // The base pitch climbs slowly from 260 Hz while an 11 Hz wobble, at first up to 90 Hz either
    // way, dies down, like a spring coming to rest.
    s.add(0.03,
          Voice(
              0.85,
              [](double t)
              { return 260.0 + 140.0 * t + 90.0 * Decay(t, 3.0) * std::sin(2 * kPi * 11 * t); },
              [](double t, double p) {
                  return Decay(t, 4.0) * Harmonics(p, {1.0, 0.3, 0.15});
              }),
          0.9);
    s.normalise(0.9);
    s.fadeEnds();
    return s;
}

Sound WhippersnapperHit()
{
    // A swish that swells, then the sharp crack of the whip.
    Sound s(0.5, 1);
    // With a decay of 0 the noise is level, so the loop below shapes it alone: a squared ramp that
    // is at a quarter halfway through. The swish lasts 0.16 seconds, and the crack starts at
    // exactly that time.
    std::vector<double> swish = HighPass(NoiseBurst(0.16, 0.0, 5), 2500.0);
    for (size_t i = 0; i < swish.size(); ++i)
        swish[i] *= std::pow(static_cast<double>(i) / swish.size(), 2.0);
    s.add(0.0, swish, 0.35);
    s.add(0.16, HighPass(NoiseBurst(0.12, 60.0, 6), 800.0), 1.0);
    s.add(
        0.16,
        Voice(0.02, Fixed(1800.0), [](double t, double p) { return Decay(t, 200) * std::sin(p); }),
        0.6);
    s.normalise(0.95);
    s.fadeEnds();
    return s;
}

Sound CreamPieHit()
{
    // A wet splat: noise whose brightness falls fast, with a squelch under it.
    Sound s(0.6, 1);
    Noise noise(9);
    std::vector<double> splat(static_cast<size_t>(0.5 * kRate));
    double y = 0.0;
    for (size_t i = 0; i < splat.size(); ++i)
    {
        double const t = static_cast<double>(i) / kRate;
        // The cutoff slides from 4300 Hz towards 300 Hz, so the coefficient is worked out anew for
        // each sample and LowPass(), which takes one fixed cutoff, does not fit. `y` carries the
        // filter's state from sample to sample.
        double const cutoff = 300.0 + 4000.0 * Decay(t, 14.0);
        double const a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
        y += a * (noise.next() - y);
        splat[i] = y * std::min(1.0, t / 0.004) * Decay(t, 7.0);
    }
    s.add(0.0, splat, 1.0);
    s.add(0.02,
          Voice(
              0.3, [](double t) { return 160.0 - 250.0 * t; },
              [](double t, double p) { return Decay(t, 10.0) * Triangle(p); }),
          0.3);
    s.normalise(0.9);
    s.fadeEnds();
    return s;
}

Sound DropOff()
{
    Sound s(0.6, 1);
    s.add(0.0, Note(0.3, Midi(79), Bell, 8.0), 0.8);
    // Starts at 0.12 and lasts 0.48 seconds, so it ends together with the 0.6 second sound.
    // Changing one of the three numbers means changing another.
    s.add(0.12, Note(0.48, Midi(84), Bell, 6.0), 1.0);
    s.normalise(0.85);
    s.fadeEnds();
    return s;
}

Sound CollectItem()
{
    Sound s(0.5, 1);
    s.add(0.0, Note(0.2, Midi(88), Marimba, 14.0), 0.9);
    s.add(0.08, Note(0.42, Midi(95), Marimba, 9.0), 1.0);
    s.normalise(0.85);
    s.fadeEnds();
    return s;
}

Sound CollectGoldItem()
{
    Sound s(0.9, 1);
    double const notes[] = {84, 88, 91, 96, 100};
    // Each note is shortened by its own start time, so all five ring until the end of the sound at
    // 0.9 seconds.
    for (int i = 0; i < 5; ++i)
        s.add(0.06 * i, Note(0.9 - 0.06 * i, Midi(notes[i]), Bell, 5.0), 0.7);
    // Sparkle on top.
    std::vector<double> glitter = HighPass(NoiseBurst(0.8, 4.0, 13), 6000.0);
    // Raises and lowers the level 18 times a second between 0 and 1, which turns steady hiss into
    // a shimmer.
    for (size_t i = 0; i < glitter.size(); ++i)
        glitter[i] *= 0.5 + 0.5 * std::sin(2 * kPi * 18.0 * i / kRate);
    s.add(0.05, glitter, 0.25);
    s.normalise(0.85);
    s.fadeEnds();
    return s;
}

std::vector<double> BrassNote(double seconds, double f)
{
    // A vibrato of 0.4% at 5.5 Hz. The level settles from full towards 85% after the attack. Both
    // functions capture by copy.
    return Voice(
        seconds, [f](double t) { return f * (1.0 + 0.004 * std::sin(2 * kPi * 5.5 * t)); },
        [seconds](double t, double p)
        { return Adsr(t, seconds, 0.02, 0.05) * (0.85 + 0.15 * Decay(t, 6.0)) * Brass(p); });
}

Sound WinRound()
{
    // A fanfare: three quick pick-ups, a leap up, then the held major chord.
    Sound s(2.0, 2);
    double const trip = 0.11;
    s.add(0.0, BrassNote(trip, Midi(67)), 0.5, -0.3);
    s.add(trip, BrassNote(trip, Midi(67)), 0.5, -0.3);
    s.add(2 * trip, BrassNote(trip, Midi(67)), 0.5, -0.3);
    s.add(3 * trip, BrassNote(0.3, Midi(72)), 0.6, -0.2);
    s.add(3 * trip + 0.3, BrassNote(0.2, Midi(76)), 0.6, 0.2);
    // The chord starts at 0.83 seconds and its notes last the remaining 1.17, so it holds to the
    // end of the sound. Moving the pick-ups moves the chord with them.
    double const chordAt = 3 * trip + 0.5;
    double const chord[] = {60, 64, 67, 72};
    double const pans[] = {-0.6, -0.2, 0.2, 0.6};
    for (int i = 0; i < 4; ++i)
        s.add(chordAt, BrassNote(2.0 - chordAt, Midi(chord[i])), 0.45, pans[i]);
    // Six low drum strokes 0.05 seconds apart, from the start of the chord, fading in gain from
    // 0.5 to 0.2.
    for (int i = 0; i < 6; ++i)
        s.add(chordAt + 0.05 * i,
              Voice(
                  0.3, [](double t) { return 70.0 + 30.0 * Decay(t, 20.0); },
                  [](double t, double p) { return Decay(t, 12.0) * std::sin(p); }),
              0.5 - 0.06 * i);
    s.normalise(0.9);
    s.fadeEnds();
    return s;
}

Sound RunOutOfBoost()
{
    Sound s(0.8, 1);
    s.add(0.0,
          LowPass(Voice(
                      0.78, [](double t) { return 80.0 + 520.0 * Decay(t, 4.0); },
                      [](double t, double p)
                      {
                          // From 0.45 seconds on, the level switches between full and a fifth
                          // sixteen times a second, while the pitch runs down from 600 Hz towards
                          // 80 Hz.
                          double const sputter =
                              t > 0.45 ? (std::sin(2 * kPi * 16 * t) > 0 ? 1.0 : 0.2) : 1.0;
                          return Adsr(t, 0.78, 0.01, 0.1) * sputter * Reed(p);
                      }),
                  2500.0),
          1.0);
    s.normalise(0.85);
    s.fadeEnds();
    return s;
}

std::vector<double> Knock(std::uint32_t seed)
{
    std::vector<double> body =
        Voice(0.12, Fixed(190.0),
              [](double t, double p) {
                  return Decay(t, 45.0) *
                         (std::sin(p) + 0.6 * std::sin(0.5 * p) + 0.3 * std::sin(2.3 * p));
              });
    std::vector<double> const click = LowPass(NoiseBurst(0.012, 300.0, seed), 2500.0);
    // The loop runs over the click and indexes the body, so the click has to stay the shorter of
    // the two; here it is 0.012 seconds against 0.12. The seed changes just this click, so
    // separate knocks share one body.
    for (size_t i = 0; i < click.size(); ++i)
        body[i] += 1.5 * click[i];
    return body;
}

Sound KnockOnTot()
{
    // Three knocks on a wooden door.
    Sound s(0.75, 1);
    s.add(0.00, Knock(1), 1.0);
    s.add(0.21, Knock(2), 0.95);
    s.add(0.42, Knock(3), 1.0);
    s.normalise(0.9);
    s.fadeEnds();
    return s;
}

Sound Trick()
{
    // A spooky descending glide, wobbling like a ghost, with a cheeky end.
    Sound s(1.2, 1);
    s.add(0.0,
          Voice(
              1.15,
              [](double t)
              {
                  // Two held notes and then a slide: 659 Hz until 0.35 seconds, 523 Hz until 0.7,
                  // then from 440 Hz down at 40 Hz a second, reaching 422 Hz at the end of the
                  // voice.
                  double const base = t < 0.35  ? Midi(76)
                                      : t < 0.7 ? Midi(72)
                                                : Midi(69) - 40.0 * (t - 0.7);
                  return base * (1.0 + 0.025 * std::sin(2 * kPi * 6.0 * t));
              },
              [](double t, double p)
              { return Adsr(t, 1.15, 0.05, 0.25) * (std::sin(p) + 0.2 * std::sin(2 * p)); }),
          0.8);
    // The two held organ notes are six semitones apart, a tritone, which gives the unsettled sound
    // under the glide.
    s.add(0.0, Note(1.15, Midi(57), Organ, 1.5, 0.05), 0.35);
    s.add(0.0, Note(1.15, Midi(63), Organ, 1.5, 0.05), 0.25);
    s.normalise(0.85);
    s.fadeEnds();
    return s;
}

Sound Treat()
{
    Sound s(0.9, 1);
    double const notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        s.add(0.08 * i, Note(0.9 - 0.08 * i, Midi(notes[i]), Bell, 4.5), 0.7);
    s.normalise(0.85);
    s.fadeEnds();
    return s;
}

Sound CollectLastItem()
{
    Sound s(1.1, 1);
    double const run[] = {72, 74, 76, 79, 84};
    for (int i = 0; i < 5; ++i)
        s.add(0.07 * i, Note(0.2, Midi(run[i]), Marimba, 10.0), 0.8);
    // A trill between notes 84 and 86. It begins at 0.35, one 0.07 second step after the last note
    // of the run at 0.28, so the rhythm carries on without a gap.
    for (int i = 0; i < 8; ++i)
        s.add(0.35 + 0.07 * i, Note(0.12, Midi(i % 2 ? 86 : 84), Marimba, 12.0), 0.6 - 0.04 * i);
    s.normalise(0.85);
    s.fadeEnds();
    return s;
}

Sound OtherCollectLastItem()
{
    // Someone else is nearly done: a low, ominous minor fall.
    Sound s(1.1, 1);
    double const fall[] = {57, 55, 53, 52};
    for (int i = 0; i < 4; ++i)
        s.add(0.22 * i,
              Voice(i == 3 ? 0.44 : 0.22, Fixed(Midi(fall[i])),
                    [i](double t, double p)
                    {
                        // Repeats the length given to Voice() above, because the release has to
                        // end where the voice does. The last note is twice as long: it starts at
                        // 0.66 and ends at 1.1, the full length of the sound.
                        double const len = i == 3 ? 0.44 : 0.22;
                        return Adsr(t, len, 0.01, 0.05) * (0.8 + 0.2 * std::sin(2 * kPi * 7 * t)) *
                               Organ(p);
                    }),
              0.6);
    s.normalise(0.85);
    s.fadeEnds();
    return s;
}

Sound SearchSequenceFail()
{
    Sound s(0.5, 1);
    auto buzzer = [](double seconds, double f)
    {
        return LowPass(Voice(seconds, Fixed(f),
                             [seconds](double t, double p) {
                                 // A square wave: +1 for the first half of each cycle and -1 for
                                 // the second. The low pass around it rounds the edges.
                                 return Adsr(t, seconds, 0.005, 0.02) *
                                        (std::fmod(p, 2 * kPi) < kPi ? 1.0 : -1.0);
                             }),
                       3000.0);
    };
    s.add(0.0, buzzer(0.2, Midi(52)), 0.8);
    s.add(0.22, buzzer(0.27, Midi(48)), 0.8);
    s.normalise(0.8);
    s.fadeEnds();
    return s;
}

Sound GameStart()
{
    Sound s(1.2, 1);
    s.add(0.0,
          Voice(
              0.3, [](double t) { return 300.0 + 1200.0 * t; },
              [](double t, double p) { return Adsr(t, 0.3, 0.01, 0.05) * Reed(p); }),
          0.3);
    double const chord[] = {72, 76, 79, 84};
    // The chord enters 0.02 seconds before the rising glide ends, so there is no hole between
    // them. Its four notes and the drum add up well past full level, and normalise() brings the
    // mix back.
    for (double n : chord)
        s.add(0.28, BrassNote(0.9, Midi(n)), 0.5);
    s.add(0.28,
          Voice(
              0.3, [](double t) { return 60.0 + 50.0 * Decay(t, 25.0); },
              [](double t, double p) { return Decay(t, 10.0) * std::sin(p); }),
          0.8);
    s.normalise(0.9);
    s.fadeEnds();
    return s;
}

Sound CountdownChange()
{
    Sound s(0.25, 1);
    s.add(0.0,
          Voice(0.24, Fixed(Midi(81)),
                [](double t, double p)
                { return Adsr(t, 0.24, 0.01, 0.06) * (std::sin(p) + 0.1 * std::sin(3 * p)); }),
          1.0);
    s.normalise(0.8);
    s.fadeEnds();
    return s;
}

Sound PickUpGag()
{
    Sound s(0.35, 1);
    s.add(0.0,
          Voice(
              0.33, [](double t) { return 300.0 + 600.0 * std::pow(t / 0.33, 0.7); },
              [](double t, double p) {
                  return Adsr(t, 0.33, 0.01, 0.08) * Harmonics(p, {1.0, 0.2});
              }),
          1.0);
    s.normalise(0.85);
    s.fadeEnds();
    return s;
}

Sound SearchSequenceNote(int step)
{
    // The keys of a search sequence climb a major scale, one step a key.
    int const scale[] = {72, 74, 76, 77, 79, 81, 83, 84, 86};
    Sound s(0.25, 1);
    s.add(0.0, Note(0.25, Midi(scale[step]), Marimba, 12.0), 1.0);
    s.normalise(0.8);
    s.fadeEnds();
    return s;
}

// --- the tunes ---------------------------------------------------------------

// A tune is written in beats; each part adds its notes through this.
struct Tune
{
    // The extra second leaves room for what rings on past the last bar. Sixteen bars of four beats
    // at 124 beats a minute are 30.97 seconds, so the sound lasts 31.97.
    Tune(double bpm, double bars, int beatsPerBar)
        : beat(60.0 / bpm), beats(beatsPerBar), sound(bars * beatsPerBar * 60.0 / bpm + 1.0, 2)
    {
    }
    void note(double at, double length, double midi, double (*timbre)(double), double decay,
              double gain, double pan)
    {
        // Callers give time and length in beats, and both become seconds here, so changing the
        // tempo moves and stretches the notes together.
        sound.add(at * beat, Note(length * beat, Midi(midi), timbre, decay, 0.006), gain, pan);
    }
    void kick(double at, double gain = 0.6)
    {
        // The same falling sine as a drum head: from 140 Hz towards 50 Hz, placed in the centre.
        sound.add(at * beat,
                  Voice(
                      0.25, [](double t) { return 50.0 + 90.0 * Decay(t, 30.0); },
                      [](double t, double p) { return Decay(t, 14.0) * std::sin(p); }),
                  gain);
    }
    void snare(double at, std::uint32_t seed, double gain = 0.3)
    {
        // The snare and the hat are both high-passed noise; the snare lasts longer and keeps more
        // of the lower range. The caller supplies the seed, so that successive hits can differ.
        sound.add(at * beat, HighPass(NoiseBurst(0.18, 22.0, seed), 900.0), gain, 0.1);
    }
    void hat(double at, std::uint32_t seed, double gain = 0.12)
    {
        sound.add(at * beat, HighPass(NoiseBurst(0.05, 70.0, seed), 6000.0), gain, 0.35);
    }
    // The length of one beat in seconds, 0.5 at 120 beats a minute, while `beats` is the number of
    // beats in a bar.
    double beat;
    int beats;
    Sound sound;
};

// Chord tones above a root: minor or major triads, as semitone steps.
struct Chord
{
    // A MIDI note number. With root 57 and `minor` set, the tones are 57, 60 and 64; as a major
    // chord the middle one is 61.
    int root;
    bool minor;
    int third() const { return root + (minor ? 3 : 4); }
    int fifth() const { return root + 7; }
};

// A melody over a chord progression: each bar takes a rhythm from `rhythms`
// and walks the chord's tones, stepping by the noise source's choice.
void Melody(Tune& tune, std::vector<Chord> const& chords, double startBar, int repeats,
            std::vector<std::vector<double>> const& rhythms, int octave, double (*timbre)(double),
            double gain, double pan, std::uint32_t seed)
{
    Noise choice(seed);
    // An index into the chord's five tones, starting at the fifth. It carries over from bar to
    // bar, so the melody moves on from its present height when the chord changes.
    int last = 2;
    for (int r = 0; r < repeats; ++r)
        for (size_t b = 0; b < chords.size(); ++b)
        {
            Chord const& c = chords[b];
            int const tones[] = {c.root, c.third(), c.fifth(), c.root + 12, c.third() + 12};
            // Adding r shifts the choice by one on each repeat, so a chord gets a different rhythm
            // the second time round. `rhythms` must not be empty, since its size is the divisor.
            std::vector<double> const& rhythm = rhythms[(b + r) % rhythms.size()];
            // Worked out afresh for each bar, so rounding in the note lengths does not build up.
            // The lengths of a rhythm should add up to the beats in a bar; a longer one would run
            // into the next bar.
            double at = (startBar + r * chords.size() + b) * tune.beats;
            for (double length : rhythm)
            {
                // Maps the noise from -1..1 to 0..3, rounds down and takes off 1, so -1, 0 and 1
                // are about equally likely. A value of 0.5 gives 2.25, then 2, then a step of 1.
                // The clamp below keeps the index within the five tones, so at either end an
                // outward step repeats the note.
                int const step = static_cast<int>(std::floor((choice.next() + 1.0) * 1.5)) - 1;
                last = std::max(0, std::min(4, last + step));
                // The note sounds for 95% of its length, which leaves a small gap between repeated
                // notes.
                tune.note(at, length * 0.95, tones[last] + octave, timbre, 3.0, gain, pan);
                at += length;
            }
        }
}

Sound PorchlarkTheme()
{
    // Spooky but cheerful: a minor key that turns to its bright major
    // dominant, a tick-tock beat, a harpsichord-like lead and a bouncing bass.
    std::vector<Chord> const chords = {{57, true}, {53, false}, {48, false}, {52, false},
                                       {57, true}, {50, true},  {52, false}, {57, true}};
    Tune tune(124, 16, 4);
    for (int bar = 0; bar < 16; ++bar)
    {
        Chord const& c = chords[bar % chords.size()];
        for (int beat = 0; beat < 4; ++beat)
        {
            double const at = bar * 4 + beat;
            // The bass alternates root and fifth an octave down, with the hat half a beat later.
            // On the second and fourth beats the organ adds the third of the chord.
            tune.note(at, 0.9, (beat % 2 ? c.fifth() : c.root) - 12, Triangle, 4.0, 0.55, -0.1);
            tune.hat(at + 0.5, 100 + bar * 4 + beat, beat % 2 ? 0.08 : 0.12);
            if (beat % 2 == 1)
                tune.note(at, 0.45, c.third(), Organ, 6.0, 0.12, 0.4);
        }
        tune.kick(bar * 4);
        tune.kick(bar * 4 + 2, 0.45);
    }
    std::vector<std::vector<double>> const rhythms = {
        {1, 0.5, 0.5, 1, 1}, {0.5, 0.5, 0.5, 0.5, 2}, {1.5, 0.5, 1, 1}, {0.5, 0.5, 1, 0.5, 0.5, 1}};
    // Two passes over eight chords cover the sixteen bars of the backing. Changing the number of
    // bars or chords calls for a matching change in the repeats.
    Melody(tune, chords, 0, 2, rhythms, 12, Reed, 0.28, 0.15, 2024);
    tune.sound.normalise(0.85);
    tune.sound.fadeEnds(0.05);
    return tune.sound;
}

Sound UnderTheSea()
{
    // The match-end tune: a lilting waltz of steel-drum-like bells over a
    // rolling bass.
    std::vector<Chord> const chords = {{53, false}, {58, false}, {48, false}, {53, false},
                                       {50, true},  {58, false}, {48, false}, {53, false}};
    Tune tune(150, 16, 3);
    for (int bar = 0; bar < 16; ++bar)
    {
        Chord const& c = chords[bar % chords.size()];
        double const at = bar * 3;
        // The bass plays the root on the first beat, louder, and the fifth and third on the other
        // two, which gives the waltz its weight on one.
        tune.note(at, 1.0, c.root - 12, Sine, 3.0, 0.6, 0.0);
        tune.note(at + 1, 0.9, c.fifth() - 12, Sine, 4.0, 0.35, 0.0);
        tune.note(at + 2, 0.9, c.third() - 12, Sine, 4.0, 0.35, 0.0);
        tune.hat(at + 1, 300 + bar, 0.07);
        tune.hat(at + 2, 400 + bar, 0.07);
    }
    std::vector<std::vector<double>> const rhythms = {
        {1, 1, 1}, {1.5, 0.5, 1}, {0.5, 0.5, 1, 1}, {2, 1}};
    Melody(tune, chords, 0, 2, rhythms, 12, Bell, 0.3, -0.25, 77);
    tune.sound.normalise(0.85);
    tune.sound.fadeEnds(0.05);
    return tune.sound;
}

Sound Vizidazav()
{
    // Rockabilly: a twelve-bar shuffle with a walking slap bass, a backbeat
    // and a twangy lead.
    std::vector<Chord> const chords = {{52, false}, {52, false}, {52, false}, {52, false},
                                       {57, false}, {57, false}, {52, false}, {52, false},
                                       {59, false}, {57, false}, {52, false}, {59, false}};
    Tune tune(168, 24, 4);
    // The off-beat comes two thirds of the way through a beat, not halfway, which makes the
    // shuffle. The rhythms below use the same value, so the lead and the hat swing together.
    double const swing = 2.0 / 3.0;
    for (int bar = 0; bar < 24; ++bar)
    {
        Chord const& c = chords[bar % chords.size()];
        // Root, third, fifth and sixth, one for each beat of the bar.
        int const walk[] = {c.root, c.third(), c.fifth(), c.root + 9};
        for (int beat = 0; beat < 4; ++beat)
        {
            double const at = bar * 4 + beat;
            tune.note(at, 0.8, walk[beat] - 12, Triangle, 5.0, 0.55, -0.15);
            tune.hat(at, 500 + bar * 8 + beat, 0.08);
            tune.hat(at + swing, 600 + bar * 8 + beat, 0.06);
            if (beat % 2 == 1)
                tune.snare(at, 700 + bar * 4 + beat, 0.28);
            else
                tune.kick(at, 0.5);
        }
    }
    std::vector<std::vector<double>> const rhythms = {
        {swing, 1 - swing, swing, 1 - swing, 2}, {1, swing, 1 - swing, 1, 1}, {0.5, 0.5, 1, 2}};
    Melody(tune, chords, 0, 2, rhythms, 12, Brass, 0.22, 0.3, 1955);
    tune.sound.normalise(0.85);
    tune.sound.fadeEnds(0.05);
    return tune.sound;
}

Sound Rirododo()
{
    // Bouncy: a running arpeggio in a minor key over a four-on-the-floor beat.
    std::vector<Chord> const chords = {{50, true}, {46, false}, {48, false}, {45, false}};
    Tune tune(132, 20, 4);
    for (int bar = 0; bar < 20; ++bar)
    {
        Chord const& c = chords[bar % chords.size()];
        int const arp[] = {c.root, c.third(), c.fifth(), c.root + 12};
        // Eight half-beat steps run through the four chord tones twice a bar, jumping between left
        // and right on alternate steps.
        for (int step = 0; step < 8; ++step)
            tune.note(bar * 4 + step * 0.5, 0.45, arp[step % 4] + 12, Marimba, 7.0, 0.22,
                      step % 2 ? 0.4 : -0.4);
        for (int beat = 0; beat < 4; ++beat)
        {
            tune.kick(bar * 4 + beat, 0.5);
            tune.hat(bar * 4 + beat + 0.5, 800 + bar * 4 + beat, 0.1);
        }
        tune.note(bar * 4, 3.8, c.root - 12, Triangle, 1.0, 0.45, 0.0);
    }
    std::vector<std::vector<double>> const rhythms = {{2, 1, 1}, {1, 1, 2}, {1.5, 0.5, 2}};
    // The lead waits four bars, one round of the chords, and then plays four rounds, which ends it
    // at bar 20 with the backing.
    Melody(tune, chords, 4, 4, rhythms, 12, Reed, 0.25, 0.0, 321);
    tune.sound.normalise(0.85);
    tune.sound.fadeEnds(0.05);
    return tune.sound;
}

// A plain tone for the tests: `seconds` of a sine at `frequency`.
Sound Tone(double seconds, int channels, double frequency)
{
    // There is no normalise() or fadeEnds() here, so the length is exact and the level follows
    // from the gain: a mono tone peaks at 0.5. In stereo the pan makes the left channel louder,
    // about 0.61 against 0.35.
    Sound s(seconds, channels);
    s.add(0.0, Voice(seconds, Fixed(frequency), [](double, double p) { return std::sin(p); }), 0.5,
          channels == 2 ? -0.5 : 0.0);
    return s;
}

// --- the encoder --------------------------------------------------------------

std::vector<unsigned char> Encode(Sound const& sound, float quality)
{
    std::vector<unsigned char> out;
    vorbis_info info;
    // The setup runs from the info to the encoder state to the block, each relying on the one
    // before. The clearing at the end goes the other way and leaves the info until last, because
    // the encoder state refers to it.
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, sound.channels, kRate, quality) != 0)
    {
        std::fprintf(stderr, "vorbis_encode_init_vbr failed\n");
        std::exit(1);
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "porchlark make_sounds");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x504c524b);

    auto writePage = [&out](ogg_page const& page)
    {
        // Copies the page at once, because its pointers refer to memory of the stream that later
        // calls may reuse.
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // A Vorbis stream opens with three header packets in this order: identification, comment and
    // codebooks. Decoders need all of them before any sound.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces out a page even when it is not full, so that the first sound packet starts
    // on a page of its own, as the format requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage(page);

    size_t position = 0;
    bool ended = false;
    while (!ended)
    {
        // `position` does not pass the length, so the unsigned subtraction cannot wrap. One second
        // of mono gives 21 chunks of 1024 and one of 546; the next pass gets 0, which tells the
        // encoder that the input has ended. An empty sound reaches that on its first pass.
        size_t const n = std::min<size_t>(1024, sound.length() - position);
        if (n == 0)
            vorbis_analysis_wrote(&dsp, 0);
        else
        {
            // The encoder takes one separate float array per channel, so the second is touched for
            // stereo alone.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
            {
                buffer[0][i] = static_cast<float>(sound.left[position + i]);
                if (sound.channels == 2)
                    buffer[1][i] = static_cast<float>(sound.right[position + i]);
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            position += n;
        }
        // The encoder gathers input until it has a whole block, so one chunk may yield no block or
        // several. They have to be drained here before more input goes in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            // No packet is asked for here, because the block goes through the bitrate manager,
            // which hands out the finished packets below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                // A page comes out once enough packets have gathered or the last one has arrived.
                // The page marked as the end of the stream is what stops the outer loop.
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    writePage(page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage(page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Running sum of the bytes written by WriteBytes(). main() prints it before it writes the test
// fixtures, so the printed total covers the game's sounds alone.
size_t gTotal = 0;

void WriteBytes(std::string const& path, std::vector<unsigned char> const& bytes)
{
    // Binary mode keeps the bytes unchanged. fopen() does not create folders, so the target folder
    // has to exist already.
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    // An empty list skips the write and still leaves a file of zero bytes. On failure the whole
    // program ends with status 1, and the files written before it stay in place.
    if (!file ||
        (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()))
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(file);
    gTotal += bytes.size();
    std::printf("%8zu  %s\n", bytes.size(), path.c_str());
}

void Write(std::string const& path, Sound const& sound, float quality)
{
    WriteBytes(path, Encode(sound, quality));
}

} // namespace

int main(int argc, char** argv)
{
    // The optional first argument is the top of the tree; without it the paths are relative to the
    // current folder.
    std::string const root = argc > 1 ? std::string(argv[1]) + "/" : std::string();
    std::string const fx = root + "resources/audio/effects/";
    std::string const music = root + "resources/audio/music/";
    std::string const data = root + "tests/sound/data/";
    // Qualities on the scale of libvorbis, where a higher number spends more bits. The tunes last
    // from about 20 to 37 seconds, against two seconds or less for an effect, so the music setting
    // matters most for the total size.
    float const effectQuality = 0.3f;
    float const musicQuality = 0.0f;

    Write(fx + "bagofcoalhit.ogg", BagOfCoalHit(), effectQuality);
    Write(fx + "whoopiecushionhit.ogg", WhoopieCushionHit(), effectQuality);
    Write(fx + "snakecanhit.ogg", SnakeCanHit(), effectQuality);
    Write(fx + "whippersnapperhit.ogg", WhippersnapperHit(), effectQuality);
    Write(fx + "creampiehit.ogg", CreamPieHit(), effectQuality);
    Write(fx + "dropoff.ogg", DropOff(), effectQuality);
    Write(fx + "collectitem.ogg", CollectItem(), effectQuality);
    Write(fx + "collectgolditem.ogg", CollectGoldItem(), effectQuality);
    Write(fx + "winround.ogg", WinRound(), effectQuality);
    Write(fx + "runoutofboost.ogg", RunOutOfBoost(), effectQuality);
    Write(fx + "knockontot.ogg", KnockOnTot(), effectQuality);
    Write(fx + "trick.ogg", Trick(), effectQuality);
    Write(fx + "treat.ogg", Treat(), effectQuality);
    Write(fx + "collectlastitem.ogg", CollectLastItem(), effectQuality);
    Write(fx + "othercollectlastitem.ogg", OtherCollectLastItem(), effectQuality);
    Write(fx + "searchsequencefail.ogg", SearchSequenceFail(), effectQuality);
    Write(fx + "gamestart.ogg", GameStart(), effectQuality);
    Write(fx + "countdownchange.ogg", CountdownChange(), effectQuality);
    Write(fx + "pickupgag.ogg", PickUpGag(), effectQuality);
    for (int i = 0; i < 9; ++i)
        Write(fx + "searchsequence" + std::to_string(i) + ".ogg", SearchSequenceNote(i),
              effectQuality);

    Write(music + "PorchlarkTheme.ogg", PorchlarkTheme(), musicQuality);
    Write(music + "UnderTheSea.ogg", UnderTheSea(), musicQuality);
    Write(music + "Vizidazav.ogg", Vizidazav(), musicQuality);
    Write(music + "Rirododo2.0.ogg", Rirododo(), musicQuality);
    std::printf("%8zu  bytes of game sound\n", gTotal);

    // Test fixtures: exact lengths, one and two channels, a stream with no
    // samples, a stream cut short, an empty file and one that is not Ogg.
    Write(data + "tone_mono.ogg", Tone(1.0, 1, 440.0), 0.0f);
    Write(data + "tone_stereo.ogg", Tone(0.5, 2, 660.0), 0.0f);
    // Goes through the encoder like the others, so the file has the full headers and a proper end
    // but no samples.
    Write(data + "noaudio.ogg", Sound(0.0, 1), 0.0f);
    // Noise fills many pages, so that the cut leaves whole pages of sound.
    Sound hiss(3.0, 1);
    hiss.add(0.0, LowPass(NoiseBurst(3.0, 0.0, 99), 3000.0), 0.5);
    std::vector<unsigned char> longer = Encode(hiss, 0.0f);
    // Keeps the first three quarters of the bytes, so 40000 become 30000. The headers at the front
    // survive, while the closing page that marks the end of the stream is lost.
    longer.resize(longer.size() * 3 / 4);
    WriteBytes(data + "truncated.ogg", longer);
    WriteBytes(data + "empty.ogg", {});
    std::string const text = "This is a text file, not an Ogg Vorbis stream.\n";
    // The range covers just the characters of the text, without a terminating zero.
    WriteBytes(data + "notogg.ogg", std::vector<unsigned char>(text.begin(), text.end()));
    return 0;
}
