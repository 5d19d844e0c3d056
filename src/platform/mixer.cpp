// Placeholder until the mixer lands.
#include "platform/mixer.h"

namespace polmea {

std::unique_ptr<AudioOutput> OpenDeviceAudio() { return std::make_unique<NullAudioOutput>(); }

}  // namespace polmea
