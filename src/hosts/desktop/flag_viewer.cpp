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

// Builds a small debugging window over the running game's state. The constructor makes the labels,
// the text box and the buttons once; after that SetLabel changes labels by number, while the
// buttons work straight on game_.st when clicked. labels_ and texts_ run in parallel, label n in
// slot n - 1, and texts_ remembers the text last shown so that a repeated write costs one
// comparison. The dump button turns the state into text through FlagDump, and the three mark
// buttons change the picture marks through MarkCgSeen.
template <typename Get>
void DumpLines(std::string& out, int count, int perLine, Get value) {
  for (int first = 1; first <= count; first += perLine) {
    // Only the start of a line is tested against count, so a line is filled to perLine entries: a
    // count of 10 with 8 per line would ask for values up to 16. The getter must accept numbers up
    // to that rounded-up end.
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
  // Numbering starts at 1 here as for the flags, so MsgLog[0] is not part of the dump.
  DumpLines(out, kMsgLogSize, 5, [&](int i) { return s.MsgLog[static_cast<size_t>(i)]; });
  out += "Pos:=" + std::to_string(s.MsgLogPos);
  return out;
}

// Setting adds to the marks already there: SetOdd leaves the even pictures as they were, so SetOdd
// followed by SetEven marks the whole range. Only Clear takes marks away.
void MarkCgSeen(GameState& s, CgMarks what) {
  for (int n = kCgFirst; n <= kCgLast; ++n) {
    uint8_t& mark = s.System.CgSeen[n - kCgFirst];
    if (what == CgMarks::Clear) mark = 0;
    // Odd and even go by the picture's number, not its slot. With the first picture at 851, slot 0
    // is an odd picture.
    if (what == CgMarks::SetOdd && n % 2 == 1) mark = 1;
    if (what == CgMarks::SetEven && n % 2 == 0) mark = 1;
  }
}

// Keeps a reference to the game, which must outlive the window. The widgets made here and in the
// two Build methods have Qt parents, which delete them.
FlagViewer::FlagViewer(Game& game, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      game_(game) {
  setObjectName("FlagViewer");
  setWindowTitle(QStringLiteral("ポルメア Ver.210418a"));
  setFont(GameFont(kPGothic, 12));
  setFixedSize(562, 160);
  move(0, 0);

  auto* panel = new QFrame(this);
  panel->setObjectName("LivePanel");
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(0, 0, 80, 160);
  BuildLabels(panel);

  dump_ = new QPlainTextEdit(this);
  dump_->setObjectName("FlagDump");
  // Starts where the 80-pixel panel ends. Its top row, 24, is also the last row of the
  // 25-pixel-high buttons; they are made later and so lie above it.
  dump_->setGeometry(80, 24, 481, 137);
  dump_->setFont(GameFont(kGothic, 15, true));
  BuildButtons();
}

// Fills each slot of labels_, nine from the panel and three from the top row, before the closing
// loop reads them back.
void FlagViewer::BuildLabels(QWidget* panel) {
  // The script's labels and the task, one under another in the panel.
  constexpr ViewerLabel kPanelLabels[] = {ViewerLabel::ScriptPos, ViewerLabel::Command, ViewerLabel::Param1,
                                          ViewerLabel::Param2,    ViewerLabel::Param3,  ViewerLabel::Param4,
                                          ViewerLabel::Param5,    ViewerLabel::Param6,  ViewerLabel::Task};
  QFont live = GameFont(kGothic, 12, true);
  for (int k = 0; k < 9; ++k) {
    auto* l = new QLabel(QStringLiteral("　　　　"), panel);
    // Rows are 16 pixels apart: the ninth label, k = 8, starts at 136 and ends at 148, inside the
    // panel's 160.
    l->setGeometry(8, 8 + 16 * k, 52, 12);
    l->setFont(live);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0xC0, 0xC0, 0xC0));
    l->setPalette(p);
    labels_[static_cast<int>(kPanelLabels[k]) - 1] = l;
  }
  // The selection, the music position and the message wait along the top;
  // the last two show placeholder texts until the first tick writes them.
  struct Free {
    ViewerLabel label;
    int x, y;
    const char* text;
  };
  for (Free f : {Free{ViewerLabel::Selection, 192, 8, " "}, Free{ViewerLabel::MusicPosition, 448, 0, "Label11"},
                 Free{ViewerLabel::MessageWait, 496, 0, "Label12"}}) {
    auto* l = new QLabel(QString::fromUtf8(f.text), this);
    l->move(f.x, f.y);
    l->adjustSize();
    labels_[static_cast<int>(f.label) - 1] = l;
  }
  // Ordered by label number, not by place in the window: the task label is ninth in the panel, but
  // its name is the tenth here.
  constexpr const char* kLabelNames[kViewerLabelCount] = {
      "ScriptPosLabel", "CommandLabel", "Param1Label", "Param2Label",        "Param3Label",      "Param4Label",
      "Param5Label",    "Param6Label",  "SelectionLabel", "TaskLabel", "MusicPositionLabel", "MessageWaitLabel"};
  for (int i = 0; i < kViewerLabelCount; ++i) {
    labels_[i]->setObjectName(kLabelNames[i]);
    // Starts the remembered texts from what the labels really show, so that SetLabel's first
    // comparison is already right.
    texts_[i] = labels_[i]->text().toStdString();
  }
}

void FlagViewer::BuildButtons() {
  struct ButtonDesign {
    const char* name;
    const char* text;
    int x, w;
  };
  // The order must follow ViewerButton, since Button() uses the enum value as the index into
  // buttons_.
  constexpr ButtonDesign kButtons[4] = {{"DumpButton", "フラグ値取得", 80, 75},
                                        {"MarkOddButton", "奇数セット", 232, 65},
                                        {"MarkEvenButton", "偶数セット", 304, 65},
                                        {"ClearMarksButton", "クリア", 376, 65}};
  for (int i = 0; i < 4; ++i) {
    buttons_[i] = new QPushButton(QString::fromUtf8(kButtons[i].text), this);
    buttons_[i]->setObjectName(kButtons[i].name);
    buttons_[i]->setGeometry(kButtons[i].x, 0, kButtons[i].w, 25);
  }
  // The state is read at the moment of the click, so the text stays as it was until the button is
  // pressed again.
  connect(Button(ViewerButton::Dump), &QPushButton::clicked, this,
          [this] { dump_->setPlainText(QString::fromStdString(FlagDump(game_.st))); });
  connect(Button(ViewerButton::MarkOdd), &QPushButton::clicked, this,
          [this] { MarkCgSeen(game_.st, CgMarks::SetOdd); });
  connect(Button(ViewerButton::MarkEven), &QPushButton::clicked, this,
          [this] { MarkCgSeen(game_.st, CgMarks::SetEven); });
  connect(Button(ViewerButton::ClearMarks), &QPushButton::clicked, this,
          [this] { MarkCgSeen(game_.st, CgMarks::Clear); });
}

QLabel* FlagViewer::Label(int number) const {
  return number >= 1 && number <= kViewerLabelCount ? labels_[number - 1] : nullptr;
}

// Label texts should change through here: text set directly on a QLabel would leave texts_ behind,
// and a later write could be dropped as a repeat.
void FlagViewer::SetLabel(int number, const std::string& text) {
  if (number < 1 || number > kViewerLabelCount) return;
  // The interpreter writes these for every command; most writes repeat the
  // text already shown.
  std::string& shown = texts_[number - 1];
  if (shown == text) return;
  shown = text;
  QLabel* l = labels_[number - 1];
  l->setText(QString::fromStdString(text));
  // The labels along the top grow with their text.
  if (l->parentWidget() == this) l->adjustSize();
}

}  // namespace polmea
