// SPDX-License-Identifier: GPL-3.0-or-later
// Self-voicing as the game side sees it: when it asks the host for speech,
// what it says of a message and of the map, and its keys.

#include <gtest/gtest.h>

#include "core/engine_flags.h"
#include "flow/self_voicing.h"
#include "map/town_map.h"
#include "support/text_fixture.h"

namespace polmea {
namespace {

class SelfVoicingTest : public test::TextTest {
 protected:
  SelfVoicingTest() {
    WriteMessages({{u"【ミナ】", u"おはよう、", u"　ソラ。"}, {u"日曜日の朝。"}, {u"駅前は", u"にぎわっていた。"}});
  }
  // A message shown and waiting, looked at as the tick does.
  void Show(int32_t number) {
    ShowAndReveal(number);
    voicing.Observe(g());
  }
  std::vector<std::string> Said() const { return f.host.speech ? f.host.speech->Said() : std::vector<std::string>{}; }
  SelfVoicing voicing;
};

TEST_F(SelfVoicingTest, OffItNeverAsksForSpeech) {
  Show(1);
  Show(2);
  voicing.Repeat(g());
  voicing.Notice(g(), "スロット1にセーブしました");
  EXPECT_EQ(f.host.speechAsks, 0);
}

TEST_F(SelfVoicingTest, SaysEachMessageOnceWithItsSpeakerAndRepeatsOnTheKey) {
  g().settings.speech = true;
  Show(1);
  for (int i = 0; i < 5; ++i) voicing.Observe(g());  // the same wait: nothing new
  Show(3);
  EXPECT_EQ(Said(), (std::vector<std::string>{"ミナ、おはよう、ソラ。", "駅前はにぎわっていた。"}));
  voicing.Repeat(g());
  EXPECT_EQ(Said().back(), "駅前はにぎわっていた。");
  // Switched off by its key: said so, and then silent.
  voicing.Switch(g());
  EXPECT_FALSE(g().settings.speech);
  EXPECT_EQ(Said().back(), "読み上げ、オフ");
  const size_t before = Said().size();
  Show(2);
  EXPECT_EQ(Said().size(), before);
  // On again: the message on screen is said anew.
  voicing.Switch(g());
  voicing.Observe(g());
  EXPECT_EQ(Said().back(), "日曜日の朝。");
}

TEST_F(SelfVoicingTest, AServiceOutOfReachIsNoticedOnceAndThePlayGoesOn) {
  f.host.speechUnavailable = "読み上げのサービスに接続できません";
  g().settings.speech = true;
  Show(1);
  Show(2);
  EXPECT_EQ(f.host.notices, std::vector<std::string>{"読み上げのサービスに接続できません"});
  EXPECT_EQ(s().TaskNo, kTaskMessageWait);
  EXPECT_EQ(s().Save.CurrentMessage, 2);
}

TEST_F(SelfVoicingTest, OnTheMapThePlaceUnderThePointerAndWhetherItCanBeChosen) {
  g().settings.speech = true;
  s().TaskNo = kTaskMapWait;
  s().Flg(kFlgPlaceOpenBase + 5) = 1;  // the park open, the shops closed
  auto over = [&](int32_t place) {
    for (const MapPlace& p : kMapPlaces)
      if (p.n == place) {
        s().MouseX = (p.left + p.right) / 2;
        s().MouseY = (p.top + p.bottom) / 2;
      }
    voicing.Observe(g());
  };
  over(5);
  over(7);
  s().MouseX = s().MouseY = 0;
  voicing.Observe(g());
  over(5);
  EXPECT_EQ(Said(), (std::vector<std::string>{"公園", "商店街、選べません", "公園"}));
}

}  // namespace
}  // namespace polmea
