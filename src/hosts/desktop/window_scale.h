// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Menus and dialogs at the scale of the picture: a dialog laid out for a
// 640x480 picture looks lost beside one shown at twice its size.

#include <QWidget>

namespace polmea {

// Scales `window` and every widget in it to `factor` times the size it was
// designed at (its geometry, fixed size and fonts as first seen here).
// Factor 1 gives the design back.
void ScaleWindow(QWidget* window, int factor);

}  // namespace polmea
