#pragma once
// What a gamepad's buttons and stick stand for, as keys and mouse actions:
//   A      left click and Return      B      the game menu; backs out of a menu
//   X      hide the window (Space)    Y      text rewind (as Page Up)
//   RB     held: Ctrl (skip)          Start  the game menu
//   LB     the history window         Back   the program's settings
//   d-pad, left stick: the pointer to the next hit area that way; the stick
//   leaned also moves the pointer freely.
// Pure: the window feeds it SDL's controller events, a headless run its
// `pad` events.

#include <functional>

#include "core/host.h"
#include "flow/pointer.h"

namespace polmea {

// The buttons and sticks of a controller, as SDL's game controller names them.
enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, Up, Down, Left, Right };
enum class PadAxis { LeftX, LeftY };

// What the pad asks for; the window carries it out.
struct PadActions {
  std::function<void(Key, bool)> key;          // a game key down or up
  std::function<void()> click;                 // a left click where the pointer is
  std::function<void()> menu;                  // the game menu (B, Start)
  std::function<void()> rewind;                // Y
  // LB and Back: the windows of the host; unset, the buttons do nothing.
  std::function<void()> history;
  std::function<void()> settings;
  std::function<void(Direction)> step;         // to the next hit area
  std::function<void(int, int)> movePointer;   // by picture pixels
  // A menu or dialog of the window is open: the pad works it as keys do
  // (arrows, Return for A, Esc for B). Returns false when none is open.
  std::function<bool(PadButton)> popupKey;
};

// The mapping alone, fed with button and stick events: testable without a
// controller.
class PadMapper {
 public:
  explicit PadMapper(PadActions actions) : a_(std::move(actions)) {}
  void Button(PadButton button, bool down);
  // A stick's position, -32768 to 32767.
  void Axis(PadAxis axis, int value);
  // Runs every few milliseconds: the stick's free move and its steps.
  void Poll(int elapsedMs);
  // A controller went away: nothing stays held.
  void Reset();

  static constexpr int kDeadZone = 8000;   // below it the stick is at rest
  static constexpr int kStepZone = 24000;  // past it the stick steps once
  static constexpr int kPixelsPerSecond = 400;

 private:
  PadActions a_;
  int x_ = 0, y_ = 0;          // the left stick
  bool stepped_ = false;       // a step was made since the stick left the middle
  double carryX_ = 0, carryY_ = 0;
};

}  // namespace polmea
