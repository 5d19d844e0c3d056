// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/flag_viewer.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/game.h"
#include "hosts/desktop/fonts.h"

namespace polmea {

namespace {

template <typename Get>
void DumpLines(std::string& out, int count, int perLine, Get value) {
  for (int first = 1; first <= count; first += perLine) {
    for (int i = first; i < first + perLine; ++i) out += std::to_string(i) + ":" + std::to_string(value(i)) + " ";
    out += "\n";
  }
}

}  // namespace

std::string FlagDump(const GameState& s) {
  std::string out = "--FLG-----\n";
  DumpLines(out, kFlagCount, 8, [&](int i) { return s.Flg(i); });
  out += "\n--SystemFLG-----\n";
  DumpLines(out, kFlagCount, 8, [&](int i) { return s.SystemFlg(i); });
  out += "\n--MessageLog-----\n";
  DumpLines(out, kMsgLogSize, 5, [&](int i) { return s.MsgLog[static_cast<size_t>(i)]; });
  out += "Pos:=" + std::to_string(s.MsgLogPos);
  return out;
}

void MarkCgSeen(GameState& s, CgMarks what) {
  for (int n = kCgFirst; n <= kCgLast; ++n) {
    uint8_t& mark = s.System.CgSeen[n - kCgFirst];
    if (what == CgMarks::Clear) mark = 0;
    if (what == CgMarks::SetOdd && n % 2 == 1) mark = 1;
    if (what == CgMarks::SetEven && n % 2 == 0) mark = 1;
  }
}

FlagViewer::FlagViewer(Game& game, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      game_(game) {
  setObjectName("FlagViewer");  // TForm2
  setWindowTitle(QStringLiteral("ポルメア Ver.210418a"));
  setFont(GameFont(kPGothic, 12));
  setFixedSize(562, 160);
  move(0, 0);

  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(0, 0, 80, 160);

  // Label1 .. Label8 and Label10, one under another in the panel.
  constexpr int kPanelLabels[] = {1, 2, 3, 4, 5, 6, 7, 8, 10};
  QFont live = GameFont(kGothic, 12, true);
  for (int k = 0; k < 9; ++k) {
    auto* l = new QLabel(QStringLiteral("　　　　"), panel);
    l->setGeometry(8, 8 + 16 * k, 52, 12);
    l->setFont(live);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
    l->setPalette(p);
    labels_[kPanelLabels[k] - 1] = l;
  }
  struct Free {
    int number, x, y;
    const char* text;
  };
  for (Free f : {Free{9, 192, 8, " "}, Free{11, 448, 0, "Label11"}, Free{12, 496, 0, "Label12"}}) {
    auto* l = new QLabel(QString::fromUtf8(f.text), this);
    l->move(f.x, f.y);
    l->adjustSize();
    labels_[f.number - 1] = l;
  }
  for (int i = 0; i < 12; ++i) {
    labels_[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    texts_[i] = labels_[i]->text().toStdString();
  }

  richEdit1_ = new QPlainTextEdit(this);
  richEdit1_->setObjectName("RichEdit1");
  richEdit1_->setGeometry(80, 24, 481, 137);
  richEdit1_->setFont(GameFont(kGothic, 15, true));

  struct ButtonDesign {
    const char* text;
    int x, w;
  };
  constexpr ButtonDesign kButtons[4] = {{"フラグ値取得", 80, 75}, {"奇数セット", 232, 65}, {"偶数セット", 304, 65}, {"クリア", 376, 65}};
  for (int i = 0; i < 4; ++i) {
    buttons_[i] = new QPushButton(QString::fromUtf8(kButtons[i].text), this);
    buttons_[i]->setObjectName(QStringLiteral("Button%1").arg(i + 1));
    buttons_[i]->setGeometry(kButtons[i].x, 0, kButtons[i].w, 25);
  }
  connect(buttons_[0], &QPushButton::clicked, this,
          [this] { richEdit1_->setPlainText(QString::fromStdString(FlagDump(game_.st))); });
  connect(buttons_[1], &QPushButton::clicked, this, [this] { MarkCgSeen(game_.st, CgMarks::SetOdd); });
  connect(buttons_[2], &QPushButton::clicked, this, [this] { MarkCgSeen(game_.st, CgMarks::SetEven); });
  connect(buttons_[3], &QPushButton::clicked, this, [this] { MarkCgSeen(game_.st, CgMarks::Clear); });
}

QLabel* FlagViewer::Label(int number) const {
  return number >= 1 && number <= 12 ? labels_[number - 1] : nullptr;
}

void FlagViewer::SetLabel(int number, const std::string& text) {
  if (number < 1 || number > 12) return;
  // The interpreter writes these for every command; most writes repeat the
  // text already shown.
  std::string& shown = texts_[number - 1];
  if (shown == text) return;
  shown = text;
  QLabel* l = labels_[number - 1];
  l->setText(QString::fromStdString(text));
  if (number == 9 || number == 11 || number == 12) l->adjustSize();
}

}  // namespace polmea
