// SPDX-License-Identifier: GPL-3.0-or-later
// The message files MESSAGE.HED and MESSAGE.DAT: the game reads messages by
// number and types them into its window; polmea-tool dumps any archive.
// The input is the index's length (two bytes), the index, then the lines.
#include "core/game.h"
#include "core/tasks.h"
#include "fuzz_support.h"
#include "text/message_archive.h"
#include "text/message_display.h"
#include "tools/message_source.h"

using namespace polmea;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceStreams();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = fuzz::FreshFolder("messages");
  if (size < 2) return 0;
  const size_t hedSize = std::min<size_t>(size - 2, data[0] | size_t{data[1]} << 8);
  MessageArchiveBytes archive{{data + 2, data + 2 + hedSize}, {data + 2 + hedSize, data + size}};
  fuzz::WriteFile(folder / "MESSAGE.HED", archive.hed);
  fuzz::WriteFile(folder / "MESSAGE.DAT", archive.dat);

  Game& g = fuzz::TheSession().Fresh();
  g.st.ExeDir = folder.string() + "/";
  const int32_t entries = static_cast<int32_t>(hedSize / kIndexEntryBytes);
  for (int32_t n : {0, -1, 2147483647, entries + 1})
    if (ReadMessage(g, n).ok() && n > entries) std::abort();
  for (int32_t n = 1; n <= entries && n <= 64; ++n) {
    MessageText m = ReadMessage(g, n);
    if (m.ok() && (m.count < 0 || m.count > kMessageLines)) std::abort();
  }
  // The first message typed into the window to its end.
  if (entries > 0) {
    g.st.TaskNo = kTaskScript;
    MessageCommand(g, 1);
    for (int t = 0; t < 400 && (g.st.TaskNo == kTaskTypeMessage || g.st.TaskNo == kTaskMessageWait); ++t) {
      if (g.st.TaskNo == kTaskTypeMessage) DispMessage(g);
      else WaitMessage(g);
      if (t % 7 == 0) g.st.Clicked = 1;
    }
  }
  // Whatever the tool can dump builds again to the same bytes.
  MessageDump dump = DumpMessages(archive);
  if (dump.error.empty()) {
    MessageBuild again = BuildMessages(dump.text, "dump");
    if (!again.error.empty() || again.archive.hed != archive.hed || again.archive.dat != archive.dat) std::abort();
  }
  return 0;
}
