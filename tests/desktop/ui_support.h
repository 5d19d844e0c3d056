// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Qt application for the window tests (offscreen platform), and helpers
// that answer menus and dialogs as a player would.

#include <QWidget>
#include <functional>
#include <memory>

namespace polmea::test {

// Processes events until `done` holds or `ms` pass; returns `done()`.
bool WaitUntil(const std::function<bool()>& done, int ms = 3000);

// Runs `step` once on the next popup menu or modal dialog that opens. The
// returned flag says whether one opened.
std::shared_ptr<bool> WhenModalOpens(std::function<void(QWidget*)> step, int ms = 3000);

// Clicks the child button named `name` of `dialog`.
void ClickButton(QWidget* dialog, const char* name);

}  // namespace polmea::test
