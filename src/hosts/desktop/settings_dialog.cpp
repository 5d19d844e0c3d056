// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/settings_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "hosts/desktop/confirm_dialog.h"
#include "hosts/desktop/fonts.h"
#include "hosts/desktop/program_texts.h"

namespace polmea {

namespace {

std::string OnOff(bool on) { return on ? "on" : "off"; }

// The box has no parent yet. The form keeps it, and it becomes a child of the dialog, which then
// owns it, once the constructor puts the form into the dialog's own layout.
QCheckBox* AddCheck(QFormLayout* form, const QString& name, const char* objectName) {
  auto* box = new QCheckBox(name);
  box->setObjectName(objectName);
  box->setAccessibleName(name);
  form->addRow(box);
  return box;
}

}  // namespace

// Serves both kinds of slider: with a null `channel` the setting has one value, otherwise
// `channel` picks which of several. Both pointers are captured as they are, not copied, so they
// must outlive the dialog, as string literals do.
QSlider* SettingsDialog::AddSlider(QFormLayout* form, const QString& name, int lo, int hi, const char* setting,
                                   const char* channel) {
  auto* slider = new QSlider(Qt::Horizontal);
  // The volume sliders all share the setting "volume", so the channel is what tells their object
  // names apart.
  slider->setObjectName(QString::fromLatin1(channel ? channel : setting));
  slider->setRange(lo, hi);
  slider->setAccessibleName(name);
  auto* value = new QLabel;
  value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("1000%")));
  auto* row = new QHBoxLayout;
  row->addWidget(slider, 1);
  row->addWidget(value);
  auto* label = new QLabel(name);
  // The row's field is a layout, for which the form sets no buddy by itself.
  label->setBuddy(slider);
  form->addRow(label, row);
  const bool percent = std::string(setting) == "textspeed";
  // Text speed 150 shows "150%" and passes on {"textspeed", "150"}; music at 70 shows "70" and
  // passes on {"volume", "music", "70"}. The label is set outside the check in Changed, so it also
  // follows values set by Load.
  connect(slider, &QSlider::valueChanged, this, [=, this](int v) {
    value->setText(percent ? QStringLiteral("%1%").arg(v) : QString::number(v));
    std::vector<std::string> words{setting};
    if (channel) words.emplace_back(channel);
    words.push_back(std::to_string(v));
    Changed(std::move(words));
  });
  return slider;
}

SettingsDialog::SettingsDialog(Change change, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      change_(std::move(change)) {
  setObjectName("SettingsDialog");
  setWindowTitle(Texts::tr("Settings"));
  setAccessibleName(Texts::tr("Settings"));
  setFont(GameFont(kPGothic, 12));
  auto* form = new QFormLayout;
  textSpeed_ = AddSlider(form, Texts::tr("Text speed"), 10, 1000, "textspeed", nullptr);
  textSpeed_->setPageStep(50);
  autoForward_ = AddCheck(form, Texts::tr("Auto-forward"), "autoforward");
  connect(autoForward_, &QCheckBox::toggled, this,
          [this](bool on) { Changed({"autoforward", OnOff(on)}); });
  delay_ = new QSpinBox;
  delay_->setObjectName("autoforward-delay");
  // Set before any value is loaded, since a spin box stops at 99 by default and would cut a longer
  // delay down to that.
  delay_->setRange(0, 60000);
  delay_->setSingleStep(100);
  delay_->setSuffix(QStringLiteral(" ms"));
  delay_->setAccessibleName(Texts::tr("Auto-forward delay"));
  form->addRow(Texts::tr("Auto-forward delay"), delay_);
  // Fires on each keystroke too: typing 1500 hands on 1, 15, 150 and then 1500.
  connect(delay_, &QSpinBox::valueChanged, this,
          [this](int v) { Changed({"autoforward-delay", std::to_string(v)}); });
  // The order here, in `channels` and in Load's `levels` must match the Volume enum, which indexes
  // `volumes_`.
  const QString names[kVolumes] = {Texts::tr("Music volume"), Texts::tr("Effects volume"),
                                   Texts::tr("Voices volume"), Texts::tr("Volume of all")};
  const char* channels[kVolumes] = {"music", "effects", "voices", "all"};
  for (int v = 0; v < kVolumes; ++v) volumes_[v] = AddSlider(form, names[v], 0, 100, "volume", channels[v]);
  skipReadOnly_ = AddCheck(form, Texts::tr("Skip read text only"), "skip-read-only");
  connect(skipReadOnly_, &QCheckBox::toggled, this,
          [this](bool on) { Changed({"skip-read-only", OnOff(on)}); });
  confirm_ = AddCheck(form, Texts::tr("Ask before overwriting or loading a save"), "confirm");
  connect(confirm_, &QCheckBox::toggled, this, [this](bool on) { Changed({"confirm", OnOff(on)}); });
  speech_ = AddCheck(form, Texts::tr("Read the screen aloud (V)"), "speech");
  connect(speech_, &QCheckBox::toggled, this, [this](bool on) { Changed({"speech", OnOff(on)}); });
  speechVoiced_ = AddCheck(form, Texts::tr("Read voiced lines aloud too"), "speech-voiced");
  connect(speechVoiced_, &QCheckBox::toggled, this, [this](bool on) { Changed({"speech-voiced", OnOff(on)}); });

  close_ = new QPushButton(Texts::tr("Close"));
  close_->setObjectName("CloseButton");
  close_->setAccessibleName(Texts::tr("Close"));
  // Closing has nothing to save or undo, because each change was handed on when it was made.
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addWidget(close_, 0, Qt::AlignRight);
}

// The one way out for all controls; silent during Load, or when no callback was given.
void SettingsDialog::Changed(std::vector<std::string> words) {
  if (!loading_ && change_) change_(words);
}

// Setting a control emits its signal before the call returns, so the flag covers all of them.
// Values beyond a control's range are clamped without being reported: a text speed of 5 shows as
// 10.
void SettingsDialog::Load(const PlayerSettings& s) {
  loading_ = true;
  textSpeed_->setValue(s.textSpeedPercent);
  autoForward_->setChecked(s.autoForward);
  delay_->setValue(s.autoForwardDelayMs);
  const int levels[kVolumes] = {s.volumeMusic, s.volumeEffects, s.volumeVoices, s.volumeAll};
  for (int v = 0; v < kVolumes; ++v) volumes_[v]->setValue(levels[v]);
  skipReadOnly_->setChecked(s.skipReadOnly);
  confirm_->setChecked(s.confirm);
  speech_->setChecked(s.speech);
  speechVoiced_->setChecked(s.speechVoiced);
  loading_ = false;
}

// Blocks in exec until the dialog closes, while changes keep reaching the callback. The size is
// settled before centring.
void SettingsDialog::Edit(const PlayerSettings& settings) {
  Load(settings);
  adjustSize();
  CentreOnScreen(this);
  textSpeed_->setFocus();
  exec();
}

}  // namespace polmea
