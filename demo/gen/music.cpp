// SPDX-License-Identifier: GPL-3.0-or-later
// Sixteen short melodies. Each track is eight bars over a chord progression:
// a two-bar motif that comes back in bars 5 and 6, and a cadence in bar 8 that
// leads back to bar 1. Notes are rendered on a ring buffer, so the tails of
// the last notes sound over the start of the loop, as they do when it plays.

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <thread>

#include "audio.h"

namespace demo {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

enum class Voice { Piano, Bell, Flute, Pad, Pluck, Bass };
enum class Style { Arpeggio, Pad, Waltz, Upbeat, Walking, MusicBox };

// One row holds what RenderTrack needs to build a loop. Both the tune and the accompaniment's
// noise draw from seed, so changing it rewrites the melody even if the other fields stay the same.
struct Track {
  int bpm;
  int root;  // MIDI note of the key's tonic, melody octave (bells sit lower: their
             // overtones must stay under half the sample rate)
  bool minor;
  // Degree 0 is the chord on the tonic and 4 the one on the fifth step; RenderTrack and Melody
  // both add 0, 2 and 4 to it for the triad.
  std::array<int, 8> chords;  // scale degree 0..6 of each bar's chord
  Voice lead;
  Style style;
  uint32_t seed;
};

// clang-format off
constexpr std::array<Track, 16> kTracks{{
    {92,  65, false, {0, 4, 5, 3, 0, 4, 3, 4}, Voice::Bell,  Style::Arpeggio, 1},   // はじまりの噴水
    {112, 72, false, {0, 3, 4, 0, 5, 3, 1, 4}, Voice::Flute, Style::Arpeggio, 2},   // 朝のひかり
    {128, 67, false, {0, 5, 3, 4, 0, 5, 1, 4}, Voice::Piano, Style::Upbeat, 3},     // 駅前ロータリー
    {100, 74, false, {0, 4, 5, 2, 3, 0, 3, 4}, Voice::Flute, Style::Walking, 4},    // ふたりの歩幅
    {96,  57, true,  {0, 0, 5, 4, 0, 0, 5, 4}, Voice::Piano, Style::Pad, 5},        // ざわめき
    {88,  63, false, {0, 3, 0, 3, 5, 3, 4, 4}, Voice::Bell,  Style::Pad, 6},        // 水のうた
    {96,  70, false, {0, 5, 3, 4, 0, 5, 3, 4}, Voice::Flute, Style::Arpeggio, 7},   // 夕焼け通り
    {120, 72, false, {0, 5, 1, 4, 0, 5, 3, 4}, Voice::Piano, Style::Upbeat, 8},     // ミナのテーマ
    {108, 77, false, {0, 3, 4, 0, 5, 1, 4, 4}, Voice::Flute, Style::Waltz, 9},      // おだやかな午後
    {96,  64, true,  {0, 5, 2, 6, 0, 5, 3, 4}, Voice::Bell,  Style::Arpeggio, 10},  // ソラのテーマ
    {96,  74, true,  {0, 3, 6, 2, 5, 3, 4, 4}, Voice::Piano, Style::Pad, 11},       // ひみつの約束
    {104, 67, false, {0, 2, 3, 4, 0, 2, 3, 4}, Voice::Pluck, Style::Walking, 12},   // 雨あがり
    {88,  64, false, {5, 3, 0, 4, 5, 3, 1, 4}, Voice::Bell,  Style::Pad, 13},       // 星をかぞえて
    {100, 69, false, {0, 4, 5, 2, 3, 0, 1, 4}, Voice::Bell,  Style::MusicBox, 14},  // 思い出の箱
    {92,  72, false, {3, 4, 2, 5, 1, 4, 0, 4}, Voice::Flute, Style::Arpeggio, 15},  // エピローグ
    {136, 70, false, {0, 3, 4, 0, 0, 3, 4, 4}, Voice::Pluck, Style::Upbeat, 16},    // おまけの小品
}};
// clang-format on

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};

// A xorshift generator: the same seed gives the same numbers, so a track comes out alike on each
// run. The state must not be zero, since xorshift would then stay at zero; the multiply and xor
// spread small neighbouring seeds far apart.
struct Dice {
  uint32_t s;
  explicit Dice(uint32_t seed) : s(seed * 2654435761u ^ 0x9e3779b9u) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  // Both ends are included: In(-2, 2) takes the remainder by 5, 0 to 4, and shifts it to -2 to 2.
  // hi must not be below lo.
  int In(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
  // The low 24 bits over 2^24, so 0 can occur and 1 cannot.
  double Unit() { return (Next() & 0xffffff) / double(0x1000000); }
};

// Equal temperament around A4: note 69 gives 440 Hz and 81, an octave up, gives 880 Hz.
double Hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A ring of samples: writes past the end come round to the start.
struct Ring {
  std::vector<float> s;
  // The second remainder brings negative positions into range too: with ten samples, 12 lands on 2
  // and -3 on 7. Samples are summed, so notes may overlap freely. The ring must have its size
  // before the first call.
  void Add(long i, double v) {
    long n = static_cast<long>(s.size());
    s[static_cast<size_t>(((i % n) + n) % n)] += static_cast<float>(v);
  }
};

// Mixes one note into the ring. seconds is how long the note is held; the voice's tail is added to
// that for its ringing out. Only the pluck draws from dice, so a pluck note shifts the random
// numbers that later plucks and drums get.
void Note(Ring& ring, long start, double midi, double seconds, Voice voice, double gain, Dice& dice) {
  const double rate = kMusicRate;
  const double f = Hz(midi);
  double tail = 0;
  switch (voice) {
    case Voice::Piano: tail = 0.9; break;
    case Voice::Bell: tail = 1.8; break;
    case Voice::Flute: tail = 0.12; break;
    case Voice::Pad: tail = 0.5; break;
    case Voice::Pluck: tail = 0.8; break;
    case Voice::Bass: tail = 0.15; break;
  }
  const long total = static_cast<long>((seconds + tail) * rate);
  // Karplus-Strong string for the pluck.
  std::vector<double> line;
  if (voice == Voice::Pluck) {
    // The line holds about one period of the note, cut to a whole number of samples, and its
    // initial noise is the pluck itself. At least two cells are kept so that a cell has a
    // neighbour to be averaged with.
    line.resize(static_cast<size_t>(std::max(2.0, rate / f)));
    for (double& x : line) x = dice.Unit() * 2 - 1;
  }
  size_t pos = 0;
  // Piano partials fade faster the higher they are; kept as running factors.
  double partial[7], fade[7];
  // Partials are counted from 1. Each loses exp(-1.2h) per second on top of the common exp(-2.6t),
  // so the first fades at 3.8 per second and the sixth at 9.8. Multiplying by a fixed factor per
  // sample saves an exp call in the inner loop.
  for (int h = 1; h <= 6; ++h) {
    partial[h] = 1.0 / std::pow(h, 1.6);
    fade[h] = std::exp(-h * 1.2 / rate);
  }
  for (long i = 0; i < total; ++i) {
    const double t = static_cast<double>(i) / rate;
    // Full level while the note is held, then a quick fade. Flute and bass use this one; piano and
    // pad have slower fades of their own, and the bell and pluck decay without regard to when the
    // note is let go.
    const double release = t < seconds ? 1.0 : std::exp(-(t - seconds) * 18.0);
    double v = 0;
    switch (voice) {
      case Voice::Piano: {
        double env = std::min(1.0, t / 0.004) * std::exp(-t * 2.6);
        for (int h = 1; h <= 6; ++h) {
          v += std::sin(kTwoPi * f * h * t) * partial[h];
          partial[h] *= fade[h];
        }
        v *= env * (t < seconds ? 1.0 : std::exp(-(t - seconds) * 6.0));
        break;
      }
      case Voice::Bell: {
        double env = std::min(1.0, t / 0.002) * std::exp(-t * 2.2);
        // Frequency modulation at 3.5 times the pitch gives overtones that are not whole
        // multiples, hence the metallic ring. The index falls from 2.2 to about 0.8 after 0.2 s,
        // so the strike is bright and the tail nearly a pure sine.
        double index = 2.2 * std::exp(-t * 5.0);
        v = std::sin(kTwoPi * f * t + index * std::sin(kTwoPi * f * 3.5 * t)) * env;
        break;
      }
      case Voice::Flute: {
        double env = std::min(1.0, t / 0.05) * release;
        double vib = 1 + 0.004 * std::sin(kTwoPi * 5.2 * t) * std::min(1.0, t / 0.3);
        v = (std::sin(kTwoPi * f * vib * t) + 0.18 * std::sin(2 * kTwoPi * f * vib * t)) * env;
        break;
      }
      case Voice::Pad: {
        double env = std::min(1.0, t / 0.35) * (t < seconds ? 1.0 : std::exp(-(t - seconds) * 8.0));
        // Three copies, 0.4 percent flat, true and sharp, beat slowly against each other. Odd
        // harmonics at 1/h² keep the sound mellow, and the division by 3 below makes up for the
        // three copies.
        for (double d : {-0.004, 0.0, 0.004})
          for (int h = 1; h <= 5; h += 2) v += std::sin(kTwoPi * f * (1 + d) * h * t) / (h * h);
        v *= env / 3.0;
        break;
      }
      case Voice::Pluck: {
        size_t next = (pos + 1) % line.size();
        // Averaging neighbours dulls the high partials first, as on a real string, and 0.996 makes
        // the whole die away. The result goes back into the line and is the input of the next trip
        // round.
        line[pos] = 0.5 * (line[pos] + line[next]) * 0.996;
        // The string may still be sounding when the loop ends, so the last 0.05 s ramp down to
        // zero and avoid a click.
        v = line[pos] * std::min(1.0, (seconds + tail - t) / 0.05);
        pos = next;
        break;
      }
      case Voice::Bass: {
        double env = std::min(1.0, t / 0.01) * (0.6 + 0.4 * std::exp(-t * 6)) * release;
        v = (std::sin(kTwoPi * f * t) + 0.3 * std::sin(2 * kTwoPi * f * t)) * env;
        break;
      }
    }
    ring.Add(start + i, v * gain);
  }
}

// Kind 0 is a kick, 1 a hat and anything else a snare. Hits wrap round the ring as notes do.
void Drum(Ring& ring, long start, int kind, double gain, Dice& dice) {
  const double rate = kMusicRate;
  if (kind == 0) {  // kick
    double phase = 0;
    for (long i = 0; i < static_cast<long>(0.25 * rate); ++i) {
      double t = static_cast<double>(i) / rate;
      // The pitch drops from 125 Hz towards 45 Hz. The phase is summed sample by sample because
      // the frequency keeps changing.
      phase += kTwoPi * (45 + 80 * std::exp(-t * 30)) / rate;
      ring.Add(start + i, std::sin(phase) * std::exp(-t * 14) * gain);
    }
  } else if (kind == 1) {  // hat
    double prev = 0;
    for (long i = 0; i < static_cast<long>(0.05 * rate); ++i) {
      double n = dice.Unit() * 2 - 1;
      // The difference between successive noise values removes the low end and leaves a hiss;
      // halving brings it back within -1 to 1.
      ring.Add(start + i, (n - prev) * 0.5 * std::exp(-(static_cast<double>(i) / rate) * 70) * gain);
      prev = n;
    }
  } else {  // snare
    for (long i = 0; i < static_cast<long>(0.14 * rate); ++i) {
      double t = static_cast<double>(i) / rate;
      double v = (dice.Unit() * 2 - 1) * 0.7 + std::sin(kTwoPi * 190 * t) * 0.5;
      ring.Add(start + i, v * std::exp(-t * 26) * gain);
    }
  }
}

// Melody of one track: per bar a list of (step, length in steps, pitch).
struct MelNote {
  // step counts from the start of the track, not of the bar: with eight steps to a bar, the third
  // bar begins at 16.
  int step, length;
  double midi;
};

// The pattern number wraps at the size of the set, seven for common time and four for a waltz, so
// callers may pass any number from 0 up. Each pattern starts on step 0.
std::vector<int> Rhythm(int pattern, int steps) {
  // Onsets within a bar on an eighth-note grid (6 steps for a waltz).
  static const std::vector<std::vector<int>> four = {
      {0, 2, 4, 6}, {0, 3, 4, 6}, {0, 2, 3, 4}, {0, 4, 5, 6}, {0, 1, 2, 4, 6}, {0, 2, 4, 5}, {0, 3, 6}};
  static const std::vector<std::vector<int>> three = {{0, 2, 4}, {0, 3, 4}, {0, 2, 3, 4}, {0, 4}};
  const auto& set = steps == 6 ? three : four;
  return set[static_cast<size_t>(pattern) % set.size()];
}

// Walks a line over the chords: strong beats land on chord tones, the others move by small steps.
// It has its own dice, so changes to the accompaniment leave the tune alone. The order of the
// draws matters; one more or one fewer changes all that follows.
std::vector<MelNote> Melody(const Track& tr, int steps, const std::array<int, 7>& scale) {
  Dice dice(tr.seed * 7919u + 17);
  auto degreeMidi = [&](int d) {  // scale degree, may go past an octave
    // Rounds down for negative degrees as well: -1 becomes octave -1, index 6, the note just below
    // the tonic, and 9 becomes octave 1, index 2.
    int oct = (d >= 0 ? d / 7 : (d - 6) / 7);
    int idx = d - oct * 7;
    return tr.root + 12 * oct + scale[static_cast<size_t>(idx)];
  };
  std::vector<MelNote> out;
  std::vector<std::vector<int>> barDegrees(8);
  int pA = dice.In(0, 6), pB = dice.In(0, 6), pC = dice.In(0, 6);
  int current = dice.In(2, 4);
  for (int bar = 0; bar < 8; ++bar) {
    int chord = tr.chords[static_cast<size_t>(bar)];
    std::vector<int> onsets;
    if (bar == 7) {
      onsets = steps == 6 ? std::vector<int>{0, 2} : std::vector<int>{0, 4};
    } else {
      // Bars 4 and 5, counted from 0, get the rhythms of bars 0 and 1, so the pitches copied below
      // fit their onsets. The last case is bar 3 alone, as bar 7 was handled above.
      int pattern = (bar % 4 == 0) ? pA : (bar % 4 == 1) ? pB : (bar % 4 == 2) ? pC : pB + 1;
      onsets = Rhythm(pattern, steps);
    }
    std::vector<int> degrees;
    if (bar == 4 || bar == 5) {
      // current is not touched here, so bar 6 carries on from where bar 3 ended.
      degrees = barDegrees[static_cast<size_t>(bar - 4)];  // the motif comes back
    } else {
      for (size_t k = 0; k < onsets.size(); ++k) {
        bool strong = onsets[k] == 0 || onsets[k] == steps / 2;
        if (strong) {
          // Nearest chord tone to where the line is.
          int best = current, bestDist = 99;
          for (int o = -7; o <= 14; o += 7)
            for (int t : {0, 2, 4}) {
              // Candidates rise in pitch, so on a tie the lower one stays. With the line on 3 and
              // chord 4, the tones in range are -1, 1, 4, 6, 8 and 11, and 4 wins at distance 1.
              int d = chord + t + o;
              if (std::abs(d - current) < bestDist && d >= -1 && d <= 11) {
                bestDist = std::abs(d - current);
                best = d;
              }
            }
          current = best;
        } else {
          int move = dice.In(-2, 2);
          // A zero would repeat the note, so it becomes a step up; the line thus leans upwards
          // until a chord tone or the clamp holds it.
          if (move == 0) move = 1;
          current = std::clamp(current + move, -1, 11);
        }
        degrees.push_back(current);
      }
      // The upper root is taken if it stays within the line's ceiling of 11: chord 4 ends on 11,
      // chord 5 on 5.
      if (bar == 7) degrees.back() = chord + 7 <= 11 ? chord + 7 : chord;  // rest on the chord's root
      if (degrees.size() != onsets.size()) degrees.resize(onsets.size(), current);
    }
    if (bar < 2) barDegrees[static_cast<size_t>(bar)] = degrees;
    for (size_t k = 0; k < onsets.size(); ++k) {
      // A note reaches to the next onset or the bar line, so none crosses into the next bar.
      int end = k + 1 < onsets.size() ? onsets[k + 1] : steps;
      out.push_back({bar * steps + onsets[k], end - onsets[k], double(degreeMidi(degrees[k % degrees.size()]))});
    }
  }
  return out;
}

// Mixes the lead, then the accompaniment, then the echo, and scales last so that the peak covers
// all of them.
std::vector<float> RenderTrack(const Track& tr) {
  const bool waltz = tr.style == Style::Waltz;
  const int steps = waltz ? 6 : 8;  // eighth notes per bar
  // The step is rounded to whole samples once and all positions are multiples of it, so the bars
  // cannot drift and the loop is exactly 8 bars long. At 120 bpm a step is a quarter of a second.
  const long stepLen = std::lround(kMusicRate * 60.0 / tr.bpm / 2);
  const double stepSec = double(stepLen) / kMusicRate;
  Ring ring;
  ring.s.assign(static_cast<size_t>(stepLen * steps * 8), 0.0f);
  const auto& scale = tr.minor ? kMinor : kMajor;
  Dice dice(tr.seed);
  // tone counts scale steps above the chord's root. With root 65 in major, chord 5, tone 4 and
  // octave -1, d is 9, which gives 65 + 0 + 4 = 69. degree and tone must not be negative.
  auto chordMidi = [&](int degree, int tone, int octave) {
    int d = degree + tone;
    return tr.root + 12 * (octave + d / 7) + scale[static_cast<size_t>(d % 7)];
  };
  // Lead.
  for (const MelNote& n : Melody(tr, steps, scale))
    Note(ring, n.step * stepLen, n.midi, n.length * stepSec * 0.92, tr.lead, 0.34, dice);
  // Accompaniment.
  for (int bar = 0; bar < 8; ++bar) {
    int c = tr.chords[static_cast<size_t>(bar)];
    long b0 = bar * steps * stepLen;
    double barSec = steps * stepSec;
    switch (tr.style) {
      case Style::Arpeggio:
        Note(ring, b0, chordMidi(c, 0, -2), barSec, Voice::Bass, 0.22, dice);
        for (int s = 0; s < steps; ++s) {
          // Scale steps above the chord's root; 7 is the root an octave up, which the call below
          // splits into tone 0 and one octave more. Eight entries suffice because only the waltz
          // has another bar length.
          static const int order[8] = {0, 2, 4, 7, 4, 2, 4, 2};
          int t = order[s];
          Note(ring, b0 + s * stepLen, chordMidi(c, t % 7, -1 + t / 7), stepSec * 1.5,
               tr.lead == Voice::Flute ? Voice::Pluck : Voice::Piano, 0.12, dice);
        }
        break;
      case Style::Pad:
        Note(ring, b0, chordMidi(c, 0, -2), barSec, Voice::Bass, 0.2, dice);
        for (int t : {0, 2, 4}) Note(ring, b0, chordMidi(c, t, -1), barSec * 0.98, Voice::Pad, 0.1, dice);
        for (int s = 0; s < steps; s += 2) Note(ring, b0 + s * stepLen, chordMidi(c, 0, -2), stepSec * 0.5, Voice::Bass, 0.08, dice);
        break;
      case Style::Waltz:
        // Six eighths make three beats: the bass takes the first, the chords at steps 2 and 4 the
        // other two.
        Note(ring, b0, chordMidi(c, 0, -2), stepSec * 1.8, Voice::Bass, 0.24, dice);
        for (int beat : {2, 4})
          for (int t : {0, 2, 4}) Note(ring, b0 + beat * stepLen, chordMidi(c, t, -1), stepSec * 1.4, Voice::Piano, 0.07, dice);
        break;
      case Style::Upbeat:
        // Bass alternates root and fifth on the beat, with kick and snare taking turns; chords and
        // hat fall on the eighths between.
        for (int beat = 0; beat < 4; ++beat) {
          Note(ring, b0 + beat * 2 * stepLen, chordMidi(c, beat % 2 ? 4 : 0, -2), stepSec * 1.6, Voice::Bass, 0.22, dice);
          for (int t : {0, 2, 4})
            Note(ring, b0 + (beat * 2 + 1) * stepLen, chordMidi(c, t, -1), stepSec * 0.8, Voice::Piano, 0.06, dice);
          Drum(ring, b0 + beat * 2 * stepLen, beat % 2 ? 2 : 0, 0.32, dice);
          Drum(ring, b0 + (beat * 2 + 1) * stepLen, 1, 0.18, dice);
        }
        break;
      case Style::Walking:
        for (int beat = 0; beat < 4; ++beat) {
          static const int walk[4] = {0, 2, 4, 5};
          Note(ring, b0 + beat * 2 * stepLen, chordMidi(c, walk[beat], -2), stepSec * 1.8, Voice::Bass, 0.22, dice);
        }
        for (int t : {0, 2, 4}) Note(ring, b0 + 2 * stepLen, chordMidi(c, t, -1), stepSec * 1.5, Voice::Pluck, 0.08, dice);
        for (int t : {0, 2, 4}) Note(ring, b0 + 6 * stepLen, chordMidi(c, t, -1), stepSec * 1.5, Voice::Pluck, 0.08, dice);
        break;
      case Style::MusicBox:
        for (int s = 0; s < steps; ++s) {
          static const int order[8] = {0, 4, 2, 4, 7, 4, 2, 4};
          int t = order[s];
          Note(ring, b0 + s * stepLen, chordMidi(c, t % 7, -1 + t / 7), stepSec * 2, Voice::Bell, 0.09, dice);
        }
        break;
    }
  }
  // A short echo, folded round the ring like everything else.
  std::vector<float> dry = ring.s;
  const long n = static_cast<long>(dry.size());
  const long delay = std::lround(0.19 * kMusicRate);
  // The three taps come in at 0.28, 0.126 and about 0.057. They read the dry copy, so an echo is
  // not echoed again, and the first samples take theirs from the end of the loop.
  double g = 0.28;
  for (int tap = 1; tap <= 3; ++tap, g *= 0.45)
    for (long i = 0; i < n; ++i) ring.s[static_cast<size_t>(i)] += static_cast<float>(g * dry[static_cast<size_t>(((i - tap * delay) % n + n) % n)]);
  // The tiny floor keeps a silent ring from dividing by zero.
  float peak = 1e-6f;
  for (float v : ring.s) peak = std::max(peak, std::abs(v));
  for (float& v : ring.s) v = v / peak * 0.7f;
  return ring.s;
}

}  // namespace

// Writes mono 16-bit samples. On failure it fills error and returns false; the handle is closed
// whether or not the write succeeded.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate, std::string& error) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  // Works on a copy, so the caller's samples stay as they are while values beyond full scale are
  // cut to it.
  std::vector<float> clipped(samples);
  for (float& v : clipped) v = std::clamp(v, -1.0f, 1.0f);
  sf_count_t n = static_cast<sf_count_t>(clipped.size());
  bool ok = sf_write_float(f, clipped.data(), n) == n;
  sf_close(f);
  if (!ok) error = "cannot write " + path;
  return ok;
}

bool AddMusic(const std::string& soundDir, std::string& error) {
  // The tracks are independent; render them side by side.
  std::vector<std::vector<float>> rendered(kTracks.size());
  std::vector<std::thread> workers;
  const size_t threads = 4;
  // Worker 1 renders tracks 1, 5, 9 and 13, and so on. The vector has its full size beforehand and
  // no two workers share an element, so no lock is needed. w is captured by value because the loop
  // goes on changing it.
  for (size_t w = 0; w < threads; ++w)
    workers.emplace_back([&, w] {
      for (size_t k = w; k < kTracks.size(); k += threads) rendered[k] = RenderTrack(kTracks[k]);
    });
  // All workers must be done before the files are written from their results.
  for (auto& t : workers) t.join();
  for (size_t k = 0; k < kTracks.size(); ++k) {
    char name[32];
    // Numbers follow the table's order from 01, so moving a row renames its track.
    std::snprintf(name, sizeof name, "/M%02zu.wav", k + 1);
    if (!WriteWav(soundDir + name, rendered[k], kMusicRate, error)) return false;
  }
  return true;
}

}  // namespace demo
