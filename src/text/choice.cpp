// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/choice.h"

#include <algorithm>
#include <string>

#include "core/engine_flags.h"
#include "core/game.h"
#include "core/pack_text.h"
#include "core/tasks.h"
#include "graphics/effects.h"
#include "map/place_name.h"
#include "text/message_archive.h"
#include "text/message_compose.h"
#include "text/message_log.h"
#include "text/message_window.h"
#include "text/window_buttons.h"

namespace polmea {

namespace {

// Composes the choices off screen, brings them in by dissolve and then polls for a pick.
// ChoiceCommand has MakeSelect fill SelectTexts, SelectCount and WindowImage, DispSelect shows the
// result once the dissolve is over, and WaitSelect runs each tick until Decide stores the row and
// hands the task back to the script. WindowImage keeps the rows without highlight, so they can be
// restored after highlighting or hiding.
constexpr Color kChoiceSilver{192, 192, 192};
constexpr Color kChoiceAqua{0, 255, 255};
constexpr uint32_t kShowHideDelayMs = 300;

// Rows 1 to SelectCount of the choice band of `from` onto `to`.
void CopyChoiceRows(Image& to, const Image& from, int32_t count) {
  for (int k = 1; k <= count; ++k) to.CopyRect(from, ChoiceRow(k));
}

void DrawChoice(Game& g, int k, Color colour) {
  DrawLaidOutText(g, g.img.DispImage, ChoiceTextX(k), ChoiceTextY(k), g.st.SelectTexts[static_cast<size_t>(k)], colour,
                  false);
}

void Decide(Game& g, int selection) {
  GameState& s = g.st;
  Images& img = g.img;
  // The rows on DispImage may carry the aqua highlight; WindowImage still has them in silver.
  CopyChoiceRows(img.DispImage, img.WindowImage, s.SelectCount);
  // The scene without the choices; the top right keeps the label on screen.
  img.NextImage.CopyRect(img.SceneImage, {0, 0, 640, 320});
  img.NextImage.CopyRect(img.DispImage, {320, 0, 640, 160});
  StartDissolve(g, 0, kTaskScript);
  s.Flg(kFlgResult) = static_cast<int16_t>(selection);
  s.ShowingLog = 0;
}

}  // namespace

void MakeSelect(Game& g, int32_t entry) {
  GameState& s = g.st;
  Images& img = g.img;
  MessageText m = ReadMessage(g, entry, MessageUse::Choice);
  // Every slot is emptied, not only those about to be filled, because WaitSelect redraws all four
  // rows and a text left from the last choice would show again.
  for (auto& text : s.SelectTexts) text.clear();
  // An entry may hold five lines; the fifth is dropped, so SelectCount stays within 0 to 4.
  s.SelectCount = std::min(m.count, kMaxChoices);
  img.WindowImage.CopyRect(img.SceneImage, kChoiceBand);
  CopyChoiceRows(img.WindowImage, img.FrameImage, s.SelectCount);
  if (!m.ok()) {
    Report(g, m.error);
    return;
  }
  if (s.SelectCount == 0) {
    ReportMessage(g, ProgramMessage::ChoiceWithoutLines, {std::to_string(entry)});
    return;
  }
  for (int k = 1; k <= s.SelectCount; ++k) {
    std::u16string& text = s.SelectTexts[static_cast<size_t>(k)];
    text = m.lines[static_cast<size_t>(k - 1)];
    DrawLaidOutText(g, img.WindowImage, ChoiceTextX(k), ChoiceTextY(k), text, kChoiceSilver, true);
  }
}

void ChoiceCommand(Game& g, int32_t entry) {
  GameState& s = g.st;
  Images& img = g.img;
  MakePlace(g);
  MakeMessage(g, s.Save.CurrentMessage);
  MakeSelect(g, entry);
  // Nothing to pick would leave the game waiting for ever: the script goes
  // on at the next tick, with the screen and flag 1 as they were.
  if (s.SelectCount == 0) return;
  // Only the empty frames dissolve in; the texts are on WindowImage and appear when DispSelect
  // copies the band from it.
  CopyChoiceRows(img.NextImage, img.FrameImage, s.SelectCount);
  img.NextImage.CopyRect(img.WindowImage, kMessageBand);
  if (s.Save.PlaceNameOn) img.NextImage.CopyRect(img.WindowImage, kPlaceLabel);
  StartDissolve(g, 0, kTaskShowChoice);
}

void DispSelect(Game& g) {
  g.img.DispImage.CopyRect(g.img.WindowImage, kChoiceBand);
  g.st.SelectWindowVisible = 1;
  g.st.TaskNo = kTaskChoiceWait;
}

void WaitSelect(Game& g) {
  GameState& s = g.st;
  Images& img = g.img;
  int selection = 0;
  bool stepBack = false;
  s.SkipMode = 0;
  if (s.SelectWindowVisible == 1) {
    // Silver over all four takes back last tick's highlight.
    for (int k = 1; k <= kMaxChoices; ++k) DrawChoice(g, k, kChoiceSilver);
    // MouseY 230 gives (230 - 192) / 32 + 1 = 2; with a single choice on offer the check below
    // turns that into 0.
    selection = ChoiceRowAt(s.MouseY);
    stepBack = WindowButtonsTick(g, kChoiceButtons);
    // Rows without a choice are no choice.
    if (selection > s.SelectCount) selection = 0;
    g.host.SetDebugLabel(9, "SEL:" + std::to_string(selection));
    if (selection >= 1) DrawChoice(g, selection, kChoiceAqua);
    const bool decide = s.KeyReturn || s.Clicked;
    if (decide && selection >= 1) Decide(g, selection);
    if (s.KeySpace) {
      img.DispImage.Draw(img.SceneImage, 0, 0);
      s.SelectWindowVisible = 0;
      // Left standing, the same Space press could bring the choices back at the next tick.
      ClearPresses(s);
      Delay(g, kShowHideDelayMs);
    }
  } else if (s.KeySpace || s.KeyReturn || s.KeyCtrl || s.Clicked) {
    // The press only brings the choices and the window back.
    CopyChoiceRows(img.DispImage, img.WindowImage, s.SelectCount);
    img.DispImage.CopyRect(img.WindowImage, kMessageBand);
    if (s.Save.PlaceNameOn) img.DispImage.CopyRect(img.WindowImage, kPlaceLabel);
    s.SelectWindowVisible = 1;
    ClearPresses(s);
    Delay(g, kShowHideDelayMs);
  }
  if (stepBack) {
    StepBackMsgLog(g);
  } else if (s.ShowingLog && selection == 0 && (s.KeyReturn || s.KeyCtrl || s.Clicked)) {
    // Only a press off the rows leaves the log; over a row, Return or a click has picked, and
    // Decide has cleared ShowingLog.
    ReturnToNewestMsgLog(g);
    s.KeyReturn = 0;
  } else {
    // A press that hit no row must not linger, or it could pick a row the pointer reaches later.
    s.KeyReturn = 0;
    s.Clicked = 0;
  }
}

std::vector<Rect> ChoicePointerAreas(const Game& g) {
  const GameState& s = g.st;
  // While the choices are hidden there is no row to aim at: a click anywhere just brings them
  // back.
  if (s.SelectWindowVisible != 1) return {};
  std::vector<Rect> out;
  for (int k = 1; k <= std::min(s.SelectCount, kMaxChoices); ++k) out.push_back(ChoiceRow(k));
  for (const Rect& r : WindowButtonAreas(kChoiceButtons)) out.push_back(r);
  return out;
}

}  // namespace polmea
