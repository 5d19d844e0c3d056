// SPDX-License-Identifier: GPL-3.0-or-later
// A translation pack's text in the message window and the choice rows, and
// the original where the translation cannot fit.

#include "core/translation.h"
#include "text/message_archive.h"
#include "support/text_fixture.h"

namespace polmea::test {
namespace {

using TranslatedMessageTest = TextTest;

TEST_F(TranslatedMessageTest, TheTranslationTakesThePlaceOfTheOriginalUnlessItCannotFit) {
  struct Case {
    const char* what;
    TextLayout layout;
    MessageUse use;
    std::u16string text;
    bool shown;  // the translation, or else the original and one report
  };
  const std::u16string line24(24, u'a'), line25(25, u'a'), line40(40, u'a');
  const Case cases[] = {
      {"fewer lines", TextLayout::FullWidth, MessageUse::Message, u"One", true},
      {"a full line", TextLayout::FullWidth, MessageUse::Message, line24 + u"\n" + line24, true},
      {"a line too long", TextLayout::FullWidth, MessageUse::Message, u"ok\n" + line25, false},
      {"six lines", TextLayout::FullWidth, MessageUse::Message, u"1\n2\n3\n4\n5\n6", false},
      {"half-width: 40 letters", TextLayout::HalfWidth, MessageUse::Message, line40, true},
      {"a choice's rows kept", TextLayout::FullWidth, MessageUse::Choice, u"Yes\nNo", true},
      {"a choice's rows changed", TextLayout::FullWidth, MessageUse::Choice, u"Yes\nNo\nMaybe", false},
  };
  WriteMessages({{u"はい", u"いいえ"}});
  for (const Case& c : cases) {
    g().translation = Translation{};
    g().translation->layout = c.layout;
    g().translation->messages[1] = c.text;
    g().reportedOnce.clear();
    f.host.messageBoxes.clear();
    MessageText m = ReadMessage(g(), 1, c.use);
    ASSERT_TRUE(m.ok()) << c.what;
    if (c.shown) {
      EXPECT_EQ(std::vector<std::u16string>(m.lines.begin(), m.lines.begin() + m.count), SplitLines(c.text)) << c.what;
      EXPECT_TRUE(f.host.messageBoxes.empty()) << c.what;
    } else {
      EXPECT_EQ(m.count, 2) << c.what;
      EXPECT_EQ(m.lines[0], u"はい") << c.what;
      EXPECT_EQ(f.host.messageBoxes.size(), 1u) << c.what;
      ReadMessage(g(), 1, c.use);
      EXPECT_EQ(f.host.messageBoxes.size(), 1u) << c.what << ": said twice";
    }
  }
  // A message the pack lacks, and no pack at all: the original.
  g().translation->messages.clear();
  EXPECT_EQ(ReadMessage(g(), 1).lines[1], u"いいえ");
  g().translation.reset();
  EXPECT_EQ(ReadMessage(g(), 1).lines[1], u"いいえ");
}

}  // namespace
}  // namespace polmea::test
