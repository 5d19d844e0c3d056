// SPDX-License-Identifier: GPL-3.0-or-later
// The one UTF-16/UTF-8 conversion: the captions want a lone surrogate shown
// as U+FFFD, the message dump needs to know one was there, and the tools'
// sources are read strictly.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/utf.h"

namespace polmea::test {
namespace {

TEST(Utf, Utf16ToUtf8ReplacesLoneSurrogatesAndCountsThem) {
  struct Case {
    std::u16string in;
    std::string out;
    int replaced;
  } cases[] = {
      {u"", "", 0},
      {u"A~", "A~", 0},
      {u"\u00e9\u3000", "\xC3\xA9\xE3\x80\x80", 0},
      {u"\U0001F600", "\xF0\x9F\x98\x80", 0},
      {std::u16string(1, char16_t{0xD83D}), "\xEF\xBF\xBD", 1},                          // high at the end
      {std::u16string{char16_t{0xDE00}, u'x'}, "\xEF\xBF\xBDx", 1},                      // low alone
      {std::u16string{char16_t{0xD83D}, u'x', char16_t{0xD800}}, "\xEF\xBF\xBDx\xEF\xBF\xBD", 2},
      {std::u16string{char16_t{0xDE00}, char16_t{0xD83D}}, "\xEF\xBF\xBD\xEF\xBF\xBD", 2},  // pair in the wrong order
  };
  for (const Case& c : cases) {
    int replaced = 0;
    EXPECT_EQ(ToUtf8(c.in, &replaced), c.out) << c.out;
    EXPECT_EQ(replaced, c.replaced) << c.out;
    EXPECT_EQ(ToUtf8(c.in), c.out) << "the count is optional";
  }
}

TEST(Utf, Utf8ToUtf16IsStrict) {
  EXPECT_EQ(FromUtf8(""), u"");
  EXPECT_EQ(FromUtf8("\xE4\xB8\x80 a\xC3\xA9\xF0\x9F\x98\x80"), u"一 a\u00e9\U0001F600");
  for (const char* bad : {"\x80", "a\xC3", "\xE3\x80", "\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80",
                          "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80", "\xC3\x28"})
    EXPECT_EQ(FromUtf8(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace polmea::test
