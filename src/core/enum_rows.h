// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// For a table read by its enum (row = table[static_cast<size_t>(value)]):
// whether every row stands at its enum's place, for a static_assert beside
// the table.

#include <cstddef>

namespace polmea {

template <auto Key, typename Rows>
constexpr bool RowsInEnumOrder(const Rows& rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (static_cast<size_t>(rows[i].*Key) != i) return false;
  return true;
}

}  // namespace polmea
