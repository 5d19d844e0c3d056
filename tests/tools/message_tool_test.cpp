// SPDX-License-Identifier: GPL-3.0-or-later
// polmea-tool messages: the text form to MESSAGE.HED/MESSAGE.DAT and back.

#include <random>

#include "text/message_archive.h"
#include "tools/message_source.h"
#include "tools/message_tool.h"
#include "support/text_fixture.h"

namespace polmea::test {
namespace {

// Returns the archive even when the build failed: EXPECT records the error and goes on, so a
// broken source shows up in the byte comparisons that follow as well.
MessageArchiveBytes Build(const std::string& source) {
  MessageBuild b = BuildMessages(source, "story.msg");
  EXPECT_EQ(b.error, "");
  return b.archive;
}

// An empty result means the source was accepted.
std::string BuildError(const std::string& source) { return BuildMessages(source, "story.msg").error; }

// dump, then build what dump wrote.
void ExpectRoundTrip(const MessageArchiveBytes& a, const std::string& what) {
  // The ASSERTs leave only this helper, not the test that called it, so a caller that loops has to
  // look at HasFailure itself.
  MessageDump d = DumpMessages(a);
  ASSERT_EQ(d.error, "") << what;
  MessageBuild b = BuildMessages(d.text, "dump");
  ASSERT_EQ(b.error, "") << what << "\n" << d.text;
  EXPECT_EQ(b.archive.hed, a.hed) << what << "\n" << d.text;
  EXPECT_EQ(b.archive.dat, a.dat) << what << "\n" << d.text;
}

TEST(MessageBuild, PlainFormGivesEntriesByNumberAndLinesInSourceOrder) {
  // Each entry is the first record, counted from 1, and the number of lines. Message 2 takes
  // records 1 to 3, so message 4 starts at record 4; message 5 has no lines and gets the next free
  // record with count 0.
  MessageArchiveBytes a = Build(
      "# the first scene\n"
      "== 2\n"
      "こんにちは。\n"
      "\n"
      "三行目\n"
      "\n"
      "\n"
      "# a comment is not a line\n"
      "== 4\r\n"
      "A\r\n"
      "== 5\n");
  // Message 3 is not given: its entry is zero and it shows an empty window.
  EXPECT_EQ(a.hed, HedBytes({{0, 0}, {1, 3}, {0, 0}, {4, 1}, {5, 0}}));
  // The empty line between two texts keeps a record of its own, while the two at the end of
  // message 2 get none: four records in all.
  EXPECT_EQ(a.dat, DatBytes({u"こんにちは。", u"", u"三行目", u"A"}));
}

TEST(MessageBuild, EscapesKeepLinesThatWouldOtherwiseBeSyntax) {
  // A lone backslash stands for an empty line. Here it is the last one, where a bare empty line
  // would be dropped, and so the count is 4.
  MessageArchiveBytes a = Build("== 1\n\\# not a comment\n\\== not a header\n\\\\backslash\n\\\n");
  EXPECT_EQ(a.dat, DatBytes({u"# not a comment", u"== not a header", u"\\backslash", u""}));
  EXPECT_EQ(a.hed, HedBytes({{1, 4}}));
}

TEST(MessageBuild, ALineMayHoldTwentyFourUnitsAndPairsCountTwo) {
  std::string full = "あいうえおかきくけこさしすせそたちつてとなにぬね";
  std::string pairs;
  for (int i = 0; i < 12; ++i) pairs += "\xF0\x9F\x8C\xB8";  // U+1F338, two units each
  MessageArchiveBytes a = Build("== 1\n" + full + "\n" + pairs + "\n");
  ASSERT_EQ(a.dat.size(), 2 * 52u);
  // Units are stored low byte first, so unit 24 of a line lies in bytes 46 and 47 of its 52-byte
  // record.
  EXPECT_EQ(a.dat[46], 0x6D);  // ね, the 24th unit, fills the record to byte 47
  // U+1F338 is the pair D83C DF38, and twelve of them make 24 units; the last unit of the second
  // record is therefore DF38, stored as 38 DF.
  EXPECT_EQ(a.dat[52 + 46], 0x38);
  EXPECT_EQ(a.dat[52 + 47], 0xDF);
}

TEST(MessageBuild, RefusesWhatTheWindowCannotShowNamingMessageAndLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"== 7\nok\n一二三四五六七八九十一二三四五六七八九十一二三四五\n", "story.msg:3: message 7, line 2 has 25 characters"},
      {"== 7\n" + std::string(26, 'x') + "\n", "story.msg:2: message 7, line 1 has 26 characters"},
      {"== 8\n1\n2\n3\n4\n5\n6\n", "story.msg:7: message 8, line 6: a message has at most 5 lines"},
      {"== 8\n1\n\n\n\n\n6\n", "story.msg:7: message 8, line 6"},
      {"== 3\na\n== 3\nb\n", "story.msg:3: message 3 is given twice"},
      {"hello\n== 1\n", "story.msg:1: text before the first message header"},
      {"== 0\n", "story.msg:1: a message number runs from 1"},
      {"== two\n", "story.msg:1: a message number runs from 1"},
      {"== 1 at\n", "story.msg:1: a header is"},
      {"== 1\n\xFF\xFE\n", "story.msg:2: message 1, line 1: the text is not valid UTF-8"},
      {"== 1 at 0\nx\n", "story.msg:1: the lines of this message must lie in records 1"},
      {"== 1 at 1\nx\n== 2 at 1\ny\n", "story.msg:4: record 1 is already given another text"},
      {"== 1\n\\raw 00\n", "story.msg:2: message 1, line 1: \\raw takes the record's 52 bytes"},
  };
  // The expected texts are only the beginnings of the errors, so the wording after them may change
  // freely.
  for (const auto& [source, error] : cases) EXPECT_TRUE(BuildError(source).starts_with(error)) << BuildError(source);
  // Six lines of which the last are empty are five lines.
  EXPECT_EQ(BuildError("== 8\n1\n2\n3\n4\n5\n\n \n"), "");
}

TEST(MessageDump, PlainArchivesComeBackInThePlainForm) {
  const std::string source =
      "== 3\n"
      "雪が降る。\n"
      "\n"
      "# lines\n"
      "\\#hash\n"
      "\\\n"
      "== 1\n"
      "== 2\n"
      "二\n";
  MessageArchiveBytes a = Build(source);
  MessageDump d = DumpMessages(a);
  ASSERT_EQ(d.error, "");
  EXPECT_EQ(d.text.find(" at "), std::string::npos) << d.text;
  EXPECT_EQ(d.text.find("\\raw"), std::string::npos) << d.text;
  // The comment line is gone from the dump, while the last empty line comes back as a lone
  // backslash, without which the rebuilt message would have three lines instead of four.
  EXPECT_NE(d.text.find("== 3\n雪が降る。\n\n\\#hash\n\\\n"), std::string::npos) << d.text;
  ExpectRoundTrip(a, "plain");
}

TEST(MessageDump, ForeignArchivesBuildBackToTheSameBytes) {
  // Entries out of line order, two sharing records, a gap, counts outside
  // 0..5, a range past the end, and the trailing zero entry.
  std::vector<uint8_t> hed = HedBytes({{5, 2}, {1, 3}, {0, 0}, {2, 2}, {1, 7}, {3, -3}, {40, 2}, {9, 1}, {0, 0}});
  // Twelve records. Messages 2 and 4 share records 2 and 3, and no entry reaches record 10,
  // "unowned", whose bytes must survive the trip all the same.
  std::vector<uint8_t> dat = DatBytes({u"一", u"", u"#hash", u"==eq", u"\\back", u"  ", u"tab\there", u"", u"",
                                       u"unowned", u"", u""});
  // Garbage after a terminator and in reserved bytes; an unpaired surrogate.
  dat[0 * 52 + 10] = 0x33;
  // Byte 50 lies behind the 48 bytes that the 24 units can fill.
  dat[1 * 52 + 50] = 0x01;
  // The unit D800 alone in record 9, which message 8 shows; UTF-8 has no valid form for it.
  dat[8 * 52 + 0] = 0x00;
  dat[8 * 52 + 1] = 0xD8;
  ExpectRoundTrip({hed, dat}, "handmade");
  ExpectRoundTrip({{}, {}}, "empty");
  ExpectRoundTrip({HedBytes({{0, 0}}), {}}, "one zero entry");
}

TEST(MessageDump, RandomArchivesBuildBackToTheSameBytes) {
  // The fixed seed repeats the same archives on every run with the same standard library, so a
  // round number in a failure can be found again.
  std::mt19937 rng(20240601);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 300; ++round) {
    int records = pick(0, 12);
    std::vector<std::pair<int32_t, int32_t>> entries;
    for (int n = pick(0, 10); n > 0; --n) {
      // One entry in five is zero and one may have a start or count out of range; the other three
      // look ordinary, though they can still run past the last record.
      switch (pick(0, 4)) {
        case 0: entries.emplace_back(0, 0); break;
        case 1: entries.emplace_back(pick(-2, records + 3), pick(-2, 7)); break;
        default: entries.emplace_back(pick(1, records + 1), pick(0, 5)); break;
      }
    }
    std::vector<uint8_t> dat(static_cast<size_t>(records) * 52, 0);
    // Characters the text form treats specially, surrogates that may land alone or as a pair, and
    // a zero that ends the text early and leaves units behind it.
    const char16_t alphabet[] = {u'a', u'#', u'=', u'\\', u' ', u'字', 0xD800, 0xDC00, u'\r', 0};
    for (int k = 0; k < records; ++k) {
      int len = pick(0, 24);
      for (int i = 0; i < len; ++i) {
        char16_t c = alphabet[pick(0, 9)];
        dat[k * 52 + 2 * i] = static_cast<uint8_t>(c & 0xFF);
        dat[k * 52 + 2 * i + 1] = static_cast<uint8_t>(c >> 8);
      }
      // About one record in six gets a stray byte anywhere in its 52, also behind the text.
      if (pick(0, 5) == 0) dat[k * 52 + pick(0, 51)] = static_cast<uint8_t>(pick(0, 255));
    }
    ExpectRoundTrip({HedBytes(entries), dat}, "round " + std::to_string(round));
    // Stops at the first bad round, whose output already holds the whole dump.
    if (HasFailure()) break;
  }
}

TEST(MessageDump, RefusesFilesOfBrokenLength) {
  // The error has to name the length found; 53 is one byte more than a whole record.
  EXPECT_NE(DumpMessages({std::vector<uint8_t>(13, 0), {}}).error.find("13 bytes"), std::string::npos);
  EXPECT_NE(DumpMessages({{}, std::vector<uint8_t>(53, 0)}).error.find("53 bytes"), std::string::npos);
}

using MessagesToolTest = TextTest;

TEST_F(MessagesToolTest, BuiltFilesAreWhatTheGameReads) {
  WriteBytes(f.dir / "story.msg", {});
  {
    std::string src = "== 1\n街に雪が降る。\n\n「寒いね」\n== 2\nはい\n";
    WriteBytes(f.dir / "story.msg", std::vector<uint8_t>(src.begin(), src.end()));
  }
  // For build, -o names the directory that receives both archive files; for dump it names the text
  // file.
  ASSERT_EQ(MessagesTool({"build", (f.dir / "story.msg").string(), "-o", f.dir.path().string()}), 0);
  MessageText m = ReadMessage(g(), 1);
  ASSERT_TRUE(m.ok()) << m.error;
  EXPECT_EQ(m.count, 3);
  EXPECT_EQ(m.lines[0], u"街に雪が降る。");
  EXPECT_EQ(m.lines[2], u"「寒いね」");

  ASSERT_EQ(MessagesTool({"dump", f.dir.path().string(), "-o", (f.dir / "back.msg").string()}), 0);
  std::vector<uint8_t> hed = ReadBytes(f.dir / "MESSAGE.HED"), dat = ReadBytes(f.dir / "MESSAGE.DAT");
  // The second build goes to a directory of its own, so the first pair of files is not overwritten
  // and the comparison is between two separate builds.
  TempDir again;
  ASSERT_EQ(MessagesTool({"build", (f.dir / "back.msg").string(), "-o", again.path().string()}), 0);
  EXPECT_EQ(ReadBytes(again / "MESSAGE.HED"), hed);
  EXPECT_EQ(ReadBytes(again / "MESSAGE.DAT"), dat);
}

TEST_F(MessagesToolTest, RefusedSourceWritesNothingAndSaysWhy) {
  std::string src = "== 1\n" + std::string(25, 'x') + "\n";
  WriteBytes(f.dir / "bad.msg", std::vector<uint8_t>(src.begin(), src.end()));
  TempDir out;
  ::testing::internal::CaptureStderr();
  int status = MessagesTool({"build", (f.dir / "bad.msg").string(), "-o", out.path().string()});
  std::string err = ::testing::internal::GetCapturedStderr();
  // Status 1 is a source that was refused, 2 a command the tool does not know.
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("message 1, line 1 has 25 characters"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(out / "MESSAGE.HED"));
  EXPECT_EQ(MessagesTool({"frobnicate"}), 2);
}

}  // namespace
}  // namespace polmea::test
