// SPDX-License-Identifier: GPL-3.0-or-later
// A half-width translation pack in the window: messages wrapped to it, the
// reveal by half cells, letters inside their half cells, choice rows.

#include "core/translation.h"
#include "platform/half_width.h"
#include "text/choice.h"
#include "text/message_archive.h"
#include "text/message_compose.h"
#include "text/message_window.h"
#include "support/text_fixture.h"

namespace polmea::test {
namespace {

class HalfWidthLayoutTest : public TextTest {
 protected:
  HalfWidthLayoutTest() {
    WriteMessages({{u"一二三"}, {u"はい", u"いいえ"}});
    UsePack("DejaVu Sans Mono");
  }
  void UsePack(const std::string& font) {
    g().translation = Translation{};
    g().translation->layout = TextLayout::HalfWidth;
    g().translation->font = font;
  }
  void Translate(int32_t number, const std::u16string& text) { g().translation->messages[number] = text; }
  // The box of the pixels of `r` in `image` that are not `c`; w 0 for none.
  static Rect Ink(const Image& image, Rect r, Color c) {
    int left = r.x + r.w, right = -1, top = r.y + r.h, bottom = -1;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x)
        if (!(image.Pixel(x, y) == c)) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return right < 0 ? Rect{0, 0, 0, 0} : Rect{left, top, right - left + 1, bottom - top + 1};
  }
};

TEST_F(HalfWidthLayoutTest, AMessageIsWrappedToTheWindowAndFallsBackWhenItCannotFit) {
  const std::u16string forty(u"Sunday morning. Soft light spills in throu");  // 42 letters
  Translate(1, forty);
  MessageText m = ReadMessage(g(), 1);
  ASSERT_EQ(m.count, 1);
  EXPECT_EQ(m.lines[0], forty);

  Translate(1, u"【Mina】\nThe roundabout in front of the station is busy with the holiday crowd.");
  m = ReadMessage(g(), 1);
  ASSERT_EQ(m.count, 3);
  EXPECT_EQ(m.lines[0], u"【Mina】");
  EXPECT_EQ(m.lines[1], u"The roundabout in front of the station is busy");
  EXPECT_EQ(m.lines[2], u"with the holiday crowd.");
  EXPECT_TRUE(f.host.messageBoxes.empty());

  // Six lines once wrapped: the original, and the translator told.
  std::u16string tooLong;
  for (int i = 0; i < 5; ++i) tooLong += std::u16string(40, u'a') + u" ";
  Translate(1, tooLong + u"the sixth line");
  m = ReadMessage(g(), 1);
  ASSERT_EQ(m.count, 1);
  EXPECT_EQ(m.lines[0], u"一二三");
  EXPECT_EQ(f.host.messageBoxes.size(), 1u);
}

TEST_F(HalfWidthLayoutTest, AChoiceRowIsNeverWrappedAndOneTooWideKeepsTheOriginal) {
  Translate(2, u"Yes, let me see your drawing, if that is alright\nNo");  // 48 and 2
  MakeSelect(g(), 2);
  EXPECT_EQ(s().SelectTexts[1], u"Yes, let me see your drawing, if that is alright");
  Translate(2, u"Yes, let me see your drawing, if that is alright!\nNo");  // 49
  MakeSelect(g(), 2);
  EXPECT_EQ(s().SelectTexts[1], u"はい");
  EXPECT_EQ(f.host.messageBoxes.size(), 1u);
}

TEST_F(HalfWidthLayoutTest, TheRevealUncoversAHalfCellATick) {
  // "abcd" and "一二": four half cells each, four ticks each; the same two
  // lines full-width take 4 + 2 ticks, a cell a tick.
  Translate(1, u"abcd\n一二");
  Command(1);
  ASSERT_EQ(s().TaskNo, 3010);
  EXPECT_EQ(s().MsgLineLengths[1], 4);
  EXPECT_EQ(s().MsgLineLengths[2], 4);
  img().WindowImage.Fill(kMessageBand, kLayer);
  Tick();
  EXPECT_EQ(Count(img().DispImage, kMessageBand, kLayer), 10 * 21);  // half cell 1 is 10 pixels wide
  Tick();
  EXPECT_EQ(Count(img().DispImage, kMessageBand, kLayer), 21 * 21);
  EXPECT_EQ(TicksWhile(3010), 6);  // 2 more of line 1 (and the half cell after it), 4 of line 2
  EXPECT_EQ(s().TaskNo, 3011);
  // Everything the line state covers was uncovered, and the half cell after
  // each line for its shadow: nothing right of it.
  EXPECT_EQ(Count(img().DispImage, kMessageBand, kLayer), 2 * (HalfCellOffset(5) * 21));

  g().translation.reset();
  Command(1);
  EXPECT_EQ(s().MsgLineLengths[1], 3);
  EXPECT_EQ(TicksWhile(3010), 3);
}

TEST_F(HalfWidthLayoutTest, EachLetterLiesInItsHalfCellWithItsShadow) {
  // Wide letters at the start, in the middle and at the end of a line, in the
  // pack's font and in the game's font when the pack names none: the ink
  // stays between the half cell's left edge and one pixel past its right edge
  // (the shadow), and inside the line's 21 rows.
  for (const std::string font : {"DejaVu Sans Mono", ""}) {
    UsePack(font);
    for (int column : {0, 1, 23, 47}) {
      for (char16_t letter : {u'W', u'M', u'g', u'É'}) {
        Translate(1, std::u16string(static_cast<size_t>(column), u' ') + letter);
        MakeMessage(g(), 1);
        const Rect ink = Ink(img().WindowImage, kMessageBand, kFrame);
        const Rect cell = MessageHalfCell(1, column + 1);
        const std::string what = "font '" + font + "' column " + std::to_string(column) + " letter " +
                                 std::to_string(static_cast<int>(letter));
        ASSERT_GT(ink.w, 0) << what;
        EXPECT_GE(ink.x, cell.x) << what;
        EXPECT_LE(ink.x + ink.w, cell.x + cell.w + 1) << what;
        EXPECT_GE(ink.y, cell.y) << what;
        EXPECT_LE(ink.y + ink.h, cell.y + cell.h) << what;
      }
    }
  }
}

TEST_F(HalfWidthLayoutTest, AFullLineOfLettersEndsWhereTheFullWidthLineEnds) {
  Translate(1, std::u16string(48, u'W') + u"\n" + std::u16string(48, u'm'));
  MakeMessage(g(), 1);
  const Rect ink = Ink(img().WindowImage, kMessageBand, kFrame);
  // 24 cells from x 20, and the shadow: nothing under the cursor or buttons.
  EXPECT_LE(ink.x + ink.w, 20 + 24 * 21 + 1);
  EXPECT_GE(ink.x + ink.w, 20 + 24 * 21 - 3);
  EXPECT_EQ(s().MsgLineLengths[2], 48);
}

}  // namespace
}  // namespace polmea::test
