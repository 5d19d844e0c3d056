// SPDX-License-Identifier: GPL-3.0-or-later
// polmea-tool pictures: building an archive from a list, listing it and
// extracting it again, and the errors of lists and archives.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

#include "core/graphic_records.h"
#include "graphics/picture_samples.h"
#include "tools/picture_tool.h"
#include "platform/image_io.h"
#include "support/fixture.h"

namespace polmea::test {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status;
  std::string out, err;
};

// PicturesTool runs inside the test process, so its status comes back directly and its text has to
// be captured. gtest captures at the level of the file descriptor, and the flush hands over what
// std::cout still holds before the capture ends. Both captures must end before the next call, as
// gtest allows one per stream at a time.
ToolRun Tool(const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int status = PicturesTool(args);
  std::cout.flush();
  return {status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

void WriteText(const fs::path& p, const std::string& text) {
  WriteBytes(p, std::vector<uint8_t>(text.begin(), text.end()));
}

// The archive opens with an index of 16-byte entries, so picture 12 is described at byte 192. The
// copy avoids reading a struct through a byte pointer. There is no range check: the archive must
// be long enough to hold entry n.
GraphicEntry Entry(const std::vector<uint8_t>& archive, int n) {
  GraphicEntry e;
  std::memcpy(&e, archive.data() + 16 * n, sizeof e);
  return e;
}

// The entry must describe data inside the archive, since offset and size are used as iterators
// without a check.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& archive, const GraphicEntry& e) {
  return {archive.begin() + e.offset, archive.begin() + e.offset + e.size};
}

// gtest builds a new fixture for each test, so every test has its own folder and source files. The
// images must stay declared before bmp and jpg, which are made from small when the members are
// initialised.
struct PictureTool : testing::Test {
  TempDir dir;
  const Image small = Pattern(30, 20, 4);
  const Image png = Pattern(17, 9, 8);
  std::vector<uint8_t> bmp = BitmapFile(small), jpg = JpegFile(small);

  // The file names are awkward on purpose: one holds a space, one a '#', which also starts a
  // comment in a list, and one has its extension in capitals. A constructor cannot use the ASSERT
  // macros, because they return from the function, so the PNG is checked with EXPECT.
  PictureTool() {
    WriteBytes(dir / "pics" / "bg one.bmp", bmp);
    WriteBytes(dir / "pics" / "face#2.JPG", jpg);
    EXPECT_EQ(WritePng(png, (dir / "pics" / "mask.png").string()), "");
  }
};

TEST_F(PictureTool, BuildsListsAndExtractsAnArchive) {
  // One list covers the forms a line may take: a byte order mark, a comment line, an empty line, a
  // comment after the file name, a CRLF ending, leading blanks with a tab, and names with and
  // without quotes. The names are relative to the folder of the list.
  WriteText(dir / "pics.txt",
            "\xEF\xBB\xBF# the scene\n"
            "\n"
            "12 \"pics/bg one.bmp\"   # background\n"
            "851 \"pics/face#2.JPG\"\r\n"
            "   1999\tpics/mask.png\n");
  ToolRun build = Tool({"build", (dir / "pics.txt").string(), "-o", (dir / "Data.ifc").string()});
  ASSERT_EQ(build.status, 0) << build.err;
  std::vector<uint8_t> archive = ReadBytes(dir / "Data.ifc");
  const GraphicEntry e12 = Entry(archive, 12), e851 = Entry(archive, 851), e1999 = Entry(archive, 1999);
  EXPECT_EQ(e12.kind, 2);
  // The index takes 2000 entries of 16 bytes, 32000 in all, and the first picture follows it
  // directly.
  EXPECT_EQ(e12.offset, 32000u);
  EXPECT_EQ(Slice(archive, e12), bmp) << "bitmaps are stored as they are";
  EXPECT_EQ(e851.kind, 3);
  EXPECT_EQ(Slice(archive, e851), jpg) << "JPEG files are stored as they are";
  EXPECT_EQ(e1999.kind, 2);
  std::vector<uint8_t> converted = Slice(archive, e1999);
  DecodedPicture fromPng = DecodeBitmap(converted.data(), converted.size());
  ASSERT_TRUE(fromPng.ok());
  EXPECT_TRUE(fromPng.image == png) << "a PNG becomes a 24-bit bitmap of the same pixels";
  // The sum leaves no room for padding between the pictures or for bytes after the last one.
  EXPECT_EQ(archive.size(), 32000 + bmp.size() + jpg.size() + converted.size());
  for (int n = 0; n < kGraphicCount; ++n) {
    if (n == 12 || n == 851 || n == 1999) continue;
    ASSERT_EQ(Entry(archive, n).kind, 0) << n;
  }

  ToolRun list = Tool({"list", (dir / "Data.ifc").string()});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, "# number kind offset size width height\n"
                      "12 2 32000 " + std::to_string(bmp.size()) + " 30 20\n"
                      "851 3 " + std::to_string(e851.offset) + " " + std::to_string(jpg.size()) + " 30 20\n"
                      "1999 2 " + std::to_string(e1999.offset) + " " + std::to_string(e1999.size) + " 17 9\n");

  ToolRun extract = Tool({"extract", (dir / "Data.ifc").string(), (dir / "out").string()});
  ASSERT_EQ(extract.status, 0) << extract.err;
  // Extracted files are named by the picture number, padded to four digits, and get their
  // extension from the kind: 2 gives .bmp and 3 gives .jpg. Picture 1999 therefore comes out as a
  // bitmap although it went in as a PNG.
  EXPECT_EQ(ReadBytes(dir / "out" / "0012.bmp"), bmp);
  EXPECT_EQ(ReadBytes(dir / "out" / "0851.jpg"), jpg);
  EXPECT_EQ(ReadBytes(dir / "out" / "1999.bmp"), converted);
  // The extracted list builds the same archive again.
  ToolRun rebuild = Tool({"build", "-o", (dir / "again.ifc").string(), (dir / "out" / "pictures.txt").string()});
  ASSERT_EQ(rebuild.status, 0) << rebuild.err;
  // The bytes can match because the extracted files are bitmaps and JPEGs, which build stores
  // unchanged. This build also gives -o before the list, the other way round from the first one.
  EXPECT_EQ(ReadBytes(dir / "again.ifc"), archive);
}

TEST_F(PictureTool, ListErrorsNameTheLinePictureAndFile) {
  WriteBytes(dir / "pics" / "noise.bmp", std::vector<uint8_t>(100, 7));
  // The content is a valid bitmap, so the refusal of picture 6 has to come from the file's
  // extension. The noise file is the opposite case: its name is acceptable and its content is not.
  WriteBytes(dir / "pics" / "notes.gif", bmp);
  struct Case {
    std::string line;
    std::string message;  // after "LIST:2: "
  } cases[] = {
      {"2000 \"pics/bg one.bmp\"", "picture number 2000 is not a number from 0 to 1999 (pics/bg one.bmp)"},
      {"-1 \"pics/bg one.bmp\"", "picture number -1 is not a number from 0 to 1999 (pics/bg one.bmp)"},
      {"12x \"pics/bg one.bmp\"", "picture number 12x is not a number from 0 to 1999 (pics/bg one.bmp)"},
      {"5 pics/missing.bmp", "picture 5 (pics/missing.bmp): cannot open"},
      {"5 pics/missing.png", "picture 5 (pics/missing.png): cannot open"},
      {"6 pics/notes.gif", "picture 6 (pics/notes.gif): not a picture file the archive takes"},
      {"7 pics/noise.bmp", "picture 7 (pics/noise.bmp): the game cannot show it: not a Windows bitmap"},
      {"8 \"pics/bg one.bmp", "a quoted file name has no closing quote"},
      {"9 pics/a.bmp pics/b.bmp", "expected a picture number and a file, found 3 words"},
      {"1 \"pics/bg one.bmp\"", "picture 1 (pics/bg one.bmp) is already given on line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const fs::path list = dir / "list.txt";
    WriteText(list, "1 \"pics/bg one.bmp\"\n" + c.line + "\n");
    // Without this, an archive left by one case would make the check at the end of the later cases
    // fail too.
    fs::remove(dir / "Data.ifc");
    ToolRun r = Tool({"build", list.string(), "-o", (dir / "Data.ifc").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(list.string() + ":2: " + c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "Data.ifc")) << "nothing is written";
  }
}

TEST_F(PictureTool, DamagedEntriesAreNamedAndTheRestStillComesOut) {
  // Picture 5 is marked as kind 3, a JPEG, but holds the bytes of a bitmap.
  std::vector<uint8_t> archive = MakePictureArchive({{3, {2, bmp}}, {4, {3, jpg}}, {5, {3, bmp}}});
  // The data starts 4 bytes before the end and claims 10, so 6 of them lie outside the archive.
  // Entry 9 is overwritten in place, which leaves the archive's length as it was.
  GraphicEntry past{2, 0, static_cast<uint32_t>(archive.size() - 4), 10, 0};
  std::memcpy(archive.data() + 16 * 9, &past, sizeof past);
  WriteBytes(dir / "bad.ifc", archive);

  ToolRun list = Tool({"list", (dir / "bad.ifc").string()});
  EXPECT_EQ(list.status, 1);
  EXPECT_NE(list.out.find("5 3 "), std::string::npos);
  // Question marks stand in for a width and height that cannot be read, so the line keeps its
  // columns.
  EXPECT_NE(list.out.find(" ? ?\n"), std::string::npos);
  EXPECT_NE(list.err.find("picture 5: not a JPEG file"), std::string::npos) << list.err;
  EXPECT_NE(list.err.find("picture 9: its data (10 bytes at " + std::to_string(past.offset) +
                          ") lies past the end of the archive"),
            std::string::npos)
      << list.err;

  ToolRun extract = Tool({"extract", (dir / "bad.ifc").string(), (dir / "x").string()});
  EXPECT_EQ(extract.status, 1);
  EXPECT_NE(extract.err.find("picture 9:"), std::string::npos);
  EXPECT_EQ(ReadBytes(dir / "x" / "0003.bmp"), bmp);
  EXPECT_EQ(ReadBytes(dir / "x" / "0004.jpg"), jpg);
  EXPECT_FALSE(fs::exists(dir / "x" / "0009.bmp"));

  // Zeroed entries would pass as empty ones, so only the length, far below the 32000 bytes of the
  // index, can lead to this refusal.
  WriteBytes(dir / "short.ifc", std::vector<uint8_t>(100, 0));
  ToolRun shortList = Tool({"list", (dir / "short.ifc").string()});
  EXPECT_EQ(shortList.status, 1);
  EXPECT_NE(shortList.err.find("not a picture archive"), std::string::npos);
}

// Status 2 is for a command line that cannot be understood, while files and archives that fail
// give 1. The cases are no words at all, each command with a word missing, and a command that does
// not exist.
TEST(PictureToolUsage, WrongWordsGiveTheUsageAndStatus2) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {}, {"build", "x"}, {"list"}, {"extract", "a"}, {"frobnicate", "a", "b"}}) {
    ToolRun r = Tool(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: polmea-tool pictures build LIST -o DATA.IFC"), std::string::npos);
  }
}

}  // namespace
}  // namespace polmea::test
