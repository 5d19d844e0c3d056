// SPDX-License-Identifier: GPL-3.0-or-later
// The story's sound effects. The two that the story loops (birds, water) are
// built on a ring like the music, so that they loop without a click.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>

#include "audio.h"

namespace demo {

namespace {

constexpr double kRate = kEffectRate;
constexpr double kTwoPi = 2 * std::numbers::pi;

struct Noise {
  uint32_t s;
  explicit Noise(uint32_t seed) : s(seed | 1) {}
  double Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return (s & 0xffffff) / double(0x800000) - 1.0;
  }
};

std::vector<float> Buffer(double seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

void AddAt(std::vector<float>& b, long i, double v, bool ring) {
  long n = static_cast<long>(b.size());
  if (ring) i = ((i % n) + n) % n;
  if (i >= 0 && i < n) b[static_cast<size_t>(i)] += static_cast<float>(v);
}

void Normalise(std::vector<float>& b, float peak) {
  float m = 1e-6f;
  for (float v : b) m = std::max(m, std::abs(v));
  for (float& v : b) v = v / m * peak;
}

// Soft two-note chime: the game's first effect.
std::vector<float> Chime() {
  auto b = Buffer(0.7);
  for (int k = 0; k < 2; ++k) {
    double f = k ? 1975.5 : 1318.5;
    long start = static_cast<long>(k * 0.12 * kRate);
    for (long i = 0; i + start < static_cast<long>(b.size()); ++i) {
      double t = static_cast<double>(i) / kRate;
      AddAt(b, start + i, std::sin(kTwoPi * f * t + 1.5 * std::exp(-t * 8) * std::sin(kTwoPi * f * 2 * t)) *
                              std::min(1.0, t / 0.003) * std::exp(-t * 6), false);
    }
  }
  Normalise(b, 0.6f);
  return b;
}

// A train running in: rumbling noise that swells and fades, wheels on rail joints.
std::vector<float> Train() {
  auto b = Buffer(3.6);
  Noise n(7);
  double low = 0, low2 = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    low += 0.04 * (n.Next() - low);
    low2 += 0.08 * (low - low2);
    double swell = std::sin(std::numbers::pi * std::min(1.0, t / 3.6));
    b[i] = static_cast<float>(low2 * 6 * swell * swell);
  }
  for (double at = 0.3; at < 3.3; at += 0.42)
    for (double off : {0.0, 0.09}) {
      long s = static_cast<long>((at + off) * kRate);
      for (long i = 0; i < static_cast<long>(0.08 * kRate); ++i) {
        double t = static_cast<double>(i) / kRate;
        AddAt(b, s + i, std::sin(kTwoPi * 70 * t) * std::exp(-t * 50) * 0.5 * std::sin(std::numbers::pi * at / 3.6),
              false);
      }
    }
  Normalise(b, 0.8f);
  return b;
}

// Running water with small splashes, on a ring.
std::vector<float> Water() {
  auto b = Buffer(4.0);
  Noise n(11);
  double lp = 0, prev = 0;
  // Two passes so the filter has settled when the ring closes.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < b.size(); ++i) {
      double x = n.Next();
      lp += 0.25 * (x - lp);
      double hp = lp - prev;
      prev = lp;
      b[i] = static_cast<float>(hp * 0.9 + lp * 0.25);
    }
  Noise d(13);
  for (int k = 0; k < 70; ++k) {
    long s = static_cast<long>((d.Next() * 0.5 + 0.5) * static_cast<double>(b.size()));
    double f = 500 + (d.Next() * 0.5 + 0.5) * 1200;
    for (long i = 0; i < static_cast<long>(0.05 * kRate); ++i) {
      double t = static_cast<double>(i) / kRate;
      AddAt(b, s + i, std::sin(kTwoPi * f * (1 + 2 * t) * t) * std::exp(-t * 80) * 0.3, true);
    }
  }
  Normalise(b, 0.5f);
  return b;
}

// Birds in the morning, on a ring.
std::vector<float> Birds() {
  auto b = Buffer(6.0);
  Noise d(17);
  for (int call = 0; call < 9; ++call) {
    double at = (d.Next() * 0.5 + 0.5) * 6.0;
    int chirps = 2 + static_cast<int>((d.Next() * 0.5 + 0.5) * 3);
    double base = 2600 + d.Next() * 500;
    for (int c = 0; c < chirps; ++c) {
      long s = static_cast<long>((at + c * 0.11) * kRate);
      double phase = 0;
      for (long i = 0; i < static_cast<long>(0.07 * kRate); ++i) {
        double t = static_cast<double>(i) / kRate;
        phase += kTwoPi * (base + 1800 * t / 0.07) / kRate;
        AddAt(b, s + i, std::sin(phase) * std::sin(std::numbers::pi * t / 0.07) * 0.4, true);
      }
    }
  }
  Normalise(b, 0.45f);
  return b;
}

// The fountain bursting into life: a rush of noise that rises and settles.
std::vector<float> Burst() {
  auto b = Buffer(2.2);
  Noise n(19);
  double lp = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double cut = 0.05 + 0.5 * std::min(1.0, t / 0.4);
    lp += cut * (n.Next() - lp);
    double env = std::min(1.0, t / 0.15) * std::exp(-std::max(0.0, t - 0.5) * 2.2);
    b[i] = static_cast<float>(lp * env);
  }
  Normalise(b, 0.85f);
  return b;
}

// The phone buzzing twice on the pillow.
std::vector<float> Buzz() {
  auto b = Buffer(0.95);
  for (int k = 0; k < 2; ++k) {
    long s = static_cast<long>(k * 0.5 * kRate);
    for (long i = 0; i < static_cast<long>(0.36 * kRate); ++i) {
      double t = static_cast<double>(i) / kRate;
      double sq = std::sin(kTwoPi * 160 * t) > 0 ? 1.0 : -1.0;
      double env = std::min(1.0, t / 0.01) * std::min(1.0, (0.36 - t) / 0.02);
      AddAt(b, s + i, sq * 0.4 * env * (0.7 + 0.3 * std::sin(kTwoPi * 24 * t)), false);
    }
  }
  // Soften the square wave a little.
  double lp = 0;
  for (float& v : b) {
    lp += 0.3 * (v - lp);
    v = static_cast<float>(lp);
  }
  Normalise(b, 0.6f);
  return b;
}

// One footstep and the pause before the next: looped, it is a walk.
std::vector<float> Step() {
  auto b = Buffer(0.42);
  Noise n(23);
  for (size_t i = 0; i < static_cast<size_t>(0.2 * kRate); ++i) {
    double t = static_cast<double>(i) / kRate;
    b[i] = static_cast<float>(std::sin(kTwoPi * 90 * t) * std::exp(-t * 40) + n.Next() * 0.25 * std::exp(-t * 60));
  }
  Normalise(b, 0.6f);
  return b;
}

std::vector<float> Pop() {
  auto b = Buffer(0.14);
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    phase += kTwoPi * (600 + 4000 * t) / kRate;
    b[i] = static_cast<float>(std::sin(phase) * std::sin(std::numbers::pi * t / 0.14));
  }
  Normalise(b, 0.5f);
  return b;
}

}  // namespace

bool AddEffects(const std::string& soundDir, std::string& error) {
  const std::function<std::vector<float>()> effects[] = {Chime, Train, Water, Birds, Burst, Buzz, Step, Pop};
  for (size_t k = 0; k < std::size(effects); ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "/S%02zu.wav", k + 1);
    if (!WriteWav(soundDir + name, effects[k](), kEffectRate, error)) return false;
  }
  return true;
}

}  // namespace demo
