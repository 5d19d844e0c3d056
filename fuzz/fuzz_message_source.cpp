// SPDX-License-Identifier: GPL-3.0-or-later
// polmea-tool messages build: any source either builds or is refused with
// an error naming its line; what builds dumps to a text that builds to the
// same bytes.
#include <cstdlib>
#include <string>

#include "tools/message_source.h"

using namespace polmea;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  MessageBuild b = BuildMessages(source, "fuzz.txt");
  if (!b.error.empty()) return 0;
  MessageDump d = DumpMessages(b.archive);
  if (!d.error.empty()) std::abort();
  MessageBuild again = BuildMessages(d.text, "dump.txt");
  if (!again.error.empty() || again.archive.hed != b.archive.hed || again.archive.dat != b.archive.dat) std::abort();
  return 0;
}
