// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own messages in the player's language: every row of the
// table translated, and a message made of others said wholly in Japanese.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTranslator>
#include <algorithm>
#include <filesystem>
#include <set>

#include "hosts/desktop/desktop_host.h"
#include "hosts/desktop/program_texts.h"
#include "save/save_menus.h"
#include "support/fixture.h"
#include "ui_support.h"

namespace polmea {
namespace {

using test::WhenModalOpens;

// The %N of a text, sorted, each as often as it stands there.
std::vector<QString> Placeholders(const QString& text) {
  std::vector<QString> out;
  for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("%[1-9]")).globalMatch(text))
    out.push_back(m.captured());
  std::sort(out.begin(), out.end());
  return out;
}

struct ScopedTexts {
  explicit ScopedTexts(const char* locale) : t(InstallProgramTexts(QLocale(QString::fromLatin1(locale)))) {}
  ~ScopedTexts() {
    if (!t) return;
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  QTranslator* t;
};

// A row added without its Japanese fails here, as does a translation that
// drops or doubles what is filled in; English is the table's own text.
TEST(ProgramMessages, EveryRowHasItsJapaneseWithTheSamePlaceholdersAndEnglishAsWritten) {
  std::set<std::string_view> ids;
  for (const ProgramMessageRow& row : kProgramMessageRows) EXPECT_TRUE(ids.insert(row.id).second) << row.id;
  struct Case {
    const char* locale;
    bool translated;
  };
  for (const Case& c : {Case{"ja_JP", true}, Case{"en_US", false}}) {
    ScopedTexts texts(c.locale);
    ASSERT_NE(texts.t, nullptr) << c.locale;
    for (const ProgramMessageRow& row : kProgramMessageRows) {
      SCOPED_TRACE(std::string(c.locale) + " " + std::string(row.id));
      const QString source = QString::fromUtf8(row.text);
      const QString said = QCoreApplication::translate(kProgramMessagesContext, row.text);
      EXPECT_FALSE(said.isEmpty());
      if (c.translated) EXPECT_NE(said, source) << "no Japanese for it";
      else EXPECT_EQ(said, source);
      EXPECT_EQ(Placeholders(said), Placeholders(source)) << said.toStdString();
    }
  }
}

// A failed load says the slot's fault inside the load's message: both parts
// in Japanese, only the numbers and the file's name as they are.
TEST(ProgramMessages, ALoadThatFailsIsSaidWhollyInJapanese) {
  test::TempDir dir;
  const std::filesystem::path cwd = std::filesystem::current_path();
  test::MakeGameFolder(dir.path());
  test::WriteBytes(dir / "Save05.dat", {1, 2, 3});
  DesktopHost host{16, 1};
  ASSERT_TRUE(host.Start(dir.path().string()));
  ScopedTexts texts("ja_JP");
  QString shown;
  auto opened = WhenModalOpens([&](QWidget* d) {
    if (auto* box = qobject_cast<QMessageBox*>(d)) shown = box->text(), box->accept();
  });
  EXPECT_FALSE(LoadGame(host.game(), 5));
  EXPECT_TRUE(*opened);
  EXPECT_EQ(shown.toStdString(), "ロードできませんでした: Save05.dat が壊れています: 3 バイトしかありません"
                                 "（セーブデータは " + std::to_string(sizeof(SaveRecord)) +
                                     " バイト）。ゲームはそのまま続きます。");
  std::error_code ec;
  std::filesystem::current_path(cwd, ec);
}

// The file layer's reasons inside a message: in Japanese, the file's name
// and what the system says as they are; any other text untouched.
TEST(ProgramMessages, TheFileLayersReasonsAreSaidInJapanese) {
  DesktopHost host{16, 1};
  ScopedTexts texts("ja_JP");
  struct Case {
    const char* given;
    const char* said;
  };
  for (const Case& c : {Case{"cannot open", "開けません"},
                        Case{"Save00.dat: shorter than 40 bytes", "Save00.dat: 40 バイトに足りません"},
                        Case{"Save03.dat: cannot write: No space left on device",
                             "Save03.dat: 書き込めません: No space left on device"},
                        Case{"cannot write: Permission denied", "書き込めません: Permission denied"},
                        Case{"Save03.dat: cannot openly", "Save03.dat: cannot openly"},
                        Case{"shorter than bytes", "shorter than bytes"}}) {
    EXPECT_EQ(FileReasonText(host.game(), c.given), c.said) << c.given;
  }
}

// A recording is replayed headless to the same end state, its boxes among
// it: while one is made, the program's messages stay in English.
TEST(ProgramMessages, WhileRecordingTheMessagesStayInEnglish) {
  test::TempDir dir;
  DesktopHost host{16, 1};
  ScopedTexts texts("ja_JP");
  const ProgramMessageRow& row = ProgramMessageOf(ProgramMessage::GameNotLoaded);
  EXPECT_EQ(host.ProgramText(row, {"x"}), "ロードできませんでした: x。ゲームはそのまま続きます。");
  ASSERT_TRUE(host.Record((dir / "play.events").string()));
  EXPECT_EQ(host.ProgramText(row, {"x"}), "x. The game goes on as it was.");
}

}  // namespace
}  // namespace polmea
