// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readable text form of script archives (docs/script-format.md): the
// assembler that builds SCRIPT.DAT from it and the disassembler that writes
// it back, byte for byte.

#include <cstdint>
#include <string>
#include <vector>

namespace polmea {

struct AssembledArchive {
  std::vector<uint8_t> bytes;
  // "FILE:LINE: what is wrong", in source order; bytes are empty when any.
  std::vector<std::string> errors;
};

// `fileName` names the source in the errors.
AssembledArchive AssembleScripts(const std::string& source, const std::string& fileName);

struct DisassembledArchive {
  std::string source;
  std::string error;  // empty on success
};

// Any file of at least the 320 bytes of the index disassembles; assembling
// the result gives the same bytes.
DisassembledArchive DisassembleScripts(const std::vector<uint8_t>& archive);

}  // namespace polmea
