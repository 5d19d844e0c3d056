// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readable text form of the message archive (docs/message-format.md):
// build turns it into the bytes of "MESSAGE.HED" and "MESSAGE.DAT", dump
// turns any archive back into a text that builds to the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace polmea {

struct MessageArchiveBytes {
  std::vector<uint8_t> hed;
  std::vector<uint8_t> dat;
};

struct MessageBuild {
  MessageArchiveBytes archive;
  // "NAME:LINE: what is wrong", naming the message and its line; empty on
  // success.
  std::string error;
};

// `source` is UTF-8; `name` is how errors call the source.
MessageBuild BuildMessages(const std::string& source, const std::string& name);

struct MessageDump {
  std::string text;   // UTF-8
  std::string error;  // empty on success
};

MessageDump DumpMessages(const MessageArchiveBytes& archive);

}  // namespace polmea
