// SPDX-License-Identifier: GPL-3.0-or-later
// The program's comforts around the game in the window: notices over the
// picture, the questions before saving over a slot or loading over a game,
// the settings dialog and the history window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTranslator>
#include <QWheelEvent>

#include "core/tasks.h"
#include "hosts/desktop/confirm_dialog.h"
#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/history_window.h"
#include "hosts/desktop/main_window.h"
#include "hosts/desktop/program_texts.h"
#include "hosts/desktop/settings_dialog.h"
#include "platform/image.h"
#include "support/fixture.h"
#include "ui_support.h"

namespace polmea {
namespace {

using test::ClickButton;
using test::WaitUntil;
using test::WhenModalOpens;

// A game at its first wait with slot 3 holding a save.
struct ComfortFixture {
  // The host member already exists when this body runs, but no game is started yet. The data
  // folder has to be redirected before Start, or the game would work on the user's own files.
  ComfortFixture() : oldCwd(std::filesystem::current_path()), oldData(qgetenv("XDG_DATA_HOME")) {
    // Saves and read messages of this game alone.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.path().string()));
    test::MakeGameFolder(dir.path());
    // Everything not named stays 0, FullScreenOn among it, so the game starts in a framed window.
    SystemRecord sys{};
    sys.MsgSpeedNormal = sys.EffectOn = sys.VoiceOn = sys.BgmOn = sys.SeOn = 1;
    auto bytes = ToBytes(sys);
    test::WriteBytes(dir / "Save00.dat", {bytes.begin(), bytes.end()});
    SaveRecord r{};
    // The array counts from 0 and Flg() from 1, so this is flag 11.
    r.Flg[10] = 503;
    auto slot = ToBytes(r);
    test::WriteBytes(dir / "Save03.dat", {slot.begin(), slot.end()});
    // Kept as the measure for whether a later action has written over slot 3.
    saved3 = test::ReadBytes(dir / "Save03.dat");
    EXPECT_TRUE(host.Start(dir.path().string()));
    // Both are needed: the script has come to its wait, and the window has painted at least once.
    EXPECT_TRUE(WaitUntil([&] { return host.game().st.TaskNo == kTaskPressWait && host.Window().PaintCount() > 0; }));
    // The settings are kept for the user, outside the temporary folders, so the destructor has to
    // put them back.
    stored = StoredPlayerSettings();
  }
  // Runs before the members are destroyed. The error_code form keeps a failure to go back to the
  // old folder from throwing out of a destructor.
  ~ComfortFixture() {
    StorePlayerSettings(stored);
    qputenv("XDG_DATA_HOME", oldData);
    std::error_code ec;
    std::filesystem::current_path(oldCwd, ec);
  }
  // sendEvent returns after the window has dealt with the key. A dialog that the key opens has
  // therefore run and closed before Key returns, and the tests can check the outcome on the next
  // line.
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(&host.Window(), &e);
  }

  // The order of the members matters: host comes last and so is destroyed first, while the
  // temporary folders it works in still exist.
  test::TempDir dir, data;
  std::filesystem::path oldCwd;
  QByteArray oldData;
  std::vector<uint8_t> saved3;
  PlayerSettings stored;
  DesktopHost host{16, 1};
};

TEST(Comforts, ANoticeShowsOverThePictureForAFewSecondsAndNeverInIt) {
  ComfortFixture f;
  // With the ticks stopped, the script cannot draw over the white picture that the test compares
  // with.
  f.host.SetTimer(Timer::MainTick, false);
  f.host.game().img.DispImage.Fill({255, 255, 255});
  f.host.MaybeRepaint();
  // A point just inside the notice's area, near its left edge, where the plate shows.
  const QPoint inPlate(MainWindow::kNoticeArea.x + 3, MainWindow::kNoticeArea.y + 10);
  ASSERT_TRUE(WaitUntil([&] { return f.host.Window().grab().toImage().pixelColor(inPlate) == Qt::white; }));

  f.host.ShowNotice("saved to slot 3");
  EXPECT_EQ(f.host.Window().Notice(), QStringLiteral("saved to slot 3"));
  // grab renders the window with what is laid over the picture, while DispImage below is the
  // game's picture alone.
  ASSERT_TRUE(WaitUntil([&] { return f.host.Window().grab().toImage().pixelColor(inPlate).lightness() < 128; }))
      << "a dark plate over the white picture";
  EXPECT_EQ(f.host.game().img.DispImage.Pixel(inPlate.x(), inPlate.y()), (Color{255, 255, 255}))
      << "the game's picture is untouched";
  // Gone after a few seconds, the picture whole again.
  ASSERT_TRUE(WaitUntil([&] { return f.host.Window().Notice().isEmpty(); }, 4500));
  // The notice's text goes first and the repaint may come later, so the pixel is waited for
  // separately.
  EXPECT_TRUE(WaitUntil([&] { return f.host.Window().grab().toImage().pixelColor(inPlate) == Qt::white; }));
}

TEST(Comforts, SavingOverAUsedSlotAndLoadingOverAGameAskFirst) {
  // A row gives the menu item chosen, the setting, the answer pressed and what must have become of
  // slot 3 and of the game.
  struct Case {
    const char* what;
    MenuItem item;
    bool confirm;
    const char* answer;  // the button pressed, null when nothing may ask
    bool slot3Kept;      // Save03.dat as it was
    bool loaded;         // the game went to restore slot 3
  };
  const Case cases[] = {
      {"overwrite, cancelled", SaveItem(3), true, "CancelButton", true, false},
      {"overwrite, yes", SaveItem(3), true, "OkButton", false, false},
      {"overwrite, not asked", SaveItem(3), false, nullptr, false, false},
      {"an empty slot", SaveItem(5), true, nullptr, true, false},
      {"load, cancelled", LoadItem(3), true, "CancelButton", true, false},
      {"load, yes", LoadItem(3), true, "OkButton", true, true},
      {"load from the title", TitleLoadItem(3), true, nullptr, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh game for each case, since a save or a load in one would change what the next starts
    // from.
    ComfortFixture f;
    f.host.ChangeSetting({"confirm", c.confirm ? "on" : "off"});
    QString question;
    auto opened = WhenModalOpens([&](QWidget* d) {
      question = f.host.ProgramConfirmWindow().Question()->text();
      // If a question comes up where none is expected, it is cancelled, so that Choose can return
      // and the check below can fail instead of the test hanging.
      ClickButton(d, c.answer ? c.answer : "CancelButton");
    }, 500);
    f.host.Choose(c.item);
    EXPECT_EQ(*opened, c.answer != nullptr);
    if (c.answer) {
      // The question has to name the slot it is about.
      EXPECT_TRUE(question.contains(QLatin1Char('3'))) << question.toStdString();
    } else {
      EXPECT_EQ(question.toStdString(), "");
    }
    // For slot 5 this shows that saving there leaves slot 3 alone; for "overwrite, yes" the bytes
    // must have changed.
    EXPECT_EQ(test::ReadBytes(f.dir / "Save03.dat") == f.saved3, c.slot3Kept);
    // The fixture starts in the press wait, so having left that task is the sign that a load has
    // begun.
    EXPECT_EQ(f.host.game().st.TaskNo != kTaskPressWait, c.loaded);
    // A watcher that saw nothing lapses before the next case opens anything.
    if (!*opened) WaitUntil([] { return false; }, 600);
  }
}

TEST(Comforts, TheSettingsDialogOpensFromTheTitleAndEachChangeTakesEffectAtOnceAndIsKept) {
  ComfortFixture f;
  PlayerSettings whileOpen;
  bool allNamed = true;
  // This body runs while the dialog is open. It changes the controls as a player would and takes
  // the host's settings before closing.
  auto opened = WhenModalOpens([&](QWidget* d) {
    auto* s = static_cast<SettingsDialog*>(d);
    for (QWidget* w : s->findChildren<QWidget*>())
      if ((qobject_cast<QSlider*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QSpinBox*>(w)) &&
          w->accessibleName().isEmpty())
        allNamed = false;
    EXPECT_EQ(s->TextSpeed()->value(), 100);
    s->TextSpeed()->setValue(250);
    s->VolumeSlider(SettingsDialog::Music)->setValue(40);
    s->AutoForward()->setChecked(true);
    s->AutoForwardDelay()->setValue(2500);
    s->SkipReadOnly()->setChecked(true);
    s->Confirm()->setChecked(false);
    // Self-voicing itself would reach for the desktop's speech service; its
    // companion box is the same kind of switch.
    s->SpeechVoicedBox()->setChecked(true);
    // A copy taken before the Close button, so the checks on it show that no change waits for the
    // dialog to end.
    whileOpen = f.host.Settings();
    ClickButton(d, "CloseButton");
  });
  f.Key(Qt::Key_F1);
  ASSERT_TRUE(*opened);
  EXPECT_TRUE(allNamed) << "every control has a name for screen readers";
  EXPECT_EQ(whileOpen.textSpeedPercent, 250) << "at once, the dialog still open";
  EXPECT_EQ(whileOpen.volumeMusic, 40);
  EXPECT_TRUE(whileOpen.autoForward);
  EXPECT_EQ(whileOpen.autoForwardDelayMs, 2500);
  EXPECT_TRUE(f.host.SkipReadOnly()) << "the dialog's box is Alt+S's setting";
  EXPECT_FALSE(whileOpen.confirm);
  // Read from the store and not from the host: this is what a later start would find.
  const PlayerSettings kept = StoredPlayerSettings();
  EXPECT_EQ(kept.textSpeedPercent, 250);
  EXPECT_EQ(kept.volumeMusic, 40);
  EXPECT_TRUE(kept.skipReadOnly);
  EXPECT_FALSE(kept.confirm);
  EXPECT_TRUE(kept.speechVoiced);
  // The box for self-voicing was not touched, so switching its companion must not switch it on.
  EXPECT_FALSE(kept.speech);

  // Alt+S and the dialog agree the other way too.
  f.Key(Qt::Key_S, Qt::AltModifier);
  EXPECT_FALSE(f.host.SkipReadOnly());
  EXPECT_FALSE(f.host.Window().Notice().isEmpty());
  // Starts as true, so the check at the end fails if the callback never reads the box.
  bool boxShown = true;
  opened = WhenModalOpens([&](QWidget* d) {
    boxShown = static_cast<SettingsDialog*>(d)->SkipReadOnly()->isChecked();
    ClickButton(d, "CloseButton");
  });
  f.Key(Qt::Key_F1);
  ASSERT_TRUE(*opened);
  EXPECT_FALSE(boxShown);
}

TEST(Comforts, TheHistoryListsTheLogNewestAtTheBottomAndAClickReplaysAVoice) {
  std::vector<int32_t> played;
  // The callback stands in for the player of voices and writes down which message numbers it is
  // asked for.
  HistoryWindow w([&](int32_t n) { played.push_back(n); });
  std::vector<HistoryLine> lines(3);
  // A line holds the message number, the speaker, the text lines and the voice file. An empty
  // speaker means narration and gives no brackets.
  lines[0] = {4, "", {"風が吹いた。"}, ""};
  lines[1] = {7, "ミナ", {"こんにちは。", "いい天気ね。"}, "Voice\\00000\\V00007.wav"};
  lines[2] = {9, "", {"最後の行。"}, ""};
  w.Fill(lines);
  QListWidget* list = w.List();
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("風が吹いた。"));
  // The speaker goes in front in brackets, and the text lines of one message are joined into one
  // row.
  EXPECT_EQ(list->item(1)->text(), QStringLiteral("【ミナ】こんにちは。いい天気ね。"));
  EXPECT_EQ(list->currentRow(), 2) << "the newest is at the bottom, chosen";
  // The signal is sent by hand, which spares the test working out where the row lies.
  emit list->itemClicked(list->item(0));
  EXPECT_TRUE(played.empty()) << "narration without a voice plays nothing";
  emit list->itemClicked(list->item(1));
  // The voice is asked for by message number, 7, not by the name of its file.
  EXPECT_EQ(played, std::vector<int32_t>{7});
}

TEST(Comforts, TheHistoryKeyOpensTheWindowWhereThePlayerReadsAndTheGameStandsStillMeanwhile) {
  ComfortFixture f;
  f.host.SetTimer(Timer::MainTick, false);
  auto opened = WhenModalOpens([&](QWidget* d) { ClickButton(d, "CloseButton"); }, 300);
  f.Key(Qt::Key_H);
  EXPECT_FALSE(*opened) << "a press wait is not a message being read";
  // Longer than the 300 ms of the first watcher, so that it has lapsed and cannot answer the
  // window opened next.
  WaitUntil([] { return false; }, 400);

  // Set by hand while the ticks are off: the history key counts in this task and not in the press
  // wait.
  f.host.game().st.TaskNo = kTaskMessageWait;
  bool stillWhileOpen = false;
  opened = WhenModalOpens([&](QWidget* d) {
    stillWhileOpen = f.host.session().HistoryOpen() && d == &f.host.HistoryWindowWidget();
    ClickButton(d, "CloseButton");
  });
  f.Key(Qt::Key_H);
  EXPECT_TRUE(*opened);
  EXPECT_TRUE(stillWhileOpen);
  EXPECT_FALSE(f.host.session().HistoryOpen()) << "closed: the game goes on";
  EXPECT_EQ(f.host.game().st.TaskNo, kTaskMessageWait) << "where it was";
}

// A wheel turned over `target` at its middle; down when `clicks` < 0.
void Wheel(QWidget* target, int clicks) {
  // The middle of the widget, so the event surely falls inside it.
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  // One click of a wheel is 120 units; a negative value turns it towards the user, which scrolls
  // down.
  QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * clicks), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(target, &e);
}

TEST(Comforts, TheWheelDownPastTheNewestLineOrARightClickLeavesTheHistory) {
  HistoryWindow w([](int32_t) {});
  std::vector<HistoryLine> lines;
  for (int n = 1; n <= 20; ++n) lines.push_back({n, "", {"行 " + std::to_string(n)}, ""});
  // Made small before it is shown, so that the twenty lines cannot fit.
  w.resize(300, 120);
  w.Fill(lines);
  w.show();
  QWidget* view = w.List()->viewport();
  QScrollBar* bar = w.List()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0) << "twenty lines do not fit: the list scrolls";
  bar->setValue(0);
  // This click begins at the oldest line, so it may only scroll; the window closes only when the
  // bar is at its end before the click.
  Wheel(view, -1);
  EXPECT_TRUE(w.isVisible()) << "older lines in view: the wheel scrolls the list";
  EXPECT_GT(bar->value(), 0);
  Wheel(view, 1);
  // Back to the end by hand, so that the next click tests the upward direction alone.
  bar->setValue(bar->maximum());
  Wheel(view, 1);
  EXPECT_TRUE(w.isVisible()) << "up at the newest line scrolls back";
  bar->setValue(bar->maximum());
  Wheel(view, -1);
  EXPECT_FALSE(w.isVisible()) << "down past the newest line: back to the game";
  // Leaving by the wheel ends the dialog as accepted.
  EXPECT_EQ(w.result(), QDialog::Accepted);

  // Shown again, so that the right click is tested on an open window.
  w.show();
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &right);
  EXPECT_FALSE(w.isVisible()) << "a right click leaves it too";
}

// Scrolling up in the window steps back through the log, then on into the
// history; scrolling down comes back out onto the same message.
TEST(Comforts, TheWheelUpPastTheOldestMessageOpensTheHistoryAndDownReturnsToTheGame) {
  ComfortFixture f;
  f.host.SetTimer(Timer::MainTick, false);
  GameState& st = f.host.game().st;
  st.TaskNo = kTaskMessageWait;
  // The log has a single message and the game stands on it, so there is nothing older to step back
  // to.
  st.MsgLog[1] = 3;
  st.MsgLogPos = 1;
  // Stepping back is offered only with the menu attached. With it on, the short log is the one
  // reason left for opening the history.
  f.host.SetPopupAttached(true);
  // The pointer over the message window's buttons, far from the screen's
  // centre: the history must open under it, or the blocked game window
  // would swallow the wheel that is to close it.
  QWidget& window = f.host.Window();
  const QPoint pointer = window.mapToGlobal(QPoint(window.width() - 20, window.height() - 20));
  QCursor::setPos(pointer);
  bool openOnTask = false;
  bool underPointer = false;
  auto opened = WhenModalOpens([&](QWidget* d) {
    openOnTask = d == &f.host.HistoryWindowWidget() && f.host.session().HistoryOpen() &&
                 st.TaskNo == kTaskMessageWait;
    underPointer = d->frameGeometry().contains(pointer);
    // Sent from inside the callback: the single wheel click down must close the history, or the
    // call that opened it would not return.
    Wheel(f.host.HistoryWindowWidget().List()->viewport(), -1);
  });
  Wheel(&window, 1);
  EXPECT_TRUE(*opened) << "one message in the log: no step back, the history instead";
  EXPECT_TRUE(openOnTask);
  EXPECT_TRUE(underPointer) << "the history opened away from the pointer";
  // The wheel was used up by the history and must not have asked for a rewind as well.
  EXPECT_EQ(st.RewindRequest, 0);
  EXPECT_FALSE(f.host.session().HistoryOpen()) << "the wheel down closed it";
  EXPECT_EQ(st.TaskNo, kTaskMessageWait);
  EXPECT_EQ(st.MsgLogPos, 1);
}

TEST(Comforts, TheProgramsTextsAreInThePlayersLanguageAndEnglishWhereThereIsNone) {
  struct Case {
    const char* locale;
    const char* settings;
  };
  // There is no French translation, so the third case shows the fall back to English.
  for (const Case& c : {Case{"ja_JP", "設定"}, Case{"en_GB", "Settings"}, Case{"fr_FR", "Settings"}}) {
    SCOPED_TRACE(c.locale);
    QTranslator* t = InstallProgramTexts(QLocale(QString::fromLatin1(c.locale)));
    EXPECT_EQ(Texts::tr("Settings"), QString::fromUtf8(c.settings));
    // Holds for a translated text too: a translation that lost its %1 would drop the slot number.
    EXPECT_EQ(Texts::tr("Overwrite slot %1?").arg(4).contains('4'), true);
    if (t) {
      // The translator stays installed for the whole application until removed, and would then
      // colour the next case. It may be null, when there was nothing to install.
      QCoreApplication::removeTranslator(t);
      delete t;
    }
  }
}

// The program's own message box says its text in the player's language,
// what is filled into it as it is; English where there is no translation.
TEST(Comforts, TheProgramsMessageBoxesAreInThePlayersLanguage) {
  struct Case {
    const char* locale;
    const char* said;
  };
  // One game serves both cases, since showing a message box changes nothing in it.
  ComfortFixture f;
  for (const Case& c : {Case{"ja_JP", "設定を保存できませんでした: disk %2 full。"},
                        Case{"fr_FR", "The settings could not be saved: disk %2 full."}}) {
    SCOPED_TRACE(c.locale);
    QTranslator* t = InstallProgramTexts(QLocale(QString::fromLatin1(c.locale)));
    QString shown;
    auto opened = WhenModalOpens([&](QWidget* d) {
      if (auto* box = qobject_cast<QMessageBox*>(d)) shown = box->text();
      // Closes the box, without which ReportMessage would not return.
      if (auto* box = qobject_cast<QMessageBox*>(d)) box->accept();
    });
    // The text filled in holds a %2 of its own, which must be shown as it is and not be taken for
    // another place to fill.
    ReportMessage(f.host.game(), ProgramMessage::SettingsNotSaved, {"disk %2 full"});
    EXPECT_TRUE(*opened);
    EXPECT_EQ(shown, QString::fromUtf8(c.said));
    if (t) {
      QCoreApplication::removeTranslator(t);
      delete t;
    }
  }
}

}  // namespace
}  // namespace polmea
