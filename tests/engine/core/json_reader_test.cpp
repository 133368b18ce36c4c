/*
 * Feeds good and bad text to the engine's JSON helpers and checks both the verdict and the exact
 * wording of the errors. Parsing returns an optional document and fills an error string, which
 * must stay one short line giving the document's name and, for faults in the text, the line and
 * column. The remaining tests cover the size cap for strings and files, the short excerpts of
 * values, and whole-number conversion within a range.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Harness.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Project.h"

namespace {

using engine::parse_json;

// The inner text goes in the middle, so nested(2, "1") gives [[1]].
std::string nested(int levels, const std::string& inner = "") {
  return std::string(static_cast<std::size_t>(levels), '[') + inner + std::string(static_cast<std::size_t>(levels), ']');
}

TEST(JsonReader, RefusesBadDocumentsWithOneLineNamingThePlace) {
  struct Case {
    std::string text;
    std::string error;  // empty: accepted
  };
  // Lines and columns count from 1. Both 65 and 75000 brackets are refused at column 65, the first
  // bracket past the limit, so reading does not go on to the end. For the 1e400 on the second
  // line, the space, the 2, the comma and another space take columns 1 to 4, which puts the number
  // at column 5.
  const Case cases[] = {
      {nested(75000), "doc: too deeply nested at line 1, column 65: more than 64 levels"},
      {nested(engine::limits::json_depth), ""},
      {nested(engine::limits::json_depth + 1), "doc: too deeply nested at line 1, column 65"},
      // Brackets inside strings and comments do not count.
      {"// [[[[\n" + nested(60, "\"" + std::string(100, '[') + "\"") + " /* {{{{ */", ""},
      {"{\"a\": [1,\n 2, 1e400]}", "doc: number out of range at line 2, column 5: 1e400"},
      {"[-1e999]", "doc: number out of range at line 1, column 2: -1e999"},
      {"{\"a\": }", "doc: malformed JSON at line 1, column 7: syntax error while parsing value"},
      {"[1, 2", "doc: malformed JSON at line 1, column 6: syntax error while parsing array"},
      {"[\"\\ud800\"]", "doc: malformed JSON at line 1, column 9"},  // a lone surrogate
      {"{} []", "doc: malformed JSON at line 1, column 4: syntax error while parsing value - unexpected '['"},
      {"", "doc: malformed JSON at line 1, column 1"},
      {"{\"ok\": 1e308, \"big\": 18446744073709551615, \"neg\": -9223372036854775808}", ""},
  };
  for (const Case& c : cases) {
    // The trace is clipped because the first case alone is 150000 characters long.
    SCOPED_TRACE(c.text.substr(0, 60));
    std::string error;
    const auto doc = parse_json(c.text, "doc", error);
    if (c.error.empty()) {
      EXPECT_TRUE(doc.has_value()) << error;
    } else {
      EXPECT_FALSE(doc.has_value());
      // Searching backwards from position 0 can only match at the start, so this is a prefix test
      // and a case may leave off the end of the message.
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
      EXPECT_LT(error.size(), 300u) << "one short line";
      EXPECT_EQ(error.find('\n'), std::string::npos);
    }
  }
}

TEST(JsonReader, CapsTheSizeOfADocumentAndAFile) {
  engine::JsonReadOptions small;
  // The first text is 9 bytes and fits; the second has 7 digits, 6 commas, 6 spaces and 2
  // brackets, 21 in all.
  small.max_bytes = 16;
  std::string error;
  EXPECT_TRUE(parse_json("[1, 2, 3]", "doc", error, small));
  EXPECT_FALSE(parse_json("[1, 2, 3, 4, 5, 6, 7]", "doc", error, small));
  EXPECT_EQ(error, "doc: 21 bytes is larger than the 16 bytes a document may hold");

  testing_support::Harness h;
  const auto file = h.data_dir() / "big.json";
  // The temporary stream closes at the end of the statement, so all 102 bytes are on disk before
  // the read.
  std::ofstream(file) << "[" << std::string(100, ' ') << "]";
  EXPECT_FALSE(engine::read_json_file(file, "big.json", error, small));
  EXPECT_EQ(error, "big.json: 102 bytes is larger than the 16 bytes a document may hold");
  // With an empty display name the error falls back to the full path.
  EXPECT_FALSE(engine::read_json_file(h.data_dir() / "none.json", "", error));
  EXPECT_EQ(error, (h.data_dir() / "none.json").string() + ": cannot be read");
}

TEST(JsonReader, ExcerptsAreShortAndStopEarly) {
  std::string error;
  const auto deep = parse_json(nested(60), "doc", error);
  ASSERT_TRUE(deep);
  // The excerpt shows four levels and replaces the other 56 with dots.
  EXPECT_EQ(engine::json_excerpt(*deep), "[[[[...]]]]");
  EXPECT_EQ(engine::json_excerpt(nlohmann::json::parse(R"({"tap":"Button"})")), R"({"tap":"Button"})");
  const std::string long_text = engine::json_excerpt(nlohmann::json(std::string(10000, 'x')), 20);
  // The opening quote counts towards the 20, which leaves room for 19 letters; the dots come on
  // top.
  EXPECT_EQ(long_text, "\"" + std::string(19, 'x') + "...");
  // A cut never splits a UTF-8 character.
  const std::string accents = engine::json_excerpt(nlohmann::json("ééééééééééé"), 8);
  // Each é takes two bytes, so after the quote a plain cut at 8 bytes would leave half of the
  // fourth one. dump() throws on such broken UTF-8, which would fail the test.
  EXPECT_TRUE(nlohmann::json::accept(nlohmann::json(accents).dump())) << accents;
  nlohmann::json wide = nlohmann::json::array();
  for (int i = 0; i < 100000; ++i) wide.push_back(i);
  EXPECT_LE(engine::json_excerpt(wide).size(), 84u);
}

TEST(JsonReader, IntegersAreCheckedBeforeTheyAreConverted) {
  struct Case {
    const char* json;
    bool ok;
    long long value;
  };
  // A fraction of zero still counts as whole, so 7.0 passes and 7.5 does not. 2147483648 is one
  // above the allowed maximum, and 18446744073709551615 would wrap to -1 if it were converted to a
  // signed 64-bit value.
  const Case cases[] = {{"7", true, 7},          {"7.0", true, 7},           {"7.5", false, 0},
                        {"1e30", false, 0},      {"-1e30", false, 0},        {"2147483647", true, 2147483647},
                        {"2147483648", false, 0}, {"18446744073709551615", false, 0}, {"\"7\"", false, 0},
                        {"-1", false, 0}};
  for (const Case& c : cases) {
    long long v = 0;
    EXPECT_EQ(engine::json_int(nlohmann::json::parse(c.json), 0, 2147483647, v), c.ok) << c.json;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.json;
    }
  }
}

}  // namespace
