// The command line: --version and --help, a help text and README that list the same options, and
// what the game cannot do refused with exit 2 and one line naming what was wrong.

#include <regex>
#include <set>

#include "E2eRun.h"

namespace {

using namespace e2e;

// A file that cannot be read gives an empty string, not an error; a missing README therefore shows
// up as the empty column the test asserts against.
std::string read(const fs::path& p) { return e2e::read_text(p); }

// Every option spelled in `text` (`--name` or `-h`), outside of the words of option values.
std::set<std::string> options_in(const std::string& text) {
  // The second group is the option itself. The first demands a line start, blank, backtick, comma
  // or opening parenthesis before it, so a double dash inside a word does not count: "see --log
  // FILE, -h" gives --log and -h.
  static const std::regex option(R"((^|[\s`,(])(--[a-z][a-z-]*|-h)\b)");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    found.insert((*it)[2]);
  return found;
}

// The first column of the README's command-line table.
std::string readme_option_column() {
  std::istringstream lines(read(fs::path(SOURCE_ROOT) / "README.md"));
  std::string column;
  bool in_section = false;
  for (std::string line; std::getline(lines, line);) {
    // Each "## " heading switches the flag on or off, so tables of other sections are skipped,
    // while a "### " heading leaves it as it is. A row "| --fps N | rate |" adds "| --fps N":
    // options mentioned in the description cells are not counted.
    if (line.rfind("## ", 0) == 0) in_section = line == "## Command line";
    else if (in_section && line.rfind("| ", 0) == 0) column += line.substr(0, line.find(" |", 1)) + "\n";
  }
  return column;
}

class CommandLine : public Run {};

TEST_F(CommandLine, VersionAndHelpAnswerAndTheReadmeListsEveryOption) {
  ASSERT_EQ(run("", "--version"), 0) << stderr_text;
  EXPECT_TRUE(std::regex_match(stdout_text, std::regex("playrooms " PROJECT_VERSION_TEXT R"( \([^()\s]+\)\n)")))
      << stdout_text;

  ASSERT_EQ(run("", "--help"), 0) << stderr_text;
  const std::set<std::string> in_help = options_in(stdout_text);
  // These names keep the comparison below from passing emptily: if the pattern matched nothing,
  // both sets would be empty and equal.
  for (const char* known : {"--scene", "--headless", "--check", "--dump-defaults", "--version", "--help"})
    EXPECT_TRUE(in_help.count(known)) << known << " is not in the help:\n" << stdout_text;
  const std::string column = readme_option_column();
  ASSERT_FALSE(column.empty()) << "README.md has no command-line table";
  EXPECT_EQ(options_in(column), in_help) << "the README's command-line table and --help list different options";

}

TEST_F(CommandLine, WhatCannotBeDoneIsRefusedWithExitTwoAndOneLineNamingIt) {
  // Two ways to be malformed: an object cut off after its first member, and valid JSON whose top
  // level is an array. Both lie in the test's folder, where the run starts, so the cases name them
  // by relative path.
  std::ofstream(dir / "broken.json") << R"({"network": "offline",)";
  std::ofstream(dir / "list.json") << R"(["network"])";
  struct Case {
    const char* name;
    std::string script, args;
    std::vector<std::string> words;  // one stderr line holds them all
    std::string content = GAME_CONTENT;
  };
  const Case cases[] = {
      {"unknown scene", "", "--scene Attic", {"\"Attic\"", "splash", "main menu", "Selection", "AppLovinTest"}},
      {"scene name in another case", "", "--scene saloon", {"\"saloon\"", "Saloon"}},
      {"missing config", "", "--config nowhere.json", {"configuration", "nowhere.json"}},
      {"config not JSON", "", "--config broken.json", {"configuration is malformed", "broken.json"}},
      {"config not an object", "", "--config list.json", {"configuration is malformed", "list.json", "not a JSON object"}},
      {"frame rate out of range", "", "--fps 0", {"--fps", "1 to 1000", "got 0"}},
      {"script key that does not exist", R"([{"wait": 0}, {"key": "back"}])", "", {"step 2", "unknown key name"}},
      {"script field that does not exist", R"([{"tap": [10, 10], "hold": 1}])", "", {"step 1", "unknown field \"hold\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.script, c.args, "", c.content), 2) << stderr_text;
    std::istringstream lines(stderr_text);
    bool found = false;
    for (std::string line; std::getline(lines, line);) {
      // The words must all stand on the same line of stderr; spread over several lines they do not
      // count. Other lines may surround the matching one.
      bool all = true;
      for (const auto& w : c.words) all = all && line.find(w) != std::string::npos;
      found = found || all;
    }
    EXPECT_TRUE(found) << stderr_text;
  }
}

}  // namespace
