#pragma once
// The one way the program reads JSON that comes from outside it: content files, input scripts,
// the --config document, downloaded remote settings, files of the data folder.
//
// Nesting is counted while parsing and a document deeper than limits::json_depth is refused
// before it is built, so nothing that walks a parsed document can recurse without bound. Every
// error of the JSON library (syntax, a number out of range, bad UTF-8) becomes one message naming
// the source and the place:
//   "scenes/saloon.json: malformed JSON at line 3, column 9: syntax error while parsing value ..."
//   "scenes/saloon.json: number out of range at line 12, column 8: 1e400"
//   "scenes/saloon.json: too deeply nested at line 40, column 2: more than 64 levels"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Limits.h"

namespace engine {

struct JsonReadOptions {
  bool comments = true;                      // allow // and /* */ comments
  int max_depth = limits::json_depth;        // arrays and objects inside each other
  std::size_t max_bytes = limits::json_bytes;
};

// Parses `text`; on failure returns nullopt and sets `error` to one line that begins "<label>: "
// and names the line and column (except for a document that is too large as a whole).
std::optional<nlohmann::json> parse_json(std::string_view text, std::string_view label, std::string& error,
                                         const JsonReadOptions& options = {});

// Reads and parses a file (size checked before it is read); `label` names it in errors (the
// file's own path when empty). A missing file is an error too ("<label>: cannot be read").
std::optional<nlohmann::json> read_json_file(const std::filesystem::path& file, std::string_view label,
                                             std::string& error, const JsonReadOptions& options = {});

// A short text of a value for messages: JSON, at most `max_chars` characters (then "..."),
// containers cut after three levels. Never walks more of the value than it prints.
std::string json_excerpt(const nlohmann::json& value, std::size_t max_chars = 80);

// An integer value in [lo, hi]: a JSON integer, or a number with no fraction; false otherwise
// (never converts a float that does not fit, which would be undefined).
bool json_int(const nlohmann::json& value, long long lo, long long hi, long long& out);

}  // namespace engine
