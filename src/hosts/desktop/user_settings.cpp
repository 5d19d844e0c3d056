// SPDX-License-Identifier: GPL-3.0-or-later
#include "hosts/desktop/user_settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <vector>

#include "flow/player_settings.h"
#include "platform/files.h"

namespace polmea {

namespace {

// The scale is a matter of this screen, not of the game: it is kept for the
// user, not in the game's system file.
QSettings DesktopSettings() { return QSettings(QStringLiteral("polmea"), QStringLiteral("polmea")); }
constexpr const char* kScaleKey = "View/Scale";
constexpr const char* kSkipReadOnlyKey = "Skip/ReadTextOnly";

// A setting's key in the file: "volume music" as Player/volume-music.
// "Skip read text only" keeps the key it had before the other settings.
QString KeyOf(std::string name) {
  if (name == "skip-read-only") return QString::fromLatin1(kSkipReadOnlyKey);
  for (char& c : name)
    if (c == ' ') c = '-';
  return QStringLiteral("Player/") + QString::fromStdString(name);
}

// Splits the name at its first space and puts the value last: "volume music" with "50" gives
// volume, music, 50, while "skip-read-only" with "on" gives two words.
std::vector<std::string> Words(const std::string& name, const std::string& value) {
  std::vector<std::string> words;
  size_t space = name.find(' ');
  words.push_back(name.substr(0, space));
  if (space != std::string::npos) words.push_back(name.substr(space + 1));
  words.push_back(value);
  return words;
}

}  // namespace

// Starts from a default PlayerSettings and lays the stored values over it, one name from
// SettingValues at a time, so a key missing from the file keeps its default.
PlayerSettings StoredPlayerSettings() {
  QSettings file = DesktopSettings();
  PlayerSettings settings;
  for (const auto& [name, fallback] : SettingValues(settings)) {
    const QString key = KeyOf(name);
    if (!file.contains(key)) continue;
    std::string value = file.value(key).toString().toStdString();
    // Qt writes a bool as true/false.
    if (value == "true") value = "on";
    // These two spellings turn the stored bool of "skip-read-only" back into the on/off that
    // StorePlayerSettings compares with.
    if (value == "false") value = "off";
    SetSetting(settings, Words(name, value));
  }
  return settings;
}

void StorePlayerSettings(const PlayerSettings& settings) {
  QSettings file = DesktopSettings();
  for (const auto& [name, value] : SettingValues(settings)) {
    // Kept as a bool because SkipReadOnlySetting reads the same key with toBool, and Qt takes any
    // text but "0", "false" or an empty one for true: a stored "off" would read as on.
    if (name == "skip-read-only") file.setValue(KeyOf(name), value == "on");
    else file.setValue(KeyOf(name), QString::fromStdString(value));
  }
}

// 1 stands in for a missing key; text that is not a number comes back as 0, so the caller has to
// bound the result.
int RememberedScale() { return DesktopSettings().value(kScaleKey, 1).toInt(); }

void RememberScale(int scale) {
  QSettings settings = DesktopSettings();
  settings.setValue(kScaleKey, scale);
}

std::string StoredLanguage() {
  return DesktopSettings().value(QStringLiteral("lang"), QString()).toString().toStdString();
}

void StoreLanguage(const std::string& lang) {
  QSettings settings = DesktopSettings();
  // No language means no key at all, which StoredLanguage reads back as an empty string.
  if (lang.empty()) settings.remove(QStringLiteral("lang"));
  else settings.setValue(QStringLiteral("lang"), QString::fromStdString(lang));
}

bool SkipReadOnlySetting() { return DesktopSettings().value(kSkipReadOnlyKey, false).toBool(); }

void SetSkipReadOnlySetting(bool on) {
  QSettings settings = DesktopSettings();
  settings.setValue(kSkipReadOnlyKey, on);
}

std::string ReadMessagesFile(const std::string& gameDir) {
  // Per user under the XDG data folder, per game by its folder.
  std::error_code ec;
  // Made absolute and normal first, so that different spellings of a path agree: /games/x/../a and
  // /games/a give the same id. Links are not followed.
  const std::string folder = std::filesystem::absolute(gameDir, ec).lexically_normal().string();
  // Half of the even longer hash is enough for a file name: 16 hex digits, with no slash or other
  // character from the folder's path.
  const QByteArray id =
      QCryptographicHash::hash(QByteArray::fromStdString(folder), QCryptographicHash::Sha1).toHex().left(16);
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir(data).filePath(QStringLiteral("polmea/read/%1.txt").arg(QString::fromLatin1(id))).toStdString();
}

// Has to run before Add, which appends to the file_ set here. Numbers already in read_ stay there.
void ReadMessages::Load(const std::string& gameDir) {
  file_ = ReadMessagesFile(gameDir);
  std::error_code ec;
  // A failure lands in ec and is passed over; the stream below then finds no file and nothing is
  // read.
  std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
  std::ifstream in(file_);
  // Numbers are separated by white space, as Add writes them one a line. Reading stops at the end
  // or at the first text that is not an int32_t.
  for (int32_t n = 0; in >> n;) read_.insert(n);
}

bool ReadMessages::Add(int32_t number) {
  // A number already in the set returns before the append, so repeats do not lengthen the file.
  if (!read_.insert(number).second) return false;
  (void)AppendToFile(file_, std::to_string(number) + "\n");
  // The answer rests on the set alone: when the append fails, the number still counts as read
  // until the program ends.
  return true;
}

}  // namespace polmea
