#pragma once
// The software mixer: one streaming music player and four sound buffers,
// played through an AudioOutput (SDL2 on the desktop, the null output in
// headless runs and tests).

#include <cstdint>
#include <memory>

namespace polmea {

class Mixer {
 public:
  Mixer() = default;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Plays what `mixer` produces until detached or destroyed.
  virtual void Attach(Mixer& mixer) = 0;
  // The host's clock moved on by `ms` milliseconds. A device keeps its own
  // time and ignores this; the null output consumes that much audio.
  virtual void Advance(uint32_t ms) { (void)ms; }
};

// Consumes samples at the pace of a clock it is told about, so that positions
// and track ends behave as with a device.
class NullAudioOutput : public AudioOutput {
 public:
  void Attach(Mixer& mixer) override { mixer_ = &mixer; }
  void Advance(uint32_t ms) override { (void)ms; }

 private:
  Mixer* mixer_ = nullptr;
};

// The desktop's output: SDL2 audio, or, when no device can be opened, the
// null output (said once on standard error).
std::unique_ptr<AudioOutput> OpenDeviceAudio();

}  // namespace polmea
