// SPDX-License-Identifier: GPL-3.0-or-later
// Voices of the story's spoken lines. espeak-ng reads the kana of each line in
// the speaker's voice; without it, a tone pattern with one tone per kana in
// the speaker's pitch stands in, so every voiced message still plays a sound.

#include <QFile>
#include <QProcess>
#include <QString>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>

#include "audio.h"

namespace demo {

namespace {

struct Speaker {
  const char* name;
  const char* espeakVoice;
  int pitch, speed;  // espeak-ng -p and -s
  double toneHz;     // the tone pattern's pitch
};
constexpr Speaker kSpeakers[] = {
    {"mina", "ja+f2", 72, 165, 560},
    {"sora", "ja+f4", 48, 140, 430},
};

const Speaker* FindSpeaker(const std::string& name) {
  for (const Speaker& s : kSpeakers)
    if (name == s.name) return &s;
  return nullptr;
}

bool Pause(char32_t c) {
  return c == U'、' || c == U'。' || c == U'！' || c == U'？' || c == U'…' || c == U'!' || c == U'?' || c == U' ';
}

std::vector<float> TonePattern(const std::u32string& text, const Speaker& who) {
  const double rate = kEffectRate;
  std::vector<float> out;
  auto silence = [&](double s) { out.insert(out.end(), static_cast<size_t>(s * rate), 0.0f); };
  silence(0.05);
  int syllable = 0;
  for (char32_t c : text) {
    if (Pause(c)) {
      silence(0.18);
      continue;
    }
    if (c == U'っ' || c == U'ッ') {
      silence(0.08);
      continue;
    }
    // A long vowel mark stretches the previous tone; otherwise one tone a kana,
    // rising and falling a little like a phrase does.
    double len = c == U'ー' ? 0.1 : 0.11;
    double f = who.toneHz * (1 + 0.06 * std::sin(syllable * 1.7));
    ++syllable;
    size_t n = static_cast<size_t>(len * rate);
    for (size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / rate;
      double env = std::min({1.0, t / 0.012, (len - t) / 0.02});
      out.push_back(static_cast<float>(0.45 * env *
                                       (std::sin(2 * std::numbers::pi * f * t) +
                                        0.25 * std::sin(4 * std::numbers::pi * f * t))));
    }
    silence(0.025);
  }
  silence(0.1);
  return out;
}

bool Speak(const std::string& espeak, const Speaker& who, const QString& text, const std::string& path) {
  QProcess p;
  p.start(QString::fromStdString(espeak),
          {"-v", who.espeakVoice, "-p", QString::number(who.pitch), "-s", QString::number(who.speed), "-w",
           QString::fromStdString(path), text});
  if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
  return QFile(QString::fromStdString(path)).size() > 1000;
}

}  // namespace

bool AddVoices(const std::string& voiceDir, const std::string& list, const std::string& espeak, VoiceReport& report,
               std::string& error) {
  std::ifstream in(list);
  if (!in) {
    error = "cannot read " + list;
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    int message = 0;
    std::string speaker, kana;
    words >> message >> speaker;
    std::getline(words >> std::ws, kana);
    const Speaker* who = FindSpeaker(speaker);
    if (message <= 0 || message >= 5000 || !who || kana.empty()) {
      error = list + " line " + std::to_string(number) + ": expected NUMBER SPEAKER KANA with a known speaker";
      return false;
    }
    char name[32];
    std::snprintf(name, sizeof name, "/V%05d.wav", message);
    std::string path = voiceDir + name;
    QString text = QString::fromStdString(kana);
    if (!espeak.empty() && Speak(espeak, *who, text, path)) {
      ++report.spoken;
      continue;
    }
    if (!espeak.empty())
      std::fprintf(stderr, "polmea-demo-gen: espeak-ng could not speak message %d; using a tone pattern\n", message);
    if (!WriteWav(path, TonePattern(text.toStdU32String(), *who), kEffectRate, error)) return false;
    ++report.toned;
  }
  return true;
}

}  // namespace demo
