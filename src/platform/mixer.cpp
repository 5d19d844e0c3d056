// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mixer.h"

#include <algorithm>
#include <cmath>

namespace polmea {

namespace {

constexpr size_t kChunkFrames = 1024;

size_t RingFrames() { return static_cast<size_t>(int64_t{kDeviceRate} * Mixer::kRingMs / 1000); }

// Attenuation in hundredths of a decibel to a linear gain.
float GainOf(int32_t volume) { return static_cast<float>(std::pow(10.0, volume / 2000.0)); }

// The inner loops of the mix. At -O2 the compiler vectorises only loops of a
// fixed trip count, so each works in blocks of eight samples.
constexpr size_t kBlock = 8;

void AddScaled(float* __restrict dst, const float* __restrict src, size_t n, float gain) {
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock)
    for (size_t k = 0; k < kBlock; ++k) dst[i + k] += src[i + k] * gain;
  for (; i < n; ++i) dst[i] += src[i] * gain;
}

void Add(float* __restrict dst, const float* __restrict src, size_t n) {
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock)
    for (size_t k = 0; k < kBlock; ++k) dst[i + k] += src[i + k];
  for (; i < n; ++i) dst[i] += src[i];
}

// Clipped and rounded to the nearest 16-bit sample (by hand: lrintf is a
// library call per sample).
inline int16_t ToSample(float v) {
  float s = v * 32767.0f;
  s = s > 32767.0f ? 32767.0f : s;
  s = s < -32768.0f ? -32768.0f : s;
  return static_cast<int16_t>(static_cast<int32_t>(s + std::copysign(0.5f, s)));
}

void ToSamples(const float* __restrict acc, int16_t* __restrict out, size_t n) {
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock)
    for (size_t k = 0; k < kBlock; ++k) out[i + k] = ToSample(acc[i + k]);
  for (; i < n; ++i) out[i] = ToSample(acc[i]);
}

}  // namespace

Mixer::Mixer() : ringFrames_(RingFrames()) {}

Mixer::~Mixer() {
  if (AudioOutput* o = output_) {
    output_ = nullptr;
    o->Detach();
  }
}

void Mixer::AttachOutput(AudioOutput* output) {
  AudioOutput* old = output_;
  output_ = output;
  if (old && old != output) old->Detach();
  SetHeard(true);
}

void Mixer::SetHeard(bool heard) {
  if (heard == heard_) return;
  heard_ = heard;
  // The ring was only counted while nobody heard it: the music starts again
  // from where it stands, read from the file. The ring is empty meanwhile, so
  // an output already mixing plays silence rather than the unread ring.
  if (heard && MusicPlaying()) Reanchor(PositionFrames());
}

void Mixer::ReleaseOutput(AudioOutput* output) {
  if (output_ == output) output_ = nullptr;
}

// --- Music ---

std::string Mixer::OpenMusic(const std::filesystem::path& path, const std::string& name) {
  CloseMusic();
  std::string err = wav_.Open(path);
  if (!err.empty()) return err;
  musicName_ = name;
  // Device frames [d0, d0 + n) need source frames from d0 * rate / kDeviceRate
  // to (d0 + n - 1) * rate / kDeviceRate + 1: the ring's device frames need
  // at most this many, and Render's chunk a span's worth.
  const int rate = wav_.SampleRate();
  const int64_t capacity = static_cast<int64_t>(ringFrames_) * rate / kDeviceRate + 4;
  const size_t samples = static_cast<size_t>(capacity * wav_.Channels());
  ZeroedVector<int16_t> shorts;
  ZeroedVector<float> floats;
  if (wav_.SampleBytes() <= 2) shorts.resize(samples);
  else floats.resize(samples);
  std::vector<float> span(static_cast<size_t>(int64_t{kChunkFrames} * rate / kDeviceRate + 3) * 2);
  std::lock_guard lock(mutex_);
  ringShort_.swap(shorts);
  ringFloat_.swap(floats);
  renderSource_.swap(span);
  ringCapacity_ = capacity;
  ringRate_ = rate;
  ringChannels_ = wav_.Channels();
  return {};
}

void Mixer::CloseMusic() {
  StopMusic();
  wav_.Close();
  musicName_.clear();
  origin_ = written_ = 0;
  // The ring is the open file's: its memory goes with it.
  ZeroedVector<int16_t> shorts;
  ZeroedVector<float> floats;
  std::lock_guard lock(mutex_);
  ringShort_.swap(shorts);
  ringFloat_.swap(floats);
  ringCapacity_ = 0;
}

void Mixer::SetMusicLooped(bool looped) {
  if (looped == looped_) return;
  int64_t pos = PositionFrames();
  looped_ = looped;
  // What the ring holds was made for the old setting.
  if (MusicPlaying()) Reanchor(pos);
}

bool Mixer::MusicPlaying() const {
  std::lock_guard lock(mutex_);
  return playing_;
}

void Mixer::PlayMusic() {
  if (!wav_.IsOpen() || MusicPlaying()) return;
  {
    std::lock_guard lock(mutex_);
    ringFill_ = 0;
    ringEnd_ = 0;
    played_ = 0;
  }
  written_ = 0;
  refilledAt_ = 0;
  anchorLooped_ = looped_;
  FillRing(static_cast<size_t>(int64_t{kDeviceRate} * kStartLeadMs / 1000));
  std::lock_guard lock(mutex_);
  playing_ = true;
}

void Mixer::StopMusic() {
  if (!MusicPlaying()) return;
  int64_t pos = PositionFrames();
  {
    std::lock_guard lock(mutex_);
    playing_ = false;
    ringFill_ = 0;
    ringEnd_ = 0;
    played_ = 0;
  }
  origin_ = pos;
  written_ = 0;
}

void Mixer::Reanchor(int64_t frame) {
  bool wasPlaying = MusicPlaying();
  StopMusic();
  origin_ = frame;
  if (wasPlaying) PlayMusic();
}

int64_t Mixer::PositionFrames() const {
  if (!wav_.IsOpen()) return 0;
  int64_t played;
  {
    std::lock_guard lock(mutex_);
    played = played_;
  }
  int64_t pos = origin_ + played * wav_.SampleRate() / kDeviceRate;
  return anchorLooped_ ? pos % wav_.Frames() : std::min(pos, wav_.Frames());
}

uint64_t Mixer::MusicPosition() const {
  return static_cast<uint64_t>(PositionFrames()) * static_cast<uint64_t>(wav_.BlockAlign());
}

void Mixer::SetMusicPosition(uint64_t bytes) {
  if (!wav_.IsOpen()) return;
  int64_t frame = static_cast<int64_t>(bytes / static_cast<uint64_t>(wav_.BlockAlign()));
  Reanchor(std::min(frame, wav_.Frames()));
}

bool Mixer::SetMusicVolume(int32_t volume) {
  if (volume > kVolumeFull || volume < kVolumeSilent) return false;
  volume_ = volume;
  float gain = GainOf(volume);
  std::lock_guard lock(mutex_);
  gain_ = gain;
  return true;
}

void Mixer::SetPlayerVolumes(int music, int effects, int voices, int all) {
  auto part = [](int percent) { return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f; };
  const float whole = part(all);
  std::lock_guard lock(mutex_);
  musicPlayerGain_ = part(music) * whole;
  for (int b = 0; b < kBufferCount; ++b) bufferGain_[b] = part(b == kVoiceBuffer ? voices : effects) * whole;
}

template <typename Sample>
void Mixer::ReadSource(int64_t first, int64_t count, Sample* out) {
  const int64_t total = wav_.Frames();
  const int channels = wav_.Channels();
  while (count > 0) {
    int64_t at = anchorLooped_ ? first % total : first;
    int64_t want = at < total ? std::min(count, total - at) : count;
    int64_t got = at < total ? wav_.ReadAsStored(at, want, out) : 0;
    if (got < want) {
      // Past the end of a stream that does not loop, or a file that can no
      // longer be read: silence.
      std::fill(out + channels * got, out + channels * count, Sample{0});
      return;
    }
    first += got;
    count -= got;
    out += channels * got;
  }
}

void Mixer::ReadIntoRing(int64_t from, int64_t to) {
  while (from < to) {
    const int64_t slot = from % ringCapacity_;
    const int64_t n = std::min(to - from, ringCapacity_ - slot);
    if (!ringShort_.empty()) ReadSource(origin_ + from, n, ringShort_.data() + ringChannels_ * slot);
    else ReadSource(origin_ + from, n, ringFloat_.data() + ringChannels_ * slot);
    from += n;
  }
}

void Mixer::FillRing(size_t frames) {
  size_t free;
  {
    std::lock_guard lock(mutex_);
    free = std::min(frames, ringFrames_ - ringFill_);
  }
  if (free == 0) return;
  // The source frames the new device frames need, up to the one after the
  // last (the interpolation's), go straight into the ring; what was read
  // before, that frame included, is not read again.
  const int64_t written = written_ + static_cast<int64_t>(free);
  int64_t first, last;
  SourceSpan(0, ringRate_, written - 1, 1, first, last);
  // Decoding runs without the lock: only this thread adds to the ring, and
  // Render reads only frames before ringEnd_. Unheard, the frames are only
  // counted: nothing mixes them.
  if (heard_) ReadIntoRing(ringEnd_, last + 1);
  written_ = written;
  std::lock_guard lock(mutex_);
  ringEnd_ = last + 1;
  ringFill_ += free;
}

void Mixer::RingSpan(int64_t first, int64_t count, float* out) const {
  while (count > 0) {
    const int64_t slot = first % ringCapacity_;
    const int64_t n = std::min(count, ringCapacity_ - slot);
    const auto at = static_cast<size_t>(ringChannels_ * slot);
    if (!ringShort_.empty()) WidenToStereo(ringShort_.data() + at, ringChannels_, static_cast<size_t>(n), out);
    else WidenToStereo(ringFloat_.data() + at, ringChannels_, static_cast<size_t>(n), out);
    out += 2 * n;
    first += n;
    count -= n;
  }
}

void Mixer::RefillMusic() {
  if (!MusicPlaying()) return;
  int64_t played;
  {
    std::lock_guard lock(mutex_);
    played = played_;
  }
  FillRing(static_cast<size_t>(2 * (played - refilledAt_)));
  refilledAt_ = played;
  if (!anchorLooped_ && PositionFrames() >= wav_.Frames()) StopMusic();
}

// --- Sound buffers ---

void Mixer::LoadBuffer(int b, std::shared_ptr<const SoundClip> clip, const std::string& name) {
  buffers_[b].name = clip ? name : std::string();
  {
    std::lock_guard lock(mutex_);
    std::swap(buffers_[b].clip, clip);
    buffers_[b].cursor = 0;
    buffers_[b].playing = false;
  }
  // The old clip (now in `clip`) is freed here, outside the lock.
}

void Mixer::PlayBuffer(int b, bool looped) {
  std::lock_guard lock(mutex_);
  Buffer& buf = buffers_[b];
  if (!buf.clip) return;
  buf.looped = looped;
  buf.playing = true;
}

void Mixer::StopBuffer(int b) {
  std::lock_guard lock(mutex_);
  buffers_[b].playing = false;
}

bool Mixer::BufferPlaying(int b) const {
  std::lock_guard lock(mutex_);
  return buffers_[b].playing;
}

bool Mixer::BufferLooped(int b) const {
  std::lock_guard lock(mutex_);
  return buffers_[b].looped;
}

// --- Output ---

void Mixer::Render(int16_t* out, size_t frames) {
  float acc[kChunkFrames * 2];
  float part[kChunkFrames * 2];  // the music's or one buffer's frames, converted
  std::lock_guard lock(mutex_);
  while (frames > 0) {
    size_t n = std::min(frames, kChunkFrames);
    std::fill(acc, acc + 2 * n, 0.0f);

    if (playing_) {
      // A ring that ran dry (a refill later than all it held) plays silence
      // and does not move the position.
      const size_t take = std::min(n, ringFill_);
      if (take > 0) {
        int64_t first, last;
        SourceSpan(0, ringRate_, played_, static_cast<int64_t>(take), first, last);
        RingSpan(first, last - first + 1, renderSource_.data());
        ResampleStereo(renderSource_.data(), first, 0, ringRate_, played_, static_cast<int64_t>(take), part);
        AddScaled(acc, part, 2 * take, gain_ * musicPlayerGain_);
        ringFill_ -= take;
        played_ += static_cast<int64_t>(take);
      }
    }

    for (int b = 0; b < kBufferCount; ++b) {
      Buffer& buf = buffers_[b];
      if (!buf.playing) continue;
      const size_t length = buf.clip->frames();
      size_t done = 0;
      while (done < n && buf.playing) {
        size_t run = std::min(n - done, length - buf.cursor);
        buf.clip->Convert(static_cast<int64_t>(buf.cursor), static_cast<int64_t>(run), part);
        float* dst = acc + 2 * done;
        if (bufferGain_[b] == 1.0f) Add(dst, part, 2 * run);
        else AddScaled(dst, part, 2 * run, bufferGain_[b]);
        buf.cursor += run;
        done += run;
        if (buf.cursor == length) {
          buf.cursor = 0;
          if (!buf.looped) buf.playing = false;
        }
      }
    }

    ToSamples(acc, out, 2 * n);
    out += 2 * n;
    frames -= n;
  }
}

void Mixer::Skip(size_t frames) {
  std::lock_guard lock(mutex_);
  if (playing_) {
    const size_t take = std::min(frames, ringFill_);
    ringFill_ -= take;
    played_ += static_cast<int64_t>(take);
  }
  for (Buffer& buf : buffers_) {
    if (!buf.playing) continue;
    const size_t left = buf.clip->frames() - buf.cursor;
    if (buf.looped) {
      buf.cursor = (buf.cursor + frames) % buf.clip->frames();
    } else if (frames >= left) {
      buf.cursor = 0;
      buf.playing = false;
    } else {
      buf.cursor += frames;
    }
  }
}

// --- Null output ---

NullAudioOutput::~NullAudioOutput() { Detach(); }

void NullAudioOutput::Attach(Mixer& mixer) {
  NullAudioOutput::Detach();  // a subclass may hold its own lock around this call
  mixer_ = &mixer;
  mixer.AttachOutput(this);
  if (mode_ == Mode::Skip) mixer.SetHeard(false);
}

void NullAudioOutput::Detach() {
  if (Mixer* m = mixer_) {
    mixer_ = nullptr;
    m->ReleaseOutput(this);
  }
}

void NullAudioOutput::Advance(uint32_t ms) {
  ms_ += ms;
  uint64_t target = ms_ * kDeviceRate / 1000;
  size_t frames = static_cast<size_t>(target - frames_);
  frames_ = target;
  if (!mixer_) return;
  if (mode_ == Mode::Skip) {
    mixer_->Skip(frames);
    return;
  }
  scratch_.resize(kChunkFrames * 2);
  while (frames > 0) {
    size_t n = std::min(frames, kChunkFrames);
    mixer_->Render(scratch_.data(), n);
    for (size_t i = 0; i < 2 * n; ++i) peak_ = std::max(peak_, std::abs(int{scratch_[i]}));
    frames -= n;
  }
}

}  // namespace polmea
