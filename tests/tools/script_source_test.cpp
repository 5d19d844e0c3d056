// SPDX-License-Identifier: GPL-3.0-or-later
// The text form of script archives: what the assembler writes, that any
// archive comes back byte for byte through the disassembler, and the errors a
// source can hold.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "script/command_table.h"
#include "tools/script_source.h"
#include "support/fixture.h"

namespace polmea::test {
namespace {

// The index is 20 entries of 16 bytes, 320 in all. The copy also works where the bytes are not
// aligned for the struct.
ScriptEntry EntryAt(const std::vector<uint8_t>& a, int n) {
  ScriptEntry e;
  std::memcpy(&e, a.data() + 16 * n, sizeof e);
  return e;
}

// offset is where the bank image starts in the file and index counts 20-byte commands from there,
// so it is not a position as jumps use it. Command 3 of an image at 320 lies at byte 380.
ScriptCommand CommandAt(const std::vector<uint8_t>& a, size_t offset, int index) {
  ScriptCommand c;
  std::memcpy(&c, a.data() + offset + 20 * static_cast<size_t>(index), sizeof c);
  return c;
}

// Comparing field by field lets a failure name the field that differs.
void ExpectCommand(const ScriptCommand& have, const ScriptCommand& want) {
  EXPECT_EQ(have.code, want.code);
  EXPECT_EQ(have.reserved, want.reserved);
  EXPECT_EQ(have.p1, want.p1);
  EXPECT_EQ(have.p2, want.p2);
  EXPECT_EQ(have.p3, want.p3);
  EXPECT_EQ(have.p4, want.p4);
  EXPECT_EQ(have.p5, want.p5);
  EXPECT_EQ(have.p6, want.p6);
  EXPECT_EQ(have.indirect, want.indirect);
}

// Disassembles and assembles again; the bytes must be the same.
void ExpectRoundTrip(const std::vector<uint8_t>& archive) {
  // The ASSERTs here leave only this helper, and a test that calls it goes on afterwards.
  DisassembledArchive d = DisassembleScripts(archive);
  ASSERT_EQ(d.error, "");
  AssembledArchive again = AssembleScripts(d.source, "round-trip.txt");
  ASSERT_TRUE(again.errors.empty()) << again.errors.front();
  ASSERT_EQ(again.bytes.size(), archive.size());
  // Comparing inside EXPECT_TRUE keeps a failure from printing hundreds of thousands of bytes.
  EXPECT_TRUE(again.bytes == archive);
}

// Every command of the table, with the names of the source.
const char kEveryCommand[] = R"(# every command of the table
script 1 bank 1
start:
    restart
    bg 0 255 0 0
    char 1 40 100 -50
    show 2 30 16
    quake
    jump @start
    jumpeq F[1] 3 @start
    jumpne S[2] -4 @start
    jumplt S[F[3]] F[4] @start      ; both bits on P1
    jumple 1 2 @end
    jumpgt 1 2 @end
    jumpge 1 2 @end
    call @sub
    calleq 1 1 @sub
    callne 1 1 @sub
    calllt 1 1 @sub
    callle 1 1 @sub
    callgt 1 1 @sub
    callge 1 1 @sub
    callbank2 5
    callbank3
    wait 500 1
    skiplabel 7
    label 7
    return
    message 120 1 30 @sub
    choice 3
    music 2 1 1
    fadeout 0
    se 1 12 1
    set F[10] 5
    add F[10] F[11]
    sub S[10] S[11]
    mul S[F[10]] 3
    div F[10] 0
    mod F[10] -2
    random F[12] 100
    loadbank2 4
    loadbank3 5
    clearcalls
    clearlog
    title
    map 2
    placename 1
    ctrlskip 0
    saveload 3
    popup 1
    cursor 0
    restore
    op 777 1 2 3 4 5 -6
    op 0 reserved=0x1234 unused=15
sub:
    return
end:
    at 500
    label 2147483647

script 4 bank 2
    jump @here
here: callbank2 0 F[2]
)";

TEST(ScriptSource, EveryCommandAssemblesAndComesBack) {
  AssembledArchive a = AssembleScripts(kEveryCommand, "every.txt");
  ASSERT_TRUE(a.errors.empty()) << a.errors.front();
  // Each script takes a full bank image of 10000 commands of 20 bytes, however few it writes, so
  // two scripts add 400000 bytes to the 320 of the index.
  ASSERT_EQ(a.bytes.size(), 320u + 2 * 200000u);
  const ScriptEntry e1 = EntryAt(a.bytes, 1), e4 = EntryAt(a.bytes, 4);
  EXPECT_EQ(e1.kind, 4);
  EXPECT_EQ(e1.offset, 320);
  EXPECT_EQ(e1.size, 200000);
  EXPECT_EQ(e4.kind, 4);
  // The second image follows the first directly: 320 + 200000.
  EXPECT_EQ(e4.offset, 200320);
  for (int n : {0, 2, 3, 5, 19}) EXPECT_EQ(EntryAt(a.bytes, n).kind, 0) << n;

  const size_t b1 = 320, b4 = 200320;
  // index is the place of the command in script 1, counted from 0 over command lines only; labels
  // and comments take no place.
  struct Want {
    int index;
    ScriptCommand cmd;
  };
  // The last number of Cmd holds the indirection bits. For P1, F[N] sets 0x1, S[N] sets 0x2 and
  // S[F[N]] sets both; for P2 the bits are 0x4 and 0x8. Thus 'jumplt S[F[3]] F[4]' gives 0x3 |
  // 0x4. The label end stands before 'at 500' but means the place of the next command, so the jump
  // at 9 goes to 500, not 52.
  const Want wants[] = {
      {0, Cmd(-1)},
      {1, Cmd(101, 0, 255)},
      {2, Cmd(111, 1, 40, 100, -50)},
      {5, Cmd(201, 0)},
      {6, Cmd(202, 1, 3, 0, 0, 0, 0, 0x1)},
      {7, Cmd(203, 2, -4, 0, 0, 0, 0, 0x2)},
      {8, Cmd(204, 3, 4, 0, 0, 0, 0, 0x3 | 0x4)},
      {9, Cmd(205, 1, 2, 500)},
      {12, Cmd(211, 51)},
      {19, Cmd(221, 5)},
      {25, Cmd(301, 120, 1, 30, 51)},
      {31, Cmd(502, 10, 11, 0, 0, 0, 0, 0x1 | 0x4)},
      {32, Cmd(503, 10, 11, 0, 0, 0, 0, 0x2 | 0x8)},
      {33, Cmd(504, 10, 3, 0, 0, 0, 0, 0x3)},
      {35, Cmd(506, 10, -2, 0, 0, 0, 0, 0x1)},
      {49, Cmd(777, 1, 2, 3, 4, 5, -6)},
      {51, Cmd(291)},
      {52, ScriptCommand{}},  // the gap before `at 500`
      {499, ScriptCommand{}},
      {500, Cmd(281, 2147483647)},
      {501, ScriptCommand{}},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.index);
    ExpectCommand(CommandAt(a.bytes, b1, w.index), w.cmd);
  }
  // This is the line 'op 0 reserved=0x1234 unused=15'. The unused value goes into bits 12 to 15 of
  // the indirection bits, and 15 shifted by 12 is 0xF000.
  ScriptCommand reserved = Cmd(0);
  reserved.reserved = 0x1234;
  reserved.indirect = 0xF000;
  ExpectCommand(CommandAt(a.bytes, b1, 50), reserved);
  // Labels of a bank-2 script are bank-2 positions.
  ExpectCommand(CommandAt(a.bytes, b4, 0), Cmd(201, 10001));
  // Bank 2 starts at position 10000, so the label here, on the second command, is 10001 in the
  // jump before it. The literal 0 in P1 sets no bit; F[2] in P2 sets 0x4.
  ExpectCommand(CommandAt(a.bytes, b4, 1), Cmd(221, 0, 2, 0, 0, 0, 0, 0x4));

  // The source covers the whole table.
  std::set<int> codes;
  for (int i = 0; i < kBankCommands; ++i) codes.insert(CommandAt(a.bytes, b1, i).code);
  // A command added to the table without a line in kEveryCommand fails here, by name.
  for (const CommandInfo& c : kCommandTable) EXPECT_TRUE(codes.count(c.code)) << c.name;

  ExpectRoundTrip(a.bytes);
}

TEST(ScriptSource, DisassemblyReadsAsTheSourceDoes) {
  const char source[] = R"(script 2 bank 3
loop:
    random F[12] 100
    jumpge S[F[12]] 50 @done
    message 120 0 30 @loop
    op 777 1 reserved=0x00ff
    jump @loop
done:
    callbank2 -3
)";
  AssembledArchive a = AssembleScripts(source, "small.txt");
  ASSERT_TRUE(a.errors.empty()) << a.errors.front();
  DisassembledArchive d = DisassembleScripts(a.bytes);
  ASSERT_EQ(d.error, "");
  // An archive does not keep label names, so the disassembler makes them from positions. Bank 3
  // starts at 20000 and done stands before the sixth command, which gives L20005. The 9994 empty
  // commands after it are not written out, and the negative number of callbank2 stays a number.
  EXPECT_EQ(d.source, R"(# script archive, 200320 bytes

script 2 bank 3
L20000:
    random F[12] 100
    jumpge S[F[12]] 50 @L20005
    message 120 0 30 @L20000
    op 777 1 reserved=0x00ff
    jump @L20000
L20005:
    callbank2 -3
)");
}

// A fixture archive with everything the index and the body can hold beside
// plain scripts.
std::vector<uint8_t> OddArchive() {
  // The seed is fixed and the standard defines what this generator yields, so every call builds
  // the same archive and a failure can be repeated. Adding or moving a call of rng changes all the
  // bytes drawn after it.
  std::mt19937 rng(7);
  auto byte = [&] { return static_cast<uint8_t>(rng()); };
  // The index is reserved as zeros first and filled in at the end, once the offsets of the parts
  // are known.
  std::vector<uint8_t> a(320, 0);
  for (int i = 0; i < 17; ++i) a.push_back(byte());  // before the first script, so it sits misaligned
  const auto first = static_cast<int32_t>(a.size());
  std::vector<ScriptCommand> cmds(kBankCommands);
  for (int i = 0; i < 300; i += 3) {  // every third command, gaps of empty ones between
    // The code is always one of the table, while the parameters and bits are mostly random, so
    // known commands appear with values no ordinary script would hold.
    const CommandInfo& info = kCommandTable[static_cast<size_t>(rng()) % std::size(kCommandTable)];
    ScriptCommand& c = cmds[static_cast<size_t>(i)];
    c.code = info.code;
    c.reserved = static_cast<uint16_t>(i % 7 == 0 ? rng() : 0);
    c.p1 = static_cast<int32_t>(rng());
    c.p2 = static_cast<int16_t>(rng());
    c.p3 = static_cast<int16_t>(i % 6 ? 150 : 20000);  // positions in and outside the bank
    c.indirect = static_cast<uint16_t>(rng());
  }
  // Position 9999 is the last of bank 1 and nothing else is written there. The disassembler has to
  // put out an empty command for the label to stand on.
  cmds[400] = Cmd(201, 9999);  // a jump into the empty tail of the bank
  // The last parameter is 0, which is also a position in bank 1, yet it is expected back as a
  // plain 0 and not as a label.
  cmds[401] = Cmd(301, 120, 0, 30, 0);
  const size_t at = a.size();
  a.resize(at + kBankBytes);
  std::memcpy(a.data() + at, cmds.data(), kBankBytes);
  a.resize(a.size() + 50000, 0);  // the rest of an oversized entry
  // The byte sits 3 before the end of the 50000 extra ones, so 49997 zeros come before it and two
  // after. The disassembly should show 'zeros 49997' and then 'data 5a0000'.
  a[a.size() - 3] = 0x5a;
  const auto second = static_cast<int32_t>(a.size());
  // A whole bank of random bytes holds codes the table does not know, which have to survive as
  // numbers.
  for (int i = 0; i < kBankBytes; ++i) a.push_back(byte());
  for (int i = 0; i < 777; ++i) a.push_back(i % 50 ? 0 : byte());  // trailing data, mostly zero

  // The arguments follow the order of the test's table, not that of the struct, where the first
  // reserved field comes right after the kind. An entry is written over the index in place, so the
  // archive keeps its size and the offsets worked out from it stay right.
  auto entry = [&](int n, int16_t kind, int32_t offset, int32_t size, uint16_t r1, uint32_t r2) {
    ScriptEntry e{kind, r1, offset, size, r2};
    std::memcpy(a.data() + 16 * n, &e, sizeof e);
  };
  // The size covers the bank image of 200000 bytes and the 50000 that follow it.
  entry(3, 4, first, 250000, 0xbeef, 0xdeadbeef);
  entry(7, 4, second, 200000, 0, 0);
  entry(8, 4, second, 200000, 0, 1);         // the same bank image again
  entry(9, 4, 100, 200000, 0, 0);            // inside the index
  // It starts 1000 bytes into the second image and also runs past the end: it needs 201000 bytes
  // from second, and 200777 are there.
  entry(10, 4, second + 1000, 200000, 0, 0);  // overlapping the one before
  entry(11, 2, 12345, -7, 1, 2);              // not a script
  // Its kind is that of a script, but only 100 bytes remain after its offset.
  entry(12, 4, static_cast<int32_t>(a.size()) - 100, 200000, 0, 0);  // past the end
  entry(13, -1, -1, -1, 0xffff, 0xffffffff);
  return a;
}

TEST(ScriptSource, AnyArchiveComesBackByteForByte) {
  ExpectRoundTrip(OddArchive());
  // An index alone, with every entry empty, is the smallest archive there is.
  ExpectRoundTrip(std::vector<uint8_t>(320, 0));
  // These are the first and the last script number.
  ExpectRoundTrip(MakeScriptArchive({{0, {Cmd(201, 0)}}, {19, {Cmd(251, 0, 2)}}}));
  // Whatever bytes a file holds, and indexes that point here and there.
  std::mt19937 rng(12345);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> a(320 + rng() % 700000);
    for (uint8_t& b : a) b = static_cast<uint8_t>(rng());
    for (int n = 0; n < kScriptCount; ++n) {
      // About half of the entries keep their random bytes, kind and offset included.
      if (rng() % 2) continue;
      const int16_t kind = 4;
      const auto offset = static_cast<int32_t>(320 + rng() % (a.size() - 320));
      // The others are made into scripts, since a random 16-bit kind would hardly ever be 4. Only
      // the kind and the offset are set; the size and the reserved fields stay random. The offset
      // falls anywhere after the index, so images may overlap or run past the end.
      std::memcpy(a.data() + 16 * n, &kind, 2);
      std::memcpy(a.data() + 16 * n + 4, &offset, 4);
    }
    ExpectRoundTrip(a);
  }
}

TEST(ScriptSource, OddArchiveDisassemblyShowsItsParts) {
  DisassembledArchive d = DisassembleScripts(OddArchive());
  ASSERT_EQ(d.error, "");
  // A script line already implies the kind, the offset and the usual size, so the entry line of
  // script 3 names only what differs. Entries 8, 9 and 11 have no bank image of their own and must
  // spell out kind, offset and size.
  for (const char* part : {"entry 3 size 250000 reserved1 0xbeef reserved2 0xdeadbeef\n",
                           "entry 8 kind 4 offset ", "entry 9 kind 4 offset 100 size 200000\n",
                           "entry 11 kind 2 offset 12345 size -7 reserved1 0x0001 reserved2 0x00000002\n",
                           "\nscript 3 bank 1\n", "\nscript 7 bank ", "\nzeros 49997\ndata 5a0000\n", "    jump @L9999\n",
                           "L9999:\n    op 0\n", "    message 120 0 30 0\n"}) {
    EXPECT_NE(d.source.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(d.source.find("\nscript 8 "), std::string::npos) << "a bank image is written once";
}

TEST(ScriptSource, DisassemblerTakesTheBankItsJumpsLandIn) {
  // Script 5 has two targets in bank 3 and one in bank 1, and comes out as bank 3. The target
  // outside that bank cannot be a label of the script and stays the number 5. Script 6 has no jump
  // to judge by and is given bank 2.
  std::vector<uint8_t> a = MakeScriptArchive({{5, {Cmd(201, 20003), Cmd(211, 20001), Cmd(201, 5)}},
                                              {1, {Cmd(201, 10000)}},
                                              {6, {Cmd(251)}}});
  DisassembledArchive d = DisassembleScripts(a);
  ASSERT_EQ(d.error, "");
  EXPECT_NE(d.source.find("script 5 bank 3\n    jump @L20003\n"), std::string::npos) << d.source;
  EXPECT_NE(d.source.find("    jump 5\n"), std::string::npos);
  EXPECT_NE(d.source.find("script 1 bank 2\n"), std::string::npos);
  EXPECT_NE(d.source.find("script 6 bank 2\n"), std::string::npos);
}

TEST(ScriptSource, AFileShorterThanTheIndexIsNoArchive) {
  // One byte less than 20 entries of 16 bytes need.
  DisassembledArchive d = DisassembleScripts(std::vector<uint8_t>(319, 0));
  EXPECT_EQ(d.error, "not a script archive: 319 bytes, shorter than the 320-byte index");
}

TEST(ScriptSource, ErrorsNameTheFileTheLineAndTheFault) {
  struct Case {
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"jump 0\n", "bad.txt:1: a command outside a script; start one with 'script N bank B'"},
      {"script 1 bank 1\n  hop 3\n", "bad.txt:2: unknown command 'hop'; write a code the table does not know as 'op CODE ...'"},
      {"script 20 bank 1\n", "bad.txt:1: the script number must be from 0 to 19, not 20"},
      {"script 1 bank 4\n", "bad.txt:1: the bank must be from 1 to 3, not 4"},
      {"script 1\n", "bad.txt:1: expected 'script N bank B'"},
      {"script 1 bank 1\nscript 1 bank 2\n", "bad.txt:2: script 1 is already defined on line 1"},
      {"script 1 bank 1\n  set F[1] 40000\n", "bad.txt:2: P2 must be from -32768 to 32767, not 40000"},
      {"script 1 bank 1\n  jump 2147483648\n", "bad.txt:2: P1 must be from -2147483648 to 2147483647, not 2147483648"},
      {"script 1 bank 1\n  set F[x] 1\n", "bad.txt:2: P1 must be a number, not 'x'"},
      {"script 1 bank 1\n  set F[S[1]] 1\n", "bad.txt:2: parameter 'F[S[1]]' is not a form of the source: write N, F[N], S[N] or S[F[N]]"},
      {"script 1 bank 1\n  op 1 1 2 3 4 5 6 7\n", "bad.txt:2: a command has at most six parameters"},
      {"script 1 bank 1\n  op 40000\n", "bad.txt:2: the code of 'op' must be from -32768 to 32767, not 40000"},
      {"script 1 bank 1\n\n  jump @nowhere\n", "bad.txt:3: label 'nowhere' is not defined in script 1"},
      {"script 1 bank 1\na:\n  quake\na:\n", "bad.txt:4: label 'a' is already defined on line 2"},
      {"script 1 bank 1\n9a:\n", "bad.txt:2: label '9a' must start with a letter or '_' and hold only letters, digits and '_'"},
      {"script 1 bank 1\n  jump @\n", "bad.txt:2: label reference '@' needs a label name after '@'"},
      {"script 1 bank 2\n  at 5\n", "bad.txt:2: the position of 'at' in bank 2 must be from 10000 to 20000, not 5"},
      {"script 1 bank 1\n  quake\n  quake\n  at 1\n", "bad.txt:4: 'at 1' goes back: the next command is already at position 2"},
      {"script 1 bank 1\n  quake color=1\n", "bad.txt:2: unknown attribute 'color=1'; a command takes reserved=N and unused=N"},
      {"script 1 bank 1\n  quake unused=16\n", "bad.txt:2: unused (bits 12 to 15 of the indirection bits) must be from 0 to 15, not 16"},
      {"script 1 bank 1\n  quake reserved=65536\n", "bad.txt:2: reserved must be from 0 to 65535, not 65536"},
      {"data 0g\n", "bad.txt:1: data '0g' holds something other than hex digits"},
      {"data abc\n", "bad.txt:1: data 'abc' has an odd number of hex digits"},
      {"zeros\n", "bad.txt:1: expected 'zeros N'"},
      {"entry 3 colour 4\n", "bad.txt:1: unknown entry field 'colour'; the fields are kind, offset, size, reserved1, reserved2"},
      {"entry 3 kind\n", "bad.txt:1: expected 'entry N' followed by pairs of field and value (kind, offset, size, reserved1, reserved2)"},
      {"entry 3 kind 4 kind 2\n", "bad.txt:1: entry field 'kind' is given twice"},
      {"entry 3 kind 4\nentry 3 size 4\n", "bad.txt:2: entry 3 is already given on line 1"},
      {"entry 3 reserved1 -1\n", "bad.txt:1: entry field 'reserved1' must be from 0 to 65535, not -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    AssembledArchive a = AssembleScripts(c.source, "bad.txt");
    ASSERT_FALSE(a.errors.empty());
    // Only the first error is compared, so a source may give more after it.
    EXPECT_EQ(a.errors.front(), c.error);
    // A source with an error yields no bytes at all, not the part that was read before it.
    EXPECT_TRUE(a.bytes.empty());
  }
}

TEST(ScriptSource, ABankHoldsTenThousandCommands) {
  std::string source = "script 1 bank 1\n";
  for (int i = 0; i < kBankCommands; ++i) source += "quake\n";
  EXPECT_TRUE(AssembleScripts(source, "full.txt").errors.empty());
  source += "quake\nquake\n";
  AssembledArchive a = AssembleScripts(source, "full.txt");
  EXPECT_EQ(a.errors, std::vector<std::string>{"full.txt:10002: script 1 holds more than 10000 commands"});
}

// Offsets in the index are signed 32-bit numbers: a source asking for a
// larger file is refused at the line that crosses the limit, before the
// assembler allocates anything for it.
TEST(ScriptSource, ASourceAskingForMoreThanAnArchiveHoldsIsRefusedAtItsLine) {
  const std::string limit = "the archive would grow past 2147483647 bytes, the most the game can read (offsets are 32-bit)";
  const struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"zeros 2147483647\nzeros 2147483647\nzeros 2147483647\nzeros 2147483647\n", "big.txt:1: "},
      {"script 1 bank 1\nquake\nzeros 2147283327\nscript 2 bank 1\n", "big.txt:4: "},
      {"zeros 2147483327\ndata 00\n", "big.txt:2: "},
  };
  for (const auto& c : cases) {
    AssembledArchive a = AssembleScripts(c.source, "big.txt");
    EXPECT_EQ(a.errors, std::vector<std::string>{c.error + limit}) << c.source;
    EXPECT_TRUE(a.bytes.empty());
  }
}

// A script with no command line is an empty bank image (found by fuzzing:
// its commands were copied from a null pointer).
TEST(ScriptSource, AScriptWithoutCommandsIsAnEmptyBank) {
  AssembledArchive a = AssembleScripts("script 3 bank 2\nscript 1 bank 1\nquake\n", "empty.txt");
  ASSERT_TRUE(a.errors.empty());
  ASSERT_EQ(a.bytes.size(), static_cast<size_t>(kScriptIndexBytes + 2 * kBankBytes));
  // Images are laid out in the order of the source, not by script number: script 3 comes first and
  // starts right after the index, and script 1 follows one bank later.
  EXPECT_EQ(EntryAt(a.bytes, 3).offset, kScriptIndexBytes);
  EXPECT_EQ(std::vector<uint8_t>(a.bytes.begin() + kScriptIndexBytes, a.bytes.begin() + kScriptIndexBytes + kBankBytes),
            std::vector<uint8_t>(kBankBytes, 0));
  ExpectCommand(CommandAt(a.bytes, kScriptIndexBytes + kBankBytes, 0), Cmd(191));
}

TEST(ScriptSource, DirectivesLayOutTheFile) {
  AssembledArchive a = AssembleScripts(
      "data 0102\nzeros 3\nscript 2 bank 1\n  quake\nentry 2 size 200005 reserved2 0x10\ndata ff\nentry 0 kind 9 offset 1\n",
      "layout.txt");
  ASSERT_TRUE(a.errors.empty()) << a.errors.front();
  // The parts are the index, 2 bytes of data and 3 zeros, one bank image, and the closing byte.
  // The entry lines change the index and add nothing to the length.
  ASSERT_EQ(a.bytes.size(), 320u + 5 + 200000 + 1);
  EXPECT_EQ(a.bytes[320], 1);
  EXPECT_EQ(a.bytes[321], 2);
  EXPECT_EQ(a.bytes[324], 0);
  EXPECT_EQ(a.bytes.back(), 0xff);
  const ScriptEntry e2 = EntryAt(a.bytes, 2), e0 = EntryAt(a.bytes, 0);
  EXPECT_EQ(e2.kind, 4);
  // The script starts after the 5 bytes before it, at 320 + 5.
  EXPECT_EQ(e2.offset, 325);
  // The entry line replaces the size the script would get and leaves the kind and offset set by
  // the script as they are.
  EXPECT_EQ(e2.size, 200005);
  EXPECT_EQ(e2.reserved2, 0x10u);
  EXPECT_EQ(e0.kind, 9);
  EXPECT_EQ(e0.offset, 1);
  // Entry 0 has no script behind it, so a field the line does not name stays 0.
  EXPECT_EQ(e0.size, 0);
  ExpectCommand(CommandAt(a.bytes, 325, 0), Cmd(191));
}

TEST(ScriptSource, TheDocumentedExampleAssembles) {
  const std::vector<uint8_t> doc = ReadBytes(POLMEA_SOURCE_DIR "/docs/script-format.md");
  const std::string text(doc.begin(), doc.end());
  // The example is found by its opening fence together with its first line, so changing that line
  // in the document makes this test fail.
  const size_t start = text.find("```\n# The first scene");
  ASSERT_NE(start, std::string::npos);
  // The search starts 3 characters on, behind the opening fence, which it would otherwise find
  // again.
  const size_t end = text.find("```", start + 3);
  // Four characters are skipped, the fence and its line break, and the length stops just before
  // the closing fence. With start 100 and end 500 the text is the 396 characters from 104 to 499.
  AssembledArchive a = AssembleScripts(text.substr(start + 4, end - start - 4), "script-format.md");
  ASSERT_TRUE(a.errors.empty()) << a.errors.front();
  // The example has to take up two bank images; a script added to the document changes this
  // number.
  EXPECT_EQ(a.bytes.size(), 320u + 2 * 200000u);
  ExpectRoundTrip(a.bytes);
}

}  // namespace
}  // namespace polmea::test
