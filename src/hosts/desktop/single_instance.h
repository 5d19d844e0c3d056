// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One game per login session and program file: a local socket in the
// session's runtime folder ($XDG_RUNTIME_DIR) that a second start uses to
// ask the first to raise its window.

#include <QLocalServer>
#include <QString>
#include <functional>

namespace polmea {

class SingleInstance {
 public:
  // `name` is the socket's name (InstanceName gives the one the game uses),
  // in $XDG_RUNTIME_DIR, or the temporary folder where that is unset.
  explicit SingleInstance(QString name);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when a running instance answered the request to raise its window:
  // this start ends there. Otherwise this instance takes the name; a socket
  // that nobody answers on within `answerMs` is stale and is replaced.
  bool AskRunningInstance(int answerMs = 2000);

  // Runs on the window thread when a later start asks for the window.
  void OnRaise(std::function<void()> raise) { raise_ = std::move(raise); }
  // The game folder this instance shows, told to a later start.
  void SetShowing(QString gameDir) { showing_ = std::move(gameDir); }
  // After AskRunningInstance answered true: the game folder the running
  // instance shows (empty when it did not say).
  const QString& RunningGame() const { return runningGame_; }

  bool Listening() const { return server_.isListening(); }
  QString SocketPath() const;

 private:
  void Accept();

  QString name_;
  QLocalServer server_;
  std::function<void()> raise_;
  QString showing_;
  QString runningGame_;
};

// The socket name for a program file and the user running it.
QString InstanceName(const QString& programFile);

}  // namespace polmea
