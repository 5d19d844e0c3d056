// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command lines of both programs, read by one parser (Qt's, as the rest
// of the desktop reads them): `--opt value` and `--opt=value` alike, and the
// options' part of --help made from the same table, so that an option is
// one row.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QCoreApplication;

namespace polmea {

// Which usage line of a program an option belongs on.
enum class OptionUse {
  kAlways,    // every way of running the program
  kWindow,    // the window only
  kHeadless,  // the headless run only
  kAlone,     // an option that answers and exits (--help, --version)
};

struct CommandOption {
  std::string_view name;   // without the dashes: "game"
  std::string_view value;  // what --help calls its value ("DIR"); empty for a switch
  // What --help says of it, lines of at most 60 characters between '\n'.
  std::string_view help;
  OptionUse use = OptionUse::kAlways;
  // Takes the value (empty for a switch): empty, or what is wrong with it.
  std::function<std::string(const std::string&)> take;
  bool needed = false;  // written without brackets in its usage line
  char letter = 0;      // a one-letter form (-h), if any
};

// A takes() for each kind of value.
std::function<std::string(const std::string&)> TakeText(std::string& to);
std::function<std::string(const std::string&)> TakeSwitch(bool& to);

struct ParsedLine {
  std::string error;               // empty, or what is wrong with the command line
  std::vector<std::string> words;  // the words that are no options, in order
};

// Reads argv by `options`. With `wordsEnd`, the first word that is not an
// option ends the options (a subcommand's own follow it as words); without,
// any such word is an error.
ParsedLine ParseCommandLine(int argc, char** argv, const std::vector<CommandOption>& options,
                            bool wordsEnd = false);

// The usage lines ("usage: PROGRAM ...", then indented ones) made from the
// table: one line for the window, one for the headless run when an option
// is for it alone, one for the options that answer and exit.
std::string OptionsUsage(std::string_view program, const std::vector<CommandOption>& options);

// The options' part of --help: each option with its value, its lines beside it.
std::string OptionsHelp(const std::vector<CommandOption>& options);

// The context the command line's texts are translated under.
inline constexpr const char* kCommandLineTexts = "polmea::CommandLine";

// `source` (one of the texts marked for kCommandLineTexts) in the player's
// language once TextsApplication() has made the application; as it is before
// and for a text that has no translation. ParseCommandLine's errors come
// through it.
std::string Translated(const char* source);

// An application that holds the translation of the player's languages, for
// the answers the program gives before its game starts (--help, a wrong
// command line); none lives while it does. English where there is none.
std::unique_ptr<QCoreApplication> TextsApplication(int& argc, char** argv);

// The --version text, with the copyright.
std::string VersionText(std::string_view program);

}  // namespace polmea
