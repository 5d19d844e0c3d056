#include "hosts/desktop/user_settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>

namespace polmea {

namespace {

// The scale is a matter of this screen, not of the game: it is kept for the
// user, not in the game's system file.
QSettings DesktopSettings() { return QSettings(QStringLiteral("polmea"), QStringLiteral("polmea")); }
constexpr const char* kScaleKey = "View/Scale";
constexpr const char* kSkipReadOnlyKey = "Skip/ReadTextOnly";

}  // namespace

int RememberedScale() { return DesktopSettings().value(kScaleKey, 1).toInt(); }

void RememberScale(int scale) {
  QSettings settings = DesktopSettings();
  settings.setValue(kScaleKey, scale);
}

bool SkipReadOnlySetting() { return DesktopSettings().value(kSkipReadOnlyKey, false).toBool(); }

void SetSkipReadOnlySetting(bool on) {
  QSettings settings = DesktopSettings();
  settings.setValue(kSkipReadOnlyKey, on);
}

std::string ReadMessagesFile(const std::string& gameDir) {
  // Per user under the XDG data folder, per game by its folder.
  std::error_code ec;
  const std::string folder = std::filesystem::absolute(gameDir, ec).lexically_normal().string();
  const QByteArray id =
      QCryptographicHash::hash(QByteArray::fromStdString(folder), QCryptographicHash::Sha1).toHex().left(16);
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir(data).filePath(QStringLiteral("polmea/read/%1.txt").arg(QString::fromLatin1(id))).toStdString();
}

void ReadMessages::Load(const std::string& gameDir) {
  file_ = ReadMessagesFile(gameDir);
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ec);
  std::ifstream in(file_);
  for (int32_t n = 0; in >> n;) read_.insert(n);
}

bool ReadMessages::Add(int32_t number) {
  if (!read_.insert(number).second) return false;
  std::ofstream(file_, std::ios::app) << number << "\n";
  return true;
}

}  // namespace polmea
