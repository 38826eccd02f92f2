#pragma once
// Problems found in scene, template, data-asset and build files, and the error that carries them.

#include <exception>
#include <string>
#include <vector>

namespace engine {

struct LoadProblem {
  std::string file;  // the file as the assets name it, e.g. "scenes/Level1.json"
  std::string path;  // JSON path of the bad value, e.g. "/objects/3/components/0/flipAngle"; empty for the whole file
  std::string message;  // what is wrong, e.g. "expected a number, got a string"

  // "file: path: message" (or "file: message" without a path).
  std::string ToString() const;
  friend bool operator==(const LoadProblem&, const LoadProblem&) = default;
};

// A file that could not be loaded. what() lists each problem on its own line.
class SceneLoadError : public std::exception {
 public:
  explicit SceneLoadError(std::vector<LoadProblem> problems);
  SceneLoadError(std::string file, std::string path, std::string message);

  const char* what() const noexcept override { return text_.c_str(); }
  const std::vector<LoadProblem>& Problems() const { return problems_; }

 private:
  std::vector<LoadProblem> problems_;
  std::string text_;
};

// Appends the problems of `more` that `into` does not hold yet.
void AppendUnique(std::vector<LoadProblem>& into, const std::vector<LoadProblem>& more);

}  // namespace engine
