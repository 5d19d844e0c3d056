// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Speech for self-voicing: texts said aloud through the desktop's speech
// service, in the voice, rate and language the player chose there, or
// recorded by a stand-in where nothing may be heard (headless runs, tests).
// Every call returns at once; nothing here waits for the service.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace polmea {

enum class SpeechMode {
  kInterrupt,  // cut off whatever is being said or waiting, then say this
  kQueue,      // say this after what is being said and waiting
};

class Speech {
 public:
  virtual ~Speech() = default;

  // Says a UTF-8 text. An empty text says nothing (kInterrupt still stops
  // what was being said) and is not remembered.
  void Say(std::string_view text, SpeechMode mode);
  // Silences what is being said and drops what waits.
  virtual void Stop() = 0;
  // False once the service is known to be out of reach: the texts go
  // nowhere. True before the first text and while the service answers.
  virtual bool Available() const = 0;
  // Once, after the service turned out to be out of reach: why, in words a
  // notice can show. Empty before that and on every later call.
  virtual std::optional<std::string> TakeUnavailableNotice() = 0;
  // The last text said, for the key that repeats it; empty before any.
  const std::string& LastSaid() const { return last_said_; }

 protected:
  virtual void Speak(std::string_view text, SpeechMode mode) = 0;

 private:
  std::string last_said_;
};

// The stand-in: says nothing, records every text in order. Built
// unavailable, it behaves like a desktop without a speech service (and
// still records, so that a test sees what would have been said).
class RecordedSpeech final : public Speech {
 public:
  RecordedSpeech() = default;
  explicit RecordedSpeech(std::string unavailable_reason);

  void Stop() override { ++stops_; }
  bool Available() const override { return !unavailable_; }
  std::optional<std::string> TakeUnavailableNotice() override;

  // Every text said, in order.
  const std::vector<std::string>& Said() const { return said_; }
  // How many texts cut off what came before them.
  int Interruptions() const { return interruptions_; }
  int Stops() const { return stops_; }

 protected:
  void Speak(std::string_view text, SpeechMode mode) override;

 private:
  std::vector<std::string> said_;
  int interruptions_ = 0;
  int stops_ = 0;
  std::optional<std::string> unavailable_;
  bool notice_taken_ = false;
};

struct SpeechDispatcherOptions {
  // Where the service listens, in speech-dispatcher's own form
  // ("unix_socket:/path" or "inet_socket:host:port"); empty: the user's
  // (SPEECHD_ADDRESS, else the session's socket).
  std::string address;
  // Whether a service that is not running may be started, as its other
  // clients do unless the user switched that off in its settings.
  bool autospawn = true;
  // A language for the voice ("ja"); empty leaves the player's choice.
  std::string language;
};

// Speech through speech-dispatcher. It connects when first asked to say
// something, never at construction; when the service cannot be reached (or
// goes away and cannot be reached again), it turns unavailable for good.
// Destroying it silences what it still says; a service that does not answer
// holds that up for half a second at most.
std::unique_ptr<Speech> MakeSpeechDispatcher(SpeechDispatcherOptions options = {});

}  // namespace polmea
