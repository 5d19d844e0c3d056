// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures to and from PNG files (through Qt's image I/O).

#include <optional>
#include <string>

#include "platform/image.h"

namespace polmea {

// Writes the picture as a PNG file; returns an error, empty on success.
std::string WritePng(const Image& image, const std::string& path);
// Reads a PNG (or any format Qt reads) into a 24-bit picture.
std::optional<Image> ReadPng(const std::string& path);

}  // namespace polmea
