// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

namespace polmea {

namespace {

constexpr size_t kWidth = 80;       // of a usage line
constexpr size_t kHelpColumn = 18;  // where an option's lines begin in --help

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// With name "game" and value "DIR" this gives "--game DIR"; an empty value marks a switch, which
// stands as its name alone.
std::string Spelled(const CommandOption& o) {
  std::string s = "--" + std::string(o.name);
  if (!o.value.empty()) s += " " + std::string(o.value);
  return s;
}

// The words of one usage line, wrapped under the first option.
std::string UsageLine(std::string_view lead, std::string_view program, const std::vector<std::string>& words) {
  const std::string start = std::string(lead) + std::string(program);
  const std::string indent(start.size() + 1, ' ');
  // `out` gathers the whole text, while `line` holds just the line being filled, so that its
  // length can be measured against kWidth.
  std::string out = start, line = start;
  for (const std::string& w : words) {
    // The 1 counts the space before the word: after 59 characters a word of 20 still fits, for the
    // sum is exactly 80. The first word stays beside the program's name however long it is, since
    // breaking there would leave a line without options.
    if (line.size() + 1 + w.size() > kWidth && line != start) {
      out += "\n" + indent + w;
      line = indent + w;
    } else {
      out += " " + w;
      line += " " + w;
    }
  }
  return out + "\n";
}

bool On(const CommandOption& o, OptionUse line) { return o.use == line || o.use == OptionUse::kAlways; }

// Two passes put the needed options first, bare, and the others after them in brackets. `needed`
// counts only on the option's own line: a kAlways row is bracketed even when it is set.
std::vector<std::string> LineWords(const std::vector<CommandOption>& options, OptionUse line) {
  std::vector<std::string> words;
  for (const CommandOption& o : options)
    if (o.use == line && o.needed) words.push_back(Spelled(o));
  for (const CommandOption& o : options)
    if (On(o, line) && !(o.use == line && o.needed)) words.push_back("[" + Spelled(o) + "]");
  return words;
}

// Stays a QString, unlike Translated(), so that the caller can fill in %1 with arg() before
// converting.
QString Tr(const char* source) { return QCoreApplication::translate(kCommandLineTexts, source); }

std::string UnknownOption(const QString& name) {
  return Tr(QT_TRANSLATE_NOOP("polmea::CommandLine", "unknown option %1"))
      .arg(QString::fromLatin1(name.size() == 1 ? "-" : "--") + name)
      .toStdString();
}

// Qt's parser says these in the player's language through the program's own
// translations, which keep them under Qt's context for it.
[[maybe_unused]] constexpr const char* kParserTexts[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Missing value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
};

}  // namespace

// The returned function keeps a reference to `to`, which must outlive the option table. The empty
// string it returns means that the value was accepted.
std::function<std::string(const std::string&)> TakeText(std::string& to) {
  return [&to](const std::string& v) { return to = v, std::string(); };
}

std::function<std::string(const std::string&)> TakeSwitch(bool& to) {
  return [&to](const std::string&) { return to = true, std::string(); };
}

// Works in three stages: Qt's parse, the check for stray words, then the takes. An error in the
// first two leaves every take uncalled; an error from a take leaves the values of the rows before
// it already stored.
ParsedLine ParseCommandLine(int argc, char** argv, const std::vector<CommandOption>& options, bool wordsEnd) {
  QCommandLineParser parser;
  parser.setOptionsAfterPositionalArgumentsMode(wordsEnd ? QCommandLineParser::ParseAsPositionalArguments
                                                         : QCommandLineParser::ParseAsOptions);
  // Filled in step with `options`, so that qt[i] is the parser's option for options[i] in the loop
  // that takes the values.
  std::vector<QCommandLineOption> qt;
  for (const CommandOption& o : options) {
    QStringList names{Q(o.name)};
    if (o.letter) names.prepend(QString(QChar(o.letter)));
    qt.emplace_back(names, Q(o.help), Q(o.value));
    parser.addOption(qt.back());
  }
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  ParsedLine parsed;
  // parse() only reports failure, where process() would print the error and exit by itself; the
  // caller keeps the choice of output and exit status.
  if (!parser.parse(args)) {
    const QStringList unknown = parser.unknownOptionNames();
    // Only the first unknown option is named. Other failures, such as a missing value, leave the
    // list empty and use Qt's own text.
    parsed.error = unknown.isEmpty() ? parser.errorText().toStdString() : UnknownOption(unknown.first());
    return parsed;
  }
  for (const QString& w : parser.positionalArguments()) parsed.words.push_back(w.toLocal8Bit().toStdString());
  if (!wordsEnd && !parsed.words.empty()) {
    parsed.error = Tr(QT_TRANSLATE_NOOP("polmea::CommandLine", "unexpected word %1 (every option begins with --)"))
                       .arg(QString::fromLocal8Bit(parsed.words.front()))
                       .toStdString();
    return parsed;
  }
  // Takes run in the table's order, not the command line's, and once per option: when one is given
  // twice, value() returns the last.
  for (size_t i = 0; i < options.size(); ++i) {
    if (!parser.isSet(qt[i])) continue;
    const std::string value =
        options[i].value.empty() ? std::string() : parser.value(qt[i]).toLocal8Bit().toStdString();
    // A take returns its error as untranslated source text, which is looked up here.
    if (std::string err = options[i].take(value); !err.empty()) {
      parsed.error = Translated(err.c_str());
      return parsed;
    }
  }
  return parsed;
}

std::string OptionsUsage(std::string_view program, const std::vector<CommandOption>& options) {
  std::string out = UsageLine("usage: ", program, LineWords(options, OptionUse::kWindow));
  bool headless = false;
  // A kAlways option does not bring out the headless line by itself; that takes at least one
  // kHeadless row.
  for (const CommandOption& o : options) headless = headless || o.use == OptionUse::kHeadless;
  if (headless) out += UsageLine("       ", program, LineWords(options, OptionUse::kHeadless));
  std::vector<std::string> alone;
  for (const CommandOption& o : options) {
    if (o.use != OptionUse::kAlone) continue;
    // The bar is a word of its own, giving "--help | --version", so the line may also wrap beside
    // it.
    if (!alone.empty()) alone.push_back("|");
    alone.push_back(Spelled(o));
  }
  if (!alone.empty()) out += UsageLine("       ", program, alone);
  return out;
}

std::string OptionsHelp(const std::vector<CommandOption>& options) {
  std::string out;
  for (const CommandOption& o : options) {
    // "  --game DIR" has 12 characters and gets 6 spaces to reach column 18. At least two spaces
    // must remain, so a head of 17 or more sends its help to the next line.
    std::string head = "  " + Spelled(o);
    // A long option and its value stand on a line of their own.
    head += head.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - head.size(), ' ')
                                           : "\n" + std::string(kHelpColumn, ' ');
    out += head;
    for (char c : Translated(std::string(o.help).c_str())) out += c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, c);
    out += "\n";
  }
  return out;
}

std::string Translated(const char* source) {
  return QCoreApplication::translate(kCommandLineTexts, source).toStdString();
}

// QCoreApplication keeps the reference to argc, so the caller's argc and argv must stay valid as
// long as the returned application.
std::unique_ptr<QCoreApplication> TextsApplication(int& argc, char** argv) {
  auto app = std::make_unique<QCoreApplication>(argc, argv);
  // As a child of the application, the translator is freed with it; it is deleted by hand only
  // when loading or installing fails, and the texts then stay as written in the source.
  auto* translator = new QTranslator(app.get());
  if (!translator->load(QLocale(), QStringLiteral("polmea_help"), QStringLiteral("_"), QStringLiteral(":/i18n")) ||
      !QCoreApplication::installTranslator(translator))
    delete translator;
  return app;
}

std::string VersionText(std::string_view program) {
  return std::string(program) + " " POLMEA_VERSION "\n" +
         Translated(QT_TRANSLATE_NOOP("polmea::CommandLine",
                                      "Copyright (C) 2026 the polmea developers\n"
                                      "License GPL-3.0-or-later <https://gnu.org/licenses/gpl.html>\n"
                                      "This is free software: you are free to change and redistribute it.\n"
                                      "There is NO WARRANTY, to the extent permitted by law.\n"));
}

}  // namespace polmea
