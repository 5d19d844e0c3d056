// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/font_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace {

using ConfigPtr = std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)>;

std::vector<std::string> Strings(FcStrList* list) {
  std::vector<std::string> out;
  while (FcChar8* s = FcStrListNext(list)) out.emplace_back(reinterpret_cast<const char*>(s));
  FcStrListDone(list);
  return out;
}

// What a font request resolves to under `config`: the face, with every
// property fontconfig hands to the renderer (hinting, antialiasing, ...).
std::string Match(FcConfig* config, const char* request) {
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(request));
  FcConfigSubstitute(config, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result;
  FcPattern* found = FcFontMatch(config, p, &result);
  std::string out = "none";
  if (found) {
    FcChar8* text = FcNameUnparse(found);
    out = reinterpret_cast<const char*>(text);
    FcStrFree(text);
    FcPatternDestroy(found);
  }
  FcPatternDestroy(p);
  return out;
}

// The faces in the order a missing character falls back through them.
std::vector<std::string> Fallbacks(FcConfig* config, const char* request) {
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(request));
  FcConfigSubstitute(config, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result;
  std::vector<std::string> out;
  if (FcFontSet* set = FcFontSort(config, p, FcFalse, nullptr, &result)) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
        out.emplace_back(reinterpret_cast<const char*>(file));
    }
    FcFontSetDestroy(set);
  }
  FcPatternDestroy(p);
  return out;
}

TEST(FontConfiguration, IsTheOneFontconfigLoadsItself) {
  ConfigPtr ours(polmea::ReadFontConfiguration(), FcConfigDestroy);
  ConfigPtr theirs(FcInitLoadConfigAndFonts(), FcConfigDestroy);
  ASSERT_TRUE(ours);
  ASSERT_TRUE(theirs);
  const std::vector<std::string> files = Strings(FcConfigGetConfigFiles(ours.get()));
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(files, Strings(FcConfigGetConfigFiles(theirs.get())));
  EXPECT_EQ(Strings(FcConfigGetFontDirs(ours.get())), Strings(FcConfigGetFontDirs(theirs.get())));
  EXPECT_EQ(Strings(FcConfigGetCacheDirs(ours.get())), Strings(FcConfigGetCacheDirs(theirs.get())));
  // The game's text face and the families a translation's text or a
  // missing character may end up in.
  for (const char* request : {"IPAGothic:bold:pixelsize=20", "ＭＳ ゴシック:bold:pixelsize=20", "sans-serif:lang=ja",
                              "serif:lang=en", "monospace", "DejaVu Sans:pixelsize=12"}) {
    EXPECT_EQ(Match(ours.get(), request), Match(theirs.get(), request)) << request;
    EXPECT_EQ(Fallbacks(ours.get(), request), Fallbacks(theirs.get(), request)) << request;
  }
  EXPECT_NE(Match(ours.get(), "IPAGothic"), "none");
}

// Where fontconfig would not load the file as it stands, the loading is
// left to it, so that its own stand-in or additions apply.
TEST(FontConfiguration, LeftToFontconfigWhereItWouldDiffer) {
  struct Case {
    const char* what;
    const char* text;
  };
  const Case cases[] = {
      {"cannot be parsed", "<?xml version=\"1.0\"?><fontconfig><dir>/usr/share/fonts</dir>"},
      {"names no cache folder", "<?xml version=\"1.0\"?><fontconfig><dir>/usr/share/fonts</dir></fontconfig>"},
  };
  polmea::test::TempDir dir;
  const char* before = std::getenv("FONTCONFIG_FILE");
  const std::string kept = before ? before : "";
  for (const Case& c : cases) {
    const std::string file = (dir / "fonts.conf").string();
    std::ofstream(file) << c.text;
    setenv("FONTCONFIG_FILE", file.c_str(), 1);
    ConfigPtr ours(polmea::ReadFontConfiguration(), FcConfigDestroy);
    EXPECT_FALSE(ours) << c.what;
  }
  // The same file with a cache folder is read as it stands.
  const std::string file = (dir / "fonts.conf").string();
  std::ofstream(file) << "<?xml version=\"1.0\"?><fontconfig><dir>/usr/share/fonts</dir><cachedir>" << (dir / "cache").string()
                      << "</cachedir></fontconfig>";
  setenv("FONTCONFIG_FILE", file.c_str(), 1);
  ConfigPtr ours(polmea::ReadFontConfiguration(), FcConfigDestroy);
  EXPECT_TRUE(ours);
  if (before) setenv("FONTCONFIG_FILE", kept.c_str(), 1);
  else unsetenv("FONTCONFIG_FILE");
}

}  // namespace
