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
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include "core/game_state.h"
#include "support/fixture.h"
#include "hosts/desktop/main_window.h"
#include "hosts/desktop/confirm_dialog.h"
#include "ui_support.h"

namespace polmea {
namespace {

using test::ClickButton;
using test::WaitUntil;
using test::WhenModalOpens;

// A started desktop game on a fixture folder whose system file keeps the
// window framed.
struct DesktopFixture {
  DesktopFixture() : oldCwd(std::filesystem::current_path()) {
    test::MakeGameFolder(dir.path());
    SystemRecord sys{};
    sys.MsgSpeedNormal = sys.EffectOn = sys.VoiceOn = sys.BgmOn = sys.SeOn = 1;
    auto bytes = ToBytes(sys);
    test::WriteBytes(dir / "Save00.dat", {bytes.begin(), bytes.end()});
    host.OnClosed([this] { ++closedCalls; });
    EXPECT_TRUE(host.Start(dir.path().string()));
    EXPECT_TRUE(WaitUntil([&] { return window().isVisible() && window().PaintCount() > 0; }));
  }
  ~DesktopFixture() {
    std::error_code ec;
    std::filesystem::current_path(oldCwd, ec);
  }
  MainWindow& window() { return host.Window(); }
  GameState& st() { return host.game().st; }

  test::TempDir dir;
  std::filesystem::path oldCwd;
  DesktopHost host{16};
  int closedCalls = 0;
};

// Where the window's frame belongs at the centre of its screen.
QRect Centred(QWidget& w) {
  QRect screen = w.screen()->geometry();
  QSize outer = w.frameGeometry().size();
  return {QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2), outer};
}

void Press(QWidget* w, int key, quint32 scanCode, bool press, bool autoRepeat = false) {
  QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, scanCode, 0, 0, QString(),
              autoRepeat);
  QCoreApplication::sendEvent(w, &e);
}

void MouseDown(QWidget* w, QPoint at, Qt::MouseButton button) {
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)), button, button, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

TEST(DesktopHost, ShowsTheFramedWindowAndTicksIntoTheScript) {
  DesktopFixture f;
  EXPECT_EQ(f.window().windowTitle(), QStringLiteral("ポルメア"));
  EXPECT_EQ(f.window().size(), QSize(640, 480));
  EXPECT_TRUE(WaitUntil([&] { return f.window().frameGeometry() == Centred(f.window()); }))
      << "left = (screen width - window width) / 2, top likewise";
  // The first tick runs InitGame, which hands over to the script.
  EXPECT_TRUE(WaitUntil([&] { return f.st().TaskNo == 0; }));
  EXPECT_FALSE(f.host.CloseEnabled()) << "Close is greyed from start-up on";
}

TEST(DesktopHost, RepaintsOnlyWhenThePictureChanged) {
  DesktopFixture f;
  WaitUntil([&] { return f.st().TaskNo == 0; });
  int paints = f.window().PaintCount();
  // Ticks and message processing with an unchanged picture paint nothing.
  WaitUntil([] { return false; }, 200);
  for (int i = 0; i < 5; ++i) f.host.ProcessMessages(0);
  EXPECT_EQ(f.window().PaintCount(), paints);

  f.host.game().img.DispImage.Fill({10, 200, 30});
  f.host.ProcessMessages(0);
  EXPECT_TRUE(WaitUntil([&] { return f.window().PaintCount() > paints; }));
  WaitUntil([] { return false; }, 100);
  EXPECT_EQ(f.window().PaintCount(), paints + 1);

  QImage shot = f.window().grab().toImage();
  EXPECT_EQ(shot.size(), QSize(640, 480));
  EXPECT_EQ(shot.pixelColor(0, 0), QColor(10, 200, 30));
  EXPECT_EQ(shot.pixelColor(639, 479), QColor(10, 200, 30));
}

TEST(DesktopHost, KeysAreHeldFromPressToRelease) {
  DesktopFixture f;
  QWidget* w = &f.window();
  Press(w, Qt::Key_Return, 36, true);
  EXPECT_TRUE(f.host.KeyDown(Key::Return));
  Press(w, Qt::Key_Return, 36, false, true);
  EXPECT_TRUE(f.host.KeyDown(Key::Return)) << "an auto-repeat release does not let go";
  Press(w, Qt::Key_Return, 36, false);
  EXPECT_FALSE(f.host.KeyDown(Key::Return));

  // Both Ctrl keys: letting go of one keeps Ctrl down.
  Press(w, Qt::Key_Control, 37, true);
  Press(w, Qt::Key_Control, 105, true);
  Press(w, Qt::Key_Control, 37, false);
  EXPECT_TRUE(f.host.KeyDown(Key::Ctrl));
  Press(w, Qt::Key_Control, 105, false);
  EXPECT_FALSE(f.host.KeyDown(Key::Ctrl));

  Press(w, Qt::Key_Space, 65, true);
  Press(w, Qt::Key_Enter, 104, true);
  EXPECT_TRUE(f.host.KeyDown(Key::Space));
  EXPECT_TRUE(f.host.KeyDown(Key::Return));
  QFocusEvent out(QEvent::FocusOut);
  QCoreApplication::sendEvent(w, &out);
  EXPECT_FALSE(f.host.KeyDown(Key::Space)) << "keys released elsewhere do not stay held";
  EXPECT_FALSE(f.host.KeyDown(Key::Return));
}

TEST(DesktopHost, ClicksReachTheGameAndARightClickOpensTheAttachedMenu) {
  DesktopFixture f;
  WaitUntil([&] { return f.st().TaskNo == 0; });
  f.host.SetTimer(Timer::MainTick, false);
  f.st().TaskNo = 2512;
  MouseDown(&f.window(), {100, 100}, Qt::LeftButton);
  EXPECT_EQ(f.st().Clicked, 1);

  // Without the menu attached a right click only drops the pending click.
  auto opened = WhenModalOpens([](QWidget* w) { w->close(); }, 300);
  MouseDown(&f.window(), {100, 100}, Qt::RightButton);
  WaitUntil([] { return false; }, 350);
  EXPECT_FALSE(*opened);
  EXPECT_EQ(f.st().Clicked, 0);

  // Attached: the menu opens with the items the current task allows, and
  // "終了" asks to quit once the menu has closed.
  f.host.SetPopupAttached(true);
  f.st().Save.LoadAllowed = 1;
  std::map<std::string, bool> enabled;
  QString question;
  WhenModalOpens([&](QWidget* menu) {
    EXPECT_EQ(menu, &f.host.GameMenu());
    for (auto [item, name] : {std::pair{MenuItem::Skip, "N1"}, {MenuItem::Rewind, "N2"}, {MenuItem::HideWindow, "N3"},
                              {MenuItem::SaveMenu, "N5"}, {MenuItem::LoadMenu, "N6"}, {MenuItem::Quit, "Exit1"}})
      enabled[name] = f.host.Action(item)->isEnabled();
    EXPECT_EQ(f.host.Action(MenuItem::Quit)->text(), QStringLiteral("終了"));
    WhenModalOpens([&](QWidget* dialog) {
      question = f.host.ConfirmWindow().Label1()->text();
      ClickButton(dialog, "Button2");
    });
    f.host.GameMenu().setActiveAction(f.host.Action(MenuItem::Quit));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &enter);
  });
  MouseDown(&f.window(), {100, 100}, Qt::RightButton);
  EXPECT_TRUE(WaitUntil([&] { return !question.isEmpty(); }));
  EXPECT_EQ(question, QStringLiteral("ポルメアを終了します。"));
  EXPECT_EQ(enabled, (std::map<std::string, bool>{
                         {"N1", true}, {"N2", false}, {"N3", false}, {"N5", false}, {"N6", true}, {"Exit1", true}}));
  EXPECT_FALSE(f.host.Closed());
}

TEST(DesktopHost, TheGreyedCloseCommandDoesNothing) {
  DesktopFixture f;
  ASSERT_FALSE(f.host.CloseEnabled());
  auto asked = WhenModalOpens([](QWidget* d) { ClickButton(d, "Button1"); }, 300);
  f.window().close();
  WaitUntil([] { return false; }, 350);
  EXPECT_FALSE(*asked);
  EXPECT_FALSE(f.host.Closed());
  EXPECT_TRUE(f.window().isVisible());
}

TEST(DesktopHost, TheCloseCommandAsksAndOkEndsTheGameAfterWritingTheSystemFile) {
  DesktopFixture f;
  WaitUntil([&] { return f.st().TaskNo == 0; });
  f.host.SetCloseEnabled(true);

  auto asked = WhenModalOpens([](QWidget* d) { ClickButton(d, "Button2"); });
  f.window().close();
  EXPECT_TRUE(*asked);
  EXPECT_FALSE(f.host.Closed());
  EXPECT_TRUE(f.host.TimerOn(Timer::MainTick)) << "a refused close lets the game go on";

  f.st().SystemFlg(3) = 0x1234;
  asked = WhenModalOpens([](QWidget* d) { ClickButton(d, "Button1"); });
  f.window().close();
  EXPECT_TRUE(*asked);
  EXPECT_TRUE(f.host.Closed());
  EXPECT_EQ(f.closedCalls, 1);
  EXPECT_FALSE(f.window().isVisible());
  auto bytes = test::ReadBytes(f.dir / "Save00.dat");
  ASSERT_EQ(bytes.size(), 1296u);
  EXPECT_EQ(bytes[4], 0x34);
  EXPECT_EQ(bytes[5], 0x12);
}

// A script's pause of 24 days inside one tick (`wait 2147483647 0`): the
// window's close is answered at once, not when the pause would end.
TEST(DesktopHost, TheCloseIsAnsweredInTheMiddleOfALongPause) {
  test::TempDir dir;
  std::filesystem::path oldCwd = std::filesystem::current_path();
  test::MakeGameFolder(dir.path(), {{1, {test::Cmd(251, 2147483647, 0), test::Cmd(201, 0)}}});
  SystemRecord sys{};
  sys.MsgSpeedNormal = sys.EffectOn = sys.VoiceOn = sys.BgmOn = sys.SeOn = 1;
  auto bytes = ToBytes(sys);
  test::WriteBytes(dir / "Save00.dat", {bytes.begin(), bytes.end()});
  {
    DesktopHost host{16};
    ASSERT_TRUE(host.Start(dir.path().string()));
    host.SetCloseEnabled(true);
    auto asked = WhenModalOpens([](QWidget* d) { ClickButton(d, "Button1"); }, 10000);
    QTimer::singleShot(500, &host.Window(), [&] { host.Window().close(); });
    EXPECT_TRUE(WaitUntil([&] { return host.Closed(); }, 10000));
    EXPECT_TRUE(*asked);
    EXPECT_EQ(test::ReadBytes(dir / "Save00.dat").size(), 1296u);
  }
  std::error_code ec;
  std::filesystem::current_path(oldCwd, ec);
}

TEST(DesktopHost, RequestCloseIsQueuedAndAsksEvenWhileCloseIsGreyed) {
  DesktopFixture f;
  ASSERT_FALSE(f.host.CloseEnabled());
  auto asked = WhenModalOpens([](QWidget* d) { ClickButton(d, "Button1"); });
  f.host.RequestClose();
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
  EXPECT_EQ(l, FitPicture(screen.width(), screen.height()));

  // The cursor at the bottom-right pixel of the picture.
  QCursor::setPos(f.window().mapToGlobal(QPoint(l.x + l.w - 1, l.y + l.h - 1)));
  int x = 0, y = 0;
  f.host.CursorPos(x, y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);

  ASSERT_TRUE(f.host.SetFullScreen(false));
  EXPECT_TRUE(WaitUntil([&] { return f.window().size() == QSize(640, 480); }));
  EXPECT_TRUE(WaitUntil([&] { return f.window().frameGeometry() == Centred(f.window()); }));
  QCursor::setPos(f.window().mapToGlobal(QPoint(17, 23)));
  f.host.CursorPos(x, y);
  EXPECT_EQ(x, 17);
  EXPECT_EQ(y, 23);
}

}  // namespace
}  // namespace polmea
