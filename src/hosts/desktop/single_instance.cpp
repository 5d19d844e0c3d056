// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/single_instance.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <iostream>

#include "hosts/desktop/program_texts.h"

namespace polmea {

namespace {

constexpr char kRaise[] = "raise\n";
constexpr char kRaised[] = "raised\n";

// The login session's own folder: another login, or another display with a
// runtime folder of its own, starts its own game. The temporary folder only
// where there is none.
QString InstanceFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isAbsolute()) return runtime;
  return QDir::tempPath();
}

}  // namespace

QString InstanceName(const QString& programFile) {
  QString base = QFileInfo(programFile).fileName();
  QString safe;
  for (QChar c : base) safe += (c.isLetterOrNumber() || c == '.' || c == '_' || c == '-') ? c : QChar('_');
  return QStringLiteral("polmea-%1-%2").arg(safe).arg(getuid());
}

SingleInstance::SingleInstance(QString name) : name_(QDir(InstanceFolder()).filePath(name)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] { Accept(); });
}

SingleInstance::~SingleInstance() {
  // Closing removes the socket file, so the next start finds no one there.
  server_.close();
}

QString SingleInstance::SocketPath() const {
  return server_.isListening() ? server_.fullServerName() : name_;
}

bool SingleInstance::AskRunningInstance(int answerMs) {
  // Two starts at the same moment must not both find the name free, nor
  // remove each other's socket.
  QLockFile lock(name_ + ".lock");
  lock.lock();

  QLocalSocket socket;
  socket.connectToServer(name_);
  if (socket.waitForConnected(answerMs)) {
    socket.write(kRaise);
    if (socket.waitForBytesWritten(answerMs)) {
      QByteArray reply;
      // "raised", then the game folder it shows.
      while (reply.count('\n') < 2 && socket.waitForReadyRead(answerMs)) reply += socket.readAll();
      reply += socket.readAll();
      if (reply.startsWith(kRaised)) {
        QByteArray rest = reply.mid(static_cast<qsizetype>(sizeof kRaised - 1));
        runningGame_ = QString::fromUtf8(rest.left(rest.indexOf('\n')));
        return true;
      }
    }
    socket.abort();
  }
  // Nobody answered: what is left is the socket of an instance that ended
  // without removing it.
  QLocalServer::removeServer(name_);
  if (!server_.listen(name_))
    std::cerr << "polmea: " << Texts::tr("cannot keep a single instance (%1)").arg(server_.errorString()).toStdString()
              << "\n";
  return false;
}

void SingleInstance::Accept() {
  while (QLocalSocket* client = server_.nextPendingConnection()) {
    QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    QObject::connect(client, &QLocalSocket::readyRead, client, [this, client] {
      if (!client->canReadLine()) return;
      if (client->readLine() == kRaise) {
        if (raise_) raise_();
        client->write(kRaised);
        client->write(showing_.toUtf8() + '\n');
        client->flush();
      }
      client->disconnectFromServer();
    });
  }
}

}  // namespace polmea
