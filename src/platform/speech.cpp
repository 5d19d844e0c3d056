// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/speech.h"

namespace polmea {

// Non-empty text is stored for LastSaid before it reaches the virtual Speak, while empty text can
// at most trigger Stop; RecordedSpeech logs what arrives and counts interruptions, even when built
// unavailable.
void Speech::Say(std::string_view text, SpeechMode mode) {
  if (text.empty()) {
    if (mode == SpeechMode::kInterrupt) Stop();
    return;
  }
  last_said_ = text;
  Speak(text, mode);
}

RecordedSpeech::RecordedSpeech(std::string unavailable_reason) : unavailable_(std::move(unavailable_reason)) {}

std::optional<std::string> RecordedSpeech::TakeUnavailableNotice() {
  if (!unavailable_ || notice_taken_) return std::nullopt;
  notice_taken_ = true;
  return unavailable_;
}

void RecordedSpeech::Speak(std::string_view text, SpeechMode mode) {
  if (mode == SpeechMode::kInterrupt) ++interruptions_;
  said_.emplace_back(text);
}

}  // namespace polmea
