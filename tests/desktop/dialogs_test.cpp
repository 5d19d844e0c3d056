// SPDX-License-Identifier: GPL-3.0-or-later
// The confirmation and options dialogs: their design and their answers.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "hosts/desktop/fonts.h"
#include "hosts/desktop/options_dialog.h"
#include "hosts/desktop/confirm_dialog.h"
#include "ui_support.h"

namespace polmea {
namespace {

using test::ClickButton;
using test::WhenModalOpens;

// The form is never shown here, so title, size, fonts and child geometry must all be in place once
// the constructor returns.
TEST(ConfirmDialog, HasTheDesignedLayout) {
  ConfirmDialog form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("確認"));
  EXPECT_EQ(form.size(), QSize(287, 99));
  EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "the dialog border is fixed";
  EXPECT_EQ(form.Question()->geometry(), QRect(24, 16, 249, 33));
  // The alignment value also carries vertical flags, so the mask drops them and only horizontal
  // centring is checked.
  EXPECT_EQ(form.Question()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(form.Question()->font().pixelSize(), 19);
  EXPECT_EQ(form.font().pixelSize(), 12);
  EXPECT_EQ(form.OkButton()->text(), QStringLiteral("ＯＫ"));
  EXPECT_EQ(form.OkButton()->geometry(), QRect(64, 64, 75, 25));
  EXPECT_EQ(form.CancelButton()->text(), QStringLiteral("キャンセル"));
  EXPECT_EQ(form.CancelButton()->geometry(), QRect(160, 64, 75, 25));
}

// One form serves all three cases, with the accepting answer first. A yes left over from that
// round would make the two refusing cases fail.
TEST(ConfirmDialog, OnlyOkAnswersYesAndTheDialogSitsAtTheScreenCentre) {
  ConfirmDialog form;
  struct Case {
    const char* what;
    std::function<void(QWidget*)> answer;
    bool want;
  } cases[] = {
      {"ＯＫ", [](QWidget* d) { ClickButton(d, "OkButton"); }, true},
      {"キャンセル", [](QWidget* d) { ClickButton(d, "CancelButton"); }, false},
      {"the close box", [](QWidget* d) { d->close(); }, false},
  };
  // This is the full screen rectangle, not the area left over by panels or taskbars, so those
  // don't shift the expected centre.
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  for (const Case& c : cases) {
    QString shown;
    QRect at, want;
    // The callback is registered before Ask because Ask doesn't return until the dialog is
    // answered. It only records what it sees in the outer variables, which are compared once Ask
    // is back.
    auto opened = WhenModalOpens([&](QWidget* d) {
      shown = form.Question()->text();
      // Once the window system has framed the dialog, the frame sits at the
      // centre: left = (screen width - dialog width) / 2, top likewise.
      test::WaitUntil([&] {
        // Both rectangles are recomputed on every poll because the frame can change size and
        // position after the window opens. The division drops halves: a 287 wide frame on a 1920
        // wide screen is expected at left = 1633 / 2 = 816.
        at = d->frameGeometry();
        want = QRect(QPoint((screen.width() - at.width()) / 2, (screen.height() - at.height()) / 2), at.size());
        return at == want;
      });
      c.answer(d);
    });
    EXPECT_EQ(form.Ask(QStringLiteral("ポルメアを終了します。")), c.want) << c.what;
    // Checked apart from the answer, since an Ask that returned false without opening a window
    // would still match the two refusing cases.
    EXPECT_TRUE(*opened);
    EXPECT_EQ(shown, QStringLiteral("ポルメアを終了します。"));
    EXPECT_EQ(at, want);
  }
}

TEST(Fonts, TheWindowsFacesMapToIpaFonts) {
  // An empty family name means the face isn't installed, and then the mappings below can't be
  // tested.
  if (FontFamilyFor(QStringLiteral("IPAPGothic")).isEmpty()) GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
  EXPECT_EQ(FontFamilyFor(kPGothic), QStringLiteral("IPAPGothic"));
  EXPECT_EQ(FontFamilyFor(kGothic), QStringLiteral("IPAGothic"));
  EXPECT_EQ(GameFont(kPGothic, 19).family(), QStringLiteral("IPAPGothic"));
  // An unknown face must give an empty name rather than a substitute; the skip test above depends
  // on this.
  EXPECT_TRUE(FontFamilyFor(QStringLiteral("No Such Face")).isEmpty());
}

TEST(OptionsDialog, HasTheDesignedLayout) {
  OptionsDialog form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("オプション"));
  EXPECT_EQ(form.size(), QSize(360, 185));
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  // The object names don't follow the on-screen order: GroupBox1 is the full screen box, third in
  // the left column. The boxes form two columns, at x 9 and 185, with rows 48 pixels apart, so a
  // box 41 high leaves a gap of 7.
  struct Box {
    OptionsDialog::Box box;
    const char* name;
    const char* caption;
    QPoint at;
    const char* first;
    const char* second;
  } boxes[] = {
      {OptionsDialog::Speed, "GroupBox2", "メッセージ速度", {9, 8}, "普通", "速い"},
      {OptionsDialog::Effect, "GroupBox3", "画面演出", {9, 56}, "あり", "なし"},
      {OptionsDialog::Full, "GroupBox1", "全画面表示", {9, 104}, "ON", "OFF"},
      {OptionsDialog::Voice, "GroupBox4", "ボイス", {185, 8}, "あり", "なし"},
      {OptionsDialog::Bgm, "GroupBox5", "ＢＧＭ", {185, 56}, "あり", "なし"},
      {OptionsDialog::Se, "GroupBox6", "効果音", {185, 104}, "あり", "なし"},
  };
  for (const Box& b : boxes) {
    QGroupBox* g = form.GroupBox(b.box);
    EXPECT_EQ(g->objectName(), b.name);
    EXPECT_EQ(g->title(), QString::fromUtf8(b.caption));
    EXPECT_EQ(g->geometry(), QRect(b.at, QSize(165, 41))) << b.name;
    EXPECT_EQ(form.First(b.box)->text(), QString::fromUtf8(b.first));
    // Button positions are relative to their group box, which is why one rectangle fits all six.
    // In the speed box at (9, 8), the first button lands at (17, 24) in the dialog.
    EXPECT_EQ(form.First(b.box)->geometry(), QRect(8, 16, 48, 17));
    EXPECT_EQ(form.Second(b.box)->text(), QString::fromUtf8(b.second));
    EXPECT_EQ(form.Second(b.box)->geometry(), QRect(96, 16, 48, 17));
  }
  EXPECT_EQ(form.OkButton()->text(), QStringLiteral("OK"));
  EXPECT_EQ(form.OkButton()->geometry(), QRect(184, 152, 75, 25));
  EXPECT_EQ(form.CancelButton()->text(), QStringLiteral("ｷｬﾝｾﾙ"));
  EXPECT_EQ(form.CancelButton()->geometry(), QRect(272, 152, 75, 25));
}

TEST(OptionsDialog, ShowsTheSettingsAndOnlyOkStoresTheChoices) {
  OptionsDialog form;
  // Two settings are turned off so that both button positions are seen on opening; the music check
  // below relies on BgmOn being on by default.
  OptionSettings start;
  start.MsgSpeedNormal = false;
  start.SeOn = false;

  // Shown as stored; the player sets fast-off, music off and effects on.
  auto choose = [&](QWidget*) {
    // These checks run again in every round on the same form. The OK round leaves the first speed
    // button checked, so the next round passes only if Edit reloads the buttons from the settings
    // it is given.
    EXPECT_FALSE(form.First(OptionsDialog::Speed)->isChecked());
    EXPECT_TRUE(form.Second(OptionsDialog::Speed)->isChecked());
    EXPECT_TRUE(form.First(OptionsDialog::Bgm)->isChecked());
    EXPECT_TRUE(form.Second(OptionsDialog::Se)->isChecked());
    form.First(OptionsDialog::Speed)->click();
    form.Second(OptionsDialog::Bgm)->click();
    form.First(OptionsDialog::Se)->click();
    // Only the first button was clicked, so the second must have been cleared by the exclusion
    // itself.
    EXPECT_FALSE(form.Second(OptionsDialog::Speed)->isChecked()) << "the two buttons of a box exclude each other";
  };

  struct Case {
    const char* what;
    std::function<void(QWidget*)> close;
    bool ok;
  } cases[] = {
      {"OK", [](QWidget* d) { ClickButton(d, "OkButton"); }, true},
      {"ｷｬﾝｾﾙ", [](QWidget* d) { ClickButton(d, "CancelButton"); }, false},
      {"the close box", [](QWidget* d) { d->close(); }, false},
  };
  for (const Case& c : cases) {
    // Each round edits a fresh copy, so choices stored by the OK round don't reach the later ones.
    OptionSettings s = start;
    WhenModalOpens([&](QWidget* d) {
      choose(d);
      c.close(d);
    });
    EXPECT_EQ(form.Edit(s), c.ok) << c.what;
    // After a refusal all six settings must equal the starting ones. After OK exactly three
    // differ, for example BgmOn goes from true to false.
    OptionSettings want = start;
    if (c.ok) {
      want.MsgSpeedNormal = true;
      want.BgmOn = false;
      want.SeOn = true;
    }
    EXPECT_EQ(s.MsgSpeedNormal, want.MsgSpeedNormal) << c.what;
    EXPECT_EQ(s.BgmOn, want.BgmOn) << c.what;
    EXPECT_EQ(s.SeOn, want.SeOn) << c.what;
    // The choices never touch this setting or the two below, so they must come back unchanged even
    // after OK.
    EXPECT_EQ(s.EffectOn, want.EffectOn) << c.what;
    EXPECT_EQ(s.FullScreenOn, want.FullScreenOn) << c.what;
    EXPECT_EQ(s.VoiceOn, want.VoiceOn) << c.what;
  }
}

}  // namespace
}  // namespace polmea
