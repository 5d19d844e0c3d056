// SPDX-License-Identifier: GPL-3.0-or-later
// The explorer's processes. Game is not copyable and holds what a save does
// not (pictures being composed, the mixer, the interpreter's caches), so a
// state at a decision is kept whole by keeping its process: the process that
// comes to a new point parks there, and forks one child for each answer when
// the coordinator says so. The coordinator keeps the states met (merging
// routes that come to one), the queue of answers still to play, at most
// --jobs children playing at once, and everything they report.
//
// Every process talks to the coordinator over a socket in a folder only this
// user can enter; a connection from any other user is refused.

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <unordered_map>

#include "tools/routes.h"
#include "tools/routes_wire.h"

namespace polmea::routes {

namespace {

namespace fs = std::filesystem;

int Connect(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A process of the explorer from its first segment on: it plays, reports,
// and parks at a new point until every answer there has a child of its own.
[[noreturn]] void Worker(const std::string& socketPath, int conn, Player& p, int from, int option) {
  for (;;) {
    Segment seg = PlaySegment(p, from, option);
    const bool point = seg.end.kind == End::Point;
    SendFrame(conn, EncodeSegment(seg));
    if (!point) _exit(0);
    Frame reply;
    if (!ReadFrame(conn, reply) || reply.type != Frame::New) _exit(0);
    const int id = static_cast<int>(reply.a);
    for (bool child = false; !child;) {
      Frame go;
      if (!ReadFrame(conn, go) || go.type != Frame::Go) _exit(0);
      const int s = Connect(socketPath);
      if (s < 0) {
        SendFrame(conn, EncodeFrame({Frame::Fail, go.a, 0, "cannot reach the explorer"}));
      } else {
        SendFrame(s, EncodeFrame({Frame::Hello, id, go.a, ""}));
        const pid_t pid = fork();
        if (pid == 0) {
          close(conn);
          conn = s;
          from = id;
          option = static_cast<int>(go.a);
          child = true;
          continue;
        }
        close(s);
      }
      if (go.b) _exit(0);
    }
  }
}

struct Conn {
  std::string in;
  bool parked = false;
  int state = -1;  // parked: the state it holds; a job: the state it plays from
  int option = -1;
  bool job = false;  // said which answer it plays
  bool reported = false;
};

class Coordinator {
 public:
  Coordinator(const Request& r, Explored& out) : req_(r), out_(out) {}

  void Run(int listener) {
    listener_ = listener;
    running_ = 1;
    while (running_ > 0 || !jobs_.empty()) {
      Dispatch();
      if (running_ == 0 && jobs_.empty()) break;
      PollOnce();
      Progress(false);
    }
    Progress(true);
  }

 private:
  void PollOnce() {
    std::vector<pollfd> fds{{listener_, POLLIN, 0}};
    for (auto& [fd, c] : conns_) fds.push_back({fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), 500) < 0) return;
    if (fds[0].revents & POLLIN) Accept();
    for (size_t i = 1; i < fds.size(); ++i)
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) Read(fds[i].fd);
  }

  void Accept() {
    const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != getuid()) {
      close(fd);
      return;
    }
    conns_[fd] = Conn{};
  }

  void Read(int fd) {
    char buf[65536];
    const ssize_t n = read(fd, buf, sizeof buf);
    Conn& c = conns_[fd];
    if (n <= 0) return Closed(fd);
    c.in.append(buf, static_cast<size_t>(n));
    std::string payload;
    while (TakeFrame(c.in, payload)) Handle(fd, payload);
  }

  void Closed(int fd) {
    Conn c = conns_[fd];
    conns_.erase(fd);
    close(fd);
    if (c.parked) {
      if (remaining_[static_cast<size_t>(c.state)] > 0)
        out_.failures.push_back("the process holding state " + std::to_string(c.state) + " ended early");
      parkedFd_[static_cast<size_t>(c.state)] = -1;
    } else if (c.job && !c.reported) {
      out_.failures.push_back("the process playing answer " + std::to_string(c.option + 1) + " of state " +
                              std::to_string(c.state) + " ended before it reported");
      --running_;
    }
  }

  void Handle(int fd, const std::string& payload) {
    Conn& c = conns_[fd];
    if (payload.empty()) return;
    if (payload[0] == Frame::SegmentTag) return Reported(fd, DecodeSegment(payload));
    Frame f = DecodeFrame(payload);
    if (f.type == Frame::Hello) {
      c.state = static_cast<int>(f.a);
      c.option = static_cast<int>(f.b);
      c.job = true;
    } else if (f.type == Frame::Fail) {
      out_.failures.push_back("answer " + std::to_string(f.a + 1) + " of state " + std::to_string(c.state) + ": " + f.text);
      --running_;
    }
  }

  void Reported(int fd, Segment seg) {
    Conn& c = conns_[fd];
    c.reported = true;
    --running_;
    const int idx = static_cast<int>(out_.segments.size());
    if (seg.from >= 0) out_.states[static_cast<size_t>(seg.from)].segments[static_cast<size_t>(seg.option)] = idx;
    else out_.rootSegment = idx;
    out_.targets.push_back(-1);
    const bool point = seg.end.kind == End::Point;
    if (seg.end.kind == End::Ending) ++endings_;
    boxes_ += seg.boxes.size();
    out_.segments.push_back(std::move(seg));
    if (!point) return;
    const End& end = out_.segments.back().end;
    if (auto it = keys_.find(end.key); it != keys_.end()) {
      out_.targets.back() = it->second;
      SendFrame(fd, EncodeFrame({Frame::Known, it->second, 0, ""}));
      return;
    }
    if (static_cast<int>(out_.states.size()) >= req_.maxStates) {
      out_.complete = false;
      SendFrame(fd, EncodeFrame({Frame::Full, 0, 0, ""}));
      return;
    }
    const int id = static_cast<int>(out_.states.size());
    keys_[end.key] = id;
    out_.targets.back() = id;
    Explored::State st;
    st.point = end;
    st.point.key.clear();
    st.segments.assign(end.options.size(), -1);
    out_.states.push_back(std::move(st));
    remaining_.push_back(static_cast<int>(end.options.size()));
    parkedFd_.push_back(fd);
    c.parked = true;
    c.state = id;
    for (size_t k = end.options.size(); k-- > 0;) jobs_.push_back({id, static_cast<int>(k)});
    SendFrame(fd, EncodeFrame({Frame::New, id, 0, ""}));
  }

  // Depth first, so that a parked process gives its answers out soon and
  // few processes wait at once.
  void Dispatch() {
    while (running_ < req_.jobs && !jobs_.empty()) {
      auto [state, option] = jobs_.back();
      jobs_.pop_back();
      const int fd = parkedFd_[static_cast<size_t>(state)];
      const bool last = --remaining_[static_cast<size_t>(state)] == 0;
      if (fd < 0) continue;
      SendFrame(fd, EncodeFrame({Frame::Go, option, last ? 1 : 0, ""}));
      ++running_;
    }
  }

  void Progress(bool final) {
    if (!req_.progress) return;
    const auto now = std::chrono::steady_clock::now();
    if (!final && now - lastProgress_ < std::chrono::milliseconds(500)) return;
    lastProgress_ = now;
    const double s = std::chrono::duration<double>(now - start_).count();
    const bool tty = isatty(2);
    std::cerr << (tty ? "\r" : "") << "routes: " << out_.states.size() << " states, " << out_.segments.size()
              << " segments played, " << running_ << " playing, " << jobs_.size() << " waiting, " << endings_
              << " endings reached, " << boxes_ << " message boxes, " << static_cast<int>(s * 10) / 10.0 << " s"
              << (tty && !final ? "" : "\n") << std::flush;
  }

  const Request& req_;
  Explored& out_;
  int listener_ = -1;
  int running_ = 0;
  std::map<int, Conn> conns_;
  std::unordered_map<std::string, int> keys_;
  std::vector<int> remaining_, parkedFd_;
  std::vector<std::pair<int, int>> jobs_;
  size_t endings_ = 0, boxes_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), lastProgress_{};
};

int Listen(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 64) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A private folder for the socket and the saves of the explored game, so
// that the player's own saves are never read or written.
fs::path PrivateFolder() {
  std::string base = "/tmp";
  if (const char* t = getenv("TMPDIR"); t && *t && std::strlen(t) < 60) base = t;
  std::string templ = base + "/polmea-routes-XXXXXX";
  if (!mkdtemp(templ.data())) return {};
  return templ;
}

}  // namespace

Explored Explore(const Request& request, const fs::path& log) {
  Explored out;
  const fs::path dir = PrivateFolder();
  if (dir.empty()) {
    out.failures.push_back("cannot make a private folder for the explorer");
    return out;
  }
  const std::string sock = (dir / "s").string();
  const fs::path saves = dir / "saves";
  std::error_code ec;
  fs::create_directory(saves, ec);
  const int listener = Listen(sock);
  if (listener < 0) {
    out.failures.push_back("cannot open the explorer's socket in " + dir.string());
    fs::remove_all(dir, ec);
    return out;
  }
  // Orphaned players come back to this process, and are reaped at once.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  sigaction(SIGCHLD, &ignore, &before);
  std::cout.flush();
  std::cerr.flush();
  const pid_t root = fork();
  if (root == 0) {
    close(listener);
    if (FILE* f = fopen(log.c_str(), "a")) dup2(fileno(f), 2);
    const int conn = Connect(sock);
    if (conn < 0) _exit(1);
    SendFrame(conn, EncodeFrame({Frame::Hello, -1, -1, ""}));
    Worker(sock, conn, *StartPlayer(request.game, saves), -1, -1);
  }
  if (root < 0) {
    out.failures.push_back("cannot start a process");
  } else {
    Coordinator(request, out).Run(listener);
  }
  close(listener);
  sigaction(SIGCHLD, &before, nullptr);
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  fs::remove_all(dir, ec);
  return out;
}

}  // namespace polmea::routes
