// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/po_file.h"
#include "support/fixture.h"

namespace polmea {
namespace {

using test::TempDir;

// Checks the reading and writing of gettext PO files from two sides. Output of WritePoFile goes
// through the msgfmt program and back through ReadPoFile, while FormatPoFile is compared with
// fixed text and the reader is fed hand-written files, sound and broken. Pack supplies the sample
// entries that the round trip and the template test share. A test that needs files makes its own
// TempDir, so the tests can run in any order. The msgfmt checks need that program on the PATH and
// fail without it.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// gettext's own check of a file, with what it said.
struct Msgfmt {
  // The exit code, or -1 when the pipe could not be opened or the shell did not end normally. If
  // msgfmt is not installed the shell exits with 127, so a missing tool shows as a failure rather
  // than a pass.
  int status;
  std::string output;
};
Msgfmt MsgfmtCheck(const std::filesystem::path& path) {
  // The compiled catalogue is thrown away; only the verdict matters. msgfmt complains on stderr,
  // and popen passes on stdout alone, so without the redirection the output would stay empty.
  const std::string command = "msgfmt --check -o /dev/null '" + path.string() + "' 2>&1";
  Msgfmt result{-1, {}};
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) result.output.append(buf, n);
    // pclose returns a wait status, not an exit code: on Linux an exit with 1 arrives as 256,
    // hence the macros. The loop above has read to the end first, so the child cannot hang on a
    // full pipe.
    const int raw = ::pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  return result;
}

// Flags, comments and references keep their defaults, and callers set them afterwards. A context
// of nullopt means no msgctxt at all, which is not the same as an empty one.
PoEntry Entry(std::optional<std::string> context, std::string msgid, std::string msgstr) {
  PoEntry e;
  e.context = std::move(context);
  e.msgid = std::move(msgid);
  e.msgstr = std::move(msgstr);
  return e;
}

PoFile Pack() {
  PoFile f;
  // The empty second comment has to come back as an empty string instead of vanishing.
  f.header.translator_comments = {"The demo in English.", ""};
  // Plural-Forms is left out on purpose of the lookup in the round trip, which expects an empty
  // string for an absent field.
  f.header.msgstr =
      "Project-Id-Version: polmea demo 1\n"
      "PO-Revision-Date: 2026-12-21 12:00+0000\n"
      "Last-Translator: Someone <someone@example.org>\n"
      "Language-Team: English <en@example.org>\n"
      "Language: en\n"
      "MIME-Version: 1.0\n"
      "Content-Type: text/plain; charset=UTF-8\n"
      "Content-Transfer-Encoding: 8bit\n";
  PoEntry said = Entry("message 7", "「\"やあ\"」と\\言った", "He said \"hi\" and \\ left");
  said.translator_comments = {"checked twice"};
  // PO comments have no escapes, so these single backslashes must pass through unchanged, unlike
  // those in msgid and msgstr.
  said.extracted_comments = {"speaker: ミナ", "voice: Voice\\00000\\V00007.wav"};
  said.references = {{"MESSAGE.DAT", 7}, {"SCRIPT.DAT", std::nullopt}};
  f.entries.push_back(said);
  f.entries.push_back(Entry("message 8", "一行目\n二行目\n三行目", "line one\nline two\nline three"));
  // Both texts end in a line break because msgfmt --check rejects a pair in which only one does.
  f.entries.push_back(Entry("message 9", "終わりに改行\n", "ends in a break\n"));
  f.entries.push_back(Entry("caption", "列\tタブ\r", "column\ttab\r"));
  // This empty context and the missing one in the next entry must stay distinct after reading.
  f.entries.push_back(Entry("", "空の文脈", "empty context"));
  f.entries.push_back(Entry(std::nullopt, "文脈なし", ""));
  PoEntry fuzzy = Entry("place 3", "噴水", "Fountain?");
  fuzzy.fuzzy = true;
  f.entries.push_back(fuzzy);
  PoEntry old = Entry("message 99", "消えた行", "a gone line");
  old.obsolete = true;
  f.entries.push_back(old);
  return f;
}

// The two checks cover each other: a mistake shared by writer and reader would survive the round
// trip, but msgfmt would still object to it.
TEST(PoFile, WrittenFilesPassGettextsCheckAndReadBackTheSame) {
  TempDir dir;
  const PoFile pack = Pack();
  ASSERT_EQ(WritePoFile(dir / "messages.po", pack), "");
  const Msgfmt check = MsgfmtCheck(dir / "messages.po");
  EXPECT_EQ(check.status, 0) << check.output;
  // msgfmt can print warnings and still exit with 0, so silence is demanded as well.
  EXPECT_EQ(check.output, "");

  const PoReadResult back = ReadPoFile(dir / "messages.po");
  ASSERT_TRUE(back.ok()) << back.errors[0].ToString();
  EXPECT_EQ(back.file, pack);
  EXPECT_EQ(PoHeaderField(back.file, "Language"), "en");
  EXPECT_EQ(PoHeaderField(back.file, "Plural-Forms"), "");
}

TEST(PoFile, TemplatesPassGettextsCheck) {
  // A template as a tool writes it: nothing translated, the header still
  // fuzzy with the fields a translator fills in.
  TempDir dir;
  PoFile pot;
  pot.header.fuzzy = true;
  pot.header.msgstr = "Project-Id-Version: polmea\nContent-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n";
  // The temporary from Pack lives through the loop because the range binds to a member of it. Each
  // entry is a copy, so it can be stripped before it is stored.
  for (PoEntry e : Pack().entries) {
    e.msgstr.clear();
    e.fuzzy = false;
    // Seven of the eight sample entries remain; the obsolete one has no place in a template.
    if (!e.obsolete) pot.entries.push_back(e);
  }
  ASSERT_EQ(WritePoFile(dir / "messages.pot", pot), "");
  const Msgfmt check = MsgfmtCheck(dir / "messages.pot");
  // Only the status counts here. Warnings about header fields not yet filled in do not fail the
  // test.
  EXPECT_EQ(check.status, 0) << check.output;
  const PoReadResult back = ReadPoFile(dir / "messages.pot");
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.file, pot);
}

TEST(PoFile, WritesEachTextTheWayGettextDoes) {
  // A break at the very end keeps the text on one line, while a break inside starts with an empty
  // string and gives each piece its own line. Control characters without a short escape become
  // three octal digits, as 1 becomes \001.
  struct Case {
    std::string msgid;
    const char* written;
  } cases[] = {
      {"plain", "msgid \"plain\"\n"},
      {"say \"hi\"", "msgid \"say \\\"hi\\\"\"\n"},
      {"C:\\game", "msgid \"C:\\\\game\"\n"},
      {"a\tb", "msgid \"a\\tb\"\n"},
      {"one line\n", "msgid \"one line\\n\"\n"},
      {"one\ntwo", "msgid \"\"\n\"one\\n\"\n\"two\"\n"},
      {"bell\x01", "msgid \"bell\\001\"\n"},
      {"ポルメア", "msgid \"ポルメア\"\n"},
  };
  for (const Case& c : cases) {
    PoFile f;
    f.entries.push_back(Entry(std::nullopt, c.msgid, ""));
    const std::string text = FormatPoFile(f);
    // Only the start is compared, so the msgstr line after it is ignored. It also shows that an
    // empty header is not written.
    EXPECT_TRUE(text.starts_with(c.written)) << c.msgid << " gave\n" << text;
  }
  PoFile f;
  PoEntry e = Entry("m", "x", "y");
  e.obsolete = true;
  // One comment holding a break must become two comment lines, or its second half would be read as
  // PO syntax. The #~ prefix goes on the keyword lines only.
  e.translator_comments = {"two\nlines"};
  f.entries.push_back(e);
  EXPECT_EQ(FormatPoFile(f), "# two\n# lines\n#~ msgctxt \"m\"\n#~ msgid \"x\"\n#~ msgstr \"y\"\n");
}

TEST(PoFile, ReadsFlagsObsoleteEntriesAndCommentsAsTranslatorsToolsWriteThem) {
  TempDir dir;
  WriteText(dir / "en.po",
            "msgid \"\"\n"
            "msgstr \"Content-Type: text/plain; charset=utf-8\\n\"\n"
            "\n"
            "# translator's note\n"
            "#. speaker: ソラ\n"
            "#: MESSAGE.DAT:12 SCRIPT.DAT\n"
            "#, fuzzy, c-format\n"
            "#| msgid \"前の文\"\n"
            "msgctxt \"message 12\"\n"
            "msgid \"長い文は\"\n"
            "\"折り返される\"\n"
            "msgstr \"Long lines \"\n"
            "\"are wrapped\"\n"
            "\n"
            "#, no-c-format\n"
            "msgid \"済み\"\n"
            "msgstr \"done\"\n"
            "\n"
            "#~ msgctxt \"message 40\"\n"
            "#~ msgid \"古い\"\n"
            "#~ msgstr \"old\"\n"
            "\n"
            "#, fuzzy\n"
            "#~ msgid \"古くて曖昧\"\n"
            "#~ msgstr \"old and fuzzy\"\n");
  const PoReadResult r = ReadPoFile(dir / "en.po");
  ASSERT_TRUE(r.ok()) << r.errors[0].ToString();
  // Five blocks give four entries, since the header is kept apart.
  ASSERT_EQ(r.file.entries.size(), 4u);
  const PoEntry& first = r.file.entries[0];
  EXPECT_EQ(first.context, "message 12");
  // Wrapped strings are joined with nothing between them, and the previous msgid in the #| line
  // must not leak in.
  EXPECT_EQ(first.msgid, "長い文は折り返される");
  EXPECT_EQ(first.msgstr, "Long lines are wrapped");
  EXPECT_TRUE(first.fuzzy);
  EXPECT_FALSE(first.obsolete);
  EXPECT_EQ(first.translator_comments, std::vector<std::string>{"translator's note"});
  EXPECT_EQ(first.extracted_comments, std::vector<std::string>{"speaker: ソラ"});
  EXPECT_EQ(first.references, (std::vector<PoReference>{{"MESSAGE.DAT", 12}, {"SCRIPT.DAT", std::nullopt}}));
  struct Flags {
    bool fuzzy, obsolete;
    std::optional<std::string> context;
  } want[] = {{false, false, std::nullopt}, {false, true, "message 40"}, {true, true, std::nullopt}};
  for (size_t i = 0; i < std::size(want); ++i) {
    // The first entry was checked above, so want[0] belongs to entries[1], where no-c-format must
    // not be taken for fuzzy.
    const PoEntry& e = r.file.entries[i + 1];
    EXPECT_EQ(e.fuzzy, want[i].fuzzy) << e.msgid;
    EXPECT_EQ(e.obsolete, want[i].obsolete) << e.msgid;
    EXPECT_EQ(e.context, want[i].context) << e.msgid;
  }
}

TEST(PoFile, BrokenFilesAreReportedWithFileAndLine) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string text;
    size_t line;       // 0: no line to name
    const char* says;  // a part of the message
  } cases[] = {
      // Lines as gettext's own tools number them: a string left open is
      // reported on the line after it, as msgfmt reports it.
      {"unterminated.po", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\nmsgstr \"d\"\n", 5, "end-of-line within string"},
      {"twice.po", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n", 4, "duplicate message definition"},
      {"garbage.po", "this is no PO file\n", 1, ""},
      {"latin1.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\nmsgid \"a\"\nmsgstr \"\xe9t\xe9\"\n",
       0, "ISO-8859-1"},
      {"bytes.po", "msgctxt \"message 1\"\nmsgid \"a\"\nmsgstr \"ok\"\n\nmsgid \"b\"\nmsgstr \"\xff\xfe\"\n", 0,
       "not UTF-8 (after msgctxt \"message 1\")"},
      {"plural.po", "msgid \"one\"\nmsgid_plural \"many\"\nmsgstr[0] \"x\"\nmsgstr[1] \"y\"\n", 0, "plural"},
  };
  for (const Case& c : cases) {
    WriteText(dir / c.name, c.text);
    const PoReadResult r = ReadPoFile(dir / c.name);
    ASSERT_FALSE(r.ok()) << c.name;
    const PoError& e = r.errors.front();
    EXPECT_EQ(e.file, (dir / c.name).string()) << c.name;
    EXPECT_EQ(e.line, c.line) << c.name << ": " << e.ToString();
    // An empty expected part is found in every message, so garbage.po tests the line number alone.
    EXPECT_NE(e.message.find(c.says), std::string::npos) << c.name << ": " << e.ToString();
  }
  // Every fault of a file is named, not only the first.
  WriteText(dir / "two.po", "msgid \"a\nmsgstr \"b\"\n\nmsgid \"c\nmsgstr \"d\"\n");
  const PoReadResult two = ReadPoFile(dir / "two.po");
  ASSERT_GE(two.errors.size(), 2u);
  EXPECT_EQ(two.errors[0].line, 2u);
  EXPECT_EQ(two.errors[1].line, 5u);
  EXPECT_EQ(two.errors[1].ToString(), (dir / "two.po").string() + ":5: end-of-line within string");
}

TEST(PoFile, FilesThatCannotBeReadAreErrorsNotExits) {
  TempDir dir;
  const PoReadResult missing = ReadPoFile(dir / "missing.po");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.errors[0].ToString(), (dir / "missing.po").string() + ": cannot be opened: No such file or directory");
  // On Linux a folder can be opened for reading and only the read fails, so it needs a case apart
  // from the missing file.
  const PoReadResult folder = ReadPoFile(dir.path());
  ASSERT_FALSE(folder.ok());
  EXPECT_NE(folder.errors[0].message.find("folder"), std::string::npos);
  // The reader still works after a failure.
  WriteText(dir / "fine.po", "msgid \"a\"\nmsgstr \"b\"\n");
  const PoReadResult fine = ReadPoFile(dir / "fine.po");
  ASSERT_TRUE(fine.ok());
  EXPECT_EQ(fine.file.entries.at(0).msgstr, "b");
}

}  // namespace
}  // namespace polmea
