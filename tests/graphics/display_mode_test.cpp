// SPDX-License-Identifier: GPL-3.0-or-later
// Full screen and the framed window through the host.
#include <gtest/gtest.h>

#include "graphics/display_mode.h"
#include "support/fixture.h"

namespace polmea::test {
namespace {

// Records every request; grants full screen from the given try on (0 = never).
struct ModeHost : FakeHost {
  // Holds the requests oldest first, true for full screen and false for the window, so a test can
  // compare order as well as number.
  std::vector<bool> requests;
  int grantFrom = 0;
  bool SetFullScreen(bool on) override {
    requests.push_back(on);
    // The current request is already in the list, so it counts itself. With grantFrom 3 the first
    // two full-screen requests are refused and the third, counted as 3, is granted.
    const int fullScreenTries = static_cast<int>(std::count(requests.begin(), requests.end(), true));
    // A request for the window is granted whatever grantFrom says; only full screen can be
    // refused.
    const bool granted = !on || (grantFrom > 0 && fullScreenTries >= grantFrom);
    // A refusal leaves fullscreen as it was, so the flag shows the mode really in force and not
    // the one last asked for.
    if (granted) fullscreen = on;
    return granted;
  }
};

TEST(DisplayMode, FullScreenStopsAtTheFirstGrantedTry) {
  ModeHost host;
  host.grantFrom = 1;
  Game g(host);
  FullScreen(g);
  EXPECT_EQ(host.requests, (std::vector<bool>{true}));
  EXPECT_TRUE(host.fullscreen);
}

// The desktop counts as 32 bits: 32, 24 and 16 are tried in turn.
TEST(DisplayMode, ARefusedFullScreenIsTriedAtEachDepthThenLeavesTheWindow) {
  // With 0 no try is granted, with 3 only the last one is. Both runs therefore leave the same
  // three requests and differ only in the final mode.
  for (int grantFrom : {0, 3}) {
    SCOPED_TRACE(grantFrom);
    ModeHost host;
    host.grantFrom = grantFrom;
    Game g(host);
    FullScreen(g);
    EXPECT_EQ(host.requests, (std::vector<bool>(3, true)));
    EXPECT_EQ(host.fullscreen, grantFrom == 3);
  }
}

TEST(DisplayMode, DisplaySettingSucceedsExactlyWhenTheHostGrantsFullScreen) {
  // The last two rows would be granted by the host, yet they expect -1 and no request: a depth of
  // 8 or a size of 800 x 600 has to be turned down before the host is asked.
  struct Case {
    int32_t w, h, bpp;
    bool grant;
    int32_t result;
    size_t requests;
  } cases[] = {
      {640, 480, 32, true, 0, 1}, {640, 480, 24, true, 0, 1},  {640, 480, 16, true, 0, 1},
      {640, 480, 32, false, -1, 1}, {640, 480, 8, true, -1, 0}, {800, 600, 32, true, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.bpp << " grant " << c.grant);
    ModeHost host;
    host.grantFrom = c.grant ? 1 : 0;
    Game g(host);
    EXPECT_EQ(DisplaySetting(g, c.w, c.h, c.bpp), c.result);
    EXPECT_EQ(host.requests.size(), c.requests);
    EXPECT_EQ(host.fullscreen, c.result == 0);
  }
}

TEST(DisplayMode, UndoAlwaysAsksForTheFramedWindow) {
  ModeHost host;
  host.grantFrom = 1;
  Game g(host);
  DisplaySettingUndo(g);  // never switched: still re-applied
  FullScreen(g);
  DisplaySettingUndo(g);
  EXPECT_EQ(host.requests, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(host.fullscreen);
}

}  // namespace
}  // namespace polmea::test
