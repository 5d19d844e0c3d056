// SPDX-License-Identifier: GPL-3.0-or-later
// The command table against what reads it: every row is carried out by
// somebody, and the source format's documentation has a row for every
// command.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "flow/command_set.h"
#include "script/command_table.h"

namespace polmea::test {
namespace {

TEST(CommandTable, EveryCommandSetRowHasAHandlerAndNoOtherRowHasOne) {
  for (size_t i = 0; i < kCommandCount; ++i) {
    const CommandInfo& c = kCommandTable[i];
    EXPECT_EQ(kCommandHandlers[i] != nullptr, c.runner == Runner::CommandSet) << c.name;
  }
}

TEST(CommandTable, CodesAndNamesAreUniqueAndFoundBothWays) {
  for (const CommandInfo& c : kCommandTable) {
    ASSERT_NE(FindCommand(c.code), nullptr) << c.name;
    EXPECT_EQ(FindCommand(c.code)->name, c.name);
    ASSERT_NE(FindCommand(c.name), nullptr) << c.code;
    EXPECT_EQ(FindCommand(c.name)->code, c.code);
  }
  EXPECT_EQ(FindCommand(500), nullptr);
  EXPECT_EQ(FindCommand(-2), nullptr);
  EXPECT_EQ(FindCommand(1000), nullptr);
}

TEST(CommandTable, TheDocumentationDescribesEveryCommand) {
  std::ifstream in(std::string(POLMEA_SOURCE_DIR) + "/docs/script-format.md");
  ASSERT_TRUE(in) << "docs/script-format.md";
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  for (const CommandInfo& c : kCommandTable) {
    // The row of the command: "| CODE | `name ...`" (or a range row naming it).
    const std::string source = "`" + std::string(c.name);
    size_t at = doc.find("| " + std::to_string(c.code) + " | " + source);
    if (at == std::string::npos) at = doc.find(source + "`");
    if (at == std::string::npos) at = doc.find(source + " ");
    EXPECT_NE(at, std::string::npos) << c.name << " is not documented";
  }
}

}  // namespace
}  // namespace polmea::test
