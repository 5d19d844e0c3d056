// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the explorer's processes say to each other: frames of a 32-bit
// length and a payload, small control frames and the segment reports.

#include <cstdint>
#include <string>

#include "tools/routes.h"

namespace polmea::routes {

struct Frame {
  enum Type : char {
    Hello = 'H',  // a: the state played from (-1 the start), b: the answer
    New = 'N',    // a: the new state's number: park there
    Known = 'K',  // a: the state it merges with: stop
    Full = 'F',   // --max-states reached: stop
    Go = 'G',     // a: the answer to fork a child for, b: 1 when it is the last
    Fail = 'X',   // a: the answer no child could be made for, text: why
  };
  static constexpr char SegmentTag = 'S';
  char type = Hello;
  int64_t a = 0, b = 0;
  std::string text;
};

std::string EncodeFrame(const Frame& f);
Frame DecodeFrame(const std::string& payload);
std::string EncodeSegment(const Segment& s);
Segment DecodeSegment(const std::string& payload);

// Writes one frame whole (false when the peer has gone).
bool SendFrame(int fd, const std::string& payload);
// Reads one frame, blocking; false at the end of the stream.
bool ReadFrame(int fd, Frame& f);
// Takes one complete frame off the front of `buffer`, if it holds one.
bool TakeFrame(std::string& buffer, std::string& payload);

}  // namespace polmea::routes
