// SPDX-License-Identifier: GPL-3.0-or-later
// polmea-tool script asm: any source either assembles or is refused with
// errors naming its lines; what assembles disassembles to a source that
// assembles to the same bytes.
#include <cstdlib>
#include <sstream>
#include <string>

#include "tools/script_source.h"

using namespace polmea;

// A source may ask for an archive of up to 2 GiB of zeros, which the tool
// then builds; the limit itself is a unit test's. Sources asking for more
// than 16 MiB of zeros in a line are skipped, so that the search stays in
// memory and time.
bool AsksForHugeZeros(const std::string& source) {
  std::istringstream in(source);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string head;
    long long n = 0;
    if (words >> head && head == "zeros" && words >> n && n > (16 << 20)) return true;
  }
  return false;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  if (AsksForHugeZeros(source)) return 0;
  AssembledArchive a = AssembleScripts(source, "fuzz.src");
  if (!a.errors.empty()) {
    if (!a.bytes.empty()) std::abort();
    return 0;
  }
  DisassembledArchive d = DisassembleScripts(a.bytes);
  if (!d.error.empty()) std::abort();
  AssembledArchive again = AssembleScripts(d.source, "dump.src");
  if (!again.errors.empty() || again.bytes != a.bytes) std::abort();
  return 0;
}
