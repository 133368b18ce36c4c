/*
 * Parses JSON text under limits on size and nesting, and turns failures into one-line messages
 * with a label and, where it is known, a line and column. The parser feeds events to a builder
 * that assembles the document and stops it at the depth limit; the position of a refused bracket
 * is then found by a second scan of the text. Files are read with the same size cap before they
 * take that path. Two helpers work on parsed values: one prints a bounded excerpt, the other takes
 * an integer within a range.
 */
#include "engine/core/JsonReader.h"

#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/DataFile.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Builds the document from the parser's events, refusing to open a container beyond the depth
// limit (the parser then stops at once). Containers on the stack stay put: an array only grows
// after its last child container has been closed.
class Builder {
 public:
  explicit Builder(int max_depth) : max_depth_(max_depth) {}

  bool null() { return put(nullptr); }
  bool boolean(bool v) { return put(v); }
  bool number_integer(Json::number_integer_t v) { return put(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return put(v); }
  bool string(Json::string_t& v) { return put(std::move(v)); }
  bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool key(Json::string_t& k) {
    // Creates the member as null, or finds the existing one when the key is repeated, so the last
    // value wins: {"a":1,"a":2} ends with a = 2.
    slot_ = &(*stack_.back())[k];
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::json::exception& e) {
    failed_ = true;
    position_ = position;
    token_ = token;
    id_ = e.id;
    what_ = e.what();
    return false;
  }

  Json root;
  bool too_deep() const { return too_deep_; }
  bool failed() const { return failed_; }
  std::size_t position() const { return position_; }
  const std::string& token() const { return token_; }
  const std::string& what() const { return what_; }
  int id() const { return id_; }

 private:
  // Stores a value where the document expects it (the root, the end of the open array, or the
  // member chosen by key()) and returns its final address, which open() needs for the stack.
  Json* place(Json&& v) {
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    Json& top = *stack_.back();
    if (top.is_array()) {
      auto& list = top.get_ref<Json::array_t&>();
      list.push_back(std::move(v));
      return &list.back();
    }
    *slot_ = std::move(v);
    return slot_;
  }
  bool put(Json&& v) {
    place(std::move(v));
    return true;
  }
  bool open(Json&& container) {
    // The stack holds the containers that are open now. With a limit of 2, "[[" is accepted and a
    // third bracket finds the size already at 2 and is refused.
    if (static_cast<int>(stack_.size()) >= max_depth_) {
      too_deep_ = true;
      return false;
    }
    stack_.push_back(place(std::move(container)));
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  int max_depth_;
  std::vector<Json*> stack_;
  // Set by key() and used by the value that follows. A nested object may overwrite it, since its
  // own container has been stored by then and the next outer member brings a new key.
  Json* slot_ = nullptr;
  bool too_deep_ = false;
  bool failed_ = false;
  std::size_t position_ = 0;
  std::string token_, what_;
  int id_ = 0;
};

struct Place {
  std::size_t line = 1, column = 1;
};

Place place_of(std::string_view text, std::size_t byte) {
  Place p;
  if (byte > text.size()) byte = text.size();
  for (std::size_t i = 0; i < byte; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      p.column = 1;
    } else {
      ++p.column;
    }
  }
  return p;
}

// Byte offset of the first bracket that opens a container deeper than `limit`, skipping strings
// and comments (only called once the parser has refused the depth).
std::size_t deep_bracket(std::string_view text, int limit) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // A backslash skips the byte after it, so an escaped quote does not end the string and
      // brackets inside strings are not counted.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const std::size_t end = text.find("*/", i + 2);
      // Left on the closing slash, which the loop's own step then passes; an unclosed comment ends
      // the scan.
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      // With a limit of 2, "[[[" gives offset 2, the bracket that raises the depth to 3. This
      // matches the point where Builder::open refuses.
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

// The library's message without its "[json.exception...] parse error at line 1, column 2: " prefix.
std::string plain_message(std::string what) {
  if (!what.empty() && what.front() == '[') {
    const std::size_t close = what.find("] ");
    if (close != std::string::npos) what.erase(0, close + 2);
  }
  for (std::string_view prefix : {"parse error at line ", "parse error: "}) {
    if (what.rfind(prefix, 0) != 0) continue;
    if (prefix == "parse error at line ") {
      const std::size_t colon = what.find(": ");
      if (colon != std::string::npos) what.erase(0, colon + 2);
    } else {
      what.erase(0, prefix.size());
    }
    break;
  }
  constexpr std::size_t longest = 160;
  if (what.size() > longest) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character. Moving back until the first dropped
    // byte is not one of them keeps a character from being split.
    std::size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(what[cut]) & 0xC0) == 0x80) --cut;
    what = what.substr(0, cut) + "...";
  }
  return what;
}

std::string cut_token(const std::string& token) {
  constexpr std::size_t longest = 40;
  if (token.size() <= longest) return token;
  return token.substr(0, longest) + "...";
}

void append_string(std::string_view s, std::string& out, std::size_t budget) {
  // One byte more than the budget is taken, so a string that is too long pushes the output over
  // the limit and json_excerpt can see that it must be cut. The replacing error handler in the
  // dump copes with a character divided here.
  const std::size_t take = std::min(s.size(), budget + 1);
  out += Json(std::string(s.substr(0, take))).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Appends compact JSON until the output passes the limit. It may overshoot a little, by closing
// brackets for example; json_excerpt makes the exact cut afterwards.
void append_excerpt(const Json& j, std::string& out, std::size_t limit, int level) {
  if (out.size() > limit) return;
  const std::size_t budget = limit - out.size();
  switch (j.type()) {
    case Json::value_t::object: {
      // Three levels are printed and the fourth is abbreviated: [[[[1]]]] becomes [[[[...]]]].
      if (level >= 3) {
        out += j.empty() ? "{}" : "{...}";
        return;
      }
      out += '{';
      bool first = true;
      for (const auto& [key, value] : j.items()) {
        if (out.size() > limit) break;
        if (!first) out += ',';
        first = false;
        // The comma just added may have taken the output one past the limit; the min keeps this
        // unsigned subtraction from wrapping to a huge budget.
        append_string(key, out, limit - std::min(limit, out.size()));
        out += ':';
        append_excerpt(value, out, limit, level + 1);
      }
      out += '}';
      return;
    }
    case Json::value_t::array: {
      if (level >= 3) {
        out += j.empty() ? "[]" : "[...]";
        return;
      }
      out += '[';
      bool first = true;
      for (const Json& value : j) {
        if (out.size() > limit) break;
        if (!first) out += ',';
        first = false;
        append_excerpt(value, out, limit, level + 1);
      }
      out += ']';
      return;
    }
    case Json::value_t::string: append_string(j.get_ref<const std::string&>(), out, budget); return;
    case Json::value_t::binary: out += "<binary>"; return;
    default: out += j.dump(); return;  // numbers, true, false, null: short
  }
}

}  // namespace

std::optional<Json> parse_json(std::string_view text, std::string_view label, std::string& error,
                               const JsonReadOptions& options) {
  // Tested before parsing, so the cost of an oversized text is no more than this comparison.
  if (text.size() > options.max_bytes) {
    error = fmt::format("{}: {} bytes is larger than the {} bytes a document may hold", label, text.size(),
                        options.max_bytes);
    return std::nullopt;
  }
  Builder b(options.max_depth);
  bool ok = false;
  try {
    // The true asks for strict parsing: anything but whitespace (or permitted comments) after the
    // document is an error.
    ok = Json::sax_parse(text, &b, Json::input_format_t::json, true, options.comments);
  } catch (const std::exception& e) {  // the parser reports through the builder; this is a last guard
    error = fmt::format("{}: {}", label, plain_message(e.what()));
    return std::nullopt;
  }
  if (ok) return std::move(b.root);
  // The builder stopped the parser itself in this case, so no parse_error event supplied a
  // position and the text has to be scanned for it.
  if (b.too_deep()) {
    const Place p = place_of(text, deep_bracket(text, options.max_depth));
    error = fmt::format("{}: too deeply nested at line {}, column {}: more than {} levels", label, p.line, p.column,
                        options.max_depth);
  } else if (b.failed()) {
    // A number out of range is placed at its start; a syntax error where reading stopped.
    const std::size_t stop = b.position() > 0 ? b.position() - 1 : 0;
    // The position counts bytes read, so subtracting the token's length gives its start: position
    // 6 with a token of five bytes gives offset 1. The test avoids wrapping below zero.
    const std::size_t start = b.position() >= b.token().size() ? b.position() - b.token().size() : 0;
    const Place p = place_of(text, b.id() == 406 ? start : stop);
    if (b.id() == 406)
      error = fmt::format("{}: number out of range at line {}, column {}: {}", label, p.line, p.column,
                          cut_token(b.token()));
    else
      error = fmt::format("{}: malformed JSON at line {}, column {}: {}", label, p.line, p.column,
                          plain_message(b.what()));
  } else {
    error = fmt::format("{}: not a JSON document", label);
  }
  return std::nullopt;
}

std::optional<Json> read_json_file(const std::filesystem::path& file, std::string_view label, std::string& error,
                                   const JsonReadOptions& options) {
  const std::string name = label.empty() ? file.string() : std::string(label);
  files::ReadResult read = files::read_capped(file, options.max_bytes, files::Links::follow);
  // Kept apart from other read failures so that the message can give the size and the limit, in
  // the same words parse_json uses.
  if (read.status == files::ReadStatus::too_large) {
    error = fmt::format("{}: {} bytes is larger than the {} bytes a document may hold", name, read.size, options.max_bytes);
    return std::nullopt;
  }
  if (!read.ok()) {
    error = fmt::format("{}: cannot be read", name);
    return std::nullopt;
  }
  const std::string& text = read.bytes;
  return parse_json(text, name, error, options);
}

// The result holds at most max_chars bytes of JSON, plus three dots when something was cut, so an
// excerpt that was cut need not be valid JSON.
std::string json_excerpt(const Json& value, std::size_t max_chars) {
  std::string out;
  append_excerpt(value, out, max_chars, 0);
  if (out.size() > max_chars) {
    std::size_t cut = max_chars;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out = out.substr(0, cut) + "...";
  }
  return out;
}

// Accepts whole numbers however they are written: 3 and 3.0 both give 3, while 3.5 and "3" are
// refused. The output may already be overwritten when the range test fails, so use it only after a
// true result.
bool json_int(const Json& value, long long lo, long long hi, long long& out) {
  // Tested first because is_number_integer is also true for unsigned values, and one above the
  // signed maximum has to be refused before the cast.
  if (value.is_number_unsigned()) {
    const auto u = value.get<Json::number_unsigned_t>();
    if (u > static_cast<Json::number_unsigned_t>(std::numeric_limits<long long>::max())) return false;
    out = static_cast<long long>(u);
  } else if (value.is_number_integer()) {
    out = value.get<Json::number_integer_t>();
  } else if (value.is_number_float()) {
    const double d = value.get<double>();
    // Compared as doubles first, so a value that does not fit is never converted.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) >= 9.0e18 || d < static_cast<double>(lo) ||
        d > static_cast<double>(hi))
      return false;
    out = static_cast<long long>(d);
  } else {
    return false;
  }
  // Compares as integers, which is exact; a large bound may have been rounded when it was turned
  // into a double above.
  return out >= lo && out <= hi;
}

}  // namespace engine
