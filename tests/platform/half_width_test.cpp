// SPDX-License-Identifier: GPL-3.0-or-later
// Half-width layout: how wide characters are, where they sit, and where a
// line is broken.

#include "platform/half_width.h"

#include <gtest/gtest.h>

namespace polmea::test {
namespace {

using Lines = std::vector<std::u16string>;

TEST(HalfWidth, LettersTakeHalfACellAndEastAsianFormsAWholeOne) {
  EXPECT_EQ(LineHalfCells(u"Sunday"), 6);
  EXPECT_EQ(LineHalfCells(u"café ÉÀ"), 7);   // Latin letters beyond ASCII are half-width too
  EXPECT_EQ(LineHalfCells(u"【Mina】"), 8);  // the brackets are full-width
  EXPECT_EQ(LineHalfCells(u"ﾌﾟﾛ"), 3);       // half-width kana, the sound mark a unit of its own
  EXPECT_EQ(LineHalfCells(u"Ａ一"), 4);
  EXPECT_EQ(LineHalfCells(u"\U00020B9F"), 2);  // a surrogate pair is one wide character
  const std::vector<PlacedChar> placed = PlaceOnHalfCells(u"a一b");
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[1].column, 1);
  EXPECT_TRUE(placed[1].wide);
  EXPECT_EQ(placed[2].column, 3);
  // Half cells of the 21-pixel cells: 10 and 11 pixels by turns, 48 of them
  // exactly the 24 cells of a line.
  EXPECT_EQ(HalfCellOffset(1), 10);
  EXPECT_EQ(HalfCellOffset(2), 21);
  EXPECT_EQ(HalfCellOffset(kLineHalfCells), 24 * 21);
}

TEST(HalfWidth, LinesBreakAtTheLastSpaceThatFits) {
  const std::u16string a48(48, u'a'), a47(47, u'a');
  struct Case {
    const char* what;
    std::u16string line;
    Lines wrapped;
  };
  const Case cases[] = {
      {"48 letters fit", a48, {a48}},
      {"a space after a full line is dropped", a48 + u" b", {a48, u"b"}},
      {"the word that would pass the edge goes down",
       u"The roundabout in front of the station is busy with the holiday crowd.",
       {u"The roundabout in front of the station is busy", u"with the holiday crowd."}},
      {"full-width characters count two", u"【Mina】 " + std::u16string(40, u'x'), {u"【Mina】", std::u16string(40, u'x')}},
      {"a word longer than a line is cut at the edge", std::u16string(50, u'w'), {std::u16string(48, u'w'), u"ww"}},
      {"a wide character is not split across the edge", a47 + u"一", {a47, u"一"}},
      {"spaces inside a line stay", u"  two  spaces", {u"  two  spaces"}},
      {"an empty line stays one line", u"", {u""}},
  };
  for (const Case& c : cases) {
    const Lines got = WrapAtSpaces(c.line);
    EXPECT_EQ(got, c.wrapped) << c.what;
    for (const std::u16string& l : got) EXPECT_LE(LineHalfCells(l), kLineHalfCells) << c.what;
  }
}

}  // namespace
}  // namespace polmea::test
