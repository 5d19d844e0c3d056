// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/half_width.h"

namespace polmea {

namespace {

struct Range {
  char32_t first, last;
};

// The wide and full-width blocks that a translation may mix into its
// letters: Hangul Jamo, CJK punctuation to Yi, Hangul syllables, the
// compatibility ideographs and forms, the full-width forms and signs.
constexpr Range kWide[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
};

bool HighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool LowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

int HalfCells(char32_t c) {
  if (c >= 0x10000) return 2;
  for (const Range& r : kWide)
    if (c >= r.first && c <= r.last) return 2;
  return 1;
}

std::vector<PlacedChar> PlaceOnHalfCells(std::u16string_view line) {
  std::vector<PlacedChar> out;
  int column = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    PlacedChar p;
    p.column = column;
    char32_t c = line[i];
    if (HighSurrogate(line[i]) && i + 1 < line.size() && LowSurrogate(line[i + 1])) {
      c = 0x10000 + ((static_cast<char32_t>(line[i]) - 0xD800) << 10) + (line[i + 1] - 0xDC00);
      p.text = line.substr(i, 2);
      ++i;
    } else {
      p.text = line.substr(i, 1);
    }
    p.wide = HalfCells(c) == 2;
    column += p.wide ? 2 : 1;
    out.push_back(std::move(p));
  }
  return out;
}

int LineHalfCells(std::u16string_view line) {
  const std::vector<PlacedChar> placed = PlaceOnHalfCells(line);
  return placed.empty() ? 0 : placed.back().column + (placed.back().wide ? 2 : 1);
}

std::vector<std::u16string> WrapAtSpaces(std::u16string_view line, int width) {
  std::vector<std::u16string> out(1);
  int used = 0;
  size_t start = 0;
  while (true) {
    size_t end = line.find(u' ', start);
    if (end == std::u16string_view::npos) end = line.size();
    std::u16string_view word = line.substr(start, end - start);
    const int w = LineHalfCells(word);
    if (used > 0 && used + 1 + w > width) {
      out.emplace_back();
      used = 0;
    } else if (start > 0) {
      out.back() += u' ';
      ++used;
    }
    // A word longer than a line goes on, cut at the edge, on the next ones.
    for (const PlacedChar& c : PlaceOnHalfCells(word)) {
      const int cw = c.wide ? 2 : 1;
      if (used + cw > width && used > 0) {
        out.emplace_back();
        used = 0;
      }
      out.back() += c.text;
      used += cw;
    }
    if (end == line.size()) break;
    start = end + 1;
  }
  return out;
}

}  // namespace polmea
