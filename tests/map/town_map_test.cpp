// SPDX-License-Identifier: GPL-3.0-or-later
// The town map: the map command (command 911), the markers, the hover with
// its pointer and label, and the pick (task 9110).

#include <gtest/gtest.h>

#include <string>

#include "core/host.h"
#include "flow/tick.h"
#include "map/place_name.h"
#include "map/town_map.h"
#include "platform/picture_decoder.h"
#include "support/fixture.h"

namespace polmea::test {
namespace {

// These tests drive the map with a fixture whose pictures and marker pieces are flat colours, so
// counting pixels of one colour tells which piece was drawn where. A test opens places by their
// flags, runs the map command, moves the mouse and runs single ticks. Flags 20 + n open place n,
// flag 11 holds the place under the mouse (999 for none) and flag 1 receives the pick. The
// hit-area tests skip the ticks and put the mouse position straight into the game state.
constexpr Color kMaps[3] = {{30, 90, 30}, {90, 30, 30}, {30, 30, 90}};  // pictures 91 to 93
constexpr Color kSeeThrough{200, 0, 200};
constexpr Color kMarker{250, 10, 10};
constexpr Color kHover{250, 250, 10};
constexpr Color kFrameA{10, 250, 10};
constexpr Color kFrameB{10, 10, 250};
// The picks below store 3 and 9, so 55 still standing in flag 1 proves that nothing was picked.
constexpr int16_t kUntouched = 55;  // flag 1 before the pick

// Gives each variant its own colour under picture number 91 + v, so one pixel of the background is
// enough to tell which picture was loaded.
std::map<int, std::pair<int16_t, std::vector<uint8_t>>> MapPictures() {
  std::map<int, std::pair<int16_t, std::vector<uint8_t>>> p;
  for (int v = 0; v < 3; ++v) {
    Image im;
    im.Fill(kMaps[v]);
    p[91 + v] = {2, EncodeBitmap(im)};
  }
  return p;
}

// Counts exact colour matches; right and bottom edges are exclusive, so a 16 by 16 rectangle gives
// at most 256.
int Count(const Image& im, Rect r, Color c) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += im.Pixel(x, y) == c;
  return n;
}

Rect MarkerAt(const MapPlace& p) { return {p.markerX, p.markerY, 16, 16}; }
Rect PointerAt(const MapPlace& p) { return {p.pointerX, p.pointerY, 32, 32}; }
// The left of the marker square, which the pointer drawn after it never covers.
Rect MarkerLeft(const MapPlace& p) { return {p.markerX, p.markerY, 11, 16}; }
const MapPlace& Place(int n) {
  for (const MapPlace& p : kMapPlaces)
    if (p.n == n) return p;
  // Throwing makes a wrong place number fail the test at once instead of testing another place.
  throw std::out_of_range("no such place");
}

class MapTest : public ::testing::Test {
 protected:
  MapTest() {
    // Each piece a flat colour with a see-through bottom-left corner.
    Image& parts = img().PartsImage;
    // The sheet starts see-through, so a copy that reads beyond a piece adds no pixel of the piece
    // colours.
    parts.Fill(kSeeThrough);
    const std::pair<Rect, Color> pieces[] = {
        {kPlaceMarker, kMarker}, {kHoverMarker, kHover}, {kPointerFrameA, kFrameA}, {kPointerFrameB, kFrameB}};
    for (const auto& [r, c] : pieces) {
      parts.Fill(r, c);
      // The see-through corner makes a correctly keyed marker count 16 * 16 - 1 = 255 pixels and a
      // pointer 32 * 32 - 1 = 1023. A copy that ignored the see-through colour would bring
      // kSeeThrough to the screen.
      parts.SetPixel(r.x, r.y + r.h - 1, kSeeThrough);
    }
    s().TaskNo = 0;
    s().Flg(1) = kUntouched;
    f.host.messageBoxes.clear();
  }

  Game& g() { return *f.game; }
  GameState& s() { return f.game->st; }
  Images& img() { return f.game->img; }
  // A value of 1 opens the place and shows its marker, another non-zero value opens it without a
  // marker, and 0 closes it.
  void Open(int n, int16_t v) { s().Flg(20 + n) = v; }
  // Moves only the host's mouse; the game takes up the new position in the next Tick.
  void Hover(int x, int y) {
    f.host.mouseX = x;
    f.host.mouseY = y;
  }
  // The map command and its dissolve brought to the end: the map waits.
  void Enter(int32_t variant = 0) {
    // The dissolve ticks are skipped: once the command has set task 1510 with 9110 to follow, the
    // finished picture is copied to the screen and the next task set by hand. A failed ASSERT here
    // leaves only this helper, not the calling test.
    MapCommand(g(), variant);
    ASSERT_EQ(s().TaskNo, 1510);
    ASSERT_EQ(s().NextTaskNo, 9110);
    img().DispImage.CopyFrom(img().NextImage);
    s().TaskNo = s().NextTaskNo;
  }
  // Runs one tick of the waiting map. The click is set before MainTick so that this same tick
  // handles it.
  void Tick(bool click = false) {
    ASSERT_EQ(s().TaskNo, 9110);
    if (click) s().Clicked = 1;
    MainTick(g());
  }

  // Members are initialised before the constructor body runs, so the game already exists when
  // MapTest() paints the parts sheet, although f is declared last.
  GameFixture f{{}, MapPictures()};
};

TEST_F(MapTest, CommandShowsThePictureOfItsVariantWithoutCharacters) {
  // Only 1 and 2 select pictures 92 and 93; other values, negative ones included, fall back to
  // picture 91.
  const std::pair<int32_t, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {5, 0}, {-1, 0}};
  for (auto [variant, picture] : cases) {
    s().TaskNo = 0;
    s().TextWindowUp = 1;
    // Both characters are made fully opaque in a colour the map lacks, so a layer left standing
    // would cover the map in NextImage.
    img().CharImage1.Fill(kMarker);
    img().CharAlpha1.Fill({255, 255, 255});
    img().CharImage2.Fill(kMarker);
    img().CharAlpha2.Fill({255, 255, 255});
    MapCommand(g(), variant);
    EXPECT_EQ(img().BgImage.Pixel(600, 400), kMaps[picture]) << variant;
    EXPECT_EQ(img().NextImage.Pixel(600, 400), kMaps[picture]) << "no character over the map, " << variant;
    EXPECT_EQ(img().SceneImage, img().NextImage);
    EXPECT_EQ(s().TaskNo, 1510);
    EXPECT_EQ(s().NextTaskNo, 9110);
    EXPECT_EQ(s().EffectDelay, 0);
    EXPECT_EQ(s().TextWindowUp, 1) << "left as it was";
  }
}

TEST_F(MapTest, MarkersShowOnlyWhereTheOpeningFlagIsExactlyOne) {
  Open(1, 1);
  Open(7, 1);
  Open(2, 2);
  Open(3, -1);
  Open(4, 100);
  Open(6, 1);  // there is no place 6
  Enter();
  for (const MapPlace& p : kMapPlaces) {
    const int want = p.n == 1 || p.n == 7 ? 16 * 16 - 1 : 0;
    EXPECT_EQ(Count(img().BgImage, MarkerAt(p), kMarker), want) << p.n;
  }
  // Counting over the whole screen also rules out a marker drawn anywhere else, for instance for
  // flag 26, which has no place.
  EXPECT_EQ(Count(img().DispImage, {0, 0, 640, 480}, kMarker), 2 * (16 * 16 - 1));
  // Marker squares of places 1 and 7 at (473, 218) and (348, 290).
  EXPECT_EQ(img().DispImage.Pixel(473 + 15, 218), kMarker);
  EXPECT_EQ(img().DispImage.Pixel(348, 290), kMarker);
}

TEST_F(MapTest, HitAreasAreInclusiveAtBothEndsAndOnlyOpenPlacesCount) {
  for (const MapPlace& p : kMapPlaces) Open(p.n, 1);
  struct Case {
    int x, y;
    int32_t place;
  };
  // Place 1 covers x 455 to 502 and y 200 to 247, both ends included, so 502,247 hits and 503 or
  // 248 misses. The answer for no place is 999.
  const Case cases[] = {
      {455, 200, 1}, {454, 200, 999}, {502, 247, 1}, {503, 247, 999}, {455, 199, 999}, {502, 248, 999},
      {31, 239, 2},  {78, 286, 2},    {118, 103, 4}, {119, 103, 999}, {342, 269, 8},   {330, 272, 7},
      {520, 134, 9}, {520, 135, 999}, {0, 0, 999},   {639, 479, 999},
  };
  for (const Case& c : cases) {
    s().MouseX = c.x;
    s().MouseY = c.y;
    EXPECT_EQ(HoveredPlace(s()), c.place) << c.x << "," << c.y;
  }
  // Open with any value but 0; closed places are no place.
  s().MouseX = 455;
  s().MouseY = 200;
  // The mouse stays on the corner of place 1 while its flag changes: 2 and -3 count as open, 0
  // gives 999.
  for (const std::pair<int16_t, int32_t>& open : {std::pair<int16_t, int32_t>{2, 1}, {-3, 1}, {0, 999}}) {
    Open(1, open.first);
    EXPECT_EQ(HoveredPlace(s()), open.second) << open.first;
  }
}

TEST_F(MapTest, TheLastMatchingAreaWinsEvenWhenItIsClosed) {
  // The map's own areas do not overlap; two that do show the order.
  constexpr MapPlace overlapping[] = {{3, 0, 100, 0, 100, 0, 0, 0, 0}, {5, 50, 150, 50, 150, 0, 0, 0, 0}};
  struct Case {
    int16_t open3, open5;
    int x, y;
    int32_t place;
  };
  // In the second case place 3 is open under the mouse, yet the answer is 999: the later match,
  // place 5, replaces it before the open flag is judged.
  const Case cases[] = {{1, 1, 75, 75, 5}, {1, 0, 75, 75, 999}, {0, 1, 75, 75, 5}, {1, 0, 25, 25, 3}, {1, 1, 125, 125, 5}};
  for (const Case& c : cases) {
    Open(3, c.open3);
    Open(5, c.open5);
    s().MouseX = c.x;
    s().MouseY = c.y;
    EXPECT_EQ(HoveredPlace(s(), overlapping), c.place) << c.open3 << c.open5 << " at " << c.x;
  }
}

TEST_F(MapTest, HoverDrawsMarkerPointerAndNameAndMovingOnTakesThemBack) {
  Open(1, 1);
  Open(7, 2);  // open without a marker
  Enter();
  // Taken before any hover, this copy is what the screen must equal again once the mouse has left
  // all places.
  const Image map = img().DispImage;
  const MapPlace& street = Place(7);
  Hover(353, 295);
  Tick();
  EXPECT_EQ(Count(img().DispImage, MarkerLeft(street), kHover), 11 * 16 - 1);
  // The clock is not set here, so either pointer frame may show; the sum of both counts holds for
  // both phases.
  EXPECT_EQ(Count(img().DispImage, PointerAt(street), kFrameA) + Count(img().DispImage, PointerAt(street), kFrameB),
            32 * 32 - 1);
  int label = 0;
  for (int y = kPlaceLabel.y; y < kPlaceLabel.y + kPlaceLabel.h; ++y)
    for (int x = kPlaceLabel.x; x < kPlaceLabel.x + kPlaceLabel.w; ++x) label += !(img().DispImage.Pixel(x, y) == kMaps[0]);
  EXPECT_GT(label, 100) << "商店街 in the label";
  EXPECT_EQ(s().Flg(11), 7);
  EXPECT_EQ(f.host.debugLabels[9], "SEL:7");
  // On to place 1: its marker lit, place 7 as it was.
  Hover(480, 220);
  Tick();
  EXPECT_EQ(s().Flg(11), 1);
  EXPECT_EQ(Count(img().DispImage, MarkerLeft(Place(1)), kHover), 11 * 16 - 1);
  // Place 7 has flag value 2 and so no resting marker: its whole square, all 256 pixels, must be
  // bare map again.
  EXPECT_EQ(Count(img().DispImage, MarkerAt(street), kMaps[0]), 16 * 16);
  EXPECT_EQ(Count(img().DispImage, PointerAt(street), kMaps[0]), 32 * 32);
  // Off every place: the screen is the map again, the label empty.
  Hover(600, 460);
  Tick();
  EXPECT_EQ(s().Flg(11), 999);
  EXPECT_EQ(f.host.debugLabels[9], "SEL:999");
  EXPECT_EQ(img().DispImage, map);
  EXPECT_EQ(s().Flg(1), kUntouched);
}

TEST_F(MapTest, PointerChangesItsFrameEveryThreeTenths) {
  Open(8, 1);
  Enter();
  Hover(300, 230);
  // The frame follows the parity of tenths / 3: 0 to 2 give frame B, 3 to 5 frame A, and 10 / 3 =
  // 3 is odd, so frame A again.
  const std::pair<int32_t, Color> phases[] = {{0, kFrameB}, {2, kFrameB}, {3, kFrameA}, {5, kFrameA},
                                              {6, kFrameB}, {9, kFrameA}, {10, kFrameA}, {12, kFrameB}};
  for (auto [tenths, frame] : phases) {
    s().Tick100 = tenths;
    Tick();
    EXPECT_EQ(Count(img().DispImage, PointerAt(Place(8)), frame), 32 * 32 - 1) << tenths;
  }
}

TEST_F(MapTest, AClickOrReturnOnAnOpenPlacePicksItWithoutATransition) {
  Open(3, 1);
  Open(9, 2);
  Open(2, 0);
  Enter();
  // Nothing, a closed place: cleared and ignored.
  for (auto [x, y] : {std::pair{600, 460}, std::pair{40, 250}}) {
    Hover(x, y);
    Tick(true);
    EXPECT_EQ(s().TaskNo, 9110);
    EXPECT_EQ(s().Clicked, 0);
    EXPECT_EQ(s().Flg(1), kUntouched);
  }
  Hover(240, 120);
  Tick(true);
  // The pick goes straight to task 0 in the same tick, with no dissolve task between.
  EXPECT_EQ(s().TaskNo, 0);
  EXPECT_EQ(s().Flg(1), 3);
  EXPECT_EQ(s().Flg(11), 3);
  // Return picks too, here the place without a marker.
  Enter();
  Hover(500, 100);
  // With the guard at 0, the Return key held down counts as a press in the next tick.
  s().ReturnGuard = 0;
  f.host.keys[static_cast<int>(Key::Return)] = true;
  Tick();
  EXPECT_EQ(s().TaskNo, 0);
  EXPECT_EQ(s().Flg(1), 9);
  EXPECT_EQ(s().Flg(11), 9);
}

TEST_F(MapTest, SkipModeEndsAtTheMap) {
  Enter();
  // Set after Enter, so it is the tick of the waiting map that has to clear it.
  s().SkipMode = 1;
  Tick();
  EXPECT_EQ(s().SkipMode, 0);
}

TEST_F(MapTest, TheScreenLabelNamesOnlyTheMapsPlacesTheWindowLabelAnyCode) {
  struct Case {
    int16_t code;
    bool onMap;     // MakePlace2 draws a name on the screen
    bool inWindow;  // MakePlace draws a name into the window layer
  };
  const Case cases[] = {{1, true, true},   {3, true, true},    {9, true, true},    {104, false, true},
                        {801, false, true}, {999, false, false}, {0, false, false}, {-5, false, false}};
  // Three different colours tell where a label pixel came from: the old screen, the scene or the
  // empty frame.
  constexpr Color kScreen{1, 2, 3}, kScene{4, 5, 6}, kFrame{7, 8, 9};
  for (const Case& c : cases) {
    img().DispImage.Fill(kScreen);
    img().SceneImage.Fill(kScene);
    img().FrameImage.Fill(kFrame);
    s().Flg(11) = c.code;
    MakePlace2(g());
    // The region has 192 * 32 = 6144 pixels. Those showing the scene were restored without text
    // and those showing the old screen were never touched, so what remains is the drawn name.
    const int screen = 192 * 32 - Count(img().DispImage, kPlaceLabel, kScene) - Count(img().DispImage, kPlaceLabel, kScreen);
    EXPECT_EQ(screen > 100, c.onMap) << c.code;
    if (!c.onMap) {
      // For a code that is no place of the map the screen must stay as it was, without even the
      // label region restored from the scene.
      EXPECT_EQ(Count(img().DispImage, {0, 0, 640, 480}, kScreen), 640 * 480) << c.code;
    }
    MakePlace(g());
    EXPECT_EQ(192 * 32 - Count(img().WindowImage, kPlaceLabel, kFrame) > 100, c.inWindow) << c.code;
  }
}

}  // namespace
}  // namespace polmea::test
