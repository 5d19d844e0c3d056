// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The software mixer: one streaming music player and four sound buffers,
// played through an AudioOutput (SDL2 on the desktop, the null output in
// headless runs and tests).
//
// Threads: every call but Render comes from the game's thread. Render runs on
// the output's thread (SDL's audio thread on the desktop) and only takes what
// the game thread has already decoded: the music's ring buffer is filled by
// RefillMusic and PlayMusic on the game thread, the sound buffers hold whole
// decoded clips (converted to the device's rate as they are mixed). One
// mutex guards what both sides touch, and it is never held while a file is
// read.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/wav_file.h"
#include "platform/zeroed.h"

namespace polmea {

class AudioOutput;

class Mixer {
 public:
  // The four sound buffers.
  static constexpr int kSeBuffer1 = 0;
  static constexpr int kSeBuffer2 = 1;
  static constexpr int kSeBuffer3 = 2;
  static constexpr int kVoiceBuffer = 3;
  static constexpr int kBufferCount = 4;
  // The music's ring buffer, in milliseconds of audio.
  static constexpr int kRingMs = 10000;
  // What a start puts into the ring; each refill then adds up to twice what
  // was played since the last, so that the ring runs a second ahead at the
  // start and the whole ring ahead ten seconds later, and a track that is
  // changed after a few seconds was not decoded ten seconds ahead.
  static constexpr int kStartLeadMs = 1000;
  // The volume scale: hundredths of a decibel of attenuation.
  static constexpr int32_t kVolumeFull = 0;
  static constexpr int32_t kVolumeSilent = -10000;

  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // --- The music stream ---
  // Closes what was open and opens `path`; `name` is the name the game gave
  // it. On failure returns why (see WavFile::Open) and nothing is open.
  std::string OpenMusic(const std::filesystem::path& path, const std::string& name);
  void CloseMusic();
  // The game's name of the open file, empty when none is open.
  const std::string& MusicName() const { return musicName_; }
  void SetMusicLooped(bool looped);
  bool MusicLooped() const { return looped_; }
  // Plays from the current position (fills kStartLeadMs of the ring first).
  void PlayMusic();
  // Stops and keeps the position.
  void StopMusic();
  bool MusicPlaying() const;
  // Position in bytes of the file's own format, from the start of its data:
  // what has been played, wrapped to the data for a looped stream.
  uint64_t MusicPosition() const;
  void SetMusicPosition(uint64_t bytes);
  // The open file's format (0 when none is open).
  int MusicBlockAlign() const { return wav_.BlockAlign(); }
  int MusicSamplesPerSec() const { return wav_.SampleRate(); }
  // Refuses (and returns false for) values outside kVolumeSilent..kVolumeFull,
  // leaving the volume as it was.
  bool SetMusicVolume(int32_t volume);
  int32_t MusicVolume() const { return volume_; }
  // Writes into the ring twice as much as has been played since the last
  // refill, as far as the ring has room; a stream that is not looped stops
  // here once its position reaches the end.
  void RefillMusic();
  // Frames of the open file read and seeks made since it was opened.
  int64_t MusicFramesRead() const { return wav_.FramesRead(); }
  int64_t MusicSeeks() const { return wav_.Seeks(); }

  // --- The sound buffers ---
  // Replaces buffer `b`'s sound (stopped, from its start); a null clip leaves
  // it empty.
  void LoadBuffer(int b, std::shared_ptr<const SoundClip> clip, const std::string& name);
  // Plays from the buffer's position, once or looped.
  void PlayBuffer(int b, bool looped);
  void StopBuffer(int b);
  bool BufferPlaying(int b) const;
  bool BufferLooped(int b) const;
  const std::string& BufferName(int b) const { return buffers_[b].name; }

  // --- The player's volumes ---
  // Percent, 0 to 100 (clamped), of music, effects (buffers 1 to 3), the
  // voice buffer, and all of them, multiplied with the game's own volume as
  // linear amplitude: 50 halves the samples, 100 leaves them exactly as
  // the game plays them. They apply from the next sample mixed.
  void SetPlayerVolumes(int music, int effects, int voices, int all);

  // --- The output side (any thread) ---
  // Mixes the next `frames` frames of interleaved stereo 16-bit samples at
  // kDeviceRate.
  void Render(int16_t* out, size_t frames);
  // Moves on by `frames` frames as Render does, producing no samples: every
  // position, loop, end and the ring's fill are what Render leaves, for an
  // output that nobody hears.
  void Skip(size_t frames);

  // Outputs say when they start and stop playing this mixer, so that a mixer
  // that goes away first detaches its output.
  // An output that attaches is heard.
  void AttachOutput(AudioOutput* output);
  void ReleaseOutput(AudioOutput* output);
  // Whether anything hears the samples (true until an output says it does
  // not). Unheard, the music's ring is filled and played as far as its
  // positions go, but the file is not read into it; heard again, a playing
  // track starts again from its position with its ring read afresh.
  void SetHeard(bool heard);

  // True the first time a failure with the file `name` is asked about: a file
  // that is missing or unplayable is reported once, however often the game
  // asks for it.
  bool FirstFailure(const std::string& name) { return reported_.insert(name).second; }

 private:
  struct Buffer {
    std::shared_ptr<const SoundClip> clip;
    size_t cursor = 0;  // frames
    bool playing = false;
    bool looped = false;
    std::string name;  // game thread only
  };

  int64_t PositionFrames() const;
  // Moves the stream's origin to `frame` with an empty ring; plays on from
  // there when it was playing.
  void Reanchor(int64_t frame);
  // Source frames [first, first + count) of the stream as it plays, in the
  // file's channels: wrapped when looped, silence beyond the end of the data
  // otherwise.
  template <typename Sample>
  void ReadSource(int64_t first, int64_t count, Sample* out);
  // Reads the stream's frames [from, to) (counted from the origin) into
  // their places in the ring.
  void ReadIntoRing(int64_t from, int64_t to);
  // Makes up to `frames` more device frames playable, as far as the ring has
  // room.
  void FillRing(size_t frames);
  // The ring's frames [first, first + count) as floats in -1..1.
  void RingSpan(int64_t first, int64_t count, float* out) const;

  mutable std::mutex mutex_;

  // Shared with Render, under mutex_. The ring holds the stream's own frames
  // at the file's rate, before any rate conversion: Render interpolates
  // them as it plays, so that a file at a low rate keeps only its own frames
  // and a file of 8 or 16 bits keeps 16-bit samples, which give back the
  // very floats the file's reader would. Device frames [played_, played_ +
  // ringFill_) are what can play; the stream's frames (counted from the
  // origin) up to ringEnd_ are read, and those from played_ * rate /
  // kDeviceRate on still needed: at most ringCapacity_ of them.
  ZeroedVector<int16_t> ringShort_;  // the file's channels interleaved; for files of up to 16 bits
  ZeroedVector<float> ringFloat_;    // the same for files of 24 and 32 bits
  int64_t ringCapacity_ = 0;         // source frames either holds
  int ringRate_ = 0;                 // the file's rate
  int ringChannels_ = 0;             // and its channels
  int64_t ringEnd_ = 0;
  size_t ringFrames_ = 0;  // kRingMs of device frames
  size_t ringFill_ = 0;
  std::vector<float> renderSource_;  // Render's source span as floats
  bool playing_ = false;
  float gain_ = 1.0f;
  float musicPlayerGain_ = 1.0f;                 // the player's music and all
  float bufferGain_[kBufferCount] = {1, 1, 1, 1};  // the player's effects or voices, and all
  int64_t played_ = 0;  // device frames taken from the ring since the origin
  Buffer buffers_[kBufferCount];

  // The game thread's own.
  WavFile wav_;
  std::string musicName_;
  bool looped_ = false;
  bool anchorLooped_ = false;  // looped_ when the ring's content was made
  int64_t origin_ = 0;         // source frame at which the ring's content starts
  int64_t written_ = 0;        // device frames made playable since the origin
  int64_t refilledAt_ = 0;     // played_ at the last refill
  int32_t volume_ = kVolumeFull;
  bool heard_ = true;
  std::set<std::string> reported_;
  AudioOutput* output_ = nullptr;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Plays what `mixer` produces until detached or destroyed.
  virtual void Attach(Mixer& mixer) = 0;
  // Stops playing the mixer (silence from then on).
  virtual void Detach() {}
  // The host's clock moved on by `ms` milliseconds. A device keeps its own
  // time and ignores this; the null output consumes that much audio.
  virtual void Advance(uint32_t ms) { (void)ms; }
};

// Consumes samples at the pace of a clock it is told about, so that positions
// and track ends behave as with a device. It mixes them (and keeps their
// peak) or, where nothing would hear them, only moves the mixer on.
class NullAudioOutput : public AudioOutput {
 public:
  enum class Mode { Mix, Skip };
  explicit NullAudioOutput(Mode mode = Mode::Mix) : mode_(mode) {}
  ~NullAudioOutput() override;
  NullAudioOutput(const NullAudioOutput&) = delete;
  NullAudioOutput& operator=(const NullAudioOutput&) = delete;

  void Attach(Mixer& mixer) override;
  void Detach() override;
  // Consumes exactly the frames that kDeviceRate gives the clock's total
  // time, so that fractions of a frame per millisecond never drift.
  void Advance(uint32_t ms) override;

  uint64_t FramesConsumed() const { return frames_; }
  // The highest absolute sample mixed since the last ResetPeak (0 when
  // skipping).
  int Peak() const { return peak_; }
  void ResetPeak() { peak_ = 0; }

 private:
  Mode mode_;
  Mixer* mixer_ = nullptr;
  uint64_t ms_ = 0;
  uint64_t frames_ = 0;
  int peak_ = 0;
  std::vector<int16_t> scratch_;
};

// The desktop's output: SDL2 audio, or, when no device can be opened, a null
// output that keeps time by the system clock (said once on standard error).
std::unique_ptr<AudioOutput> OpenDeviceAudio();

}  // namespace polmea
