/*
 * Finds a notice's row by using its enum value as the index, replaces the first %1 with the number
 * and hands the text to the host.
 */
#include "core/notices.h"

#include "core/game.h"

namespace polmea {

const NoticeRow& NoticeOf(Notice n) { return kNoticeRows[static_cast<size_t>(n)]; }

std::string NoticeText(Notice n, int number) {
  std::string text(NoticeOf(n).text);
  if (size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, std::to_string(number));
  return text;
}

void RaiseNotice(Game& g, Notice n, int number) { g.host.ShowNotice(NoticeText(n, number)); }

}  // namespace polmea
