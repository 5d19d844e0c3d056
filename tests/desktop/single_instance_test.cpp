// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <thread>

#include "support/fixture.h"
#include "ui_support.h"

namespace polmea {
namespace {

QString UniqueName() {
  static int n = 0;
  return QStringLiteral("polmea-test-%1-%2").arg(getpid()).arg(++n);
}

// A second start, on its own thread so that the first can answer on this
// one's event loop; returns whether it found a running instance.
bool SecondStart(const QString& name, int answerMs = 2000) {
  std::atomic<bool> done = false;
  bool answered = false;
  std::thread second([&] {
    SingleInstance later(name);
    answered = later.AskRunningInstance(answerMs);
    done = true;
  });
  test::WaitUntil([&] { return done.load(); }, answerMs * 3);
  second.join();
  return answered;
}

// A socket file at `path` that nobody accepts on: either left by a process
// that is gone (`listening` false) or held by one that never answers.
int LeaveSocket(const QString& path, bool listening) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  QByteArray p = QFile::encodeName(path);
  std::memcpy(addr.sun_path, p.constData(), static_cast<size_t>(p.size()));
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  if (listening) {
    EXPECT_EQ(listen(fd, 4), 0);
    return fd;
  }
  close(fd);
  return -1;
}

TEST(SingleInstance, ASecondStartRaisesTheFirstAndEnds) {
  QString name = UniqueName();
  SingleInstance first(name);
  int raised = 0;
  first.OnRaise([&] { ++raised; });
  EXPECT_FALSE(first.AskRunningInstance());
  EXPECT_TRUE(first.Listening());

  EXPECT_TRUE(SecondStart(name));
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(SecondStart(name));
  EXPECT_EQ(raised, 2);
}

TEST(SingleInstance, ASocketNobodyAnswersOnIsStaleAndReplaced) {
  for (bool heldByAHungProcess : {false, true}) {
    QString name = UniqueName();
    SingleInstance probe(name);
    int fd = LeaveSocket(probe.SocketPath(), heldByAHungProcess);
    ASSERT_TRUE(QFile::exists(probe.SocketPath()));

    SingleInstance first(name);
    int raised = 0;
    first.OnRaise([&] { ++raised; });
    EXPECT_FALSE(first.AskRunningInstance(300)) << "hung: " << heldByAHungProcess;
    EXPECT_TRUE(first.Listening());
    // The start went on and now answers the next one.
    EXPECT_TRUE(SecondStart(name));
    EXPECT_EQ(raised, 1);
    if (fd >= 0) close(fd);
  }
}

// Sets XDG_RUNTIME_DIR for the test's life and puts it back.
struct RuntimeDir {
  explicit RuntimeDir(const QByteArray& dir) : old(qgetenv("XDG_RUNTIME_DIR")), had(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
    Set(dir);
  }
  ~RuntimeDir() {
    if (had) qputenv("XDG_RUNTIME_DIR", old);
    else qunsetenv("XDG_RUNTIME_DIR");
  }
  static void Set(const QByteArray& dir) {
    if (dir.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", dir);
  }
  QByteArray old;
  bool had;
};

TEST(SingleInstance, OneGamePerLoginSessionItsSocketInTheSessionsRuntimeFolder) {
  test::TempDir a, b;
  const QByteArray dirA = QByteArray::fromStdString(a.path().string());
  const QByteArray dirB = QByteArray::fromStdString(b.path().string());
  RuntimeDir keep(dirA);
  const QString name = UniqueName();
  SingleInstance first(name);
  EXPECT_FALSE(first.AskRunningInstance());
  EXPECT_TRUE(first.SocketPath().startsWith(QString::fromUtf8(dirA) + '/')) << first.SocketPath().toStdString();
  EXPECT_TRUE(SecondStart(name)) << "the same session finds the running game";

  // Another login session (or display) with its own runtime folder starts
  // its own game.
  RuntimeDir::Set(dirB);
  SingleInstance other(name);
  EXPECT_FALSE(other.AskRunningInstance(300));
  EXPECT_TRUE(other.Listening());
  EXPECT_TRUE(other.SocketPath().startsWith(QString::fromUtf8(dirB) + '/'));

  // Unset: the temporary folder.
  RuntimeDir::Set({});
  EXPECT_TRUE(SingleInstance(name).SocketPath().startsWith(QDir::tempPath()));
}

TEST(SingleInstance, TheNameIsThatOfTheProgramFileAndTheUser) {
  EXPECT_EQ(InstanceName("/opt/games/polmea"), QStringLiteral("polmea-polmea-%1").arg(getuid()));
  EXPECT_EQ(InstanceName("/x/my game"), QStringLiteral("polmea-my_game-%1").arg(getuid()));
}

}  // namespace
}  // namespace polmea
