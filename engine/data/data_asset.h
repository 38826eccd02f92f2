#pragma once
// Data assets: settings objects stored with the build as JSON files under assets/resources/
// ({"type": "OrvAdUnitIds", ...settings}), registered like components and loaded through
// engine::Resources (or a data-asset setting of a component). One instance per file and
// application, shared by everyone who loads it.

#include <string>

#include "engine/core/object.h"

namespace engine {

class DataAsset : public Object {
 public:
  // The file it was read from, as the assets name it ("resources/ads/AdUnitIds.json").
  const std::string& AssetPath() const { return path_; }
  // The registered type name ("OrvAdUnitIds").
  const std::string& TypeName() const { return typeName_; }

  // Runs once its settings are read.
  virtual void OnLoaded() {}

 private:
  friend class Resources;
  std::string path_;
  std::string typeName_;
};

}  // namespace engine
