// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop host's menus and dialogs wired to the game: slot captions with
// their time column, greyed items, the options dialog and the return to the
// title.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

#include "core/tasks.h"
#include "flow/popup_menu.h"
#include "hosts/desktop/confirm_dialog.h"
#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/main_window.h"
#include "hosts/desktop/options_dialog.h"
#include "save/save_slots.h"
#include "support/fixture.h"
#include "ui_support.h"

namespace polmea {
namespace {

using test::ClickButton;
using test::WaitUntil;
using test::WhenModalOpens;

// Runs the desktop host on a temporary game folder and drives its menus and dialogs as a player
// would. MenuFixture writes the settings and two save slots before starting the host, then waits
// until the game rests at kTaskPressWait, from where each test begins. Menu tests open a popup and
// read its captions and pixels. Dialog tests register a handler with WhenModalOpens before calling
// MenuItemClick, because the dialog has to be answered while it is open; the game state is checked
// after the call returns.
struct MenuFixture {
  MenuFixture() : oldCwd(std::filesystem::current_path()) {
    test::MakeGameFolder(dir.path());
    SystemRecord sys{};
    sys.MsgSpeedNormal = sys.EffectOn = sys.VoiceOn = sys.BgmOn = sys.SeOn = 1;
    auto bytes = ToBytes(sys);
    test::WriteBytes(dir / "Save00.dat", {bytes.begin(), bytes.end()});
    SaveRecord r{};
    r.Flg[10] = 503;
    r.Flg[129] = 5;
    auto slot = ToBytes(r);
    test::WriteBytes(dir / "Save03.dat", {slot.begin(), slot.end()});
    // Only this flag differs from slot 3, so the two captions differ in the place name and their
    // widths can be compared.
    r.Flg[10] = 3;  // a longer place name
    slot = ToBytes(r);
    test::WriteBytes(dir / "Save04.dat", {slot.begin(), slot.end()});
    EXPECT_TRUE(host.Start(dir.path().string()));
    EXPECT_TRUE(WaitUntil([&] { return st().TaskNo == kTaskPressWait; }));
  }
  // Runs before the members are destroyed, so the working directory is back before the temporary
  // folder goes. The error_code overload keeps a failure from throwing out of the destructor.
  ~MenuFixture() {
    std::error_code ec;
    std::filesystem::current_path(oldCwd, ec);
  }
  GameState& st() { return host.game().st; }
  QMenu* Submenu(MenuItem parent) { return host.Action(parent)->menu(); }

  // Declared ahead of host, so it is destroyed after it and the game's folder outlasts the running
  // host.
  test::TempDir dir;
  std::filesystem::path oldCwd;
  DesktopHost host{16};
};

// The rightmost column of an item's row where the menu draws anything but
// its background, the menu's frame left out.
int RightmostInk(const QImage& menu, const QRect& row) {
  // Sampled near the row's left edge at half height, which must be free of text; every pixel of
  // another colour counts as ink.
  const QRgb background = menu.pixel(row.left() + 2, row.center().y());
  // Stays -1 for a row without ink. The scan ends at width - 4, so in a menu 200 pixels wide
  // columns 197 to 199 are left out.
  int right = -1;
  for (int y = row.top(); y <= row.bottom(); ++y)
    for (int x = row.left(); x <= std::min(row.right(), menu.width() - 4); ++x)
      if (menu.pixel(x, y) != background) right = std::max(right, x);
  return right;
}

TEST(DesktopMenus, OpeningASlotMenuWritesItsCaptionsWithTheTimeInTheRightColumn) {
  MenuFixture f;
  QMenu* load = f.Submenu(MenuItem::LoadMenu);
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(f.host.Action(LoadItem(3))->text(), QStringLiteral("--未登録--")) << "as built, before it opens";
  EXPECT_TRUE(load->actions()[1]->isSeparator()) << "the quick-save slot stands apart";
  EXPECT_TRUE(f.Submenu(MenuItem::SaveMenu)->actions()[1]->isSeparator());
  EXPECT_TRUE(f.host.TitleLoadMenu().actions()[1]->isSeparator());

  f.st().Save.LoadAllowed = 1;
  load->popup(QPoint(10, 10));  // its opening refreshes the captions
  ASSERT_TRUE(WaitUntil([&] { return load->isVisible(); }));
  // Taken from the file itself, so the expected caption does not depend on when the test runs.
  const QString time = QString::fromStdString(FileTimeOf(f.dir / "Save03.dat"));
  EXPECT_EQ(f.host.Action(LoadItem(3))->text(), QStringLiteral(" 10/05　　噴水\t") + time);
  EXPECT_TRUE(f.host.Action(LoadItem(3))->isEnabled());
  EXPECT_EQ(f.host.Action(LoadItem(2))->text(), QStringLiteral("        未登録        "));
  EXPECT_FALSE(f.host.Action(LoadItem(2))->isEnabled());

  // The condition never holds, so this just lets events run for 100 ms and the menu finish
  // painting before it is grabbed.
  WaitUntil([] { return false; }, 100);
  const QImage shown = load->grab().toImage();
  const int short3 = RightmostInk(shown, load->actionGeometry(f.host.Action(LoadItem(3))));
  const int long4 = RightmostInk(shown, load->actionGeometry(f.host.Action(LoadItem(4))));
  const int none2 = RightmostInk(shown, load->actionGeometry(f.host.Action(LoadItem(2))));
  // After the TAB the times of a short and a long place name end in one
  // column, well right of where any caption alone ends.
  EXPECT_NEAR(short3, long4, 1);
  // Also rules out an empty grab: with no ink found all three values would be -1, which passes the
  // comparison above but not this one.
  EXPECT_GT(short3, none2 + 20);
  load->hide();
}

TEST(DesktopMenus, OkInTheOptionsDialogStoresAndAppliesTheChoices) {
  MenuFixture f;
  bool musicShownOn = false;
  auto opened = WhenModalOpens([&](QWidget* d) {
    auto* dialog = static_cast<OptionsDialog*>(d);
    // Read before the choice is changed, to show that the dialog opened with the stored setting,
    // BgmOn = 1.
    musicShownOn = dialog->First(OptionsDialog::Bgm)->isChecked();
    dialog->Second(OptionsDialog::Bgm)->setChecked(true);
    dialog->First(OptionsDialog::Full)->setChecked(true);
    ClickButton(d, "OkButton");
  });
  ASSERT_TRUE(MenuItemClick(f.host.game(), MenuItem::Options));
  EXPECT_TRUE(*opened);
  EXPECT_TRUE(musicShownOn);
  EXPECT_EQ(f.st().System.BgmOn, 0);
  EXPECT_EQ(f.st().System.FullScreenOn, 1);
  EXPECT_TRUE(f.host.FullScreenOn()) << "full screen at once";
  // Read back from the disk, as the state in memory alone would not show that the choice was
  // saved.
  EXPECT_EQ(test::ReadBytes(f.dir / "Save00.dat")[1292], 0) << "and written at once";
  EXPECT_TRUE(f.host.TimerOn(Timer::MainTick));

  opened = WhenModalOpens([&](QWidget* d) {
    static_cast<OptionsDialog*>(d)->Second(OptionsDialog::Full)->setChecked(true);
    ClickButton(d, "OkButton");
  });
  ASSERT_TRUE(MenuItemClick(f.host.game(), MenuItem::Options));
  EXPECT_FALSE(f.host.FullScreenOn());
  // Waited for, since a window's size may change only some time after full screen is left.
  EXPECT_TRUE(WaitUntil([&] { return f.host.Window().size() == QSize(640, 480); }));
}

TEST(DesktopMenus, ReturnToTheTitleAsksAndOkGoesToLabel1) {
  MenuFixture f;
  // Set away from 0 so that the 0 expected after OK can only come from the return to the title.
  f.st().Save.ScriptPos = 1;
  QString question;
  auto opened = WhenModalOpens([&](QWidget* d) {
    question = f.host.ConfirmWindow().Question()->text();
    ClickButton(d, "CancelButton");
  });
  ASSERT_TRUE(MenuItemClick(f.host.game(), MenuItem::ReturnToTitle));
  EXPECT_TRUE(*opened);
  EXPECT_EQ(question, QStringLiteral("タイトルに戻ります。"));
  // Cancel must leave the game waiting where it was; the same menu item is then used again and
  // answered with OK.
  EXPECT_EQ(f.st().TaskNo, kTaskPressWait);

  opened = WhenModalOpens([&](QWidget* d) { ClickButton(d, "OkButton"); });
  ASSERT_TRUE(MenuItemClick(f.host.game(), MenuItem::ReturnToTitle));
  EXPECT_TRUE(*opened);
  EXPECT_EQ(f.st().Save.ScriptPos, 0);
  EXPECT_NE(f.st().TaskNo, kTaskPressWait);
}

}  // namespace
}  // namespace polmea
