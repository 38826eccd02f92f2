/*
 * Words load problems as text once, when the error is constructed, so what() can return a pointer
 * into a string the error owns.
 */
#include "engine/data/load_error.h"

#include <algorithm>

namespace engine {

std::string LoadProblem::ToString() const {
  std::string out = file;
  if (!path.empty()) out += ": " + path;
  out += ": " + message;
  return out;
}

SceneLoadError::SceneLoadError(std::vector<LoadProblem> problems) : problems_(std::move(problems)) {
  for (size_t i = 0; i < problems_.size(); ++i) {
    if (i > 0) text_ += '\n';
    text_ += problems_[i].ToString();
  }
  if (problems_.empty()) text_ = "the file could not be loaded";
}

SceneLoadError::SceneLoadError(std::string file, std::string path, std::string message)
    : SceneLoadError(std::vector<LoadProblem>{{std::move(file), std::move(path), std::move(message)}}) {}

void AppendUnique(std::vector<LoadProblem>& into, const std::vector<LoadProblem>& more) {
  // Problems are equal only when file, path and message all match; repeats inside `more` are
  // dropped too, since each is compared with those just appended.
  for (const auto& p : more)
    if (std::find(into.begin(), into.end(), p) == into.end()) into.push_back(p);
}

}  // namespace engine
