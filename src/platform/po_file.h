// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GNU gettext PO and POT files, the format translators' tools (Poedit,
// Weblate, Lokalize) read and write. Texts are UTF-8. Plural forms are not
// part of this program's texts, so an entry holds one msgid and one msgstr.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace polmea {

// A "#: file:line" reference of an entry; `line` is empty when the
// reference names only a file.
struct PoReference {
  std::string file;
  std::optional<size_t> line;
  bool operator==(const PoReference&) const = default;
};

// One entry. A context that is absent differs from an empty one, as it does
// for gettext. Comments are kept line by line, without their "# " or "#. ".
// Of the flags only "fuzzy" is kept (this program's texts are no format
// strings); previous msgids ("#|") are not kept.
struct PoEntry {
  std::optional<std::string> context;             // msgctxt
  std::string msgid;
  std::string msgstr;                              // empty: not translated yet
  bool fuzzy = false;                              // "#, fuzzy"
  bool obsolete = false;                           // "#~" entries
  std::vector<std::string> translator_comments;    // "# ..."
  std::vector<std::string> extracted_comments;     // "#. ..."
  std::vector<PoReference> references;             // "#: ..."
  bool operator==(const PoEntry&) const = default;
};

// A whole file: the header entry (msgid "", its msgstr the "Field: value\n"
// lines; a template's header is fuzzy) and the entries in file order.
struct PoFile {
  PoEntry header;
  std::vector<PoEntry> entries;
  bool operator==(const PoFile&) const = default;
};

// What went wrong in reading, for the player or translator: the file, the
// line when one is known (0 otherwise), and the problem in words.
struct PoError {
  std::string file;
  size_t line = 0;
  std::string message;
  // "file:line: message", or "file: message" without a line.
  std::string ToString() const;
};

struct PoReadResult {
  PoFile file;
  std::vector<PoError> errors;  // empty on success
  bool ok() const { return errors.empty(); }
};

// Reads a PO or POT file. A file that cannot be opened, breaks the syntax,
// defines an entry twice, declares a charset other than UTF-8, holds text
// that is not UTF-8, or uses plural forms is reported in `errors` (every
// problem found, not only the first); the process never exits over a file.
// `file` holds what could be read, and is to be trusted only when ok().
PoReadResult ReadPoFile(const std::filesystem::path& path);

// The value of a header field ("Language", "Content-Type", ...), empty when
// the header lacks it.
std::string PoHeaderField(const PoFile& file, std::string_view field);

// The file as PO text, every string escaped as gettext expects (quotes,
// backslashes, tabs and other control characters; a text spanning lines is
// written one quoted line per line of text), so `msgfmt --check` and
// ReadPoFile accept it and read back the same entries.
std::string FormatPoFile(const PoFile& file);

// FormatPoFile written crash-safe to `path`; an error in plain words, empty
// on success.
std::string WritePoFile(const std::filesystem::path& path, const PoFile& file);

}  // namespace polmea
