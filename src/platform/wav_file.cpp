// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wav_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace polmea {

namespace {

// The rates a DirectSound buffer takes; content outside them was never
// playable, and absurd rates would make rate conversion blow up.
constexpr int kMinRate = 100;
constexpr int kMaxRate = 200000;

// Zero stands for every encoding not listed, floating point and compressed ones included; Open
// turns it into a refusal.
int BytesPerSample(int subtype) {
  switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
      return 1;
    case SF_FORMAT_PCM_16:
      return 2;
    case SF_FORMAT_PCM_24:
      return 3;
    case SF_FORMAT_PCM_32:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

WavFile::~WavFile() { Close(); }

// Safe to repeat, since file_ is null afterwards. The counters framesRead_ and seeks_ keep their
// values here; a successful Open sets them back.
void WavFile::Close() {
  if (file_) sf_close(file_);
  file_ = nullptr;
  rate_ = channels_ = blockAlign_ = 0;
  frames_ = next_ = 0;
}

// Returns an empty string on success, otherwise the reason as a clause. The file open before is
// closed even when the new one is refused, and the members are set only after every check has
// passed.
std::string WavFile::Open(const std::filesystem::path& path) {
  Close();
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return std::string("it is not a WAV file that can be read (") + sf_strerror(nullptr) + ")";
  // Until file_ takes the handle over, neither Close nor the destructor knows of it, so each
  // refusal has to close it here.
  auto refuse = [&](std::string why) {
    sf_close(f);
    return why;
  };
  int type = info.format & SF_FORMAT_TYPEMASK;
  if (type != SF_FORMAT_WAV && type != SF_FORMAT_WAVEX) return refuse("it is not a WAV file");
  int bytes = BytesPerSample(info.format & SF_FORMAT_SUBMASK);
  if (bytes == 0) return refuse("its sound is not 8- to 32-bit PCM");
  if (info.channels < 1 || info.channels > 2)
    return refuse("it has " + std::to_string(info.channels) + " channels; only mono and stereo can play");
  if (info.samplerate < kMinRate || info.samplerate > kMaxRate)
    return refuse("its sample rate of " + std::to_string(info.samplerate) + " Hz is outside " +
                  std::to_string(kMinRate) + " to " + std::to_string(kMaxRate) + " Hz");
  if (info.frames <= 0) return refuse("it holds no sound");
  file_ = f;
  rate_ = info.samplerate;
  channels_ = info.channels;
  blockAlign_ = bytes * info.channels;
  frames_ = info.frames;
  next_ = 0;
  framesRead_ = seeks_ = 0;
  return {};
}

namespace {

sf_count_t ReadInterleaved(SNDFILE* f, float* out, sf_count_t frames) { return sf_readf_float(f, out, frames); }
sf_count_t ReadInterleaved(SNDFILE* f, int16_t* out, sf_count_t frames) { return sf_readf_short(f, out, frames); }

}  // namespace

// Reads up to `count` frames in the file's own channel layout and returns how many came, 0 for a
// range that starts outside the file. next_ follows the library's read position, so consecutive
// reads need no seek.
template <typename Sample>
int64_t WavFile::ReadStored(int64_t start, int64_t count, Sample* frames) {
  if (!file_ || count <= 0 || start < 0 || start >= frames_) return 0;
  if (start != next_) {
    ++seeks_;
    if (sf_seek(file_, start, SEEK_SET) < 0) {
      // The position is unknown after a failed seek. As `start` is never negative here, -1 matches
      // no request and the next read seeks again.
      next_ = -1;
      return 0;
    }
    next_ = start;
  }
  sf_count_t got = ReadInterleaved(file_, frames, std::min(count, frames_ - start));
  if (got < 0) got = 0;
  next_ += got;
  framesRead_ += got;
  return got;
}

int64_t WavFile::Read(int64_t start, int64_t count, float* stereo) {
  if (channels_ == 2) return ReadStored(start, count, stereo);
  // Clamped to what is left in the file, so a huge `count` does not allocate for frames that
  // cannot come; the size is 0 when `start` lies past the end.
  mono_.resize(static_cast<size_t>(std::max<int64_t>(0, std::min(count, frames_ - start))));
  const int64_t got = ReadStored(start, count, mono_.data());
  for (int64_t i = 0; i < got; ++i) stereo[2 * i] = stereo[2 * i + 1] = mono_[static_cast<size_t>(i)];
  return got;
}

int64_t WavFile::ReadAsStored(int64_t start, int64_t count, float* frames) { return ReadStored(start, count, frames); }
int64_t WavFile::ReadAsStored(int64_t start, int64_t count, int16_t* frames) { return ReadStored(start, count, frames); }

// Rounds up, so a partly filled last device frame still counts: 3 source frames at twice the
// device rate make 2.
int64_t DeviceFrames(int64_t sourceFrames, int sourceRate) {
  return (sourceFrames * kDeviceRate + sourceRate - 1) / sourceRate;
}

// Both ends are inclusive. The extra 1 is the right-hand neighbour that interpolation reads: at
// half the device rate, origin 0, d0 = 3 and count = 4 need source frames 1 to 4.
void SourceSpan(int64_t origin, int sourceRate, int64_t d0, int64_t count, int64_t& first, int64_t& last) {
  first = origin + d0 * sourceRate / kDeviceRate;
  last = origin + (d0 + count - 1) * sourceRate / kDeviceRate + 1;
}

// `src` begins at source frame `srcFirst` and must cover the span SourceSpan gives for the same
// arguments; `out` takes 2 * count floats.
void ResampleStereo(const float* src, int64_t srcFirst, int64_t origin, int sourceRate, int64_t d0, int64_t count,
                    float* out) {
  if (sourceRate == kDeviceRate) {
    std::memcpy(out, src + 2 * (origin + d0 - srcFirst), static_cast<size_t>(count) * 2 * sizeof(float));
    return;
  }
  constexpr float kInv = 1.0f / static_cast<float>(kDeviceRate);
  int64_t num = d0 * sourceRate;
  int64_t idx = origin + num / kDeviceRate - srcFirst;
  int64_t rem = num % kDeviceRate;
  // The position moves on by a whole part and a remainder: no division per
  // frame, the same frames and fractions as one.
  const int64_t whole = sourceRate / kDeviceRate, part = sourceRate % kDeviceRate;
  // rem / kDeviceRate is the fraction between frame idx and the one after. At half the device rate
  // the fractions run 0, 0.5, 0, 0.5, and idx moves on at every second step. The following frame
  // is read even when the fraction is 0.
  for (int64_t k = 0; k < count; ++k) {
    const float* a = src + 2 * idx;
    float f = static_cast<float>(rem) * kInv;
    out[2 * k] = a[0] + (a[2] - a[0]) * f;
    out[2 * k + 1] = a[1] + (a[3] - a[1]) * f;
    idx += whole;
    rem += part;
    if (rem >= kDeviceRate) {
      rem -= kDeviceRate;
      ++idx;
    }
  }
}

namespace {

// Device frames converted in one go by SoundClip::Convert: their source span
// at the highest rate fits on the stack.
constexpr int64_t kConvertPiece = 256;
// The 3 covers the rounding of the span's start, the neighbour to the right and the inclusive end.
constexpr int64_t kConvertSpan = kConvertPiece * kMaxRate / kDeviceRate + 3;

// Reads the whole of `wav` as stored into `frames`, with room for the repeated
// last frame, and returns the frames read.
template <typename Sample>
int64_t ReadWhole(WavFile& wav, ZeroedVector<Sample>& frames) {
  const int channels = wav.Channels();
  frames.resize(static_cast<size_t>(wav.Frames() + 1) * static_cast<size_t>(channels));
  int64_t have = 0;
  while (have < wav.Frames()) {
    int64_t got = wav.ReadAsStored(have, std::min<int64_t>(wav.Frames() - have, 65536), frames.data() + have * channels);
    // A file that ends sooner than its header says gives a shorter clip, not an error.
    if (got <= 0) break;
    have += got;
  }
  // Interpolating at the last real frame needs one after it; a copy holds the level there.
  if (have > 0) std::copy_n(frames.data() + (have - 1) * channels, channels, frames.data() + have * channels);
  return have;
}

}  // namespace

void WidenToStereo(const int16_t* frames, int channels, size_t count, float* stereo) {
  if (channels == 2)
    for (size_t i = 0; i < 2 * count; ++i) stereo[i] = ShortToFloat(frames[i]);
  else
    for (size_t i = 0; i < count; ++i) stereo[2 * i] = stereo[2 * i + 1] = ShortToFloat(frames[i]);
}

void WidenToStereo(const float* frames, int channels, size_t count, float* stereo) {
  if (channels == 2) std::memcpy(stereo, frames, 2 * count * sizeof(float));
  else
    for (size_t i = 0; i < count; ++i) stereo[2 * i] = stereo[2 * i + 1] = frames[i];
}

// Works in pieces so that the stack buffer suffices, each starting from its absolute d0, so no
// rounding error builds up between them. The caller keeps d0 + count within deviceFrames; the last
// source frame touched is then at most the repeated one.
void SoundClip::Convert(int64_t d0, int64_t count, float* out) const {
  float span[kConvertSpan * 2];
  while (count > 0) {
    const int64_t n = std::min(count, kConvertPiece);
    int64_t first, last;
    SourceSpan(0, rate, d0, n, first, last);
    const auto at = static_cast<size_t>(first * channels), used = static_cast<size_t>(last - first + 1);
    if (!shorts.empty()) WidenToStereo(shorts.data() + at, channels, used, span);
    else WidenToStereo(floats.data() + at, channels, used, span);
    ResampleStereo(span, first, 0, rate, d0, n, out);
    d0 += n;
    count -= n;
    out += 2 * n;
  }
}

// `samples` is interleaved and must hold at least one whole frame, since its last frame is
// appended again for Convert to interpolate towards.
std::shared_ptr<SoundClip> MakeClip(int rate, int channels, const std::vector<float>& samples) {
  auto clip = std::make_shared<SoundClip>();
  clip->rate = rate;
  clip->channels = channels;
  clip->floats.assign(samples.begin(), samples.end());
  clip->floats.insert(clip->floats.end(), samples.end() - channels, samples.end());
  clip->deviceFrames = static_cast<size_t>(DeviceFrames(static_cast<int64_t>(samples.size()) / channels, rate));
  return clip;
}

std::shared_ptr<const SoundClip> DecodeClip(const std::filesystem::path& path, std::string& error) {
  WavFile wav;
  error = wav.Open(path);
  if (!error.empty()) return nullptr;
  // A clip plays whole from memory: a small file at a low rate could
  // otherwise play for hours (two megabytes at 100 Hz last five hours).
  if (DeviceFrames(wav.Frames(), wav.SampleRate()) > int64_t{kMaxClipSeconds} * kDeviceRate) {
    error = "it lasts longer than " + std::to_string(kMaxClipSeconds / 60) +
            " minutes, more than an effect or a voice may (they play from memory)";
    return nullptr;
  }
  try {
    auto clip = std::make_shared<SoundClip>();
    clip->rate = wav.SampleRate();
    clip->channels = wav.Channels();
    // Samples of 8 and 16 bits fit int16_t and take half the memory of floats; wider ones are kept
    // as float. Convert picks whichever vector is filled.
    const int64_t have = wav.SampleBytes() <= 2 ? ReadWhole(wav, clip->shorts) : ReadWhole(wav, clip->floats);
    if (have == 0) {
      error = "it holds no sound";
      return nullptr;
    }
    // Counted from the frames actually read, so playback of a truncated file stops where its data
    // does.
    clip->deviceFrames = static_cast<size_t>(DeviceFrames(have, wav.SampleRate()));
    return clip;
  } catch (const std::bad_alloc&) {
    error = "it is too large to load";
    return nullptr;
  }
}

}  // namespace polmea
