#include "engine/data/asset_files.h"

#include <fstream>
#include <span>
#include <sstream>

#include "engine/core/texture2d.h"

namespace engine {

std::string CheckAssetPath(std::string_view path) {
  if (path.empty()) return "the path is empty";
  if (path.find('\0') != std::string_view::npos) return "the path holds a NUL character";
  if (path.front() == '/' || path.front() == '\\' || (path.size() > 1 && path[1] == ':'))
    return "'" + std::string(path) + "' is an absolute path; give a path inside the assets folder, such as \"templates/Ball.json\"";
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
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    error = "cannot be read";
    return false;
  }
  text = std::move(buffer).str();
  return true;
}

bool ParseJson(const std::string& text, Json& out, std::string& error) {
  try {
    out = Json::parse(text);
    return true;
  } catch (const Json::parse_error& e) {
    // Line and column of the byte where reading stopped (nlohmann counts bytes from 1).
    const size_t stop = e.byte == 0 ? 0 : std::min<size_t>(e.byte - 1, text.size());
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < stop; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 7: syntax error ..."
    if (auto colon = what.find(": ", what.find("parse error")); colon != std::string::npos) what = what.substr(colon + 2);
    error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": invalid JSON: " + what;
    return false;
  }
}

}  // namespace engine
