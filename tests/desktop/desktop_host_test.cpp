// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop host on the offscreen platform: the picture, keys, mouse,
// menus, the Close command and full screen.

#include "hosts/desktop/desktop_host.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QMouseEvent>
#include <QBackingStore>
#include <QScreen>
#include <iostream>
#include <sstream>
#include <QSettings>
#include <QTimer>
#include <QWheelEvent>
#include <fstream>
#include <optional>
#include <random>

#include "menus/title_menu.h"
#include "platform/image.h"

#include "core/game_state.h"
#include "core/tasks.h"
#include "support/fixture.h"
#include "hosts/desktop/main_window.h"
#include "hosts/desktop/picture_layout.h"
#include "hosts/desktop/confirm_dialog.h"
#include "hosts/desktop/history_window.h"
#include "ui_support.h"

namespace polmea {
namespace {

using test::ClickButton;
using test::WaitUntil;
using test::WhenModalOpens;

// A started desktop game on a fixture folder whose system file keeps the
// window framed.
struct DesktopFixture {
  // The working folder is noted before the game starts and put back by the destructor, so one test
  // does not leave the next in a folder that is gone.
  DesktopFixture() : oldCwd(std::filesystem::current_path()) {
    test::MakeGameFolder(dir.path());
    // FullScreenOn stays 0, which is what keeps the window framed.
    SystemRecord sys{};
    sys.MsgSpeedNormal = sys.EffectOn = sys.VoiceOn = sys.BgmOn = sys.SeOn = 1;
    auto bytes = ToBytes(sys);
    test::WriteBytes(dir / "Save00.dat", {bytes.begin(), bytes.end()});
    // Registered before Start, so that no closing can be missed by the count.
    host.OnClosed([this] { ++closedCalls; });
    EXPECT_TRUE(host.Start(dir.path().string()));
    EXPECT_TRUE(WaitUntil([&] { return window().isVisible() && window().PaintCount() > 0; }));
  }
  // The error_code form keeps a failure from throwing out of the destructor.
  ~DesktopFixture() {
    std::error_code ec;
    std::filesystem::current_path(oldCwd, ec);
  }
  MainWindow& window() { return host.Window(); }
  GameState& st() { return host.game().st; }

  // dir is declared before host, so the host is destroyed first and its folder outlives it.
  test::TempDir dir;
  std::filesystem::path oldCwd;
  DesktopHost host{16, 1};
  int closedCalls = 0;
};

// Where the window's frame belongs at the centre of its screen.
QRect Centred(QWidget& w) {
  // For a frame of 640 x 480 on a screen of 800 x 600 this gives (800 - 640) / 2 = 80 and (600 -
  // 480) / 2 = 60. The frame counts in full, title bar included.
  QRect screen = w.screen()->geometry();
  QSize outer = w.frameGeometry().size();
  return {QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2), outer};
}

// The scan code tells apart two keys with the same Qt key, as the left and right Ctrl. Releases
// with autoRepeat set are those that a held key produces.
void Press(QWidget* w, int key, quint32 scanCode, bool press, bool autoRepeat = false) {
  QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, scanCode, 0, 0, QString(),
              autoRepeat);
  QCoreApplication::sendEvent(w, &e);
}

// The event carries the position twice, in the widget and on the screen, and the button both as
// the one pressed and as the one held.
void MouseDown(QWidget* w, QPoint at, Qt::MouseButton button) {
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)), button, button, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

TEST(DesktopHost, ShowsTheFramedWindowAndTicksIntoTheScript) {
  DesktopFixture f;
  EXPECT_EQ(f.window().windowTitle(), QStringLiteral("ポルメア"));
  EXPECT_EQ(f.window().size(), QSize(640, 480));
  // Waited for, since the window system may place the window and add its frame only after the
  // first paint.
  EXPECT_TRUE(WaitUntil([&] { return f.window().frameGeometry() == Centred(f.window()); }))
      << "left = (screen width - window width) / 2, top likewise";
  // The first tick runs InitGame, which hands over to the script.
  EXPECT_TRUE(WaitUntil([&] { return f.st().TaskNo == 0; }));
  EXPECT_FALSE(f.host.CloseEnabled()) << "Close is greyed from start-up on";
}

// Lets the ticks and the window system run for `ms`.
void Pass(int ms) { WaitUntil([] { return false; }, ms); }

// The cursor moved to a window point, as the game sees it once the window
// system has told the window (or a second has passed).
QPoint CursorMovedTo(DesktopFixture& f, QPoint windowPoint, QPoint expected) {
  // The real cursor is moved, not an event sent, so the whole way from the screen to the game's
  // coordinates is tested.
  QCursor::setPos(f.window().mapToGlobal(windowPoint));
  QPoint seen;
  // The position is asked for again until it fits; the last one seen is returned even when it does
  // not, so a failed check shows where the cursor was thought to be.
  WaitUntil([&] {
    int x = 0, y = 0;
    f.host.CursorPos(x, y);
    seen = {x, y};
    return seen == expected;
  }, 1000);
  return seen;
}

TEST(DesktopHost, RepaintsOnlyTheRectanglesWhosePixelsChanged) {
  DesktopFixture f;
  // Waits until the start-up task has handed over, so that its drawing does not count as a repaint
  // below.
  WaitUntil([&] { return f.st().TaskNo == 0; });
  Image& picture = f.host.game().img.DispImage;
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    f.host.SetWindowScale(scale);
    ASSERT_TRUE(WaitUntil([&] { return f.window().size() == QSize(640, 480) * scale; }));
    // Lets the paints caused by the new size run out before the record of painted areas is
    // emptied.
    Pass(100);
    f.window().ForgetPainted();
    // The count is compared rather than reset, since the window keeps counting from its start.
    int paints = f.window().PaintCount();

    // Ticks, message processing and writes that leave every byte as it was
    // paint nothing.
    Pass(200);
    picture.Fill({5, 5, 30, 1}, picture.Pixel(5, 5));
    picture.Fill({5, 5, 30, 1}, picture.Pixel(5, 5));
    // Copying the picture onto itself touches every pixel and changes none, so a check that merely
    // noted writes would repaint here.
    picture.CopyRect(picture, {0, 0, 640, 480});
    for (int i = 0; i < 5; ++i) f.host.ProcessMessages(0);
    Pass(100);
    EXPECT_EQ(f.window().PaintCount(), paints);
    EXPECT_TRUE(f.window().Painted().isEmpty());

    // A change repaints its rectangle, and only that.
    const Color c{10, static_cast<uint8_t>(100 + scale), 30};
    picture.Fill({100, 50, 20, 10}, c);
    f.host.ProcessMessages(0);
    EXPECT_TRUE(WaitUntil([&] { return f.window().PaintCount() > paints; }));
    Pass(100);
    // At scale 2 the rectangle is 200, 100, 40 x 20: position and size both grow with the scale.
    EXPECT_EQ(f.window().Painted(), QRegion(100 * scale, 50 * scale, 20 * scale, 10 * scale));
    // What the window system shows (the window paints straight into its
    // buffer), and a grab (painted through a painter).
    QPaintDevice* device = f.window().backingStore()->paintDevice();
    // The cast below is only valid for a paint device that is an image.
    ASSERT_EQ(device->devType(), QInternal::Image);
    const QImage shown = *static_cast<QImage*>(device);
    const QImage shot = f.window().grab().toImage();
    EXPECT_EQ(shot.size(), QSize(640, 480) * scale);
    for (const QImage* image : {&shown, &shot}) {
      EXPECT_EQ(image->pixelColor(100 * scale, 50 * scale), QColor(10, 100 + scale, 30));
      // The last pixel inside, 239 across at scale 2; the two checks after it look one step
      // outside the corners.
      EXPECT_EQ(image->pixelColor(120 * scale - 1, 60 * scale - 1), QColor(10, 100 + scale, 30));
      EXPECT_NE(image->pixelColor(120 * scale, 60 * scale), QColor(10, 100 + scale, 30));
      EXPECT_NE(image->pixelColor(100 * scale - 1, 50 * scale), QColor(10, 100 + scale, 30));
    }
    // Takes the rectangle out again, so the next scale starts from a picture in which filling it
    // is a change.
    picture.Fill({100, 50, 20, 10}, kBlack);
    f.host.MaybeRepaint();
  }
}

// The window's buffer, which the window system is sent, against the
// picture at `scale`: the first device pixel that differs, if any.
std::optional<QPoint> FirstDifference(QWidget& window, const Image& picture, int scale) {
  QPaintDevice* device = window.backingStore()->paintDevice();
  // A buffer that cannot be read as an image gives (-1, -1), which no real pixel has, so the test
  // fails instead of passing unchecked.
  if (device->devType() != QInternal::Image) return QPoint(-1, -1);
  const QImage& shown = *static_cast<QImage*>(device);
  for (int y = 0; y < picture.Height() * scale; ++y)
    for (int x = 0; x < picture.Width() * scale; ++x) {
      // The whole division gives a block of scale x scale device pixels the same picture pixel: at
      // scale 2, columns 6 and 7 both come from column 3.
      const Color c = picture.Pixel(x / scale, y / scale);
      // Reads the line as 32-bit pixels. qRgb sets the alpha to 255, so the buffer's pixels must
      // be opaque to compare as equal.
      if (reinterpret_cast<const QRgb*>(shown.constScanLine(y))[x] != qRgb(c.r, c.g, c.b)) return QPoint(x, y);
    }
  return std::nullopt;
}

// A dissolve step writes two pixels of every 4x4 cell: rows 0 and 2 of the
// cells, then rows 1 and 3. Only those rows are drawn again, and afterwards
// the window shows the whole picture.
TEST(DesktopHost, DrawsOnlyTheRowsADissolveStepChanged) {
  DesktopFixture f;
  WaitUntil([&] { return f.st().TaskNo == 0; });
  Image& picture = f.host.game().img.DispImage;
  // A fixed seed, so the same colours come in every run and a failure can be repeated.
  std::mt19937 rng(28);
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    f.host.SetWindowScale(scale);
    ASSERT_TRUE(WaitUntil([&] { return f.window().size() == QSize(640, 480) * scale; }));
    Pass(100);
    // 0 stands for the even rows and 1 for the odd ones; together they make up the whole picture.
    for (int first : {0, 1}) {
      SCOPED_TRACE(first);
      f.window().ForgetPainted();
      const int paints = f.window().PaintCount();
      QRegion want;
      for (int y = first; y < picture.Height(); y += 2) {
        // The starting column moves one to the right with each row written: rows 0, 2, 4, 6 start
        // at 0, 1, 2, 3, and row 8 at 0 again.
        const int x0 = (y / 2) % 4;
        for (int x = x0; x < picture.Width(); x += 4) {
          const Color old = picture.Pixel(x, y);
          // Between 1 and 255, never 0, so the red value differs from the old one even after
          // wrapping around, and each pixel written counts as a change.
          const auto shift = static_cast<uint8_t>(1 + rng() % 255);
          picture.SetPixel(x, y, {static_cast<uint8_t>(old.r + shift), old.g, old.b});
        }
        // The last column written in the row. For a width of 640 and x0 = 1 it is 1 + 638 / 4 * 4
        // = 637.
        const int x1 = x0 + (picture.Width() - 1 - x0) / 4 * 4;
        // One strip per row, from the first changed pixel to the last, one picture row high. The
        // unchanged pixels between are drawn along, the rows between are not.
        want += QRect(x0 * scale, y * scale, (x1 + 1 - x0) * scale, scale);
      }
      f.host.ProcessMessages(0);
      ASSERT_TRUE(WaitUntil([&] { return f.window().PaintCount() > paints; }));
      Pass(50);
      // The regions must be equal, so both a row left out and a row too many fail here.
      EXPECT_EQ(f.window().Painted(), want);
      // Looks at the whole buffer, since a right region could still have been drawn with wrong
      // pixels.
      EXPECT_EQ(FirstDifference(f.window(), picture, scale), std::nullopt);
    }
  }
}

TEST(DesktopHost, KeysAreHeldFromPressToRelease) {
  DesktopFixture f;
  QWidget* w = &f.window();
  Press(w, Qt::Key_Return, 36, true);
  EXPECT_TRUE(f.host.KeyDown(Key::Return));
  // Gives the ticks time to see the key. A key let go before any tick saw it would still count as
  // down, as the tap test further on shows.
  Pass(50);
  Press(w, Qt::Key_Return, 36, false, true);
  EXPECT_TRUE(f.host.KeyDown(Key::Return)) << "an auto-repeat release does not let go";
  Press(w, Qt::Key_Return, 36, false);
  EXPECT_FALSE(f.host.KeyDown(Key::Return)) << "ticks have seen it down";

  // Both Ctrl keys: letting go of one keeps Ctrl down.
  Press(w, Qt::Key_Control, 37, true);
  // The second Ctrl has another scan code, 105 against 37, by which the host can count the two
  // separately.
  Press(w, Qt::Key_Control, 105, true);
  Pass(50);
  Press(w, Qt::Key_Control, 37, false);
  EXPECT_TRUE(f.host.KeyDown(Key::Ctrl));
  Press(w, Qt::Key_Control, 105, false);
  EXPECT_FALSE(f.host.KeyDown(Key::Ctrl));

  Press(w, Qt::Key_Space, 65, true);
  Press(w, Qt::Key_Enter, 104, true);
  EXPECT_TRUE(f.host.KeyDown(Key::Space));
  EXPECT_TRUE(f.host.KeyDown(Key::Return));
  // Losing the focus must let go of all held keys, because their releases will go to another
  // window.
  QFocusEvent out(QEvent::FocusOut);
  // No release events follow, so the checks below rest on the focus event alone.
  QCoreApplication::sendEvent(w, &out);
  EXPECT_FALSE(f.host.KeyDown(Key::Space)) << "keys released elsewhere do not stay held";
  EXPECT_FALSE(f.host.KeyDown(Key::Return));
}

// Down and up within a few milliseconds, between two ticks: the tick after
// still sees the key down, once.
TEST(DesktopHost, AKeyTappedBetweenTwoTicksIsSeenByTheNextTick) {
  test::TempDir dir;
  const test::WorkingFolderKept workingFolder;
  // Each key ends the wait and counts in Flg[20].
  test::MakeGameFolder(dir.path(), {{1, {test::Cmd(281, 1), test::Cmd(251, 0, 2),
                                         test::Cmd(502, 20, 1, 0, 0, 0, 0, 0x1), test::Cmd(201, 1)}}});
  SystemRecord sys{};
  sys.MsgSpeedNormal = sys.EffectOn = sys.VoiceOn = sys.BgmOn = sys.SeOn = 1;
  auto bytes = ToBytes(sys);
  test::WriteBytes(dir / "Save00.dat", {bytes.begin(), bytes.end()});
  {
    DesktopHost host(16, 1);
    ASSERT_TRUE(host.Start(dir.path().string()));
    GameState& st = host.game().st;
    ASSERT_TRUE(WaitUntil([&] { return st.TaskNo == kTaskPressWait; }));
    // Five taps with growing pauses, 37, 44, 51, 58 and 65 ms, so that they fall at different
    // points between two ticks.
    for (int tap = 1; tap <= 5; ++tap) {
      Pass(30 + 7 * tap);  // somewhere between two ticks
      // Press and release are sent back to back; no tick can run between them, so the host has to
      // remember the press.
      Press(&host.Window(), Qt::Key_Space, 65, true);
      Press(&host.Window(), Qt::Key_Space, 65, false);
      // The script adds 1 to flag 20 for each key it sees, so the flag equals the number of taps
      // so far.
      EXPECT_TRUE(WaitUntil([&] { return st.Flg(20) == tap; }, 500)) << "tap " << tap;
      // Time enough for further ticks: a tap that was still remembered would be counted a second
      // time here.
      Pass(60);
      EXPECT_EQ(st.Flg(20), tap) << "seen once";
    }
  }
}

TEST(DesktopHost, ClicksReachTheGameAndARightClickOpensTheAttachedMenu) {
  DesktopFixture f;
  WaitUntil([&] { return f.st().TaskNo == 0; });
  // The ticks are stopped so that the task number set by hand stays, and no script step takes the
  // click away.
  f.host.SetTimer(Timer::MainTick, false);
  f.st().TaskNo = 2512;
  MouseDown(&f.window(), {100, 100}, Qt::LeftButton);
  EXPECT_EQ(f.st().Clicked, 1);

  // Without the menu attached a right click only drops the pending click.
  auto opened = WhenModalOpens([](QWidget* w) { w->close(); }, 300);
  MouseDown(&f.window(), {100, 100}, Qt::RightButton);
  // Outlasts the 300 ms of the watcher, so its answer is final and it cannot catch the menu opened
  // later.
  WaitUntil([] { return false; }, 350);
  EXPECT_FALSE(*opened);
  EXPECT_EQ(f.st().Clicked, 0);

  // Attached: the menu opens with the items the current task allows, and
  // "終了" asks to quit once the menu has closed.
  f.host.SetPopupAttached(true);
  // Loading has to be allowed for the item N6 to be enabled; saving is left off, and so N5 stays
  // grey.
  f.st().Save.LoadAllowed = 1;
  std::map<std::string, bool> enabled;
  QString question;
  // Two watchers, one inside the other: the outer handles the menu, and sets up the inner one for
  // the question before it chooses the item.
  WhenModalOpens([&](QWidget* menu) {
    EXPECT_EQ(menu, &f.host.GameMenu());
    // Read while the menu is open, since the items are set for the current task when it opens.
    for (auto [item, name] : {std::pair{MenuItem::Skip, "N1"}, {MenuItem::Rewind, "N2"}, {MenuItem::HideWindow, "N3"},
                              {MenuItem::SaveMenu, "N5"}, {MenuItem::LoadMenu, "N6"}, {MenuItem::Quit, "Exit1"}})
      enabled[name] = f.host.Action(item)->isEnabled();
    EXPECT_EQ(f.host.Action(MenuItem::Quit)->text(), QStringLiteral("終了"));
    WhenModalOpens([&](QWidget* dialog) {
      question = f.host.ConfirmWindow().Question()->text();
      ClickButton(dialog, "CancelButton");
    });
    // The item is made the active one and Return chooses it, as a player would with the keys; this
    // also closes the menu.
    f.host.GameMenu().setActiveAction(f.host.Action(MenuItem::Quit));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &enter);
  });
  MouseDown(&f.window(), {100, 100}, Qt::RightButton);
  // The question comes only after the menu has closed, so the end of the click's event does not
  // yet mean that it was shown.
  EXPECT_TRUE(WaitUntil([&] { return !question.isEmpty(); }));
  EXPECT_EQ(question, QStringLiteral("ポルメアを終了します。"));
  EXPECT_EQ(enabled, (std::map<std::string, bool>{
                         {"N1", true}, {"N2", false}, {"N3", false}, {"N5", false}, {"N6", true}, {"Exit1", true}}));
  // The question was answered with Cancel.
  EXPECT_FALSE(f.host.Closed());
}

TEST(DesktopHost, TheGreyedCloseCommandDoesNothing) {
  DesktopFixture f;
  ASSERT_FALSE(f.host.CloseEnabled());
  // The watcher would press OK, so a question that came up by mistake would also show as a closed
  // game.
  auto asked = WhenModalOpens([](QWidget* d) { ClickButton(d, "OkButton"); }, 300);
  f.window().close();
  WaitUntil([] { return false; }, 350);
  EXPECT_FALSE(*asked);
  EXPECT_FALSE(f.host.Closed());
  EXPECT_TRUE(f.window().isVisible());
}

TEST(DesktopHost, TheCloseCommandAsksAndOkEndsTheGameAfterWritingTheSystemFile) {
  DesktopFixture f;
  WaitUntil([&] { return f.st().TaskNo == 0; });
  // Close is greyed from the start, and without this the window's close would do nothing.
  f.host.SetCloseEnabled(true);

  auto asked = WhenModalOpens([](QWidget* d) { ClickButton(d, "CancelButton"); });
  f.window().close();
  EXPECT_TRUE(*asked);
  EXPECT_FALSE(f.host.Closed());
  // The question may hold the game up only while it is open.
  EXPECT_TRUE(f.host.TimerOn(Timer::MainTick)) << "a refused close lets the game go on";

  // A value that differs from the file's, so that the bytes checked below can only come from the
  // write at closing.
  f.st().SystemFlg(3) = 0x1234;
  asked = WhenModalOpens([](QWidget* d) { ClickButton(d, "OkButton"); });
  f.window().close();
  EXPECT_TRUE(*asked);
  EXPECT_TRUE(f.host.Closed());
  // The callback must come exactly once for a close.
  EXPECT_EQ(f.closedCalls, 1);
  EXPECT_FALSE(f.window().isVisible());
  auto bytes = test::ReadBytes(f.dir / "Save00.dat");
  ASSERT_EQ(bytes.size(), 1296u);
  // Flag 3 starts at byte 2 * (3 - 1) = 4, low byte first.
  EXPECT_EQ(bytes[4], 0x34);
  EXPECT_EQ(bytes[5], 0x12);
}

// A script's pause of 24 days inside one tick (`wait 2147483647 0`): the
// window's close is answered at once, not when the pause would end.
TEST(DesktopHost, TheCloseIsAnsweredInTheMiddleOfALongPause) {
  test::TempDir dir;
  const test::WorkingFolderKept workingFolder;
  // 2147483647 ms are 2147483647 / 86400000 = 24.8 days, so the test can only end if the pause
  // itself lets the window be served.
  test::MakeGameFolder(dir.path(), {{1, {test::Cmd(251, 2147483647, 0), test::Cmd(201, 0)}}});
  SystemRecord sys{};
  sys.MsgSpeedNormal = sys.EffectOn = sys.VoiceOn = sys.BgmOn = sys.SeOn = 1;
  auto bytes = ToBytes(sys);
  test::WriteBytes(dir / "Save00.dat", {bytes.begin(), bytes.end()});
  {
    DesktopHost host{16};
    ASSERT_TRUE(host.Start(dir.path().string()));
    // Close has to be enabled for the window's own close; a greyed one would be ignored, pause or
    // not.
    host.SetCloseEnabled(true);
    auto asked = WhenModalOpens([](QWidget* d) { ClickButton(d, "OkButton"); }, 10000);
    // The close comes from a timer half a second later, by when the script is in its pause.
    // Calling it right here would come before that.
    QTimer::singleShot(500, &host.Window(), [&] { host.Window().close(); });
    EXPECT_TRUE(WaitUntil([&] { return host.Closed(); }, 10000));
    EXPECT_TRUE(*asked);
    EXPECT_EQ(test::ReadBytes(dir / "Save00.dat").size(), 1296u);
  }
}

TEST(DesktopHost, RequestCloseIsQueuedAndAsksEvenWhileCloseIsGreyed) {
  DesktopFixture f;
  ASSERT_FALSE(f.host.CloseEnabled());
  auto asked = WhenModalOpens([](QWidget* d) { ClickButton(d, "OkButton"); });
  // Unlike the window's close, this does not look at the greyed state.
  f.host.RequestClose();
  // The request only joins the queue; the question is asked when the events are processed in the
  // wait below.
  EXPECT_FALSE(*asked) << "not answered inside the caller";
  EXPECT_TRUE(WaitUntil([&] { return f.host.Closed(); }));
  EXPECT_TRUE(*asked);
}

TEST(DesktopHost, FullScreenCoversTheScreenAndMapsTheCursorBack) {
  DesktopFixture f;
  ASSERT_TRUE(f.host.SetFullScreen(true));
  QRect screen = f.window().screen()->geometry();
  EXPECT_EQ(f.window().geometry(), screen);
  PictureLayout l = f.window().Layout();
  // The layout must be the one that FitPicture gives for the screen's size, so full screen has no
  // rule of its own.
  EXPECT_EQ(l, FitPicture(screen.width(), screen.height()));

  // The cursor at the bottom-right pixel of the picture.
  EXPECT_EQ(CursorMovedTo(f, QPoint(l.x + l.w - 1, l.y + l.h - 1), QPoint(639, 479)), QPoint(639, 479));

  ASSERT_TRUE(f.host.SetFullScreen(false));
  EXPECT_TRUE(WaitUntil([&] { return f.window().size() == QSize(640, 480); }));
  // Coming back from full screen must restore the place as well as the size.
  EXPECT_TRUE(WaitUntil([&] { return f.window().frameGeometry() == Centred(f.window()); }));
  EXPECT_EQ(CursorMovedTo(f, QPoint(17, 23), QPoint(17, 23)), QPoint(17, 23));
}

// Where window points land on the picture, and whether a click there
// reaches the game.
void ExpectMapping(DesktopFixture& f, const char* what) {
  SCOPED_TRACE(what);
  // The layout gives where the picture lies in the window and how many device pixels one picture
  // pixel takes; the probes are worked out from it, so they fit any window size.
  const PictureLayout l = f.window().Layout();
  // A scale of 0 would put all the probes in one place and make the checks worthless.
  ASSERT_GT(l.scale, 0);
  struct Probe {
    // wx and wy are a point in the window, px and py the picture pixel it must give. The second
    // probe is the last device pixel of the first block, the third the first one of another block.
    int wx, wy, px, py;
  } probes[] = {
      {l.x, l.y, 0, 0},
      {l.x + l.scale - 1, l.y + l.scale - 1, 0, 0},
      {l.x + l.scale, l.y + 2 * l.scale, 1, 2},
      {l.x + l.w - 1, l.y + l.h - 1, 639, 479},
  };
  for (const Probe& p : probes) {
    // Half a pixel is added to aim at the middle of the device pixel, away from the edges where
    // rounding decides.
    EXPECT_EQ(f.window().ToPicture(QPointF(p.wx + 0.5, p.wy + 0.5)), QPoint(p.px, p.py)) << p.wx << "," << p.wy;
    EXPECT_EQ(CursorMovedTo(f, QPoint(p.wx, p.wy), QPoint(p.px, p.py)), QPoint(p.px, p.py));
  }
  // A click on the black beside the picture is no click on it (the game
  // waits for a key or a click).
  ASSERT_TRUE(WaitUntil([&] { return f.st().TaskNo == kTaskPressWait; }));
  // Cleared first, so that a 1 below can only come from the click sent here.
  f.st().Clicked = 0;
  // Only a window wider than the picture has black on the left to click on.
  if (l.x > 0) {
    MouseDown(&f.window(), QPoint(l.x - 1, l.y + 10), Qt::LeftButton);
    EXPECT_EQ(f.st().Clicked, 0);
  }
  // The far corner, where a mapping that is one pixel off would lose the click.
  MouseDown(&f.window(), QPoint(l.x + l.w - 1, l.y + l.h - 1), Qt::LeftButton);
  EXPECT_EQ(f.st().Clicked, 1);
  f.st().Clicked = 0;
}

TEST(DesktopHost, TheWindowScaleIsKeptForTheUserAndEveryScaleMapsBackToThePicture) {
  DesktopFixture f;
  // Each scale differs from the one before it, so the window really has to change its size each
  // time.
  for (int scale : {2, 3, 1}) {
    f.host.SetWindowScale(scale);
    ASSERT_TRUE(WaitUntil([&] { return f.window().size() == QSize(640 * scale, 480 * scale); })) << scale;
    EXPECT_EQ(f.window().Layout(), (PictureLayout{0, 0, 640 * scale, 480 * scale, scale}));
    EXPECT_TRUE(WaitUntil([&] { return f.window().frameGeometry() == Centred(f.window()); }));
    ExpectMapping(f, scale == 1 ? "1x" : scale == 2 ? "2x" : "3x");
  }
  f.host.SetWindowScale(2);
  // Read through the settings and not from the host, to show that the scale was written for the
  // user.
  EXPECT_EQ(QSettings(QStringLiteral("polmea"), QStringLiteral("polmea")).value("View/Scale").toInt(), 2);
  {
    // Made without a scale, unlike the host of the fixture, whose second argument sets one.
    DesktopHost next(16);  // a later start takes the remembered scale
    EXPECT_EQ(next.WindowScale(), 2);
  }
  EXPECT_EQ(f.host.game().st.System.FullScreenOn, 0) << "the scale is no business of the system file";

  // A window that the desktop gives another size (maximised, say): the
  // picture at the largest whole scale, centred.
  f.window().setFixedSize(1500, 1100);
  // 1500 / 640 and 1100 / 480 both give 2 whole times, so the picture is 1280 x 960. The rest is
  // split evenly: (1500 - 1280) / 2 = 110 and (1100 - 960) / 2 = 70.
  EXPECT_EQ(f.window().Layout(), (PictureLayout{110, 70, 1280, 960, 2}));
  ExpectMapping(f, "maximised");
  f.window().setFixedSize(700, 500);
  // Only once fits: (700 - 640) / 2 = 30 at the sides and (500 - 480) / 2 = 10 above and below.
  EXPECT_EQ(f.window().Layout(), (PictureLayout{30, 10, 640, 480, 1}));
  ExpectMapping(f, "a little larger");
  QImage shot = f.window().grab().toImage();
  // Column 29 is the last one before the picture, which begins at 30.
  EXPECT_EQ(shot.pixelColor(29, 250), QColor(Qt::black)) << "black beside the picture";
}

TEST(DesktopHost, AltEnterAndF11SwitchFullScreenAndKeepTheChoiceInTheSystemFile) {
  DesktopFixture f;
  WaitUntil([&] { return f.st().TaskNo == 0; });
  // Byte 1294 of the system file is FullScreenOn. The file is read anew at each call, so the
  // checks see what is on disk.
  auto fullScreenByte = [&] { return test::ReadBytes(f.dir / "Save00.dat").at(1294); };
  ASSERT_EQ(fullScreenByte(), 0);

  QKeyEvent altEnter(QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier, 36, 0, 0);
  QCoreApplication::sendEvent(&f.window(), &altEnter);
  EXPECT_TRUE(WaitUntil([&] { return f.host.FullScreenOn(); }));
  EXPECT_EQ(f.window().geometry(), f.window().screen()->geometry());
  EXPECT_EQ(f.st().System.FullScreenOn, 1);
  EXPECT_EQ(fullScreenByte(), 1) << "written at once, as the options dialog does";
  // Alt+Enter must be taken by the window before the key state is kept, or the game would see
  // Return and move on.
  EXPECT_FALSE(f.host.KeyDown(Key::Return)) << "Alt+Enter is the window's, not the game's";
  ExpectMapping(f, "full screen");

  QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier, 95, 0, 0);
  QCoreApplication::sendEvent(&f.window(), &f11);
  // Leaving full screen is done when the flag is off and the old size is back; the window system
  // may take a moment for the second.
  EXPECT_TRUE(WaitUntil([&] { return !f.host.FullScreenOn() && f.window().size() == QSize(640, 480); }));
  EXPECT_EQ(f.st().System.FullScreenOn, 0);
  EXPECT_EQ(fullScreenByte(), 0);
}

TEST(DesktopHost, DialogsAndMenusOpenAtThePicturesScale) {
  DesktopFixture f;
  WaitUntil([&] { return f.st().TaskNo == 0; });
  for (int scale : {2, 1}) {
    f.host.SetWindowScale(scale);
    ASSERT_TRUE(WaitUntil([&] { return f.window().size() == QSize(640, 480) * scale; }));
    QSize dialog, button;
    int fontPixels = 0;
    // Sizes are noted while the dialog is open and compared afterwards. The font size shows that
    // the text grows too and not just the frame.
    auto seen = WhenModalOpens([&](QWidget* d) {
      dialog = d->size();
      button = d->findChild<QWidget*>("OkButton")->size();
      fontPixels = d->findChild<QWidget*>("Question")->font().pixelSize();
      ClickButton(d, "CancelButton");
    });
    // Returns when the dialog has been answered, so the noted sizes are ready on the next line.
    f.host.Confirm("?");
    ASSERT_TRUE(*seen);
    // At scale 2 the dialog is 574 x 198.
    EXPECT_EQ(dialog, QSize(287, 99) * scale);
    EXPECT_EQ(button, QSize(75, 25) * scale);
    EXPECT_EQ(fontPixels, 19 * scale);
  }
}

// A folder without the game: the box names the folder and the file, and the
// same words go to standard error, for a start from a terminal.
TEST(DesktopHost, AStartUpErrorNamesTheFolderAndTheFileAndGoesToStandardErrorToo) {
  test::TempDir dir;
  const test::WorkingFolderKept workingFolder;
  std::ostringstream err;
  // Standard error goes into err until the old buffer is put back. That has to happen before err
  // is destroyed, or std::cerr would write into a buffer that is gone.
  std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
  QString shown;
  {
    DesktopHost host(16, 1);
    auto box = WhenModalOpens([&](QWidget* d) {
      // Qt gives this name to the label that holds the text of a message box.
      if (auto* label = d->findChild<QLabel*>("qt_msgbox_label")) shown = label->text();
      // The box has to be closed from here, since Start waits for it.
      if (auto* ok = d->findChild<QPushButton*>()) ok->click();
    });
    EXPECT_FALSE(host.Start(dir.path().string()));
    EXPECT_TRUE(*box);
  }
  std::cerr.rdbuf(old);
  // The folder is given as an absolute path, so the message is of use wherever the program was
  // started.
  const std::string want = "The game in " + std::filesystem::absolute(dir.path()).string() +
                           " cannot start: DATA.IFC: cannot open";
  EXPECT_EQ(shown.toStdString(), want);
  // Looks for the words inside the output, which may hold more around them.
  EXPECT_NE(err.str().find(want), std::string::npos) << err.str();
}

}  // namespace
}  // namespace polmea

namespace polmea {
namespace {

// The keys for playing without a mouse, each against what the mouse does.
TEST(DesktopHostKeys, ArrowsPointEscOpensTheMenuPageUpAndTheWheelRewind) {
  DesktopFixture f;
  WaitUntil([&] { return f.st().TaskNo == 0; });
  f.host.SetTimer(Timer::MainTick, false);
  QWidget* w = &f.window();

  // The title's buttons: Down from off them lands on one, and the game sees
  // the pointer there as it would see the mouse.
  f.st().TaskNo = kTaskTitleWait;
  // A point off all the title's buttons, so the first Down has no button to start from.
  f.window().PlacePointer(10, 10);
  Press(w, Qt::Key_Down, 116, true);
  Press(w, Qt::Key_Down, 116, false);
  int x = 0, y = 0;
  f.host.CursorPos(x, y);
  EXPECT_NE(TitleItemAt(x, y), 0) << x << "," << y;
  Press(w, Qt::Key_Down, 116, true);
  int x2 = 0, y2 = 0;
  // Asked for through the host, as the game does, and not read from the window.
  f.host.CursorPos(x2, y2);
  // The items are numbered in order, so one more Down must give the next number.
  EXPECT_EQ(TitleItemAt(x2, y2), TitleItemAt(x, y) + 1);

  // Esc without the menu attached: a right click, which only drops a click.
  f.st().TaskNo = kTaskPressWait;
  f.st().Clicked = 1;
  auto opened = WhenModalOpens([](QWidget* m) { m->close(); }, 300);
  Press(w, Qt::Key_Escape, 9, true);
  // Outlasts the watcher's 300 ms; otherwise it could catch the menu opened next.
  Pass(350);
  EXPECT_FALSE(*opened);
  EXPECT_EQ(f.st().Clicked, 0);
  // Attached: the game menu opens, as on a right click.
  f.host.SetPopupAttached(true);
  opened = WhenModalOpens([&](QWidget* m) {
    EXPECT_EQ(m, &f.host.GameMenu());
    m->close();
  });
  // The Menu key does the same as Esc and the right click.
  Press(w, Qt::Key_Menu, 135, true);
  EXPECT_TRUE(WaitUntil([&] { return *opened; }));

  // Page Up and the wheel up ask for the rewind where its menu item is
  // enabled, and nothing where it is not.
  f.st().TaskNo = kTaskMessageWait;
  // The game stands at place 1 of the log and place 2 holds another message, so there is one to
  // step back to.
  f.st().MsgLog[1] = 3;
  f.st().MsgLog[2] = 2;
  f.st().MsgLogPos = 1;
  for (bool wheel : {false, true}) {
    // Cleared for each way, so the second cannot pass on the request of the first.
    f.st().RewindRequest = 0;
    if (wheel) {
      QWheelEvent e(QPointF(100, 100), QPointF(w->mapToGlobal(QPoint(100, 100))), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(w, &e);
    } else {
      Press(w, Qt::Key_PageUp, 112, true);
    }
    EXPECT_EQ(f.st().RewindRequest, 1) << (wheel ? "wheel" : "Page Up");
  }
  f.st().RewindRequest = 0;
  // Without the menu the rewind item is not enabled, though the log still has something to go back
  // to.
  f.host.SetPopupAttached(false);
  auto history = WhenModalOpens([&](QWidget* d) {
    EXPECT_EQ(d, &f.host.HistoryWindowWidget());
    d->close();
  });
  // The history runs inside this key press and is closed by the watcher, so both checks can follow
  // directly.
  Press(w, Qt::Key_PageUp, 112, true);
  EXPECT_EQ(f.st().RewindRequest, 0) << "no menu, no rewind item";
  EXPECT_TRUE(*history) << "but the history, where the player reads";
}

TEST(DesktopHostKeys, TheSkipMarkIsDrawnOverThePictureNeverIntoIt) {
  DesktopFixture f;
  WaitUntil([&] { return f.st().TaskNo == 0; });
  f.host.SetTimer(Timer::MainTick, false);
  Image& picture = f.host.game().img.DispImage;
  // A plain colour with no white in it, so any white found in the mark's area belongs to the mark.
  picture.Fill({40, 80, 120});
  f.host.MaybeRepaint();
  Pass(50);
  // Checks the game's own picture pixel by pixel, apart from what the window shows.
  auto pictureUntouched = [&] {
    const Rect m = MainWindow::kSkipMarkArea;
    for (int j = m.y; j < m.y + m.h; ++j)
      for (int i = m.x; i < m.x + m.w; ++i)
        if (!(picture.Pixel(i, j) == Color{40, 80, 120})) return false;
    return true;
  };
  // Counts white pixels in a grab of the window, where the mark is drawn over the picture.
  auto whiteInMark = [&] {
    const QImage shot = f.window().grab().toImage();
    const Rect m = MainWindow::kSkipMarkArea;
    int white = 0;
    for (int j = m.y; j < m.y + m.h; ++j)
      for (int i = m.x; i < m.x + m.w; ++i) white += shot.pixelColor(i, j) == QColor(255, 255, 255);
    return white;
  };
  EXPECT_EQ(whiteInMark(), 0);
  f.st().SkipMode = 1;
  // Setting the mode alone draws nothing; the host compares and repaints when asked, which the
  // stopped ticks do not do here.
  f.host.MaybeRepaint();
  // More than a stray pixel or two, without tying the test to the exact shape of the mark.
  EXPECT_TRUE(WaitUntil([&] { return whiteInMark() > 20; }));
  EXPECT_TRUE(f.window().SkipMarkShown());
  EXPECT_TRUE(pictureUntouched()) << "the game's picture is untouched";
  f.st().SkipMode = 0;
  f.host.MaybeRepaint();
  EXPECT_TRUE(WaitUntil([&] { return whiteInMark() == 0; }));
}

TEST(DesktopHostKeys, F12WritesThePictureToThePicturesFolderAndSaysWhere) {
  test::TempDir config;
  // The folder is not created here, so the first screenshot has to make it. Its unusual name shows
  // that the user's own setting is followed.
  const std::filesystem::path pictures = config / "Bilder";
  {
    // In a block of its own, so that the file is closed and fully written before anything reads
    // it.
    std::ofstream dirs(config / "user-dirs.dirs");
    dirs << "XDG_PICTURES_DIR=\"" << pictures.string() << "\"\n";
  }
  const QByteArray old = qgetenv("XDG_CONFIG_HOME");
  // Set before the game starts and put back before the first ASSERT, which could leave the test
  // early.
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.path().string()));
  DesktopFixture f;
  f.host.SetTimer(Timer::MainTick, false);
  f.host.game().img.DispImage.Fill({200, 10, 30});
  Press(&f.window(), Qt::Key_F12, 96, true);
  // Pressed again at once, so both pictures may fall within the same moment and still need two
  // names.
  Press(&f.window(), Qt::Key_F12, 96, true);  // a second one does not overwrite the first
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(pictures)) files.push_back(e.path());
  if (old.isNull()) qunsetenv("XDG_CONFIG_HOME");
  else qputenv("XDG_CONFIG_HOME", old);
  ASSERT_EQ(files.size(), 2u);
  QImage png(QString::fromStdString(files[0].string()));
  // The file has the picture's own size, whatever the window's scale.
  ASSERT_EQ(png.size(), QSize(640, 480));
  // The middle of the picture, far from the notices that are drawn over it.
  EXPECT_EQ(png.pixelColor(320, 240), QColor(200, 10, 30));
  // Said over the picture, never in the file.
  EXPECT_TRUE(f.window().Notice().contains(QString::fromStdString(pictures.string())));
  EXPECT_EQ(f.window().windowTitle(), QStringLiteral("ポルメア"));
}

}  // namespace
}  // namespace polmea

namespace polmea {
namespace {

TEST(DesktopHostKeys, SkipReadTextOnlyIsOffByDefaultAndKeepsWhatWasReadPerGame) {
  test::TempDir data;
  const QByteArray old = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.path().string()));
  // Two folders count as two games, each with its own list of read messages in the shared data
  // folder.
  test::TempDir game, other;
  const test::WorkingFolderKept workingFolder;
  test::MakeGameFolder(game.path());
  test::MakeGameFolder(other.path());
  // Stops the ticks right after the start, so that the script shows no message of its own and the
  // list holds only the numbers asked about below.
  auto started = [](DesktopHost& h, const test::TempDir& dir) {
    EXPECT_TRUE(h.Start(dir.path().string()));
    h.SetTimer(Timer::MainTick, false);
  };
  DesktopHost::SetSkipReadOnlySetting(false);
  {
    DesktopHost h{16, 1};
    started(h, game);
    // StopSkipAt not only answers but also notes the message as read, even while the setting is
    // off; the next block relies on 5 having been noted here.
    EXPECT_FALSE(h.StopSkipAt(5)) << "off: skipping never stops";
  }
  DesktopHost::SetSkipReadOnlySetting(true);
  {
    DesktopHost h{16, 1};
    started(h, game);
    EXPECT_FALSE(h.StopSkipAt(5)) << "shown while the setting was off: read";
    // The first call answers true and marks 7 as read, which is why the second call with the same
    // number answers false.
    EXPECT_TRUE(h.StopSkipAt(7)) << "never shown: skipping stops";
    EXPECT_FALSE(h.StopSkipAt(7)) << "read now";
  }
  {
    DesktopHost h{16, 1};
    // A new host that knows of 7 only from the file the former one left.
    started(h, game);
    EXPECT_FALSE(h.StopSkipAt(7)) << "read in an earlier run";
    EXPECT_TRUE(h.StopSkipAt(8));
  }
  {
    DesktopHost h{16, 1};
    started(h, other);
    EXPECT_TRUE(h.StopSkipAt(7)) << "another game keeps its own";
  }
  {
    // Alt+S in the window switches it now and for the next start, and a
    // notice says which way.
    DesktopHost h{16, 1};
    started(h, other);
    auto altS = [&] {
      QKeyEvent e(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, 39, 0, 0);
      QCoreApplication::sendEvent(&h.Window(), &e);
    };
    altS();
    // Both the stored setting and the running host must change: the first counts for the next
    // start, the second for skipping now.
    EXPECT_FALSE(DesktopHost::SkipReadOnlySetting());
    EXPECT_FALSE(h.SkipReadOnly());
    EXPECT_FALSE(h.Window().Notice().isEmpty());
    // Kept to compare with the notice after the next press; the two must differ, or the player
    // could not tell on from off.
    const QString offNotice = h.Window().Notice();
    EXPECT_FALSE(h.StopSkipAt(9)) << "off";
    altS();
    EXPECT_TRUE(DesktopHost::SkipReadOnlySetting());
    EXPECT_TRUE(h.SkipReadOnly());
    EXPECT_NE(h.Window().Notice(), offNotice);
    EXPECT_FALSE(h.StopSkipAt(9)) << "shown a moment ago, while it was off";
    EXPECT_TRUE(h.StopSkipAt(10));
  }
  std::ifstream kept(DesktopHost::ReadMessagesFile(game.path().string()));
  std::string all((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  // One number a line and no repeats, though 5 and 7 were asked about more than once. 9 and 10
  // went to the other game's file.
  EXPECT_EQ(all, "5\n7\n8\n");
  // rfind with position 0 gives 0 only if the path begins with the temporary data folder.
  EXPECT_EQ(DesktopHost::ReadMessagesFile(game.path().string()).rfind(data.path().string(), 0), 0u);
  // Left off again, as the tests expect at their start; the setting is shared by all hosts of the
  // program.
  DesktopHost::SetSkipReadOnlySetting(false);
  if (old.isNull()) qunsetenv("XDG_DATA_HOME");
  else qputenv("XDG_DATA_HOME", old);
}

}  // namespace
}  // namespace polmea

namespace polmea {
namespace {

TEST(DesktopSettings, TheProgramsSettingsAreKeptForTheUserAndReadBack) {
  // The store belongs to the user, so what was in it is kept and written back at the end.
  const PlayerSettings before = StoredPlayerSettings();
  PlayerSettings changed;
  changed.textSpeedPercent = 180;
  changed.volumeMusic = 35;
  changed.confirm = false;
  changed.skipReadOnly = true;
  StorePlayerSettings(changed);
  const PlayerSettings read = StoredPlayerSettings();
  EXPECT_EQ(read.textSpeedPercent, 180);
  EXPECT_EQ(read.volumeMusic, 35);
  // Not set above, so it must come back at its default of 100 and not be disturbed by the other
  // volume.
  EXPECT_EQ(read.volumeAll, 100);
  EXPECT_FALSE(read.confirm);
  // The switch Alt+S keeps is the same setting.
  EXPECT_TRUE(SkipReadOnlySetting());
  StorePlayerSettings(before);
}

}  // namespace
}  // namespace polmea
