// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's settings dialog, beside the game's own options: text speed,
// auto-forward and its delay, the four volumes, "skip read text only" and
// the confirmations. Every change is handed on at once as the words of a
// `setting` event, so that it takes effect while the dialog is open.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "core/player_settings.h"

class QCheckBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

namespace polmea {

class SettingsDialog : public QDialog {
 public:
  using Change = std::function<void(const std::vector<std::string>&)>;
  SettingsDialog(Change change, QWidget* parent = nullptr);

  // Shows the dialog modally with `settings` in its controls.
  void Edit(const PlayerSettings& settings);
  // The controls hold `settings` (no change is handed on).
  void Load(const PlayerSettings& settings);

  enum Volume { Music, Effects, Voices, All, kVolumes };
  QSlider* TextSpeed() const { return textSpeed_; }
  QCheckBox* AutoForward() const { return autoForward_; }
  QSpinBox* AutoForwardDelay() const { return delay_; }
  QSlider* VolumeSlider(Volume v) const { return volumes_[v]; }
  QCheckBox* SkipReadOnly() const { return skipReadOnly_; }
  QCheckBox* Confirm() const { return confirm_; }
  QCheckBox* SpeechBox() const { return speech_; }
  QCheckBox* SpeechVoicedBox() const { return speechVoiced_; }
  QPushButton* CloseButton() const { return close_; }

 private:
  QSlider* AddSlider(QFormLayout* form, const QString& name, int lo, int hi, const char* setting,
                     const char* channel);
  void Changed(std::vector<std::string> words);

  Change change_;
  bool loading_ = false;
  QSlider* textSpeed_;
  QCheckBox* autoForward_;
  QSpinBox* delay_;
  QSlider* volumes_[kVolumes];
  QCheckBox* skipReadOnly_;
  QCheckBox* confirm_;
  QCheckBox* speech_;
  QCheckBox* speechVoiced_;
  QPushButton* close_;
};

}  // namespace polmea
