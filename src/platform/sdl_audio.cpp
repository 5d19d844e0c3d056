// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's audio outputs: an SDL2 device, or a silent stand-in that
// keeps the device's time when there is none.
#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>

#include "platform/mixer.h"

namespace polmea {

namespace {

class SdlAudioOutput : public AudioOutput {
 public:
  ~SdlAudioOutput() override {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    Detach();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Returns SDL's reason when no device opens.
  std::string Open() {
    SDL_AudioSpec want{}, have{};
    want.freq = kDeviceRate;
    want.format = AUDIO_S16SYS;
    want.channels = kDeviceChannels;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    // No format changes allowed: SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) return SDL_GetError();
    SDL_PauseAudioDevice(device_, 0);
    return {};
  }

  void Attach(Mixer& mixer) override {
    Detach();
    SDL_LockAudioDevice(device_);
    mixer_ = &mixer;
    SDL_UnlockAudioDevice(device_);
    mixer.AttachOutput(this);
  }

  void Detach() override {
    Mixer* m = mixer_;
    if (!m) return;
    if (device_) SDL_LockAudioDevice(device_);
    mixer_ = nullptr;
    if (device_) SDL_UnlockAudioDevice(device_);
    m->ReleaseOutput(this);
  }

 private:
  static void Callback(void* self, Uint8* stream, int len) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    if (!out->mixer_) {
      SDL_memset(stream, 0, static_cast<size_t>(len));
      return;
    }
    out->mixer_->Render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / (2 * kDeviceChannels));
  }

  SDL_AudioDeviceID device_ = 0;
  Mixer* mixer_ = nullptr;  // changed only with the device locked
};

// Without a device the music must still move on and end as it would with
// one: a thread consumes the mixer's output at the pace of the system clock.
class PacedNullOutput : public NullAudioOutput {
 public:
  PacedNullOutput() : thread_([this] { Run(); }) {}
  ~PacedNullOutput() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    Detach();
  }

  void Attach(Mixer& mixer) override {
    std::lock_guard lock(mutex_);
    NullAudioOutput::Attach(mixer);
  }
  void Detach() override {
    std::lock_guard lock(mutex_);
    NullAudioOutput::Detach();
  }
  // It keeps its own time, as a device does.
  void Advance(uint32_t) override {}

 private:
  void Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stop_; })) {
      auto now = Clock::now();
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last);
      last += ms;
      NullAudioOutput::Advance(static_cast<uint32_t>(ms.count()));
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the members above exist
};

}  // namespace

std::unique_ptr<AudioOutput> OpenDeviceAudio() {
  std::string why;
  // SDL would otherwise turn SIGINT and SIGTERM into quit events nobody reads,
  // and the game could no longer be stopped from outside.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
  } else {
    auto out = std::make_unique<SdlAudioOutput>();
    why = out->Open();
    if (why.empty()) return out;
  }
  static bool said = false;
  if (!said) {
    said = true;
    std::cerr << "polmea: no audio device could be opened (" << why << "); the game plays without sound\n";
  }
  return std::make_unique<PacedNullOutput>();
}

}  // namespace polmea
