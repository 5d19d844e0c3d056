// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/po_file.h"

#include <dlfcn.h>
#include <gettext-po.h>

#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/files.h"

namespace polmea {
namespace {

// libgettextpo (with libunistring behind it) is opened on the first read of a
// PO file: only translation packs and the translators' tool read one, and
// loading it at every start cost the program's start a millisecond. Each
// function by the name the header gives it (po_file_read is po_file_read_v3).
#define POLMEA_PO_FUNCTIONS(X)                                                                             \
  X(file_read, po_file_read) X(file_free, po_file_free) X(message_iterator, po_message_iterator)          \
  X(message_iterator_free, po_message_iterator_free) X(next_message, po_next_message)                     \
  X(message_msgctxt, po_message_msgctxt) X(message_msgid, po_message_msgid)                               \
  X(message_msgid_plural, po_message_msgid_plural) X(message_msgstr, po_message_msgstr)                   \
  X(message_is_fuzzy, po_message_is_fuzzy) X(message_is_obsolete, po_message_is_obsolete)                 \
  X(message_comments, po_message_comments) X(message_extracted_comments, po_message_extracted_comments)   \
  X(message_filepos, po_message_filepos) X(filepos_file, po_filepos_file)                                 \
  X(filepos_start_line, po_filepos_start_line) X(header_field, po_header_field)
// The extra step lets the preprocessor expand the argument before # turns it into a string.
// Applied directly, # would give "po_file_read" instead of the po_file_read_v3 that the header
// maps it to, and dlsym would be asked for the wrong symbol.
#define POLMEA_NAME_OF(function) POLMEA_NAME_OF_(function)
#define POLMEA_NAME_OF_(function) #function

struct PoLibrary {
// The types come from the header's own declarations. decltype does not evaluate its operand, so
// naming the functions here creates no link-time need for the library.
#define POLMEA_PO_MEMBER(member, function) decltype(&function) member = nullptr;
  POLMEA_PO_FUNCTIONS(POLMEA_PO_MEMBER)
#undef POLMEA_PO_MEMBER
  std::string error;  // why it cannot be used; empty when it can
};

const PoLibrary& Library() {
  // A function-local static is initialised once even when several threads arrive together, so the
  // library is opened a single time and a failure is remembered as well.
  static const PoLibrary library = [] {
    PoLibrary lib;
    // Kept open for the rest of the process, as a linked library would be.
    void* handle = dlopen(POLMEA_GETTEXTPO_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      lib.error = dlerror();
      return lib;
    }
    bool complete = true;
#define POLMEA_PO_RESOLVE(member, function)                                                  \
  lib.member = reinterpret_cast<decltype(lib.member)>(dlsym(handle, POLMEA_NAME_OF(function))); \
  complete = complete && lib.member;
    // A missing symbol leaves its own member null and the others set, so callers test `error`, or
    // the one member they need, before calling through the table.
    POLMEA_PO_FUNCTIONS(POLMEA_PO_RESOLVE)
#undef POLMEA_PO_RESOLVE
    if (!complete) lib.error = POLMEA_GETTEXTPO_SONAME " lacks a function this program uses";
    return lib;
  }();
  return library;
}

// libgettextpo keeps its lexer's state in globals, so one file is read at a
// time, and its handlers have no user pointer: they find the read in
// progress through these.
std::mutex reader_mutex;
// Thread-local works because the handlers run inside file_read, on the thread that started the
// read. The pointers refer to locals of ReadPoFile and ReadWithLibrary and are reset before those
// go away.
thread_local std::vector<PoError>* current_errors = nullptr;
thread_local const std::string* current_path = nullptr;
thread_local std::jmp_buf* fatal_exit = nullptr;

std::string Trimmed(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

void Record(const char* filename, size_t lineno, const char* text) {
  PoError e;
  e.file = filename ? filename : *current_path;
  e.line = (!filename || lineno == static_cast<size_t>(-1)) ? 0 : lineno;
  e.message = Trimmed(text);
  current_errors->push_back(std::move(e));
}

// The library requires a fatal handler not to return; leaving through
// longjmp skips only the library's C frames, and keeps the program alive.
void OnProblem(int severity, po_message_t, const char* filename, size_t lineno, size_t, int,
               const char* text) {
  // Warnings are dropped because anything recorded would make PoReadResult::ok() false.
  if (severity == PO_SEVERITY_WARNING) return;
  Record(filename, lineno, text);
  // Record has returned by now, so its strings are already destroyed and the jump passes over no
  // live C++ object. Control resumes at the setjmp in ReadWithLibrary.
  if (severity == PO_SEVERITY_FATAL_ERROR) std::longjmp(*fatal_exit, 1);
}

// Of a two-part problem, the first position and text are recorded.
void OnProblemPair(int severity, po_message_t, const char* filename1, size_t lineno1, size_t, int,
                   const char* text1, po_message_t, const char*, size_t, size_t, int, const char*) {
  OnProblem(severity, nullptr, filename1, lineno1, 0, 0, text1);
}

const po_xerror_handler kHandler = {OnProblem, OnProblemPair};

// Kept apart so that nothing with a destructor lives between setjmp and a
// longjmp back to it.
bool ReadWithLibrary(const char* path, po_file_t* out) {
  std::jmp_buf here;
  fatal_exit = &here;
  // setjmp gives 0 on the direct call and 1 when OnProblem jumps back. The buffer is valid only
  // while this frame lives, so both ways out clear fatal_exit. After a jump `*out` keeps the null
  // the caller put there.
  if (setjmp(here) != 0) {
    fatal_exit = nullptr;
    return false;
  }
  *out = Library().file_read(path, &kHandler);
  fatal_exit = nullptr;
  return true;
}

// Decodes each sequence and rejects stray or missing continuation bytes, overlong forms,
// surrogates and values above 0x10FFFF. An empty text passes.
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07;
    } else {
      return false;
    }
    // The sequence must fit in what is left, or the loop below would read past the end.
    if (i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E3 81 82 starts as 3, becomes 0xC1, then 0x3042.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Indexed by sequence length: the smallest code point that needs that many bytes. C0 80
    // decodes to 0 in two bytes, below 0x80, and is refused as overlong.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// Splits at line breaks and drops them. A final break adds no empty line, but inner ones are kept:
// "a\n\nb\n" gives "a", "", "b". Null and empty text both give no lines.
std::vector<std::string> Lines(const char* text) {
  std::vector<std::string> lines;
  if (!text) return lines;
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t nl = rest.find('\n');
    lines.emplace_back(rest.substr(0, nl));
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
  }
  return lines;
}

PoEntry EntryOf(po_message_t m) {
  PoEntry e;
  // A null pointer means the entry has no msgctxt and leaves the optional unset; an empty context
  // is stored as an empty string.
  if (const char* ctx = Library().message_msgctxt(m)) e.context = ctx;
  e.msgid = Library().message_msgid(m);
  e.msgstr = Library().message_msgstr(m);
  e.fuzzy = Library().message_is_fuzzy(m) != 0;
  e.obsolete = Library().message_is_obsolete(m) != 0;
  e.translator_comments = Lines(Library().message_comments(m));
  e.extracted_comments = Lines(Library().message_extracted_comments(m));
  // The library marks the end of the references with a null position.
  for (int i = 0; po_filepos_t pos = Library().message_filepos(m, i); ++i) {
    PoReference r{Library().filepos_file(pos), std::nullopt};
    if (const size_t line = Library().filepos_start_line(pos); line != static_cast<size_t>(-1)) r.line = line;
    e.references.push_back(std::move(r));
  }
  return e;
}

// How an entry is named in a message: by its context, or by its text.
std::string EntryName(const PoEntry& e) {
  if (e.context) return "msgctxt \"" + *e.context + "\"";
  // A msgid of 41 bytes or more shows its first 40 followed by "..."; a shorter one is shown
  // whole.
  constexpr size_t kShown = 40;
  return "msgid \"" + e.msgid.substr(0, kShown) + (e.msgid.size() > kShown ? "...\"" : "\"");
}

// Takes its argument by value and uppercases that copy, so "utf-8" matches too. The cast to
// unsigned char is needed because toupper is undefined for negative values.
bool IsReadableCharset(std::string charset) {
  for (char& c : charset) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // "CHARSET" is what an unfilled template says.
  return charset.empty() || charset == "UTF-8" || charset == "UTF8" || charset == "CHARSET" ||
         charset == "ASCII" || charset == "US-ASCII";
}

// The charset the header declares, when it is one this reader cannot take.
std::optional<std::string> ForeignCharset(const PoFile& file) {
  const std::string content_type = PoHeaderField(file, "Content-Type");
  const size_t at = content_type.find("charset=");
  if (at == std::string::npos) return std::nullopt;
  // Skips the 8 characters of "charset=" and then cuts at a space or semicolon: "text/plain;
  // charset=ISO-8859-1" yields "ISO-8859-1".
  std::string charset = content_type.substr(at + 8);
  charset = charset.substr(0, charset.find_first_of(" ;"));
  if (IsReadableCharset(charset)) return std::nullopt;
  return charset;
}

// Moves the messages into `out` first, because the charset check reads the header collected there.
// Problems are added to `errors` while the entries stay in `out`.
void CheckEntries(const std::string& path, po_file_t po, PoFile& out, std::vector<PoError>& errors) {
  po_message_iterator_t it = Library().message_iterator(po, nullptr);
  bool header_seen = false;
  while (po_message_t m = Library().next_message(it)) {
    PoEntry e = EntryOf(m);
    if (Library().message_msgid_plural(m)) {
      errors.push_back({path, 0, EntryName(e) + ": plural forms are not used by this program"});
    }
    // The header is the first live entry with an empty msgid and no context. A later one of the
    // same shape goes into the ordinary entries.
    if (!header_seen && !e.context && e.msgid.empty() && !e.obsolete) {
      out.header = std::move(e);
      header_seen = true;
    } else {
      out.entries.push_back(std::move(e));
    }
  }
  Library().message_iterator_free(it);
  // With a foreign charset declared, this one error replaces a UTF-8 complaint for each entry.
  if (const auto charset = ForeignCharset(out)) {
    errors.push_back({path, 0, "the file is in " + *charset + "; save it as UTF-8"});
    return;
  }
  for (size_t i = 0; i < out.entries.size(); ++i) {
    const PoEntry& e = out.entries[i];
    if (!IsUtf8(e.msgid) || !IsUtf8(e.msgstr) || (e.context && !IsUtf8(*e.context))) {
      // The faulty text is unfit for a message, so the entry is located by the one before it.
      errors.push_back({path, 0, "the text of an entry is not UTF-8 (after " +
                                     (i == 0 ? std::string("the header") : EntryName(out.entries[i - 1])) + ")"});
    }
  }
}

// A C string in PO syntax, without its quotes.
std::string Escaped(std::string_view s) {
  std::string out;
  for (char ch : s) {
    // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and fall under the
    // control-character test.
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\v': out += "\\v"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          // Always three octal digits, the most an escape can hold, so a digit that follows in the
          // text is not taken into it: 0x1B becomes \033.
          static constexpr char kOctal[] = "01234567";
          out += '\\';
          out += kOctal[(c >> 6) & 7];
          out += kOctal[(c >> 3) & 7];
          out += kOctal[c & 7];
        } else {
          out += ch;
        }
    }
  }
  return out;
}

// `keyword "text"`, or for a text of several lines `keyword ""` followed by
// one quoted line per line of text, the way gettext's own tools write it.
void AppendString(std::string& out, std::string_view prefix, std::string_view keyword, std::string_view text) {
  const size_t nl = text.find('\n');
  // A text whose only line break is its last character still fits on one line.
  if (nl == std::string_view::npos || nl + 1 == text.size()) {
    out.append(prefix).append(keyword).append(" \"").append(Escaped(text)).append("\"\n");
    return;
  }
  out.append(prefix).append(keyword).append(" \"\"\n");
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // The length includes the line break, so "a\nb" becomes the lines "a\n" and "b" after the
    // empty string.
    const size_t len = end == std::string_view::npos ? text.size() : end + 1;
    out.append(prefix).append("\"").append(Escaped(text.substr(0, len))).append("\"\n");
    text.remove_prefix(len);
  }
}

void AppendComments(std::string& out, std::string_view mark, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // A comment's own line breaks would end it early and start an entry.
    for (const std::string& part : Lines(line.c_str())) {
      out.append(mark);
      if (!part.empty()) out.append(" ").append(part);
      out.append("\n");
    }
    // Lines gives nothing for an empty string, so a blank comment line is written here as the bare
    // mark.
    if (line.empty()) out.append(mark).append("\n");
  }
}

void AppendEntry(std::string& out, const PoEntry& e) {
  AppendComments(out, "#", e.translator_comments);
  AppendComments(out, "#.", e.extracted_comments);
  for (const PoReference& r : e.references) {
    out.append("#: ").append(r.file);
    if (r.line) out.append(":").append(std::to_string(*r.line));
    out.append("\n");
  }
  if (e.fuzzy) out.append("#, fuzzy\n");
  // AppendString repeats this prefix on continuation lines too, keeping the whole obsolete entry
  // marked.
  const std::string_view prefix = e.obsolete ? "#~ " : "";
  if (e.context) AppendString(out, prefix, "msgctxt", *e.context);
  AppendString(out, prefix, "msgid", e.msgid);
  AppendString(out, prefix, "msgstr", e.msgstr);
}

}  // namespace

std::string PoError::ToString() const {
  return line ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

// Rules out folders, unopenable files and a missing library before parsing, each with its own
// message. The parse then runs under the lock, and CheckEntries copies the result out before the
// library's file is freed.
PoReadResult ReadPoFile(const std::filesystem::path& path) {
  PoReadResult result;
  const std::string name = path.string();
  std::error_code ec;
  // Tested first because fopen can succeed on a folder in read mode. The error_code overload
  // reports failure without throwing.
  if (std::filesystem::is_directory(path, ec)) {
    result.errors.push_back({name, 0, "is a folder, not a PO file"});
    return result;
  }
  std::FILE* probe = std::fopen(name.c_str(), "rb");
  if (!probe) {
    result.errors.push_back({name, 0, std::string("cannot be opened: ") + std::strerror(errno)});
    return result;
  }
  std::fclose(probe);
  if (const std::string& missing = Library().error; !missing.empty()) {
    result.errors.push_back({name, 0, "cannot be read without libgettextpo: " + missing});
    return result;
  }

  // Held until return, so the walk over the entries and file_free are covered as well.
  std::lock_guard lock(reader_mutex);
  current_errors = &result.errors;
  current_path = &name;
  po_file_t po = nullptr;
  const bool finished = ReadWithLibrary(name.c_str(), &po);
  current_errors = nullptr;
  current_path = nullptr;
  if (!finished || !po) {
    // A failed read must leave at least one error, or ok() would report success.
    if (result.errors.empty()) result.errors.push_back({name, 0, "could not be read"});
    return result;
  }
  CheckEntries(name, po, result.file, result.errors);
  Library().file_free(po);
  return result;
}

// Takes no lock: CheckEntries reaches it through ForeignCharset while ReadPoFile holds
// reader_mutex, which is not recursive.
std::string PoHeaderField(const PoFile& file, std::string_view field) {
  if (!Library().header_field) return {};
  char* value = Library().header_field(file.header.msgstr.c_str(), std::string(field).c_str());
  if (!value) return {};
  std::string out = value;
  // The library hands over a malloc'd string, so it is copied and then released with free.
  std::free(value);
  return out;
}

std::string FormatPoFile(const PoFile& file) {
  std::string out;
  const PoEntry& h = file.header;
  const bool has_header = !h.msgstr.empty() || !h.translator_comments.empty() || h.fuzzy;
  if (has_header) {
    // A copy is put into the shape CheckEntries recognises as a header: no context, an empty
    // msgid, not obsolete.
    PoEntry header = h;
    header.context.reset();
    header.msgid.clear();
    header.obsolete = false;
    AppendEntry(out, header);
  }
  for (const PoEntry& e : file.entries) {
    // A blank line separates entries; nothing precedes the first when there is no header.
    if (!out.empty()) out.append("\n");
    AppendEntry(out, e);
  }
  return out;
}

std::string WritePoFile(const std::filesystem::path& path, const PoFile& file) {
  const std::string text = FormatPoFile(file);
  return WriteFileSafely(path, text.data(), text.size());
}

}  // namespace polmea
