#pragma once
// Files of the assets folder: checking the paths that asset files write, reading files and
// parsing JSON with line and column in its errors.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/record.h"

namespace engine {

// Checks a path written in an asset file ("templates/Ball.json"): relative, with '/' between
// folders, and inside the assets folder (no "..", ".", empty parts or absolute paths). Returns
// an empty string when it is fine, otherwise what is wrong.
std::string CheckAssetPath(std::string_view path);

// The file a checked asset path names, under `assetDir`. Throws nothing.
std::filesystem::path AssetFile(const std::filesystem::path& assetDir, std::string_view path);

// Whether `path` names a PNG or JPEG picture that can be used (size at most
// Texture2D::kMaxSide a side), reading only its header: empty when it can, else what is wrong.
std::string CheckPicture(const std::filesystem::path& assetDir, std::string_view path);

// Reads a whole file; false with `error` set when it cannot.
bool ReadTextFile(const std::filesystem::path& file, std::string& text, std::string& error);

// Parses JSON text (keys keep their order); false with `error` set to
// "line L, column C: <what is wrong>" when it is not valid JSON or holds a number too large to
// read ("1e309"). For such a number `jsonPath`, when given, is set to the value's JSON path
// ("/objects/0/speed"); for other errors it is left empty. Throws nothing for any text.
bool ParseJson(const std::string& text, Json& out, std::string& error, std::string* jsonPath = nullptr);

}  // namespace engine
