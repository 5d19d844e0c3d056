// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound_fixture.h"

#include <gtest/gtest.h>

#include "flow/input.h"
#include "flow/startup.h"
#include "flow/tick.h"
#include "sound/sound.h"

namespace polmea::test {

void ClockHost::Pass(uint32_t ms) {
  for (uint32_t i = 0; i < ms; ++i) {
    ++clock;
    audio.Advance(1);
    for (Timer t : {Timer::Tenths, Timer::Sound}) {
      int k = static_cast<int>(t);
      // The signed difference survives clock wraparound: clock 5 against due 0xFFFFFFFE gives 7,
      // so the timer fires.
      if (!timers[k] || static_cast<int32_t>(clock - due[k]) < 0) continue;
      // Re-armed before the tick runs, so a nested Pass through ProcessMessages doesn't find it
      // still due.
      due[k] = clock + interval[k];
      if (!game) continue;
      if (t == Timer::Tenths) TenthsTick(*game);
      if (t == Timer::Sound) SoundTick(*game);
    }
  }
}

SoundGame::SoundGame() : oldCwd(std::filesystem::current_path()) {
  MakeGameFolder(dir.path());
  game = std::make_unique<Game>(host);
  host.game = game.get();
  host.audio.Attach(game->mixer);
  EXPECT_TRUE(StartGame(*game, dir.path().string()));
}

SoundGame::~SoundGame() {
  host.game = nullptr;
  game.reset();
  std::error_code ec;
  // Leaves the fixture folder before dir is destroyed; the error_code overload keeps the
  // destructor from throwing.
  std::filesystem::current_path(oldCwd, ec);
}

void SoundGame::Tick() {
  uint32_t start = host.clock;
  MainTick(*game);
  // Time passed inside MainTick counts towards the 16 ms: after 5 ms, 11 remain; after 20, none.
  uint32_t target = start + 16;
  if (static_cast<int32_t>(target - host.clock) > 0) host.Pass(target - host.clock);
}

}  // namespace polmea::test
