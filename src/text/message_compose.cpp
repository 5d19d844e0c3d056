// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/message_compose.h"

#include "core/game.h"
#include "core/pack_text.h"
#include "text/message_archive.h"
#include "text/message_window.h"

namespace polmea {

namespace {

// Restores the empty message band from FrameImage, reads the message, then draws its lines into
// WindowImage and records the line widths that the reveal later steps through.
constexpr Color kTextWhite{255, 255, 255};
constexpr Color kTextSilver{192, 192, 192};

}  // namespace

void MakeMessage(Game& g, int32_t number) {
  GameState& s = g.st;
  g.img.WindowImage.CopyRect(g.img.FrameImage, kMessageBand);
  if (number == 0) return;
  MessageText m = ReadMessage(g, number);
  // The widths are cleared before the error check, so a message that fails to read leaves none
  // behind from the one before.
  s.MsgLineLengths.fill(0);
  s.MsgLineCount = m.count;
  if (!m.ok()) {
    ReportOnce(g, m.error);
    return;
  }
  const Color colour = s.ShowingLog ? kTextSilver : kTextWhite;
  for (int r = 1; r <= m.count; ++r) {
    const std::u16string& line = m.lines[r - 1];
    s.MsgLineLengths[r] = LaidOutWidth(g, line);
    Rect cell = MessageCell(r, 1);
    DrawLaidOutText(g, g.img.WindowImage, cell.x, cell.y, line, colour, true);
  }
}

}  // namespace polmea
