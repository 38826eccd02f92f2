/*
 * Turns the build's scene list into a table of levels and drives loading from the progress record.
 * Start builds the table, subscribes to scene events and loads the current level; later moves
 * change the record, save it and go through RestartLevel to LoadLevel. Loading is asynchronous, so
 * results come back as events: a loaded level is published on the message bus, while a failed one
 * advances to the next. The failure handler and LoadNextLevel thus form a loop across events,
 * ended by a successful load or by GiveUp.
 */
#include "level/services/ohc_level_load_service.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <regex>
#include <stdexcept>

#include "core/bus/orv_message_bus.h"
#include "engine/core/application.h"
#include "level/events/ohc_level_events.h"
#include "level/services/ohc_level_info_service.h"
#include "level/services/ohc_level_load_status.h"

namespace {

// Counting on past the largest number keeps the largest number.
int SaturatingIncrement(int value) { return value < std::numeric_limits<int>::max() ? value + 1 : value; }

}  // namespace

void OhcLevelLoadService::Construct(const OrvObjects& deps) {
  SetLevelInfoService(OrvDependencyAt<IOhcLevelInfoService>(deps, 0));
  Discover();
}

void OhcLevelLoadService::Discover() {
  if (auto* levelInfo = LevelInfoService()) {
    // Makes the level info service read the store again and replace its record object, so a record
    // pointer fetched earlier no longer refers to the live one.
    levelInfo->Construct({});
  } else {
    App().GetLog().Error("The level load service has no level info service; progress cannot be read", this);
  }
  const std::regex level(LevelScenePrefix() + LevelSceneLevelIndexRegex());
  const std::regex tutorial(TutorialLevelScenePrefix() + LevelSceneLevelIndexRegex());
  const std::regex digits(LevelSceneLevelIndexRegex());
  const auto& build = App().Scenes().Build();
  for (int i = 0; i < static_cast<int>(build.size()); ++i) {
    const std::string& path = build[i].path;
    const std::string name = std::filesystem::path(path).stem().string();
    bool isTutorial;
    // The tutorial pattern must be tried first: the search is not anchored at the start, so with
    // the default prefixes "TutorialLevel3" also matches the plain level pattern.
    if (std::regex_search(name, tutorial)) {
      isTutorial = true;
    } else if (std::regex_search(name, level)) {
      isTutorial = false;
    } else {
      continue;
    }
    std::smatch m;
    // Takes the trailing digits of the name: "Level07" gives "07", which becomes 7.
    std::regex_search(name, m, digits);
    int number = 0;
    const std::string text = m.str();
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc{}) {
      App().GetLog().Warning("Scene '" + name + "' has a level number too large to use; it is left out", this);
      continue;
    }
    // Entries keep build order, which decides the first level and what AtPosition returns.
    levelScenes_.emplace_back(isTutorial, i, number, name, path);
  }
  // True for an empty list too, but then AtPosition returns null and the skipping loop in
  // LoadNextLevel never runs.
  isAllTutorialLevelScenes =
      std::all_of(levelScenes_.begin(), levelScenes_.end(), [](const OhcLevelScene& s) { return s.IsTutorial; });
}

void OhcLevelLoadService::Start() {
  Construct(OrvDependencies(OhcLevelInfoService::Instance()));
  // Subscribing comes before RestartLevel so that the first level's load or failure is heard. The
  // range check needs the discovered list and must also precede the load, because LoadLevel only
  // logs an unknown number.
  RegisterEventHandlers();
  BootSceneLoaderConfiguration();
  BringCurrentLevelIntoRange();
  RestartLevel();
}

void OhcLevelLoadService::BringCurrentLevelIntoRange() {
  // A build that lost levels must not leave a game that loads nothing.
  auto* levelInfo = LevelInfoService();
  if (!levelInfo || levelScenes_.empty()) return;
  auto info = levelInfo->LevelInfo();
  if (!info || FindByLevelIndex(info->CurrentLevelIndex)) return;
  const int first = levelScenes_.front().LevelIndex;
  App().GetLog().Warning("The saved level " + std::to_string(info->CurrentLevelIndex) +
                             " is not in the build; starting again from level " + std::to_string(first),
                         this);
  // If level 12 is saved and the build holds 0 to 9, play resumes at 0; FakeLevelIndex keeps its
  // count.
  info->CurrentLevelIndex = first;
  levelInfo->Save();
}

void OhcLevelLoadService::OnDestroy() {
  // The handlers capture this, so they are dropped before the object goes away.
  UnRegisterEventHandlers();
  OrvGlobalSingletonBase::OnDestroy();
}

void OhcLevelLoadService::RegisterEventHandlers() {
  auto& scenes = App().Scenes();
  sceneManagerSubscriptions_.Add(scenes.SceneLoaded().Subscribe(
      [this](const engine::SceneLoadedEvent& e) { HandleOnSceneManagerSceneLoaded(*e.scene, e.mode); }));
  sceneManagerSubscriptions_.Add(
      scenes.SceneUnloaded().Subscribe([this](engine::Scene* s) { HandleOnSceneManagerSceneUnloaded(*s); }));
  sceneManagerSubscriptions_.Add(scenes.SceneLoadFailed().Subscribe(
      [this](const engine::SceneLoadFailedEvent& e) { HandleOnSceneManagerSceneLoadFailed(e); }));
}

void OhcLevelLoadService::UnRegisterEventHandlers() { sceneManagerSubscriptions_.Clear(); }

void OhcLevelLoadService::HandleOnSceneManagerSceneLoaded(engine::Scene& scene, engine::LoadSceneMode) {
  if (const OhcLevelScene* entry = FindByBuildIndex(scene.BuildIndex())) {
    // A level that loads ends the run of failures; the next failure takes a new snapshot of the
    // record.
    failedBuildIndexes_.clear();
    recordBeforeFailures_.reset();
    OrvMessageBus::Publish(OhcLevelEvents::OnLoad(*entry));
  }
}

void OhcLevelLoadService::HandleOnSceneManagerSceneLoadFailed(const engine::SceneLoadFailedEvent& e) {
  // A level that cannot be loaded must not leave the game without a level: it is passed over
  // as the next button passes over a level, so the saved record names the level being played.
  const OhcLevelScene* entry = FindByBuildIndex(e.buildIndex);
  auto* levelInfo = LevelInfoService();
  if (!entry || !levelInfo || !levelInfo->LevelInfo()) return;
  const std::string name = entry->Name;
  auto info = levelInfo->LevelInfo();
  // The set bounds the chain of retries: each build index gets one failure, and a second one for
  // the same index means the search has come round.
  if (!failedBuildIndexes_.insert(e.buildIndex).second) {
    // Advancing came back to a level that failed already: none of the others loads either.
    GiveUp("level '" + name + "' could not be loaded: " + e.error);
    return;
  }
  // Taken at the first failure only, and before LoadNextLevel changes the record, so GiveUp can
  // return to where the player really was.
  if (!recordBeforeFailures_) recordBeforeFailures_ = {info->CurrentLevelIndex, info->FakeLevelIndex};
  // FakeLevelIndex counts from 0 while the player sees numbers from 1: 4 is reported as level 5.
  const int shown = SaturatingIncrement(info->FakeLevelIndex);
  App().GetLog().Error("Level '" + name + "' could not be loaded (" + e.error + "); going on to the next level", this);
  OhcLevelLoadStatus::Of(App()).ReportSkipped("Level " + std::to_string(shown) +
                                              " could not be loaded and was skipped");
  // LoadNextLevel throws when only tutorials are left to skip to. By then it has already moved the
  // record in memory, which GiveUp puts back.
  try {
    LoadNextLevel();
  } catch (const std::exception& ex) {
    GiveUp(ex.what());
  }
}

void OhcLevelLoadService::GiveUp(const std::string& error) {
  auto* levelInfo = LevelInfoService();
  auto info = levelInfo ? levelInfo->LevelInfo() : nullptr;
  if (info && recordBeforeFailures_) {
    info->CurrentLevelIndex = recordBeforeFailures_->first;
    info->FakeLevelIndex = recordBeforeFailures_->second;
    // Each skipped level was saved by LoadNextLevel, so the restored values must be written as
    // well.
    levelInfo->Save();
  }
  failedBuildIndexes_.clear();
  recordBeforeFailures_.reset();
  const std::string message = "No level of the build could be loaded (" + error + ")";
  App().GetLog().Error(message, this);
  OhcLevelLoadStatus::Of(App()).ReportNoLevelLoads("No level could be loaded", message);
}

void OhcLevelLoadService::HandleOnSceneManagerSceneUnloaded(engine::Scene& scene) {
  if (const OhcLevelScene* entry = FindByBuildIndex(scene.BuildIndex()))
    OrvMessageBus::Publish(OhcLevelEvents::OnUnLoad(*entry));
}

void OhcLevelLoadService::LoadLevel(int levelIndex) {
  if (const OhcLevelScene* entry = FindByLevelIndex(levelIndex)) {
    entry->LoadAsync();
    return;
  }
  const std::string n = std::to_string(levelIndex);
  if (levelScenes_.empty()) {
    App().GetLog().Error("Couldn't load level at index '" + n + "' because of not found in build settings", this);
  } else {
    App().GetLog().Error("Couldn't load level at index '" + n + "' because of not found in level scenes indexes", this);
  }
}

void OhcLevelLoadService::RestartLevel() {
  auto* levelInfo = LevelInfoService();
  if (!levelInfo || !levelInfo->LevelInfo()) {
    App().GetLog().Error("Cannot load a level: there is no progress record", this);
    return;
  }
  // Takes the level from the record on every call, which is why LoadNextLevel only has to update
  // the record before calling this.
  LoadLevel(levelInfo->LevelInfo()->CurrentLevelIndex);
}

bool OhcLevelLoadService::IncreaseCurrentLevelIndex() {
  auto* levelInfo = LevelInfoService();
  auto info = levelInfo ? levelInfo->LevelInfo() : nullptr;
  if (!info) return false;  // no record to move on (LoadNextLevel says so)
  info->CurrentLevelIndex = SaturatingIncrement(info->CurrentLevelIndex);
  // With ten scenes numbered from 0, 8 becomes 9 and returns true; 9 becomes 10, equals the count,
  // and wraps to the first level's number.
  if (info->CurrentLevelIndex != static_cast<int>(levelScenes_.size())) return true;
  info->CurrentLevelIndex = levelScenes_.empty() ? 0 : levelScenes_.front().LevelIndex;
  return false;
}

void OhcLevelLoadService::LoadNextLevel() {
  auto* levelInfo = LevelInfoService();
  if (!levelInfo || !levelInfo->LevelInfo()) {
    App().GetLog().Error("Cannot advance: there is no progress record", this);
    return;
  }
  auto info = levelInfo->LevelInfo();
  IncreaseCurrentLevelIndex();
  // Unlike CurrentLevelIndex this never wraps, so it tells how many levels the player has moved
  // past, and it rises by one however many tutorials are skipped below.
  info->FakeLevelIndex = SaturatingIncrement(info->FakeLevelIndex);
  const OhcLevelScene* entry = AtPosition(info->CurrentLevelIndex);
  const int count = static_cast<int>(levelScenes_.size());
  // With ten scenes numbered from 0, where 0 and 1 are tutorials, advancing from 9 with
  // FakeLevelIndex 9 wraps to 0 and counts 10; both tutorials are passed over and level 2 loads.
  // On the first pass the count is below ten, so tutorials are played.
  while (willSkipTutorialLevelsTheNextTime && entry && entry->IsTutorial && info->FakeLevelIndex >= count) {
    const bool advanced = IncreaseCurrentLevelIndex();
    // Without this exit a list holding only tutorials would keep the loop going round forever.
    if (!advanced && willSkipTutorialLevelsTheNextTime && isAllTutorialLevelScenes)
      throw std::runtime_error(kAllTutorialError);
    entry = AtPosition(info->CurrentLevelIndex);
  }
  levelInfo->Save();
  RestartLevel();
}

const OhcLevelScene* OhcLevelLoadService::FindByLevelIndex(int levelIndex) const {
  // If two scenes carry the same number, the first in build order is found.
  for (const auto& s : levelScenes_)
    if (s.LevelIndex == levelIndex) return &s;
  return nullptr;
}

const OhcLevelScene* OhcLevelLoadService::FindByBuildIndex(int buildIndex) const {
  for (const auto& s : levelScenes_)
    if (s.BuildIndex == buildIndex) return &s;
  return nullptr;
}

const OhcLevelScene* OhcLevelLoadService::AtPosition(int position) const {
  if (position < 0 || position >= static_cast<int>(levelScenes_.size())) return nullptr;
  return &levelScenes_[position];
}
