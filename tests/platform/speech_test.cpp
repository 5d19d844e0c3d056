// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/speech.h"
#include "support/fixture.h"

extern char** environ;

namespace polmea {
namespace {

using test::TempDir;

// Waits for something another process or thread does; false when it did
// not happen within the time.
template <class Done>
bool WaitFor(Done done, std::chrono::seconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // The condition is tried before the clock, so it runs at least once and a result already there
  // returns without a pause. It may run about a thousand times in ten seconds, so it must bear
  // repeating.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A file that does not exist yet gives an empty string, which lets callers poll the daemon's log
// before it has been created.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RecordedSpeech, RecordsEveryTextInOrderAndRemembersTheLast) {
  RecordedSpeech speech;
  EXPECT_TRUE(speech.Available());
  EXPECT_EQ(speech.LastSaid(), "");
  speech.Say("ミナ「おはよう」", SpeechMode::kInterrupt);
  speech.Say("はい", SpeechMode::kQueue);
  speech.Say("", SpeechMode::kQueue);  // nothing to say, nothing stopped
  speech.Say("いいえ", SpeechMode::kQueue);
  EXPECT_EQ(speech.Stops(), 0);
  speech.Say("", SpeechMode::kInterrupt);  // silences what was said
  EXPECT_EQ(speech.Said(), (std::vector<std::string>{"ミナ「おはよう」", "はい", "いいえ"}));
  // The first text counts as an interruption although nothing was being said. The empty kInterrupt
  // text counts as a stop instead, and leaves LastSaid alone.
  EXPECT_EQ(speech.Interruptions(), 1);
  EXPECT_EQ(speech.Stops(), 1);
  EXPECT_EQ(speech.LastSaid(), "いいえ");
  speech.Say(speech.LastSaid(), SpeechMode::kInterrupt);  // the repeat key
  EXPECT_EQ(speech.Said().back(), "いいえ");
  EXPECT_EQ(speech.Said().size(), 4u);
  EXPECT_FALSE(speech.TakeUnavailableNotice());
}

TEST(RecordedSpeech, AnUnavailableStandInGivesItsNoticeOnce) {
  RecordedSpeech speech("no speech service");
  EXPECT_FALSE(speech.Available());
  speech.Say("はい", SpeechMode::kQueue);
  EXPECT_EQ(speech.TakeUnavailableNotice(), "no speech service");
  EXPECT_FALSE(speech.TakeUnavailableNotice());
  EXPECT_EQ(speech.Said(), std::vector<std::string>{"はい"});
}

TEST(SpeechDispatcher, WithoutAServiceItTurnsUnavailableAndSaysWhyOnce) {
  TempDir dir;
  struct Case {
    std::string address;
    const char* reason;  // a part of the notice
  } cases[] = {
      {"unix_socket:" + (dir / "nobody.sock").string(), "nobody.sock"},
      {"carrier-pigeon", "not understood"},
  };
  for (const Case& c : cases) {
    // With autospawn on, the client library could start a daemon itself, and the missing service
    // would not be missing.
    auto speech = MakeSpeechDispatcher({.address = c.address, .autospawn = false, .language = {}});
    EXPECT_TRUE(speech->Available()) << "nothing is tried before the first text";
    EXPECT_FALSE(speech->TakeUnavailableNotice());
    speech->Say("こんにちは", SpeechMode::kInterrupt);
    ASSERT_TRUE(WaitFor([&] { return !speech->Available(); })) << c.address;
    const auto notice = speech->TakeUnavailableNotice();
    ASSERT_TRUE(notice) << c.address;
    EXPECT_NE(notice->find(c.reason), std::string::npos) << *notice;
    // Once unavailable, further calls must neither raise a second notice nor bring the service
    // back, yet the last text is still remembered so that it can be repeated.
    speech->Say("もう一度", SpeechMode::kQueue);
    speech->Stop();
    EXPECT_FALSE(speech->TakeUnavailableNotice()) << "the notice comes once";
    EXPECT_FALSE(speech->Available());
    EXPECT_EQ(speech->LastSaid(), "もう一度");
  }
}

// A speech-dispatcher of the test's own, on a private socket, with the
// dummy output module playing into ALSA's null device and a log that shows
// every request it receives.
class SpeechDaemon : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"conf", "log", "run"}) std::filesystem::create_directories(dir_ / d);
    // The temporary stream is closed at the end of this statement, so the configuration is
    // complete on disk before the daemon starts.
    std::ofstream(dir_ / "conf" / "speechd.conf") << "LogLevel 5\n"
                                                      "AddModule \"dummy\" \"sd_dummy\" \"\"\n"
                                                      "DefaultModule dummy\n"
                                                      "AudioOutputMethod \"alsa\"\n"
                                                      "AudioALSADevice \"null\"\n";
    // Both paths must be set before Start, which passes socket_ to the daemon.
    socket_ = dir_ / "run" / "speechd.sock";
    log_ = dir_ / "log" / "speech-dispatcher.log";
    Start();
    // The socket file is the sign that the daemon is up. A failed spawn is noticed only here,
    // after the full ten seconds. Skipping leaves out the test body, but TearDown still runs.
    if (!WaitFor([&] { return std::filesystem::exists(socket_); })) {
      const std::string out = ReadText(dir_ / "daemon.out") + ReadText(log_);
      GTEST_SKIP() << "\n*** speech-dispatcher could not be started here; the speech service is NOT tested ***\n"
                   << out;
    }
  }

  void Start() {
    // A home and runtime folder of its own keep the daemon away from the settings and sockets of
    // whoever runs the tests.
    const std::string home = "HOME=" + dir_.path().string();
    const std::string runtime = "XDG_RUNTIME_DIR=" + (dir_ / "run").string();
    const std::string conf = (dir_ / "conf").string(), logs = (dir_ / "log").string(), sock = socket_.string(),
                      pid = (dir_ / "run" / "pid").string();
    // -s keeps the daemon in the foreground, so pid_ is the daemon itself and Kill reaches it; -t
    // 0 stops it from leaving when no client is connected.
    std::vector<std::string> args = {"speech-dispatcher", "-s", "-t", "0", "-l", "5", "-C", conf, "-L", logs,
                                     "-c", "unix_socket", "-S", sock, "-P", pid};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must be complete before this loop and
    // stay untouched until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {home, runtime};
    for (char** e = environ; *e; ++e) {
      const std::string_view v = *e;
      // Inherited values of the two names set above are dropped so that each occurs once, and
      // SPEECHD_ variables so that they cannot redirect the daemon.
      if (!v.starts_with("HOME=") && !v.starts_with("XDG_RUNTIME_DIR=") && !v.starts_with("SPEECHD_")) env.emplace_back(v);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string out = (dir_ / "daemon.out").string();
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order added. Duplicating before the open would send stderr to the
    // test's own stdout instead of the file.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    // posix_spawnp returns the error number itself. After a failure the pid is not to be relied
    // on, so it is set back to the value Kill ignores.
    if (posix_spawnp(&pid_, "speech-dispatcher", &files, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
  }

  void Kill() {
    // The guard matters: kill with 0 signals the test's own process group, and with -1 every
    // process it may signal. It also makes a second call do nothing, as when a test kills the
    // daemon and TearDown follows.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  void TearDown() override { Kill(); }

  // Makes the client only; the connection is not tried before the first text.
  std::unique_ptr<Speech> Connect(std::string language = {}) {
    return MakeSpeechDispatcher(
        {.address = "unix_socket:" + socket_.string(), .autospawn = false, .language = std::move(language)});
  }

  // The requests this program's connection sent, in order, as the
  // daemon's log records them ("CANCEL SELF", "said TEXT" for each text
  // queued for speaking, "closed" when the connection ended).
  std::vector<std::string> Received() const {
    std::vector<std::string> got;
    std::istringstream log(ReadText(log_));
    for (std::string line; std::getline(log, line);) {
      const size_t at = line.find(":DATA:|");
      if (at != std::string::npos) {
        // The marker is 7 characters long, and the request is the rest of the line. Protocol lines
        // end in CR LF, so a carriage return may be left to strip.
        std::string request = line.substr(at + 7);
        if (request.ends_with('\r')) request.pop_back();
        got.push_back(request);
      }
      const size_t queued = line.find("Queueing message |");
      // The marker is 18 characters long and the text runs to the last bar, so bars within it
      // survive. For "Queueing message |abc|" the last bar is at 21, and 21 - 0 - 18 gives the 3
      // characters of abc.
      if (queued != std::string::npos) got.push_back("said " + line.substr(queued + 18, line.rfind('|') - queued - 18));
      if (line.ends_with("Connection closed")) got.push_back("closed");
    }
    return got;
  }

  long Count(const std::string& request) const {
    const auto got = Received();
    return std::count(got.begin(), got.end(), request);
  }

  // Compares whole requests, not parts of them, so a longer text that contains the wanted one does
  // not count.
  bool HasReceived(const std::string& request) const {
    const auto got = Received();
    return std::find(got.begin(), got.end(), request) != got.end();
  }

  // The requests from the one that names this client on.
  std::vector<std::string> ReceivedFromPolmea() const {
    auto got = Received();
    auto first = std::find_if(got.begin(), got.end(), [](const std::string& r) { return r.find(":polmea:") != std::string::npos; });
    // Empty when the name never arrived, which the caller has to check before it takes the front.
    return {first, got.end()};
  }

  std::string Requests() const {
    std::string all;
    for (const std::string& r : Received()) all += r + "\n";
    return all;
  }

  // Destroyed only after TearDown, so the daemon is dead before its folder's owner goes.
  TempDir dir_;
  std::filesystem::path socket_, log_;
  pid_t pid_ = -1;
};

TEST_F(SpeechDaemon, TextsReachTheServiceInOrderAndAnInterruptionCancelsFirst) {
  auto speech = Connect();
  speech->Say("ミナ「\"おはよう\"、ソラ」", SpeechMode::kQueue);
  // Each text must reach the log before the next call; otherwise the later interruption could
  // cancel one not yet queued, and the order below would not be fixed.
  ASSERT_TRUE(WaitFor([&] { return HasReceived("said ミナ「\"おはよう\"、ソラ」"); })) << ReadText(log_);
  speech->Say("はい", SpeechMode::kQueue);
  ASSERT_TRUE(WaitFor([&] { return HasReceived("said はい"); }));
  speech->Say("いいえ", SpeechMode::kInterrupt);
  ASSERT_TRUE(WaitFor([&] { return HasReceived("said いいえ"); }));
  speech->Stop();
  // One cancel comes from the interrupting text and one from Stop. Destroying the client adds the
  // third in the list below.
  ASSERT_TRUE(WaitFor([&] { return Count("CANCEL SELF") == 2; })) << Requests();
  speech.reset();  // what is still said goes silent as the program closes
  ASSERT_TRUE(WaitFor([&] { return HasReceived("closed"); })) << Requests();

  std::vector<std::string> kept;
  for (const std::string& r : ReceivedFromPolmea()) {
    // Every SET SELF request is kept, so a voice or rate set by the program would break the exact
    // comparison.
    if (r.starts_with("said ") || r == "CANCEL SELF" || r.starts_with("SET SELF") || r == "closed") kept.push_back(r);
  }
  ASSERT_FALSE(kept.empty());
  EXPECT_TRUE(kept.front().starts_with("SET SELF CLIENT_NAME")) << kept.front();
  kept.erase(kept.begin());
  // No voice, rate or language of the program's own: the player's apply.
  EXPECT_EQ(kept, (std::vector<std::string>{"SET SELF PRIORITY TEXT", "said ミナ「\"おはよう\"、ソラ」",
                                            "SET SELF PRIORITY TEXT", "said はい", "CANCEL SELF",
                                            "SET SELF PRIORITY TEXT", "said いいえ", "CANCEL SELF", "CANCEL SELF",
                                            "closed"}));
}

TEST_F(SpeechDaemon, ALanguageIsSetOnlyWhenAsked) {
  auto speech = Connect("ja");
  speech->Say("日本語で", SpeechMode::kQueue);
  ASSERT_TRUE(WaitFor([&] { return HasReceived("said 日本語で"); }));
  // No wait is needed: the language must have been sent before the text that has already arrived.
  EXPECT_TRUE(HasReceived("SET SELF LANGUAGE ja")) << Requests();
}

TEST_F(SpeechDaemon, AServiceThatGoesAwayTurnsUnavailableOnceWithoutEndingTheProgram) {
  auto speech = Connect();
  speech->Say("一つ目", SpeechMode::kQueue);
  // Makes sure the connection stood before the daemon is killed; otherwise this would only repeat
  // the case of a service that was never there.
  ASSERT_TRUE(WaitFor([&] { return HasReceived("said 一つ目"); }));
  Kill();
  // The next write meets a closed socket: no SIGPIPE ends the test program.
  speech->Say("二つ目", SpeechMode::kQueue);
  ASSERT_TRUE(WaitFor([&] { return !speech->Available(); }));
  const auto notice = speech->TakeUnavailableNotice();
  ASSERT_TRUE(notice);
  EXPECT_FALSE(notice->empty());
  EXPECT_FALSE(speech->TakeUnavailableNotice());
  speech->Say("三つ目", SpeechMode::kInterrupt);
  // Checked without waiting, since a lost service must stay lost: a new text does not make the
  // client available again.
  EXPECT_FALSE(speech->Available());
}

}  // namespace
}  // namespace polmea
