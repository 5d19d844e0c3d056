// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/flag_viewer.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <sstream>

#include "core/game.h"
#include "support/fixture.h"

namespace polmea {
namespace {

// Checks the flag viewer's dump text, its album-marking buttons and its window layout. FlagDump is
// tested on a bare GameState first, then through the Dump button, whose text must match it. Lines
// cuts a dump into rows for checks by index: inner blank rows stay as empty strings, and a final
// newline adds no row. The viewer works on the Game it was built with, so the order of state
// changes and clicks matters.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FlagViewer, DumpsFlagsSystemFlagsAndTheMessageLog) {
  GameState s;
  s.Flg(5) = -1;
  s.SystemFlg(512) = 7;
  s.MsgLog[20] = 120;
  s.MsgLogPos = 3;
  auto lines = Lines(FlagDump(s));
  // Each flag block is a title, 64 rows of eight and a blank, 66 lines; the log adds a title, four
  // rows of five and the position: 2 * 66 + 6 = 138.
  ASSERT_EQ(lines.size(), 138u);
  EXPECT_EQ(lines[0], "--FLG-----");
  EXPECT_EQ(lines[1], "1:0 2:0 3:0 4:0 5:-1 6:0 7:0 8:0 ");
  EXPECT_EQ(lines[64], "505:0 506:0 507:0 508:0 509:0 510:0 511:0 512:0 ");
  EXPECT_EQ(lines[65], "");
  EXPECT_EQ(lines[66], "--SystemFLG-----");
  EXPECT_EQ(lines[130], "505:0 506:0 507:0 508:0 509:0 510:0 511:0 512:7 ");
  EXPECT_EQ(lines[131], "");
  EXPECT_EQ(lines[132], "--MessageLog-----");
  EXPECT_EQ(lines[133], "1:0 2:0 3:0 4:0 5:0 ");
  EXPECT_EQ(lines[136], "16:0 17:0 18:0 19:0 20:120 ");
  EXPECT_EQ(lines[137], "Pos:=3");
}

TEST(FlagViewer, AFreshGameDumpsEveryFlagAsZero) {
  test::GameFixture f;
  FlagViewer viewer(*f.game);
  viewer.Button(ViewerButton::Dump)->click();
  auto lines = Lines(viewer.DumpText()->toPlainText().toStdString());
  ASSERT_EQ(lines.size(), 138u);
  EXPECT_EQ(lines[1], "1:0 2:0 3:0 4:0 5:0 6:0 7:0 8:0 ");
  // The blocks' first rows are at indexes 1 and 67, just after the titles. For l = 64 in the
  // second, i runs from 505 to 512 and the row is at 67 + 64 - 1 = 130.
  for (int block : {1, 67}) {
    for (int l = 1; l <= 64; ++l) {
      std::string want;
      for (int i = 8 * l - 7; i <= 8 * l; ++i) want += std::to_string(i) + ":0 ";
      ASSERT_EQ(lines[static_cast<size_t>(block + l - 1)], want) << "line " << block + l;
    }
  }
  EXPECT_EQ(lines[136], "16:0 17:0 18:0 19:0 20:0 ");
  EXPECT_EQ(lines[137], "Pos:=0");
}

TEST(FlagViewer, ButtonsDumpAndMarkAlbumPicturesSeen) {
  test::FakeHost host;
  Game game(host);
  FlagViewer viewer(game);
  game.st.Flg(1) = 42;
  viewer.Button(ViewerButton::Dump)->click();
  EXPECT_EQ(viewer.DumpText()->toPlainText().toStdString(), FlagDump(game.st));
  game.st.Flg(1) = 0;
  // Sixteen characters are the title's ten, the newline and the five of "1:42 ".
  EXPECT_EQ(viewer.DumpText()->toPlainText().toStdString().substr(0, 16), "--FLG-----\n1:42 ")
      << "the dump is a snapshot";

  auto seen = [&](int n) { return game.st.System.CgSeen[n - kCgFirst]; };
  viewer.Button(ViewerButton::MarkOdd)->click();  // 奇数セット
  EXPECT_EQ(seen(851), 1);
  EXPECT_EQ(seen(852), 0);
  EXPECT_EQ(seen(1099), 1);
  // The odd marks must survive this click, or the loop below would stop at the first odd picture.
  viewer.Button(ViewerButton::MarkEven)->click();  // 偶数セット
  for (int n = kCgFirst; n <= kCgLast; ++n) ASSERT_EQ(seen(n), 1) << n;
  viewer.Button(ViewerButton::ClearMarks)->click();  // クリア
  for (int n = kCgFirst; n <= kCgLast; ++n) ASSERT_EQ(seen(n), 0) << n;
}

TEST(FlagViewer, HasTheDesignedLayoutAndLiveLabels) {
  test::FakeHost host;
  Game game(host);
  FlagViewer viewer(game);
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral("ポルメア Ver.210418a"));
  EXPECT_EQ(viewer.size(), QSize(562, 160));
  EXPECT_EQ(viewer.pos(), QPoint(0, 0));
  EXPECT_TRUE(viewer.windowFlags() & Qt::WindowStaysOnTopHint);
  // Indexed by label number less one. The 0 only fills the place of label 9, which the loop skips,
  // so that label 10 reads ys[9], 136.
  const int ys[] = {8, 24, 40, 56, 72, 88, 104, 120, 0, 136};
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 10}) {
    EXPECT_EQ(viewer.Label(n)->geometry(), QRect(8, ys[n - 1], 52, 12)) << n;
    EXPECT_EQ(viewer.Label(n)->parentWidget()->objectName(), "LivePanel");
  }
  EXPECT_EQ(viewer.Label(9)->pos(), QPoint(192, 8));
  EXPECT_EQ(viewer.Label(11)->pos(), QPoint(448, 0));
  EXPECT_EQ(viewer.Label(12)->pos(), QPoint(496, 0));
  EXPECT_EQ(viewer.DumpText()->geometry(), QRect(80, 24, 481, 137));
  const QRect buttons[] = {{80, 0, 75, 25}, {232, 0, 65, 25}, {304, 0, 65, 25}, {376, 0, 65, 25}};
  const ViewerButton order[] = {ViewerButton::Dump, ViewerButton::MarkOdd, ViewerButton::MarkEven,
                                ViewerButton::ClearMarks};
  for (int b = 0; b < 4; ++b) EXPECT_EQ(viewer.Button(order[b])->geometry(), buttons[b]) << b;

  viewer.SetLabel(10, "TN:3011");
  viewer.SetLabel(11, "125");
  EXPECT_EQ(viewer.Label(10)->text(), QStringLiteral("TN:3011"));
  EXPECT_EQ(viewer.Label(11)->text(), QStringLiteral("125"));
  EXPECT_FALSE(viewer.isVisible()) << "labels change while the viewer is hidden";
}

}  // namespace
}  // namespace polmea
