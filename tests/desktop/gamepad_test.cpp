// SPDX-License-Identifier: GPL-3.0-or-later
// The gamepad's mapping, through a stand-in for the window and through SDL's
// virtual controller, plugged in and out while the game runs.

#include "hosts/desktop/gamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_support.h"

namespace polmea {
namespace {

// Writes down what the pad asks for, one word each.
struct StandIn {
  std::vector<std::string> log;
  bool popupOpen = false;
  PadActions Actions() {
    PadActions a;
    a.key = [this](Key k, bool down) {
      log.push_back(std::string(down ? "down " : "up ") +
                    (k == Key::Return ? "return" : k == Key::Space ? "space" : "ctrl"));
    };
    a.click = [this] { log.push_back("click"); };
    a.menu = [this] { log.push_back("menu"); };
    a.rewind = [this] { log.push_back("rewind"); };
    a.step = [this](Direction d) {
      log.push_back(std::string("step ") +
                    (d == Direction::Up ? "up" : d == Direction::Down ? "down" : d == Direction::Left ? "left" : "right"));
    };
    a.movePointer = [this](int dx, int dy) { log.push_back("move " + std::to_string(dx) + " " + std::to_string(dy)); };
    a.popupKey = [this](PadButton b) {
      if (!popupOpen) return false;
      log.push_back("popup " + std::to_string(static_cast<int>(b)));
      return true;
    };
    return a;
  }
};

using Log = std::vector<std::string>;

TEST(PadMapping, ButtonsStandForTheKeysAndTheMouse) {
  struct Case {
    PadButton button;
    Log pressAndRelease;
  };
  const Case cases[] = {
      {PadButton::A, {"down return", "click", "up return"}},
      {PadButton::B, {"menu"}},
      {PadButton::Start, {"menu"}},
      {PadButton::X, {"down space", "up space"}},
      {PadButton::Y, {"rewind"}},
      {PadButton::RightShoulder, {"down ctrl", "up ctrl"}},
      {PadButton::Up, {"step up"}},
      {PadButton::Down, {"step down"}},
      {PadButton::Left, {"step left"}},
      {PadButton::Right, {"step right"}},
      {PadButton::LeftShoulder, {}},
      {PadButton::Back, {}},
  };
  for (const Case& c : cases) {
    StandIn s;
    PadMapper pad(s.Actions());
    pad.Button(c.button, true);
    pad.Button(c.button, false);
    EXPECT_EQ(s.log, c.pressAndRelease) << static_cast<int>(c.button);
  }
}

TEST(PadMapping, AMenuOrDialogTakesTheButtonsInstead) {
  StandIn s;
  s.popupOpen = true;
  PadMapper pad(s.Actions());
  pad.Button(PadButton::Down, true);
  pad.Button(PadButton::A, true);
  pad.Button(PadButton::B, true);
  EXPECT_EQ(s.log, (Log{"popup " + std::to_string(static_cast<int>(PadButton::Down)),
                        "popup " + std::to_string(static_cast<int>(PadButton::A)),
                        "popup " + std::to_string(static_cast<int>(PadButton::B))}));
}

TEST(PadMapping, TheStickStepsOnceAndGlidesBetween) {
  StandIn s;
  PadMapper pad(s.Actions());
  // Inside the dead zone: nothing.
  pad.Axis(PadAxis::LeftX, 5000);
  pad.Poll(100);
  EXPECT_TRUE(s.log.empty());
  // Leaning: the pointer glides right, faster the further.
  pad.Axis(PadAxis::LeftX, 20000);
  pad.Poll(100);
  ASSERT_EQ(s.log.size(), 1u);
  EXPECT_EQ(s.log[0].rfind("move ", 0), 0u);
  EXPECT_GT(std::stoi(s.log[0].substr(5)), 0);
  // Pushed over: one step down, held there no more steps and no glide.
  s.log.clear();
  pad.Axis(PadAxis::LeftX, 0);
  pad.Axis(PadAxis::LeftY, 32767);
  pad.Axis(PadAxis::LeftY, 32000);
  pad.Poll(100);
  EXPECT_EQ(s.log, (Log{"step down"}));
  // Back to the middle and over to the left: the next step.
  pad.Axis(PadAxis::LeftY, 0);
  pad.Axis(PadAxis::LeftX, -30000);
  EXPECT_EQ(s.log, (Log{"step down", "step left"}));
}

TEST(Gamepads, AVirtualControllerPluggedInWhileRunningDrivesTheMapping) {
  StandIn s;
  Gamepads pads(s.Actions());
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_TRUE(test::WaitUntil([&] {
    pads.Pump();
    return pads.Open() == 1;
  }));
  SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(joy, nullptr);
  auto press = [&](SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(joy, b, 1);
    pads.Pump();
    SDL_JoystickSetVirtualButton(joy, b, 0);
    pads.Pump();
  };
  press(SDL_CONTROLLER_BUTTON_A);
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  press(SDL_CONTROLLER_BUTTON_START);
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
  pads.Pump();
  EXPECT_EQ(s.log, (Log{"down return", "click", "up return", "step down", "menu", "down ctrl"}));
  // Unplugged with the shoulder held: the skip key is let go.
  s.log.clear();
  SDL_JoystickDetachVirtual(index);
  ASSERT_TRUE(test::WaitUntil([&] {
    pads.Pump();
    return pads.Open() == 0;
  }));
  ASSERT_FALSE(s.log.empty());
  EXPECT_EQ(s.log.back(), "up ctrl");
  for (const std::string& what : s.log) EXPECT_EQ(what.rfind("up ", 0), 0u) << what;
}

// With no pad open, a pad plugged in is found by the main ticks while they
// run (the timer then never fires), and by the timer once they stop.
TEST(Gamepads, APluggedInPadIsFoundWithTicksAndWithout) {
  for (bool ticking : {true, false}) {
    SCOPED_TRACE(ticking);
    StandIn s;
    Gamepads pads(s.Actions());
    ASSERT_EQ(pads.Open(), 0);
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    EXPECT_TRUE(test::WaitUntil([&] {
      if (ticking) pads.Ticked();
      return pads.Open() == 1;
    }, 2000));
    SDL_JoystickDetachVirtual(index);
    ASSERT_TRUE(test::WaitUntil([&] {
      pads.Pump();
      return pads.Open() == 0;
    }));
  }
}

}  // namespace
}  // namespace polmea
