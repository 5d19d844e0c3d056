// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flags (Flg, 1-based) that the engine itself reads or writes; every
// other flag belongs to the story.

namespace polmea {

inline constexpr int kFlgResult = 1;        // the pick of a choice or of the map
inline constexpr int kFlgPlace = 11;        // the current place code, shown as the place label
inline constexpr int kFlgMessage = 13;      // the message on screen, so that a save knows it
inline constexpr int kFlgMusicTrack = 15;   // the track the music command started
inline constexpr int kFlgMusicLoop = 16;
inline constexpr int kFlgMusicRewind = 17;
inline constexpr int kFlgPlaceOpenBase = 20;  // 20 + n: place n is open on the map
inline constexpr int kFlgDay = 130;         // the story's day, for the save captions

// The effect number and loop flag of sound-effect channel 1 .. 3: flags 31
// and 32, 33 and 34, 35 and 36.
constexpr int FlgEffectNumber(int channel) { return 29 + 2 * channel; }
constexpr int FlgEffectLoop(int channel) { return 30 + 2 * channel; }

}  // namespace polmea
