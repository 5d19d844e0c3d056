// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/text_fixture.h"

#include "text/message_display.h"

namespace polmea::test {

// Writes message archives as raw bytes and drives the message window step by step. WriteMessages
// puts index and lines into the game folder, Command starts a message, and Tick and TicksWhile run
// its tasks. The flat colours set in the constructor let Count and CountNot tell which buffer a
// pixel came from.
std::vector<uint8_t> HedBytes(const std::vector<std::pair<int32_t, int32_t>>& entries) {
  // Numbers go out low byte first: the pair {1, 258} becomes 1 0 0 0 2 1 0 0.
  std::vector<uint8_t> out;
  for (auto [first, count] : entries)
    for (int32_t v : {first, count})
      for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
  return out;
}

std::vector<uint8_t> DatBytes(const std::vector<std::u16string>& lines) {
  std::vector<uint8_t> out;
  for (const std::u16string& line : lines) {
    // The 24 units fill bytes 0 to 47, and shorter lines stay padded with zeros.
    std::vector<uint8_t> rec(52, 0);
    for (size_t i = 0; i < line.size() && i < 24; ++i) {
      rec[2 * i] = static_cast<uint8_t>(line[i] & 0xFF);
      rec[2 * i + 1] = static_cast<uint8_t>(line[i] >> 8);
    }
    out.insert(out.end(), rec.begin(), rec.end());
  }
  return out;
}

TextTest::TextTest() {
  img().SceneImage.Fill(kScene);
  img().FrameImage.Fill(kFrame);
  img().WindowImage.Fill(kLayer);
  img().DispImage.Fill(kScreen);
  img().PartsImage.Fill(kParts);
  s().System.MsgSpeedNormal = 1;
  s().TaskNo = 0;
  // What start-up had to say about the fixture folder is not the text's.
  f.host.messageBoxes.clear();
}

void TextTest::WriteMessages(const std::vector<std::vector<std::u16string>>& messages) {
  std::vector<std::pair<int32_t, int32_t>> entries;
  std::vector<std::u16string> lines;
  for (const auto& m : messages) {
    // Taken before the lines are appended, so messages of 2 and 3 lines get {1, 2} and {3, 3}.
    entries.emplace_back(static_cast<int32_t>(lines.size() + 1), static_cast<int32_t>(m.size()));
    lines.insert(lines.end(), m.begin(), m.end());
  }
  WriteBytes(f.dir / "MESSAGE.HED", HedBytes(entries));
  WriteBytes(f.dir / "MESSAGE.DAT", DatBytes(lines));
}

void TextTest::Tick() {
  ASSERT_TRUE(s().TaskNo == 3010 || s().TaskNo == 3011) << "task " << s().TaskNo;
  MainTick(g());
}

int TextTest::TicksWhile(int32_t task, int max) {
  int n = 0;
  // The bound ends the loop even if Tick's assertion fails, since that returns from Tick alone.
  while (s().TaskNo == task && n < max) {
    Tick();
    ++n;
  }
  return n;
}

void TextTest::Command(int32_t number, int16_t p2, int16_t p3, int16_t p4) {
  s().CmdCode = 301;
  s().CmdP1 = number;
  s().CmdP2 = p2;
  s().CmdP3 = p3;
  s().CmdP4 = p4;
  MessageCommand(g(), number);
  // The transition is finished by hand, because Tick accepts only tasks 3010 and 3011.
  if (s().TaskNo == 1510) {
    img().DispImage.CopyFrom(img().NextImage);
    s().TaskNo = s().NextTaskNo;
  }
}

void TextTest::ShowAndReveal(int32_t number, int16_t p2, int16_t p3, int16_t p4) {
  Command(number, p2, p3, p4);
  TicksWhile(3010);
  if (s().TaskNo == 1910) s().TaskNo = s().NextTaskNo;
  ASSERT_EQ(s().TaskNo, 3011);
}

int TextTest::CountNot(const Image& image, Rect r, Color c) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (!(image.Pixel(x, y) == c)) ++n;
  return n;
}

// The complement of CountNot: with 3 differing pixels in a 10 by 4 area, this gives 37.
int TextTest::Count(const Image& image, Rect r, Color c) { return r.w * r.h - CountNot(image, r, c); }

}  // namespace polmea::test
