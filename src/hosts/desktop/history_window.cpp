// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/history_window.h"

#include <QCursor>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "hosts/desktop/confirm_dialog.h"
#include "hosts/desktop/fonts.h"
#include "hosts/desktop/program_texts.h"

namespace polmea {

namespace {

// Where a line keeps its message number; -1 for a line without a voice.
constexpr int kVoiceRole = Qt::UserRole + 1;

// The message's pieces are joined with nothing between them, leaving the line breaks to the list's
// word wrap. Speaker A with pieces "x" and "y" gives 【A】xy.
QString LineText(const HistoryLine& line) {
  QString said;
  for (const std::string& l : line.lines) said += QString::fromStdString(l);
  if (line.speaker.empty()) return said;
  // Both values go into one arg() call, so a "%2" inside a speaker's name is not taken for a place
  // to fill.
  return QStringLiteral("【%1】%2").arg(QString::fromStdString(line.speaker), said);
}

}  // namespace

// playVoice may be empty; clicks then play nothing. The list and the button are made without a
// parent, and the layout gives them to the dialog.
HistoryWindow::HistoryWindow(std::function<void(int32_t)> playVoice, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      playVoice_(std::move(playVoice)) {
  setObjectName("HistoryWindow");
  setWindowTitle(Texts::tr("History"));
  setAccessibleName(Texts::tr("History"));
  setFont(GameFont(kPGothic, 14));
  list_ = new QListWidget;
  list_->setObjectName("HistoryList");
  list_->setAccessibleName(Texts::tr("Messages read so far"));
  list_->setWordWrap(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  close_ = new QPushButton(Texts::tr("Close"));
  close_->setObjectName("CloseButton");
  close_->setAccessibleName(Texts::tr("Close"));
  // Return in the list is passed on to the dialog after activating the line; an auto-default Close
  // button would then be pressed and shut the window.
  close_->setAutoDefault(false);
  auto* all = new QVBoxLayout(this);
  all->addWidget(list_, 1);
  all->addWidget(close_, 0, Qt::AlignRight);
  resize(600, 420);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  // A click, or Return on the line the keys chose.
  auto play = [this](QListWidgetItem* item) {
    const int number = item ? item->data(kVoiceRole).toInt() : -1;
    // Zero counts as a message number; only negative ones are silent.
    if (number >= 0 && playVoice_) playVoice_(number);
  };
  connect(list_, &QListWidget::itemClicked, this, play);
  connect(list_, &QListWidget::itemActivated, this, play);
  // The viewport gets the mouse and wheel events over the list before the dialog does, so they
  // have to be caught there.
  list_->viewport()->installEventFilter(this);
}

// A list short enough to need no scrolling has value and maximum both 0, so the first downward
// turn already counts as past the end.
bool HistoryWindow::PastNewest(const QWheelEvent& event) const {
  const QScrollBar* bar = list_->verticalScrollBar();
  return event.angleDelta().y() < 0 && bar->value() >= bar->maximum();
}

bool HistoryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport()) {
    if (event->type() == QEvent::Wheel && PastNewest(*static_cast<QWheelEvent*>(event))) {
      accept();
      return true;
    }
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      reject();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Takes the right clicks that land outside the list, such as on the dialog's margins; eventFilter
// has those over the list.
void HistoryWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) reject();
  else QDialog::mousePressEvent(event);
}

void HistoryWindow::wheelEvent(QWheelEvent* event) {
  if (PastNewest(*event)) accept();
  else QDialog::wheelEvent(event);
}

void HistoryWindow::Fill(const std::vector<HistoryLine>& lines) {
  list_->clear();
  for (const HistoryLine& line : lines) {
    auto* item = new QListWidgetItem(LineText(line), list_);
    const bool voiced = !line.voiceFile.empty();
    // Each item carries its own number or -1, so the play handler needs nothing from `lines` after
    // this returns.
    item->setData(kVoiceRole, voiced ? line.number : -1);
    if (voiced) item->setToolTip(Texts::tr("Click to hear the voice again"));
  }
  // Choosing the newest line lets Return replay its voice at once and the arrow keys start from
  // there. An empty list has no row to choose.
  if (list_->count() > 0) list_->setCurrentRow(list_->count() - 1);
  list_->scrollToBottom();
}

void HistoryWindow::PlaceUnderPointer() {
  const QWidget* game = parentWidget();
  if (!game || !game->isVisible()) {
    CentreOnScreen(this);
    return;
  }
  // While the history is open the game's window is blocked and its wheel
  // goes nowhere: the history opens round the pointer, inside the game's
  // window, so that the wheel that opened it can scroll it and close it.
  const QRect area(game->mapToGlobal(QPoint(0, 0)), game->size());
  const QPoint pointer = area.contains(QCursor::pos()) ? QCursor::pos() : area.center();
  QRect r(QPoint(0, 0), size());
  r.moveCenter(pointer);
  // QRect's right() is the last pixel inside, hence the + 1. With an area from 100 to 899 and a
  // width of 600, left is held between 100 and 300, so a pointer at 880 gives 300. The max keeps
  // the upper bound from falling below the lower one when the dialog is larger than the game's
  // window; it then sits at the left edge.
  r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() + 1 - r.width())));
  r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() + 1 - r.height())));
  move(r.topLeft());
}

void HistoryWindow::Show(const std::vector<HistoryLine>& lines) {
  Fill(lines);
  PlaceUnderPointer();
  list_->setFocus();
  // Blocks until the dialog is closed. The result is dropped, so accept and reject come to the
  // same here.
  exec();
}

}  // namespace polmea
