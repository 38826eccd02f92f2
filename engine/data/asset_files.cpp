#include "engine/data/asset_files.h"

#include <algorithm>
#include <fstream>
#include <span>
#include <vector>

#include "engine/core/texture2d.h"

namespace engine {

std::string CheckAssetPath(std::string_view path) {
  if (path.empty()) return "the path is empty";
  if (path.find('\0') != std::string_view::npos) return "the path holds a NUL character";
  if (path.front() == '/' || path.front() == '\\' || (path.size() > 1 && path[1] == ':'))
    return "'" + std::string(path) +
           "' is an absolute path; give a path inside the assets folder, such as \"templates/Ball.json\"";
  if (path.find('\\') != std::string_view::npos)
    return "'" + std::string(path) + "' uses '\\'; separate folders with '/'";
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") return "'" + std::string(path) + "' leaves the assets folder; '..' is not allowed";
    if (part.empty() || part == ".")
      return "'" + std::string(path) + "' has an empty or '.' part; write it as \"folder/file.json\"";
    start = end + 1;
  }
  return {};
}

std::filesystem::path AssetFile(const std::filesystem::path& assetDir, std::string_view path) {
  return assetDir / std::filesystem::path(std::string(path));
}

std::string CheckPicture(const std::filesystem::path& assetDir, std::string_view path) {
  if (std::string bad = CheckAssetPath(path); !bad.empty()) return bad;
  std::string bytes, error;
  if (!ReadTextFile(AssetFile(assetDir, path), bytes, error))
    return "no picture file '" + std::string(path) + "' (" + error + ")";
  int w = 0, h = 0;
  if (!Texture2D::ReadSize(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), w, h))
    return "'" + std::string(path) + "' is not a PNG or JPEG picture";
  if (w < 1 || h < 1 || w > Texture2D::kMaxSide || h > Texture2D::kMaxSide)
    return "the picture '" + std::string(path) + "' is " + std::to_string(w) + " x " + std::to_string(h) +
           " pixels; at most " + std::to_string(Texture2D::kMaxSide) + " a side";
  return "";
}

bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = std::filesystem::exists(file, ec) ? "is not a file" : "no such file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return false;
  }
  // Straight into the text: the size the file has now in one read, then in pieces whatever
  // it has grown by, so that a file that changes while it is read is still read to its end.
  std::string read;
  if (const auto size = std::filesystem::file_size(file, ec); !ec && size > 0) {
    read.resize(static_cast<size_t>(size));
    in.read(read.data(), static_cast<std::streamsize>(read.size()));
    read.resize(static_cast<size_t>(in.gcount()));
  }
  char chunk[1 << 16];
  while (in && (in.read(chunk, sizeof chunk) || in.gcount() > 0)) read.append(chunk, static_cast<size_t>(in.gcount()));
  if (in.bad()) {
    error = "cannot be read";
    return false;
  }
  text = std::move(read);
  return true;
}

namespace {

// Builds the value like Json::parse and remembers where reading stopped: the JSON path of the
// value being read, and the parser's own error, so that nothing escapes as an exception.
class LocatingReader {
 public:
  explicit LocatingReader(Json& out) : dom_(out, false) {}

  bool null() { return Value() && dom_.null(); }
  bool boolean(bool v) { return Value() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return Value() && dom_.number_float(v, s); }
  bool string(Json::string_t& v) { return Value() && dom_.string(v); }
  bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
  bool start_object(std::size_t n) {
    if (!Value()) return false;
    frames_.push_back({false, 0, {}});
    return dom_.start_object(n);
  }
  bool key(Json::string_t& k) {
    frames_.back().key = k;
    return dom_.key(k);
  }
  bool end_object() {
    frames_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) {
    if (!Value()) return false;
    frames_.push_back({true, 0, {}});
    return dom_.start_array(n);
  }
  bool end_array() {
    frames_.pop_back();
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
    failed_ = true;
    position_ = position;
    token_ = token;
    outOfRange_ = dynamic_cast<const nlohmann::detail::out_of_range*>(&ex) != nullptr;
    message_ = ex.what();
    return false;
  }

  bool Failed() const { return failed_; }
  size_t Position() const { return position_; }
  const std::string& Token() const { return token_; }
  bool OutOfRange() const { return outOfRange_; }
  const std::string& Message() const { return message_; }

  // The JSON path of the value that was being read when reading stopped ("/objects/0/speed").
  std::string Path() const {
    std::string path;
    for (size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      path += '/';
      if (f.array) {
        // Elements before the last frame have started; the last one is the one being read.
        path += std::to_string(i + 1 < frames_.size() ? f.started - 1 : f.started);
      } else {
        for (char c : f.key) {
          if (c == '~') {
            path += "~0";
          } else if (c == '/') {
            path += "~1";
          } else {
            path += c;
          }
        }
      }
    }
    return path;
  }

 private:
  struct Frame {
    bool array;
    size_t started;  // elements of a list begun so far
    std::string key;
  };

  // Counts a value begun inside a list.
  bool Value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().started;
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::vector<Frame> frames_;
  bool failed_ = false;
  size_t position_ = 0;
  std::string token_;
  bool outOfRange_ = false;
  std::string message_;
};

// "line L, column C" of the byte at offset `at` (0-based) of `text`.
std::string LineAndColumn(const std::string& text, size_t at) {
  at = std::min(at, text.size());
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The text with each byte that is not part of valid UTF-8 written as "\xFF", so that a message
// quoting a broken file stays readable text.
std::string EscapeBadBytes(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    for (size_t k = 1; k < length; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) length = 0;
    }
    if (length == 0) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[lead >> 4];
      out += kHex[lead & 0xF];
      ++i;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}

}  // namespace

bool ParseJson(const std::string& text, Json& out, std::string& error, std::string* jsonPath) {
  if (jsonPath) jsonPath->clear();
  // Most files are sound: read them at full speed, and read a broken one again, keeping track
  // of where reading stops.
  Json parsed = Json::parse(text, nullptr, false);
  if (!parsed.is_discarded()) {
    out = std::move(parsed);
    return true;
  }
  parsed = Json();
  LocatingReader reader(parsed);
  const bool ok = Json::sax_parse(text, &reader, Json::input_format_t::json, true);
  if (ok && !reader.Failed()) {
    out = std::move(parsed);
    return true;
  }
  if (reader.OutOfRange()) {
    // A number beyond what a double holds ("1e309"); the parser stops right after it.
    const size_t start = reader.Position() >= reader.Token().size() ? reader.Position() - reader.Token().size() : 0;
    error =
        LineAndColumn(text, start) + ": the number " + reader.Token() + " is too large (numbers reach about 1.8e308)";
    if (jsonPath) *jsonPath = reader.Path();
    return false;
  }
  // Line and column of the byte where reading stopped (nlohmann counts bytes from 1).
  std::string what = reader.Message();
  // "[json.exception.parse_error.101] parse error at line 3, column 7: syntax error ..."
  if (auto colon = what.find(": ", what.find("parse error")); colon != std::string::npos) what = what.substr(colon + 2);
  error = LineAndColumn(text, reader.Position() == 0 ? 0 : reader.Position() - 1) +
          ": invalid JSON: " + EscapeBadBytes(what);
  return false;
}

}  // namespace engine
