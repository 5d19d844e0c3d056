// SPDX-License-Identifier: GPL-3.0-or-later
// Reading entries of MESSAGE.HED and their lines of MESSAGE.DAT, and what a
// broken archive does to the message window.

#include <filesystem>

#include "text/message_archive.h"
#include "text/message_compose.h"
#include "text/message_window.h"
#include "support/text_fixture.h"

namespace polmea::test {
namespace {

using ArchiveTest = TextTest;

std::u16string RecordName(int k) { return u"record" + std::u16string(1, static_cast<char16_t>(u'A' + k - 1)); }

TEST_F(ArchiveTest, MessageThreeWithFirstLineSevenReadsBytes312To467) {
  // Ten records named by their position; the file ends right after record 9,
  // so one byte more than 312..467 could not be read.
  std::vector<std::u16string> lines;
  for (int k = 1; k <= 9; ++k) lines.push_back(RecordName(k));
  WriteBytes(f.dir / "MESSAGE.HED", HedBytes({{1, 1}, {2, 2}, {7, 3}}));
  WriteBytes(f.dir / "MESSAGE.DAT", DatBytes(lines));
  ASSERT_EQ(std::filesystem::file_size(f.dir / "MESSAGE.DAT"), 468u);

  MessageText m = ReadMessage(g(), 3);
  ASSERT_TRUE(m.ok()) << m.error;
  EXPECT_EQ(m.count, 3);
  EXPECT_EQ(m.lines[0], RecordName(7));
  EXPECT_EQ(m.lines[1], RecordName(8));
  EXPECT_EQ(m.lines[2], RecordName(9));

  MessageText first = ReadMessage(g(), 1);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first.count, 1);
  EXPECT_EQ(first.lines[0], RecordName(1));
}

TEST_F(ArchiveTest, LinesEndAtTheirFirstZeroUnitOrAfterTwentyFourUnits) {
  std::u16string full = u"あいうえおかきくけこさしすせそたちつてとなにぬね";
  ASSERT_EQ(full.size(), 24u);
  std::vector<uint8_t> dat = DatBytes({full, u"", u"ab"});
  // Whatever the reserved bytes of a full line hold, they are not text.
  for (int i = 48; i < 52; ++i) dat[i] = 0x41;
  // Units after the terminator are not text either.
  dat[2 * 52 + 6] = 'Z';
  WriteBytes(f.dir / "MESSAGE.HED", HedBytes({{1, 3}}));
  WriteBytes(f.dir / "MESSAGE.DAT", dat);

  MessageText m = ReadMessage(g(), 1);
  ASSERT_TRUE(m.ok()) << m.error;
  EXPECT_EQ(m.lines[0], full);
  EXPECT_EQ(m.lines[1], u"");
  EXPECT_EQ(m.lines[2], u"ab");
}

TEST_F(ArchiveTest, ZeroLinesReadsNothingFromTheLineFile) {
  WriteBytes(f.dir / "MESSAGE.HED", HedBytes({{999, 0}}));  // no MESSAGE.DAT at all
  MessageText m = ReadMessage(g(), 1);
  EXPECT_TRUE(m.ok()) << m.error;
  EXPECT_EQ(m.count, 0);
}

TEST_F(ArchiveTest, FileNamesAreMatchedWithoutRegardToCase) {
  WriteBytes(f.dir / "Message.hed", HedBytes({{1, 1}}));
  WriteBytes(f.dir / "message.DAT", DatBytes({u"x"}));
  MessageText m = ReadMessage(g(), 1);
  ASSERT_TRUE(m.ok()) << m.error;
  EXPECT_EQ(m.lines[0], u"x");
}

TEST_F(ArchiveTest, MessageZeroLeavesTheEmptyFrameAndReadsNeitherFile) {
  // No archive exists: a read would be reported.
  s().MsgLineLengths = {0, 3, 4, 0, 0, 0};
  s().MsgLineCount = 2;
  MakeMessage(g(), 0);
  EXPECT_EQ(Count(img().WindowImage, kMessageBand, kFrame), 640 * 160);
  EXPECT_EQ(CountNot(img().WindowImage, {0, 0, 640, 320}, kLayer), 0);
  EXPECT_EQ(s().MsgLineCount, 2);
  EXPECT_EQ(s().MsgLineLengths[2], 4);
  EXPECT_TRUE(f.host.messageBoxes.empty());
}

struct BadArchive {
  const char* name;
  std::vector<std::pair<int32_t, int32_t>> entries;
  int datRecords;  // -1: no MESSAGE.DAT
  bool writeHed;
  int32_t number;
  const char* says;
};
void PrintTo(const BadArchive& c, std::ostream* os) { *os << c.name; }


class BrokenArchiveTest : public TextTest, public ::testing::WithParamInterface<BadArchive> {};

TEST_P(BrokenArchiveTest, IsReportedAndTheWindowStillWaitsWithAnEmptyFrame) {
  const BadArchive& c = GetParam();
  if (c.writeHed) WriteBytes(f.dir / "MESSAGE.HED", HedBytes(c.entries));
  if (c.datRecords >= 0) WriteBytes(f.dir / "MESSAGE.DAT", DatBytes(std::vector<std::u16string>(c.datRecords, u"字")));

  MessageText m = ReadMessage(g(), c.number);
  EXPECT_FALSE(m.ok());
  EXPECT_EQ(m.count, 0);

  // Line state of an earlier message must not be revealed over the empty frame.
  s().MsgLineLengths = {0, 9, 9, 9, 9, 9};
  s().MsgLineCount = 5;
  ShowAndReveal(c.number);
  ASSERT_EQ(f.host.messageBoxes.size(), 1u);
  const std::string& box = f.host.messageBoxes[0];
  EXPECT_NE(box.find("Message " + std::to_string(c.number)), std::string::npos) << box;
  EXPECT_NE(box.find(c.says), std::string::npos) << box;
  EXPECT_EQ(s().MsgLineCount, 0);
  EXPECT_EQ(Count(img().DispImage, kMessageBand, kFrame), 640 * 160) << "no text is drawn";
  // The player can still advance.
  s().Clicked = 1;
  Tick();
  EXPECT_EQ(s().TaskNo, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenArchiveTest,
    ::testing::Values(BadArchive{"EntryPastTheEndOfTheIndex", {{1, 1}}, 1, true, 2, "past the end of MESSAGE.HED"},
                      BadArchive{"LinesPastTheEndOfTheLineFile", {{2, 3}}, 3, true, 1, "lines 2 to 4 lie past the end of MESSAGE.DAT"},
                      BadArchive{"LineCountAboveFive", {{1, 6}}, 6, true, 1, "gives 6 lines"},
                      BadArchive{"LineCountBelowZero", {{1, -1}}, 1, true, 1, "gives -1 lines"},
                      BadArchive{"FirstLineZero", {{0, 1}}, 1, true, 1, "before the start of MESSAGE.DAT"},
                      BadArchive{"HugeFirstLine", {{0x7FFFFFFF, 5}}, 1, true, 1, "past the end of MESSAGE.DAT"},
                      BadArchive{"MissingIndex", {}, 1, false, 1, "MESSAGE.HED is missing"},
                      BadArchive{"MissingLineFile", {{1, 1}}, -1, true, 1, "MESSAGE.DAT is missing"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace polmea::test
