// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/routes_wire.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace polmea::routes {

namespace {

// Packs frames and segments into byte strings and moves them over a socket, each behind a 32-bit
// length. Out writes a one-byte tag, then numbers as 8 raw bytes and texts and lists behind their
// counts; In reads them back in the same order. The payload carries no field names, so each Encode
// function and its Decode partner must change together. SendFrame and ReadFrame block on a
// descriptor, while TakeFrame cuts frames out of bytes already received.
class Out {
 public:
  explicit Out(char tag) { b_.push_back(tag); }
  void I(int64_t v) { b_.append(reinterpret_cast<const char*>(&v), sizeof v); }
  void S(const std::string& s) {
    I(static_cast<int64_t>(s.size()));
    b_ += s;
  }
  void Set(const std::set<int>& v) {
    I(static_cast<int64_t>(v.size()));
    for (int x : v) I(x);
  }
  std::string Take() { return std::move(b_); }

 private:
  std::string b_;
};

// Reads what Out wrote; a payload cut short reads zeros and empty strings.
class In {
 public:
  explicit In(const std::string& b) : b_(b) {}
  int64_t I() {
    int64_t v = 0;
    if (at_ + sizeof v <= b_.size()) std::memcpy(&v, b_.data() + at_, sizeof v);
    // Moves on even when the bytes were missing, so every later number read from a cut payload is
    // zero as well.
    at_ += sizeof v;
    return v;
  }
  int Int() { return static_cast<int>(I()); }
  // Every listed item takes at least one byte, so a count above the payload's size cannot be
  // right. It is read as 0, which keeps the decoding loops short on a damaged payload.
  size_t Count() {
    const int64_t n = I();
    return n < 0 || static_cast<uint64_t>(n) > b_.size() ? 0 : static_cast<size_t>(n);
  }
  std::string S() {
    const size_t n = Count();
    // The test comes before substr, which throws when the start lies past the end.
    std::string s = at_ + n <= b_.size() ? b_.substr(at_, n) : std::string();
    at_ += n;
    return s;
  }
  std::set<int> Set() {
    std::set<int> v;
    for (size_t n = Count(); n > 0; --n) v.insert(Int());
    return v;
  }

 private:
  // Only a reference, so the payload must outlive the reader.
  const std::string& b_;
  size_t at_ = 1;  // past the tag
};

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    // A peer that has gone is said by the result, not by SIGPIPE.
    const ssize_t w = send(fd, p, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool ReadAll(int fd, char* p, size_t n) {
  while (n > 0) {
    const ssize_t r = read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    // Zero is the end of the stream. Ending in the middle of a frame gives false too, and the
    // bytes read so far are of no use.
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

}  // namespace

// A frame without text takes 25 bytes: the tag, then 8 each for a, b and the length of the text.
std::string EncodeFrame(const Frame& f) {
  Out o(f.type);
  o.I(f.a);
  o.I(f.b);
  o.S(f.text);
  return o.Take();
}

Frame DecodeFrame(const std::string& payload) {
  In in(payload);
  Frame f;
  // The type is whatever the first byte says, or 0 for an empty payload. A segment payload would
  // come out with type S and a text read from the wrong layout, so the tag has to decide which
  // decoder is used.
  f.type = payload.empty() ? 0 : payload[0];
  f.a = in.I();
  f.b = in.I();
  f.text = in.S();
  return f;
}

std::string EncodeSegment(const Segment& s) {
  Out o(Frame::SegmentTag);
  o.I(s.from);
  o.I(s.option);
  o.I(static_cast<int64_t>(s.ticks));
  o.I(static_cast<int64_t>(s.lines.size()));
  for (const std::string& l : s.lines) o.S(l);
  o.I(static_cast<int64_t>(s.steps.size()));
  for (const Step& st : s.steps) {
    // DecodeSegment reads these five in the same order.
    for (int v : {st.kind, st.number, st.backdrop, st.place, st.entry}) o.I(v);
  }
  o.I(static_cast<int64_t>(s.boxes.size()));
  for (const Box& b : s.boxes) {
    o.S(b.text);
    o.I(b.position);
    o.I(b.message);
    o.I(static_cast<int64_t>(b.line));
  }
  o.Set(s.messages);
  o.Set(s.pictures);
  o.Set(s.tracks);
  const End& e = s.end;
  for (int v : {e.kind, static_cast<int>(e.point), e.position, e.entry, e.lastMessage, e.backdrop}) o.I(v);
  o.S(e.key);
  o.S(e.reason);
  o.I(static_cast<int64_t>(e.options.size()));
  for (const std::string& l : e.options) o.S(l);
  return o.Take();
}

Segment DecodeSegment(const std::string& payload) {
  // The tag is skipped, not checked; the caller must already know that this is a segment.
  In in(payload);
  Segment s;
  s.from = in.Int();
  s.option = in.Int();
  s.ticks = static_cast<uint64_t>(in.I());
  for (size_t n = in.Count(); n > 0; --n) s.lines.push_back(in.S());
  for (size_t n = in.Count(); n > 0; --n) {
    Step st;
    st.kind = in.Int();
    st.number = in.Int();
    st.backdrop = in.Int();
    st.place = in.Int();
    st.entry = in.Int();
    s.steps.push_back(st);
  }
  for (size_t n = in.Count(); n > 0; --n) {
    Box b;
    b.text = in.S();
    b.position = in.Int();
    b.message = in.Int();
    b.line = static_cast<size_t>(in.I());
    s.boxes.push_back(std::move(b));
  }
  s.messages = in.Set();
  s.pictures = in.Set();
  s.tracks = in.Set();
  End& e = s.end;
  e.kind = in.Int();
  e.point = static_cast<PointKind>(in.Int());
  e.position = in.Int();
  e.entry = in.Int();
  e.lastMessage = in.Int();
  e.backdrop = in.Int();
  e.key = in.S();
  e.reason = in.S();
  for (size_t n = in.Count(); n > 0; --n) e.options.push_back(in.S());
  return s;
}

bool SendFrame(int fd, const std::string& payload) {
  // The length counts the payload only, not its own 4 bytes, and has to fit in 32 bits.
  const uint32_t n = static_cast<uint32_t>(payload.size());
  return WriteAll(fd, reinterpret_cast<const char*>(&n), sizeof n) && WriteAll(fd, payload.data(), payload.size());
}

bool ReadFrame(int fd, Frame& f) {
  uint32_t n = 0;
  if (!ReadAll(fd, reinterpret_cast<char*>(&n), sizeof n)) return false;
  std::string payload(n, '\0');
  if (!ReadAll(fd, payload.data(), n)) return false;
  f = DecodeFrame(payload);
  return true;
}

bool TakeFrame(std::string& buffer, std::string& payload) {
  uint32_t n = 0;
  if (buffer.size() < sizeof n) return false;
  std::memcpy(&n, buffer.data(), sizeof n);
  // The buffer stays untouched until the frame is complete: a 25-byte payload needs 29 bytes, so
  // with 20 there the answer is false. One read can bring several frames, so call again until it
  // returns false.
  if (buffer.size() < sizeof n + n) return false;
  payload = buffer.substr(sizeof n, n);
  buffer.erase(0, sizeof n + n);
  return true;
}

}  // namespace polmea::routes
