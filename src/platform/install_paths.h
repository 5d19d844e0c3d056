// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where this program runs from and whose it is: the install prefix, the
// user's home folder, a short name for a folder's full path.

#include <filesystem>
#include <string>

namespace polmea {

// The folder of the running program file.
std::filesystem::path ProgramFolder();

// The prefix of an installed polmea (<prefix>/games/polmea beside
// <prefix>/share/polmea); empty when it runs from its build folder.
std::filesystem::path InstallPrefix();

// The data folder of an installed polmea, <prefix>/share/polmea, relative to
// a prefix.
std::filesystem::path InstalledDataFolder();

// `home` when it is an absolute path, otherwise the home folder the password
// database gives the user; empty when neither does. Never a shared folder.
std::filesystem::path HomeFolder(const char* home);

// Eight hexadecimal digits of the SHA-1 of `text`.
std::string ShortHash(const std::string& text);

}  // namespace polmea
