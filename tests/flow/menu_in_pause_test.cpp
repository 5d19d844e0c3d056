// SPDX-License-Identifier: GPL-3.0-or-later
// A game menu choice that leaves the scene (a load, the return to the title)
// made while a step pauses in the middle of a tick, as the window delivers
// it from inside that pause: the game ends where the same choice made just
// after that step takes it, with the same task, record and picture.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>

#include "core/engine_flags.h"
#include "core/game.h"
#include "core/tasks.h"
#include "flow/session.h"
#include "support/fixture.h"
#include "support/text_fixture.h"

namespace polmea::test {
namespace {

constexpr int kSlot = 2;
constexpr int kMessageWaitPos = 6;  // where the slot is saved
constexpr Color kFirstScene{60, 90, 120};
constexpr int16_t kShowDelay = 30;
constexpr int16_t kFadeDelay = 20;
constexpr int16_t kFadeSteps = 6;

// Label 1 begins the story: a scene and message 1, where slot 2 is saved;
// then every kind of step that pauses: a dissolve with a delay, a
// cross-fade, a quake, the script's own pause, message 2 (dissolved in and
// shaken at its end) and the choices of entry 3.
const std::map<int, std::vector<ScriptCommand>> kStory = {
    {1,
     {
         Cmd(281, 1),
         Cmd(951, 1),
         Cmd(941, 1),
         Cmd(101, 0, 60, 90, 120),
         Cmd(151, 0),
         Cmd(501, 11, 5, 0, 0, 0, 0, 1),  // a place: the slot can be loaded
         Cmd(301, 1),
         Cmd(301, 0),
         Cmd(101, 0, 200, 40, 40),
         Cmd(151, 1, kShowDelay),
         Cmd(151, 2, kFadeDelay, kFadeSteps),
         Cmd(191),
         Cmd(251, 200, 0),
         Cmd(301, 2, 1),
         Cmd(311, 3),
         Cmd(281, 2),
         Cmd(251, 0, 2),
         Cmd(201, 15),
     }}};

enum class Leave { Load, Title };

// Which pause the choice lands in, told from the state inside it.
struct Pause {
  const char* what;
  std::function<bool(const GameState&)> inside;
};

const Pause kPauses[] = {
    {"a middle step of a dissolve",
     [](const GameState& s) { return s.TaskNo == kTaskDissolve && s.EffectDelay == kShowDelay && s.EffectStep == 3; }},
    {"the dissolve's last step into a message",
     [](const GameState& s) {
       return s.TaskNo == kTaskDissolve && s.NextTaskNo == kTaskTypeMessage && s.EffectStep == 8 &&
              s.Flg(kFlgMessage) == 2;
     }},
    {"the dissolve's last step into the choices",
     [](const GameState& s) {
       return s.TaskNo == kTaskDissolve && s.NextTaskNo == kTaskShowChoice && s.EffectStep == 8;
     }},
    {"a middle step of a cross-fade",
     [](const GameState& s) { return s.TaskNo == kTaskCrossFade && s.EffectStep == 2; }},
    {"the cross-fade's last step",
     [](const GameState& s) { return s.TaskNo == kTaskCrossFade && s.EffectStep == kFadeSteps; }},
    {"a middle step of a quake",
     [](const GameState& s) { return s.TaskNo == kTaskQuake && s.NextTaskNo == kTaskScript && s.EffectStep == 5; }},
    {"the quake's last step into the message wait",
     [](const GameState& s) {
       return s.TaskNo == kTaskQuake && s.NextTaskNo == kTaskMessageWait && s.EffectStep == 16;
     }},
    {"the script's pause", [](const GameState& s) { return s.TaskNo == kTaskScript && s.CmdCode == 251; }},
    {"the message window being hidden",
     [](const GameState& s) { return s.TaskNo == kTaskMessageWait && s.TextWindowVisible == 0; }},
    {"the message window shown again",
     [](const GameState& s) { return s.TaskNo == kTaskMessageWait && s.TextWindowVisible == 1; }},
    {"the choices being hidden",
     [](const GameState& s) { return s.TaskNo == kTaskChoiceWait && s.SelectWindowVisible == 0; }},
    {"the choices shown again",
     [](const GameState& s) { return s.TaskNo == kTaskChoiceWait && s.SelectWindowVisible == 1; }},
};

// What the game shows and holds once it waits again after the choice.
struct Outcome {
  bool met = false;      // the pause came and the choice was made
  bool settled = false;  // the game came to a message wait afterwards
  int32_t task = 0;
  int32_t scriptPos = 0;
  int16_t message = 0;
  std::array<uint8_t, sizeof(SaveRecord)> record{};
  Image picture;
  uint8_t textVisible = 0, selectVisible = 0, windowUp = 0;
  bool popupAttached = false;
  bool askedAtOnce = false;  // the return's question came with the choice
};

// The story played by a player who saves at message 1, clicks on, hides and
// shows message 2's window and then the choices; the choice `leave` is made
// in `pause`, inside it (`inside`) or just after the tick it was in.
class Play {
 public:
  Play(Leave leave, const Pause& pause, bool inside) : leave_(leave), pause_(pause), inside_(inside) {
    MakeGameFolder(dir_.path(), kStory);
    const std::u16string line1 = u"はじまり", line2 = u"つぎのことば";
    WriteBytes(dir_ / "MESSAGE.HED", HedBytes({{1, 1}, {2, 1}, {3, 2}}));
    WriteBytes(dir_ / "MESSAGE.DAT", DatBytes({line1, line2, u"みぎ", u"ひだり"}));
    host_.confirmAnswer = true;
    host_.onProcess = [this] { Processing(); };
    EXPECT_TRUE(session_.Start(dir_.path().string()));
  }
  ~Play() {
    std::error_code ec;
    std::filesystem::current_path(oldCwd_, ec);
  }

  Outcome Run() {
    Outcome out;
    for (int tick = 0; tick < 600; ++tick) {
      if (!done_) Input();
      calls_ = 0;
      met_ = false;
      session_.Tick();
      host_.keys[static_cast<int>(Key::Space)] = false;
      if (met_ && !done_) Choose();
      if (done_ && s().TaskNo == kTaskMessageWait) {
        out.settled = true;
        break;
      }
    }
    out.met = done_;
    out.askedAtOnce = askedAtOnce_;
    out.task = s().TaskNo;
    out.scriptPos = s().Save.ScriptPos;
    out.message = s().Flg(kFlgMessage);
    out.record = ToBytes(s().Save);
    out.picture = session_.Picture();
    out.textVisible = s().TextWindowVisible;
    out.selectVisible = s().SelectWindowVisible;
    out.windowUp = s().TextWindowUp;
    out.popupAttached = host_.popupAttached;
    return out;
  }

 private:
  GameState& s() { return session_.game().st; }

  // The first message processing of a tick is the tick's own; every later
  // one is inside a step's pause.
  void Processing() {
    if (++calls_ < 2 || done_ || !pause_.inside(s())) return;
    if (inside_)
      Choose();
    else
      met_ = true;
  }

  void Choose() {
    done_ = true;
    ASSERT_TRUE(session_.RightClick(host_.popupAttached));
    if (leave_ == Leave::Title) {
      session_.Choose(MenuItem::ReturnToTitle);
      askedAtOnce_ = host_.questions.size() == 1;
      return;
    }
    ASSERT_TRUE(host_.enabled[MenuItem::LoadMenu]);
    session_.Choose(MenuItem::LoadMenu);
    ASSERT_TRUE(host_.enabled[LoadItem(kSlot)]);
    session_.Choose(LoadItem(kSlot));
  }

  void Press(Key key) { host_.keys[static_cast<int>(key)] = true; }

  // One move a tick, with a tick between presses so that each is one.
  void Input() {
    const int32_t task = s().TaskNo;
    if (task != kTaskMessageWait && task != kTaskChoiceWait) return;
    if (task == kTaskMessageWait && s().Flg(kFlgMessage) == 1) {
      if (!saved_) {
        ASSERT_TRUE(session_.RightClick(host_.popupAttached));
        session_.Choose(MenuItem::SaveMenu);
        session_.Choose(SaveItem(kSlot));
        saved_ = true;
      }
      session_.MouseDown(MouseButton::Left);
      return;
    }
    // Message 2 and the choices: hide, show again, then on (message 2 only).
    switch (moves_++ % 6) {
      case 0:
      case 2:
        Press(Key::Space);
        break;
      case 4:
        if (task == kTaskMessageWait) session_.MouseDown(MouseButton::Left);
        break;
      default:
        break;
    }
  }

  Leave leave_;
  const Pause& pause_;
  bool inside_;
  TempDir dir_;
  std::filesystem::path oldCwd_ = std::filesystem::current_path();
  FakeHost host_;
  Session session_{host_};
  int calls_ = 0;
  bool met_ = false;
  bool done_ = false;
  bool saved_ = false;
  bool askedAtOnce_ = false;
  int moves_ = 0;
};

class MenuInAPause : public ::testing::TestWithParam<std::tuple<Leave, int>> {};

TEST_P(MenuInAPause, TheChoiceEndsAsWhenMadeJustAfterTheStep) {
  const auto [leave, which] = GetParam();
  const Pause& pause = kPauses[which];
  SCOPED_TRACE(testing::Message() << (leave == Leave::Load ? "load" : "title") << " in " << pause.what);
  const Outcome after = Play(leave, pause, false).Run();
  ASSERT_TRUE(after.met) << "the story never came to the pause";
  ASSERT_TRUE(after.settled);
  // Both choices come back to message 1, in the first scene.
  EXPECT_EQ(after.scriptPos, kMessageWaitPos);
  EXPECT_EQ(after.message, 1);
  EXPECT_EQ(after.picture.Pixel(10, 10), kFirstScene);

  const Outcome inside = Play(leave, pause, true).Run();
  ASSERT_TRUE(inside.met);
  EXPECT_TRUE(inside.settled) << "the game never came back to a message wait; task " << inside.task;
  EXPECT_EQ(inside.task, after.task);
  EXPECT_TRUE(inside.record == after.record) << "the game's record differs";
  EXPECT_TRUE(inside.picture == after.picture) << "the picture differs";
  EXPECT_EQ(inside.textVisible, after.textVisible);
  EXPECT_EQ(inside.selectVisible, after.selectVisible);
  EXPECT_EQ(inside.windowUp, after.windowUp);
  EXPECT_EQ(inside.popupAttached, after.popupAttached);
  if (leave == Leave::Title) {
    EXPECT_TRUE(inside.askedAtOnce);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPause, MenuInAPause,
                         testing::Combine(testing::Values(Leave::Load, Leave::Title),
                                          testing::Range(0, static_cast<int>(std::size(kPauses)))),
                         [](const testing::TestParamInfo<std::tuple<Leave, int>>& p) {
                           std::string name = std::get<0>(p.param) == Leave::Load ? "Load_" : "Title_";
                           for (const char* c = kPauses[std::get<1>(p.param)].what; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// What does not leave the scene keeps acting inside the pause: the quit asks
// the window at once (whose close then ends the pause), and a return
// answered no changes nothing.
TEST(MenuInAPause, TheQuitAndARefusedReturnActInsideThePause) {
  for (MenuItem item : {MenuItem::Quit, MenuItem::ReturnToTitle}) {
    SCOPED_TRACE(MenuItemName(item));
    TempDir dir;
    const auto oldCwd = std::filesystem::current_path();
    MakeGameFolder(dir.path(), {{1, {Cmd(281, 1), Cmd(951, 1), Cmd(251, 500, 0), Cmd(251, 0, 2)}}});
    FakeHost host;
    Session session(host);
    ASSERT_TRUE(session.Start(dir.path().string()));
    int calls = 0;
    bool chosen = false, answeredInside = false;
    host.onProcess = [&] {
      if (++calls < 2 || chosen || session.Task() != kTaskScript) return;
      chosen = true;
      ASSERT_TRUE(session.RightClick(host.popupAttached));
      session.Choose(item);
      answeredInside = item == MenuItem::Quit ? host.closeRequested : host.questions.size() == 1;
    };
    for (int tick = 0; tick < 5 && !chosen; ++tick) {
      calls = 0;
      session.Tick();
    }
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(answeredInside);
    session.Tick();
    EXPECT_EQ(session.Task(), kTaskPressWait) << "the pause ran to its end and the script went on";
    EXPECT_EQ(session.game().st.Save.ScriptPos, 3);
    EXPECT_TRUE(host.popupAttached);
    std::filesystem::current_path(oldCwd);
  }
}

}  // namespace
}  // namespace polmea::test
