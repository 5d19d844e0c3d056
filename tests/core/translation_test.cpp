// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a translation pack: which entries of its PO files count, what
// pack.ini says, which pictures it replaces, where the pack is found; and
// the table of the game's own texts that game.po translates.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/game_texts.h"
#include "core/translation.h"
#include "flow/popup_menu.h"
#include "support/fixture.h"

namespace polmea::test {
namespace {

namespace fs = std::filesystem;

// Builds small packs and game folders in temporary directories, reads them back and compares the
// result with what was written. WriteText makes the files, parent folders included, and Read loads
// a folder as language "xx" with a given set of installed fonts. A load gives back two things that
// the tests check side by side: the pack, which may be absent, and the list of problems said. The
// later tests leave packs aside and check the folder search, the language names and the table of
// game texts with plain calls.
void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The entry with the empty msgid is the header of a PO file; it names the charset, which the
// Japanese text in game.po depends on.
const std::string kHeader = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

// The set of fonts stands in for the system's font list. With the default empty set no font counts
// as installed. The lambda holds its own copy of the set.
TranslationLoad Read(const fs::path& dir, std::set<std::string> fonts = {}) {
  return ReadTranslation(dir, "xx", [fonts](const std::string& f) { return fonts.contains(f); });
}

TEST(TranslationPack, OnlyTranslatedEntriesThatAreNotFuzzyOrObsoleteReplaceTheOriginal) {
  TempDir d;
  // One entry for each reason to be passed over: 2 has no translation, 3 is fuzzy, 0 and 4x are no
  // message numbers, "f" has no context and 5 is obsolete. Only message 1 is left.
  WriteText(d / "messages.po",
            kHeader +
                "msgctxt \"message 1\"\nmsgid \"a\"\nmsgstr \"One\\nTwo\"\n\n"
                "msgctxt \"message 2\"\nmsgid \"b\"\nmsgstr \"\"\n\n"
                "#, fuzzy\nmsgctxt \"message 3\"\nmsgid \"c\"\nmsgstr \"Guess\"\n\n"
                "msgctxt \"message 0\"\nmsgid \"d\"\nmsgstr \"No such\"\n\n"
                "msgctxt \"message 4x\"\nmsgid \"e\"\nmsgstr \"No such\"\n\n"
                "msgid \"f\"\nmsgstr \"No context\"\n\n"
                "#~ msgctxt \"message 5\"\n#~ msgid \"g\"\n#~ msgstr \"Gone\"\n");
  WriteText(d / "game.po", kHeader +
                               "msgctxt \"place 101\"\nmsgid \"自室\"\nmsgstr \"My room\"\n\n"
                               "msgctxt \"place 6\"\nmsgid \"x\"\nmsgstr \"Not a place of the game\"\n");
  TranslationLoad load = Read(d.path());
  ASSERT_TRUE(load.pack);
  EXPECT_TRUE(load.problems.empty());
  // The two characters \n in the PO text have become a real line break.
  EXPECT_EQ(load.pack->messages, (std::map<int32_t, std::u16string>{{1, u"One\nTwo"}}));
  // "place 6" is well formed but no id of the game's table, so it is dropped without a problem
  // being said.
  EXPECT_EQ(load.pack->texts.size(), 1u);
  EXPECT_EQ(load.pack->texts.at("place 101"), u"My room");
  EXPECT_EQ(load.pack->lang, "xx");
}

TEST(TranslationPack, ABrokenPoFileIsSaidAndOnlyItsTextsFallBack) {
  TempDir d;
  // The closing quote of the last msgstr is missing, which makes the whole file unreadable, its
  // header included.
  WriteText(d / "messages.po", kHeader + "msgctxt \"message 1\"\nmsgid \"a\"\nmsgstr \"unterminated\n");
  WriteText(d / "game.po", kHeader + "msgctxt \"menu N1\"\nmsgid \"x\"\nmsgstr \"Skip\"\n");
  TranslationLoad load = Read(d.path());
  // One bad file does not cost the pack: game.po is still read, and the messages are merely empty.
  ASSERT_TRUE(load.pack);
  EXPECT_TRUE(load.pack->messages.empty());
  EXPECT_EQ(load.pack->texts.at("menu N1"), u"Skip");
  ASSERT_EQ(load.problems.size(), 1u);
  EXPECT_NE(EnglishText(load.problems[0]).find((d / "messages.po").string() + " cannot be read"), std::string::npos)
      << EnglishText(load.problems[0]);
}

TEST(TranslationPack, PackIniGivesLayoutAndAnInstalledFont) {
  struct Case {
    std::string ini;
    TextLayout layout;
    std::string font;
    std::string problem;  // part of the one problem said, "" for none
  };
  // A bad value leaves the default standing: an unknown layout stays full-width, a font that is
  // not installed stays empty, and the pack loads in either case.
  const Case cases[] = {
      {"", TextLayout::FullWidth, "", ""},
      {"[pack]\nlanguage = English\nlayout=half-width\nfont=Latin Sans\n", TextLayout::HalfWidth, "Latin Sans", ""},
      {"layout=full-width\n# a comment\n; another\n", TextLayout::FullWidth, "", ""},
      {"layout=sideways\n", TextLayout::FullWidth, "", "layout is full-width or half-width, not \"sideways\""},
      {"font=Missing Sans\n", TextLayout::FullWidth, "", "the font \"Missing Sans\" is not installed"},
      {"layout\n", TextLayout::FullWidth, "", "\"layout\" is not a key=value line"},
  };
  for (const Case& c : cases) {
    TempDir d;
    // An empty text means no pack.ini at all, which is allowed and says no problem.
    if (!c.ini.empty()) WriteText(d / "pack.ini", c.ini);
    TranslationLoad load = Read(d.path(), {"Latin Sans"});
    ASSERT_TRUE(load.pack) << c.ini;
    EXPECT_EQ(load.pack->layout, c.layout) << c.ini;
    EXPECT_EQ(load.pack->font, c.font) << c.ini;
    if (c.problem.empty()) {
      EXPECT_TRUE(load.problems.empty()) << c.ini;
    } else {
      ASSERT_EQ(load.problems.size(), 1u) << c.ini;
      EXPECT_NE(EnglishText(load.problems[0]).find(c.problem), std::string::npos) << EnglishText(load.problems[0]);
    }
  }
}

TEST(TranslationPack, PicturesAreTakenByNumberFromPngAndBmpFiles) {
  TempDir d;
  // The files hold just an "x", so the choice rests on their names; no picture is decoded while
  // the pack is read.
  for (const char* name : {"0081.png", "12.BMP", "12345.png", "81a.png", "0007.jpg", "readme.txt"})
    WriteText(d / "pictures" / name, "x");
  TranslationLoad load = Read(d.path());
  ASSERT_TRUE(load.pack);
  // Leading zeros fall away, 0081 giving 81, and .BMP counts like .bmp. Five digits, a letter
  // after the digits and .jpg are passed over.
  EXPECT_EQ(load.pack->pictures,
            (std::map<int32_t, fs::path>{{12, d / "pictures" / "12.BMP"}, {81, d / "pictures" / "0081.png"}}));
}

TEST(TranslationPack, AMissingPackIsSaidAndGivesNone) {
  TempDir d;
  TranslationLoad load = Read(d / "nothing");
  // Here the folder itself is absent, so there is no pack at all, unlike a pack with a broken file
  // in it.
  EXPECT_FALSE(load.pack);
  ASSERT_EQ(load.problems.size(), 1u);
  const std::string said = EnglishText(load.problems[0]);
  EXPECT_NE(said.find("no translation pack \"xx\""), std::string::npos) << said;
}

TEST(TranslationPack, TheGameFolderIsLookedInFirstThenTheUsersDataFolder) {
  TempDir d;
  fs::create_directories(d / "games" / "polmea" / "translations" / "en");
  EXPECT_EQ(TranslationFolder(d / "games" / "polmea", "en", "/data", "/home/u"),
            d / "games" / "polmea" / "translations" / "en");
  // No "de" folder exists by the game, so the answer is the place in the data folder, under the
  // game folder's own name. It is returned although nothing is there.
  EXPECT_EQ(TranslationFolder(d / "games" / "polmea", "de", "/data", "/home/u"),
            fs::path("/data/polmea/translations/polmea/de"));
  // The slash at the end leaves a path with an empty last part; the name must still come out as
  // "polmea". Without a data folder the one under the home folder is used.
  EXPECT_EQ(TranslationFolder(d / "games" / "polmea/", "de", nullptr, "/home/u"),
            fs::path("/home/u/.local/share/polmea/translations/polmea/de"));
}

TEST(TranslationPack, ThePacksOfBothPlacesAreOffered) {
  TempDir d;
  // "en" lies in both places and must be listed once; "it" belongs to another game and must not be
  // listed.
  for (const char* dir : {"game/translations/en", "game/translations/de", "data/polmea/translations/game/fr",
                          "data/polmea/translations/game/en", "data/polmea/translations/other/it"})
    fs::create_directories(d / dir);
  WriteText(d / "game" / "translations" / "notes.txt", "not a pack");
  EXPECT_EQ(AvailableTranslations(d / "game", (d / "data").c_str(), "/home/u"),
            (std::vector<std::string>{"de", "en", "fr"}));
}

TEST(TranslationPack, ALanguageNameCannotLeadOutOfTheTranslationsFolder) {
  for (const char* ok : {"en", "pt_BR", "sr@latin", "zh-Hant"}) EXPECT_TRUE(ValidLanguageName(ok)) << ok;
  // The name becomes part of a path, so separators, dots in front, blanks and the empty name are
  // refused.
  for (const char* bad : {"", "..", "../en", "en/..", "/tmp", ".hidden", "a b"}) EXPECT_FALSE(ValidLanguageName(bad)) << bad;
}

TEST(GameTexts, IdsAreUniqueAndEveryIdTheGameAsksForIsInTheTable) {
  std::set<std::string> ids;
  for (const GameTextEntry& e : GameTexts()) {
    // insert gives false in second when the id was there already.
    EXPECT_TRUE(ids.insert(e.id).second) << "twice: " << e.id;
    EXPECT_FALSE(e.text.empty()) << e.id;
  }
  // Walks the menu items by number from Skip to Quit; an item without a text of its own gives a
  // null id and is passed over.
  for (int i = static_cast<int>(MenuItem::Skip); i <= static_cast<int>(MenuItem::Quit); ++i)
    if (const char* id = MenuItemTextId(static_cast<MenuItem>(i))) {
      EXPECT_TRUE(ids.contains(id)) << id;
    }
  // Days run on from October into November: 43 - 31 = 12, hence 11/12 below. Day 44 is the
  // prologue and has no date.
  for (int day = 0; day <= 44; ++day) EXPECT_TRUE(ids.contains(DateTextId(day))) << day;
  EXPECT_EQ(DateTextId(5), "date 10/05");
  EXPECT_EQ(DateTextId(43), "date 11/12");
  EXPECT_EQ(DateTextId(44), "date prologue");
  for (const char* id : {"caption quick-save", "caption unread-slot", "caption empty-slot", "confirm quit",
                         "confirm title", "error call-nest", "error bad-return"})
    EXPECT_TRUE(ids.contains(id)) << id;
  EXPECT_EQ(std::count_if(GameTexts().begin(), GameTexts().end(),
                          [](const GameTextEntry& e) { return e.id.starts_with("place "); }),
            29);
}

}  // namespace
}  // namespace polmea::test
