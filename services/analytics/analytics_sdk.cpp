/*
 * Keeps the current analytics SDK in a slot of the application's state and hands it out by
 * reference. Installing fills the slot; each lookup reads it again and falls back to the dropping
 * SDK, so callers need no null check.
 */
#include "services/analytics/analytics_sdk.h"

#include "engine/core/application.h"

namespace {

// Without an SDK, the facade's calls go nowhere.
class DroppingAnalyticsSdk final : public AnalyticsSdk {
 public:
  void Initialize() override {}
  void SetCustomUserId(const std::optional<std::string>&) override {}
  void AddProgressionEvent(AnalyticsSdkProgressionStatus, const std::string&) override {}
  void AddProgressionEvent(AnalyticsSdkProgressionStatus, const std::string&, int32_t) override {}
  void AddDesignEvent(const std::string&) override {}
  void AddDesignEvent(const std::string&, float) override {}
  void AddAdEvent(AnalyticsSdkAdAction, AnalyticsSdkAdType, const std::string&, const std::string&) override {}
  void AddAdEvent(AnalyticsSdkAdAction, AnalyticsSdkAdType, const std::string&, const std::string&,
                  AnalyticsSdkAdError) override {}
};

struct AnalyticsSdkSlot {
  std::unique_ptr<AnalyticsSdk> installed;
  // Held by value beside the pointer, so the fallback needs no set-up and lives as long as the
  // slot.
  DroppingAnalyticsSdk dropping;
};

}  // namespace

void InstallAnalyticsSdk(engine::Application& app, std::unique_ptr<AnalyticsSdk> sdk) {
  // Destroys the SDK installed before, so a reference to it from AnalyticsSdkOf must not be used
  // afterwards.
  app.State<AnalyticsSdkSlot>().installed = std::move(sdk);
}

AnalyticsSdk& AnalyticsSdkOf(engine::Application& app) {
  auto& slot = app.State<AnalyticsSdkSlot>();
  if (slot.installed) return *slot.installed;
  return slot.dropping;
}
