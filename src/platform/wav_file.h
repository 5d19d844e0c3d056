// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// PCM WAV files read through libsndfile, and their conversion to the
// mixer's device format (kDeviceRate, stereo, float samples in -1..1).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/zeroed.h"

struct sf_private_tag;  // libsndfile's SNDFILE

namespace polmea {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;

// An open WAV file: PCM, 8 to 32 bits, mono or stereo, with at least one frame.
class WavFile {
 public:
  WavFile() = default;
  ~WavFile();
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  // Opens `path`; on failure returns why in plain words ("it is not a WAV
  // file") and stays closed.
  std::string Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  // The file's own format.
  int SampleRate() const { return rate_; }
  int BlockAlign() const { return blockAlign_; }
  int64_t Frames() const { return frames_; }
  int Channels() const { return channels_; }
  // Bytes of one sample of one channel (1 to 4).
  int SampleBytes() const { return channels_ > 0 ? blockAlign_ / channels_ : 0; }

  // Reads up to `count` frames from frame `start` as stereo floats (a mono
  // file plays on both sides). Returns the frames read; fewer at the end of
  // the data or on a read error.
  int64_t Read(int64_t start, int64_t count, float* stereo);
  // The same with the file's own channels (a mono file gives one sample a
  // frame), as floats or as 16-bit samples: for a file of 8 or 16 bits each
  // of these is exactly the float sample times 32768 (see ShortToFloat).
  int64_t ReadAsStored(int64_t start, int64_t count, float* frames);
  int64_t ReadAsStored(int64_t start, int64_t count, int16_t* frames);

  // Frames read and seeks made since the file was opened.
  int64_t FramesRead() const { return framesRead_; }
  int64_t Seeks() const { return seeks_; }

 private:
  sf_private_tag* file_ = nullptr;
  int rate_ = 0;
  int channels_ = 0;
  int blockAlign_ = 0;
  int64_t frames_ = 0;
  int64_t next_ = 0;  // the frame the next read without a seek returns
  int64_t framesRead_ = 0;
  int64_t seeks_ = 0;
  template <typename Sample>
  int64_t ReadStored(int64_t start, int64_t count, Sample* frames);

  std::vector<float> mono_;
};

// A 16-bit sample as the float the file's reader gives for it (a power of
// two apart, so that no bit is lost either way).
inline float ShortToFloat(int16_t s) { return static_cast<float>(s) * (1.0f / 32768.0f); }

// `count` frames of `channels` (1 or 2) interleaved samples as stereo floats
// in -1..1 (a mono frame plays on both sides).
void WidenToStereo(const int16_t* frames, int channels, size_t count, float* stereo);
void WidenToStereo(const float* frames, int channels, size_t count, float* stereo);

// A whole sound for the sound buffers, held as the file's own frames at the
// file's rate and converted to the device format as it is mixed: a mono
// voice at 22050 Hz takes an eighth of what its device frames would, and
// the conversion gives the very floats a whole conversion at load gave.
struct SoundClip {
  int rate = kDeviceRate;
  int channels = kDeviceChannels;
  // The file's frames, interleaved as stored, then one more that repeats the
  // last (the last frame interpolates towards itself rather than towards
  // silence). 16-bit samples for files of up to 16 bits (see ShortToFloat),
  // floats for 24- and 32-bit files; the other vector is empty.
  ZeroedVector<int16_t> shorts;
  ZeroedVector<float> floats;
  // The device frames the clip plays.
  size_t deviceFrames = 0;
  size_t frames() const { return deviceFrames; }
  // The clip's device frames [d0, d0 + count) as interleaved stereo floats.
  void Convert(int64_t d0, int64_t count, float* out) const;
};

// A clip of the interleaved `samples` (at least one frame) with `channels`
// channels at `rate`; the repeated last frame is added here.
std::shared_ptr<SoundClip> MakeClip(int rate, int channels, const std::vector<float>& samples);

// The longest effect or voice: clips are decoded whole into memory.
constexpr int kMaxClipSeconds = 300;

// Decodes `path` completely into a clip of its own frames. Returns
// the clip, or null with `error` set (also for a clip longer than
// kMaxClipSeconds).
std::shared_ptr<const SoundClip> DecodeClip(const std::filesystem::path& path, std::string& error);

// Rate conversion. Device frame d of a sound at `sourceRate` that starts at
// source frame `origin` sits at source time origin + d * sourceRate /
// kDeviceRate, computed in integers so that no drift builds up over a long
// track. Linear interpolation between neighbouring source frames.

// The source frames [first, last] that device frames [d0, d0 + count) need.
void SourceSpan(int64_t origin, int sourceRate, int64_t d0, int64_t count, int64_t& first, int64_t& last);

// Fills `count` stereo device frames from d0 on. `src` holds the stereo
// source frames from `srcFirst` on and covers SourceSpan of the range.
void ResampleStereo(const float* src, int64_t srcFirst, int64_t origin, int sourceRate, int64_t d0, int64_t count,
                    float* out);

// Device frames that play `sourceFrames` frames at `sourceRate`.
int64_t DeviceFrames(int64_t sourceFrames, int sourceRate);

}  // namespace polmea
