// polmea-tool script asm: any source either assembles or is refused with
// errors naming its lines; what assembles disassembles to a source that
// assembles to the same bytes.
#include <cstdlib>
#include <string>

#include "script/script_source.h"

using namespace polmea;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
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
