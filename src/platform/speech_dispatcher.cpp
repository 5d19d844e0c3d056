// SPDX-License-Identifier: GPL-3.0-or-later
// Speech through speech-dispatcher's client library. Every call of the
// library waits for the service's answer, and connecting may start the
// service, so one worker thread of its own does all of it: the game's
// thread only hands texts over.

#include <libspeechd.h>
#include <pthread.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/speech.h"

namespace polmea {
namespace {

constexpr auto kClosingTime = std::chrono::milliseconds(500);

struct Request {
  bool cancel_first = false;  // cut off what this program's speech is saying
  std::string text;           // empty: only the cancel
};

class SpeechDispatcher final : public Speech {
 public:
  explicit SpeechDispatcher(SpeechDispatcherOptions options) : options_(std::move(options)) {}
  ~SpeechDispatcher() override;

  void Stop() override { Enqueue({true, {}}); }
  bool Available() const override {
    std::lock_guard lock(mutex_);
    return !unavailable_;
  }
  std::optional<std::string> TakeUnavailableNotice() override;

 protected:
  void Speak(std::string_view text, SpeechMode mode) override {
    Enqueue({mode == SpeechMode::kInterrupt, std::string(text)});
  }

 private:
  void Enqueue(Request request);
  void Run();
  bool Connect(std::string& reason);
  void Disconnect();
  bool Send(const Request& request);
  void GiveUp(std::string reason);

  const SpeechDispatcherOptions options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> queue_;
  bool quit_ = false;
  bool unavailable_ = false;
  bool notice_taken_ = false;
  bool finished_ = false;  // the worker is done
  std::string reason_;
  int socket_ = -1;  // the connection's socket, so that shutting down can cut a wait short
  std::thread worker_;
  SPDConnection* connection_ = nullptr;  // the worker's alone
};

// "unix_socket:/path" or "inet_socket:host:port", as SPEECHD_ADDRESS says it.
bool ParseAddress(const std::string& text, SPDConnectionAddress& address, std::string& path, std::string& host) {
  constexpr std::string_view kUnix = "unix_socket:";
  constexpr std::string_view kInet = "inet_socket:";
  if (text.starts_with(kUnix)) {
    path = text.substr(kUnix.size());
    address.method = SPD_METHOD_UNIX_SOCKET;
    address.unix_socket_name = path.data();
    return !path.empty();
  }
  if (text.starts_with(kInet)) {
    host = text.substr(kInet.size());
    address.method = SPD_METHOD_INET_SOCKET;
    address.inet_socket_port = SPEECHD_DEFAULT_PORT;
    if (const size_t colon = host.rfind(':'); colon != std::string::npos) {
      address.inet_socket_port = std::atoi(host.c_str() + colon + 1);
      host.resize(colon);
    }
    address.inet_socket_host = host.data();
    return !host.empty() && address.inet_socket_port > 0;
  }
  return false;
}

SpeechDispatcher::~SpeechDispatcher() {
  if (!worker_.joinable()) return;  // never asked to say anything
  std::unique_lock lock(mutex_);
  quit_ = true;
  queue_.clear();
  wake_.notify_all();
  // The worker silences what this program still says and closes; a service
  // that does not answer gets its socket cut rather than hold up the exit.
  if (!wake_.wait_for(lock, kClosingTime, [this] { return finished_; }) && socket_ >= 0) {
    ::shutdown(socket_, SHUT_RDWR);
  }
  lock.unlock();
  worker_.join();
}

std::optional<std::string> SpeechDispatcher::TakeUnavailableNotice() {
  std::lock_guard lock(mutex_);
  if (!unavailable_ || notice_taken_) return std::nullopt;
  notice_taken_ = true;
  return reason_;
}

void SpeechDispatcher::Enqueue(Request request) {
  {
    std::lock_guard lock(mutex_);
    if (unavailable_ || quit_) return;
    // Whatever still waits would be cancelled by this one anyway.
    if (request.cancel_first) queue_.clear();
    queue_.push_back(std::move(request));
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void SpeechDispatcher::Run() {
  // A service that went away turns a write into SIGPIPE; in this thread it
  // becomes an error the library reports instead.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
      if (quit_) break;
      request = std::move(queue_.front());
      queue_.pop_front();
    }
    if (!Send(request)) break;
  }
  if (connection_) spd_cancel(connection_);
  Disconnect();
  std::lock_guard lock(mutex_);
  finished_ = true;
  wake_.notify_all();
}

bool SpeechDispatcher::Connect(std::string& reason) {
  SPDConnectionAddress address{};
  std::string path, host;
  if (!options_.address.empty() && !ParseAddress(options_.address, address, path, host)) {
    reason = "the speech service's address \"" + options_.address + "\" is not understood";
    return false;
  }
  char* error = nullptr;
  connection_ = spd_open2("polmea", "main", nullptr, SPD_MODE_SINGLE, options_.address.empty() ? nullptr : &address,
                          options_.autospawn ? 1 : 0, &error);
  if (!connection_) {
    reason = error ? error : "the speech service did not answer";
    std::free(error);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    return false;
  }
  std::free(error);
  // The player's voice, rate and language are the service's settings.
  if (!options_.language.empty()) spd_set_language(connection_, options_.language.c_str());
  std::lock_guard lock(mutex_);
  socket_ = connection_->socket;
  return true;
}

void SpeechDispatcher::Disconnect() {
  if (!connection_) return;
  {
    std::lock_guard lock(mutex_);
    socket_ = -1;
  }
  spd_close(connection_);
  connection_ = nullptr;
}

// Says one request; a connection that broke is made again once, since the
// service may simply have been restarted.
bool SpeechDispatcher::Send(const Request& request) {
  std::string reason;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!connection_ && !Connect(reason)) break;
    bool ok = true;
    if (request.cancel_first) ok = spd_cancel(connection_) == 0;
    if (ok && !request.text.empty()) ok = spd_say(connection_, SPD_TEXT, request.text.c_str()) >= 0;
    if (ok) return true;
    Disconnect();
    reason = "the speech service stopped answering";
  }
  GiveUp(std::move(reason));
  return false;
}

void SpeechDispatcher::GiveUp(std::string reason) {
  std::lock_guard lock(mutex_);
  if (quit_) return;
  unavailable_ = true;
  reason_ = std::move(reason);
  queue_.clear();
}

}  // namespace

std::unique_ptr<Speech> MakeSpeechDispatcher(SpeechDispatcherOptions options) {
  return std::make_unique<SpeechDispatcher>(std::move(options));
}

}  // namespace polmea
