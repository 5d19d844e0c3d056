// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/options_dialog.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "hosts/desktop/fonts.h"
#include "hosts/desktop/confirm_dialog.h"

namespace polmea {

namespace {

// Builds a fixed-size modal dialog in which each box edits one bool of OptionSettings through a
// pair of radio buttons. One table drives it: the constructor, SetTexts, LoadButtons and Edit walk
// its rows by the same index, so row b, boxes_[b], first_[b] and second_[b] belong together. Edit
// fills the buttons from the settings, runs the dialog and writes back only after OK.
struct BoxDesign {
  const char* name;
  const char* caption;
  int x, y;
  const char* firstName;
  const char* firstCaption;
  const char* secondName;
  const char* secondCaption;
  // The bool this box edits: true checks the first button, false the second.
  bool OptionSettings::*option;
};

// Rows must stay in the order of enum Box, which indexes the same arrays: Full is 2, so the third
// row holds FullScreenOn, although its object name is GroupBox1.
constexpr BoxDesign kBoxDesign[OptionsDialog::kBoxes] = {
    {"GroupBox2", "メッセージ速度", 9, 8, "RB11", "普通", "RB12", "速い", &OptionSettings::MsgSpeedNormal},
    {"GroupBox3", "画面演出", 9, 56, "RB21", "あり", "RB22", "なし", &OptionSettings::EffectOn},
    {"GroupBox1", "全画面表示", 9, 104, "RB51", "ON", "RB52", "OFF", &OptionSettings::FullScreenOn},
    {"GroupBox4", "ボイス", 185, 8, "RB31", "あり", "RB32", "なし", &OptionSettings::VoiceOn},
    {"GroupBox5", "ＢＧＭ", 185, 56, "RB41", "あり", "RB42", "なし", &OptionSettings::BgmOn},
    {"GroupBox6", "効果音", 185, 104, "RB61", "あり", "RB62", "なし", &OptionSettings::SeOn},
};

}  // namespace

OptionsDialog::OptionsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("OptionsDialog");
  setWindowTitle(QStringLiteral("オプション"));
  setFont(GameFont(kPGothic, 12));
  setFixedSize(360, 185);
  for (int b = 0; b < kBoxes; ++b) {
    const BoxDesign& d = kBoxDesign[b];
    boxes_[b] = new QGroupBox(QString::fromUtf8(d.caption), this);
    boxes_[b]->setObjectName(d.name);
    boxes_[b]->setGeometry(d.x, d.y, 165, 41);
    // The two buttons of a box share it as parent, which makes them exclude
    // each other.
    first_[b] = new QRadioButton(QString::fromUtf8(d.firstCaption), boxes_[b]);
    first_[b]->setObjectName(d.firstName);
    first_[b]->setGeometry(8, 16, 48, 17);
    second_[b] = new QRadioButton(QString::fromUtf8(d.secondCaption), boxes_[b]);
    second_[b]->setObjectName(d.secondName);
    second_[b]->setGeometry(96, 16, 48, 17);
  }
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName("OkButton");
  ok_->setGeometry(184, 152, 75, 25);
  cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  cancel_->setObjectName("CancelButton");
  cancel_->setGeometry(272, 152, 75, 25);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void OptionsDialog::SetTexts(const std::function<std::string(std::string_view)>& text) {
  auto q = [&](const std::string& id) { return QString::fromStdString(text(id)); };
  setWindowTitle(q("options title"));
  for (int b = 0; b < kBoxes; ++b) {
    const BoxDesign& d = kBoxDesign[b];
    // The object name is part of the text id, so row 0 asks for "options GroupBox2"; renaming it
    // in the table changes the id too.
    boxes_[b]->setTitle(q(std::string("options ") + d.name));
    // Skipped only after setTitle, so this box's title still follows `text`.
    if (d.option == &OptionSettings::FullScreenOn) continue;
    const bool speed = d.option == &OptionSettings::MsgSpeedNormal;
    // The speed box has ids of its own, such as "options RB11"; the others share "options on" and
    // "options off".
    first_[b]->setText(q(speed ? std::string("options ") + d.firstName : "options on"));
    second_[b]->setText(q(speed ? std::string("options ") + d.secondName : "options off"));
  }
  cancel_->setText(q("options cancel"));
}

void OptionsDialog::LoadButtons(const OptionSettings& settings) {
  for (int b = 0; b < kBoxes; ++b) {
    bool on = settings.*kBoxDesign[b].option;
    // Qt ignores unchecking the checked button of an exclusive pair, so for false it is the next
    // call that clears the first button.
    first_[b]->setChecked(on);
    second_[b]->setChecked(!on);
  }
}

bool OptionsDialog::Edit(OptionSettings& settings) {
  // Reloaded on every call, so choices left from a cancelled round do not reappear.
  LoadButtons(settings);
  CentreOnScreen(this);
  if (exec() != QDialog::Accepted) return false;
  // The pair is exclusive, so the first button alone gives the value.
  for (int b = 0; b < kBoxes; ++b) settings.*kBoxDesign[b].option = first_[b]->isChecked();
  return true;
}

}  // namespace polmea
