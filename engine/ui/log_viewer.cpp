/*
 * Shows the log's recent entries as rows of text in a panel built under the viewer's own object,
 * scrolled by finger or wheel. Update turns input into ScrollBy calls and LateUpdate notices new
 * entries; both only set dirty_, so many changes in a frame cost one Refresh. SetShown refreshes
 * at once when it opens the panel. Rows are counted from the newest: scroll_ is how many are
 * skipped below the panel, and label 0 is the bottom row.
 */
#include "engine/ui/log_viewer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

constexpr const char* kPanelName = "LogViewerPanel";
constexpr int kWheelRows = 3;                // rows per notch of the wheel
constexpr float kAverageGlyphWidth = 0.56f;  // of the font size: where a row is cut to the panel's width
const Color kHeaderColor{0.62f, 0.66f, 0.74f, 1.0f};

// Gives at least one line, even for empty text, and a trailing newline adds an empty one: "a\n"
// becomes "a" and "".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// Cuts a row to at most `chars` characters (not bytes: UTF-8 sequences stay whole).
std::string CutToWidth(const std::string& text, size_t chars) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
    // Reached only when a further character follows, so text of exactly `chars` characters stays
    // whole. The dots come on top of the limit: "abcdef" cut to 4 gives "abcd...".
    if (count == chars) return text.substr(0, i) + "...";
    ++count;
  }
  return text;
}

}  // namespace

// Rows and RowsOfNewest both split this text; they must keep using the same form, or the scroll
// correction would count different rows from those drawn.
std::string LogViewer::LineText(const LogEntry& entry) {
  std::string text;
  if (entry.level != LogLevel::Info) text = std::string(Log::LevelName(entry.level)) + ": ";
  text += entry.message;
  if (!entry.context.empty()) text += " [" + entry.context + "]";
  return text;
}

void LogViewer::Awake() { Build(); }

void LogViewer::OnDestroy() {
  // Removed on its own, the viewer takes its panel along.
  if (SceneObject* panel = panel_.Get(); panel && !panel->IsDestroyRequested()) App().Destroy(*panel);
}

void LogViewer::Build() {
  // SetShown also calls this, so an existing panel is kept.
  if (panel_) return;
  // Asked before the canvas is added, since the answer would change afterwards; it also decides
  // below how the panel is placed.
  const bool ownCanvas = !Owner().GetComponentInParent<Canvas>();
  if (ownCanvas) Owner().AddComponent<Canvas>().sortingOrder = sortingOrder;
  Scene* scene = Owner().GetScene();
  if (!scene) return;
  // A copy of a live viewer carries the panel of the original; it makes its own.
  for (Transform* child : GetTransform().Children())
    if (child->Owner().Name() == kPanelName) App().Destroy(child->Owner());
  SceneObject& panel = scene->CreateObject(kPanelName, &GetTransform());
  panel_ = Ref<SceneObject>(&panel);
  auto& rect = panel.AddComponent<RectTransform>();
  if (const RectTransform* own = Owner().GetComponent<RectTransform>()) {
    if (ownCanvas) {
      // The object's rectangle was laid out against the screen: the panel takes it over.
      rect.anchorMin = own->anchorMin;
      rect.anchorMax = own->anchorMax;
      rect.pivot = own->pivot;
      rect.anchoredPosition = own->anchoredPosition;
      rect.sizeDelta = own->sizeDelta;
    } else {
      // Under an existing canvas the object's own rectangle already places the viewer, so the
      // panel just fills it.
      rect.FillParent();
    }
  } else {
    // Without a rectangle of its own, the viewer becomes a strip along the bottom edge, `height`
    // tall.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.anchoredPosition = {0.0f, 0.0f};
    rect.sizeDelta = {0.0f, height};
  }
  panel.AddComponent<Image>().color = backgroundColor;

  SceneObject& header = scene->CreateObject("Header", &panel.GetTransform());
  auto& headerRect = header.AddComponent<RectTransform>();
  headerRect.anchorMin = {0.0f, 1.0f};
  headerRect.anchorMax = {1.0f, 1.0f};
  headerRect.pivot = {0.0f, 1.0f};
  headerRect.anchoredPosition = {Padding(), -Padding() * 0.5f};
  // The negative width leaves out both paddings and the fontSize * 5 that the Hide button takes;
  // change the two together or they overlap.
  headerRect.sizeDelta = {-2.0f * Padding() - fontSize * 5.0f, LineHeight()};
  auto& headerLabel = header.AddComponent<TextLabel>();
  headerLabel.fontSize = fontSize * 0.9f;
  headerLabel.color = kHeaderColor;
  headerLabel.alignment = TextAlign::Left;
  header_ = Ref<TextLabel>(&headerLabel);

  // A touch screen has no toggle key: the header's Hide button closes the panel.
  SceneObject& hide = scene->CreateObject("Hide", &panel.GetTransform());
  auto& hideRect = hide.AddComponent<RectTransform>();
  hideRect.anchorMin = hideRect.anchorMax = {1.0f, 1.0f};
  hideRect.pivot = {1.0f, 1.0f};
  hideRect.anchoredPosition = {-Padding() * 0.5f, -Padding() * 0.25f};
  hideRect.sizeDelta = {fontSize * 5.0f, LineHeight() + Padding() * 0.5f};
  auto& hideImage = hide.AddComponent<Image>();
  hideImage.color = Color(1.0f, 1.0f, 1.0f, 0.16f);
  hideImage.cornerRadius = fontSize * 0.4f;
  // Captures a Ref rather than `this`, so a click after the viewer is gone does nothing.
  hide.AddComponent<Button>().AddClickListener([self = Ref<LogViewer>(this)] {
    if (LogViewer* viewer = self.Get()) viewer->Hide();
  });
  SceneObject& hideLabel = scene->CreateObject("Label", &hide.GetTransform());
  hideLabel.AddComponent<RectTransform>().FillParent();
  auto& hideText = hideLabel.AddComponent<TextLabel>();
  hideText.text = "Hide";
  hideText.fontSize = fontSize * 0.9f;
  hideText.bold = true;
  hideText.color = infoColor;

  // Earlier entries still appear, because Refresh reads all of Recent(); seen_ only tells later
  // arrivals apart.
  seen_ = App().GetLog().Written();
  shown_ = startVisible;
  panel.SetActive(shown_);
  dirty_ = true;
}

void LogViewer::SetShown(bool shown) {
  if (!panel_) Build();
  shown_ = shown;
  // Forgets the drag, so a finger still down does not go on scrolling when the panel opens again.
  dragFinger_ = -1;
  if (SceneObject* panel = panel_.Get()) panel->SetActive(shown);
  dirty_ = true;
  if (shown_) Refresh();
}

int LogViewer::VisibleRows() const {
  const SceneObject* panel = panel_.Get();
  const RectTransform* rect = panel ? panel->GetComponent<RectTransform>() : nullptr;
  if (!rect || LineHeight() <= 0.0f) return 0;
  // Leaves out the header line and the paddings. A panel 200 high with rows of 20 and padding 8
  // has 160 free, so 8 rows; one too small gives 0.
  const float free = rect->Size().y - LineHeight() - 2.5f * Padding();
  return std::max(0, static_cast<int>(std::floor(free / LineHeight())));
}

// Oldest first, so the last row is the last line of the newest entry.
std::vector<LogViewer::Row> LogViewer::Rows() const {
  std::vector<Row> rows;
  for (const LogEntry& entry : App().GetLog().Recent())
    for (std::string& line : SplitLines(LineText(entry))) rows.push_back({entry.level, std::move(line)});
  return rows;
}

int LogViewer::RowsOfNewest(uint64_t entries) const {
  const auto& recent = App().GetLog().Recent();
  // More entries may have been written than Recent() holds; only those held have rows to count.
  const size_t n = static_cast<size_t>(std::min<uint64_t>(entries, recent.size()));
  int rows = 0;
  for (size_t i = recent.size() - n; i < recent.size(); ++i)
    rows += static_cast<int>(SplitLines(LineText(recent[i])).size());
  return rows;
}

void LogViewer::ScrollBy(int rows) {
  // The furthest position puts the oldest row at the top: 50 rows with 8 visible stop at 42.
  // Positive `rows` go towards older ones.
  const int most = std::max(0, static_cast<int>(Rows().size()) - VisibleRows());
  const int next = std::clamp(scroll_ + rows, 0, most);
  if (next == scroll_) return;
  scroll_ = next;
  dirty_ = true;
}

std::vector<std::string> LogViewer::ShownRows() const {
  std::vector<std::string> out;
  for (const auto& line : lines_) {
    const TextLabel* label = line.Get();
    // Refresh fills labels from the bottom without gaps, so the first inactive one ends the list.
    // The result runs from the lowest row upwards.
    if (!label || !label->Owner().ActiveSelf()) break;
    out.push_back(label->text);
  }
  return out;
}

bool LogViewer::OnPanel(Vec2 screenPoint) const {
  SceneObject* panel = panel_.Get();
  if (!panel || !panel->ActiveInHierarchy()) return false;
  // Climbs from the object hit, so a touch on a row, the header or the button counts as on the
  // panel, while one on something covering it does not.
  for (SceneObject* hit = UiSystem::Of(App()).HitTest(screenPoint); hit;) {
    if (hit == panel) return true;
    Transform* parent = hit->GetTransform().Parent();
    hit = parent ? &parent->Owner() : nullptr;
  }
  return false;
}

void LogViewer::Update() {
  const Input& input = Input::Of(App());
  if (toggleKey != Key::Unknown && input.GetKeyDown(toggleKey)) Toggle();
  if (!shown_) return;

  const SceneObject* panel = panel_.Get();
  const RectTransform* rect = panel ? panel->GetComponent<RectTransform>() : nullptr;
  // Touches move in screen pixels and rows are laid out in reference pixels, hence the scale.
  const float rowPixels = LineHeight() * (rect ? rect->ScaleFactor() : 1.0f);
  bool dragging = false;
  for (const Touch& touch : input.Touches()) {
    // The first finger to begin on the panel owns the drag; others are ignored until it ends.
    if (touch.phase == TouchPhase::Began && dragFinger_ < 0 && OnPanel(touch.position)) {
      dragFinger_ = touch.fingerId;
      dragRest_ = 0.0f;
    }
    if (touch.fingerId != dragFinger_) continue;
    dragging = !touch.HasEnded();
    if (touch.phase == TouchPhase::Began || rowPixels <= 0.0f) continue;
    // The rows follow the finger: pulling them down brings older rows in from above.
    dragRest_ -= touch.deltaPosition.y;
    // The cast drops the fraction, and the remainder waits for the next move. With rows of 20
    // pixels, pulling down 50 scrolls 2 rows and keeps 10, so slow drags add up.
    const int rows = static_cast<int>(dragRest_ / rowPixels);
    if (rows != 0) {
      ScrollBy(rows);
      dragRest_ -= static_cast<float>(rows) * rowPixels;
    }
  }
  // Also frees the drag when its finger is missing from the touches without having reported an
  // end.
  if (!dragging) dragFinger_ = -1;

  const float wheel = input.MouseScrollDelta().y;
  // One notch moves 3 rows; a fraction is rounded, so 0.5 moves 2 and 0.1 none.
  if (wheel != 0.0f && OnPanel(input.MousePosition())) ScrollBy(static_cast<int>(std::lround(wheel * kWheelRows)));
}

void LogViewer::LateUpdate() {
  const Log& log = App().GetLog();
  // Runs while hidden too, so the position stays right for the next opening. With scroll_ at 5,
  // two new one-line entries make it 7; at 0 it stays 0 and the panel follows the newest.
  if (log.Written() != seen_) {
    // Scrolled back, the rows on the panel stay where they are while new ones arrive below.
    if (scroll_ > 0) scroll_ += RowsOfNewest(log.Written() - seen_);
    seen_ = log.Written();
    dirty_ = true;
  }
  if (shown_ && dirty_) Refresh();
}

void LogViewer::EnsureLabels(int count) {
  SceneObject* panel = panel_.Get();
  Scene* scene = Owner().GetScene();
  if (!panel || !scene) return;
  // Labels are only ever added; Refresh switches off those beyond the visible count, and they are
  // reused if the panel grows.
  while (static_cast<int>(lines_.size()) < count) {
    const int i = static_cast<int>(lines_.size());
    SceneObject& line = scene->CreateObject("Line" + std::to_string(i), &panel->GetTransform());
    auto& rect = line.AddComponent<RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 0.0f};
    rect.pivot = {0.0f, 0.0f};
    // Stacked upwards from the bottom padding: with padding 8 and rows of 20, label 3 starts at
    // 68.
    rect.anchoredPosition = {Padding(), Padding() + static_cast<float>(i) * LineHeight()};
    rect.sizeDelta = {-2.0f * Padding(), LineHeight()};
    auto& label = line.AddComponent<TextLabel>();
    label.fontSize = fontSize;
    label.alignment = TextAlign::Left;
    lines_.emplace_back(&label);
  }
}

void LogViewer::Refresh() {
  dirty_ = false;
  const SceneObject* panel = panel_.Get();
  const RectTransform* rect = panel ? panel->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  const std::vector<Row> rows = Rows();
  const int visible = VisibleRows();
  // The log may hold fewer rows now, or the panel may show more, so the position is brought back
  // in range before any index is taken from it.
  scroll_ = std::clamp(scroll_, 0, std::max(0, static_cast<int>(rows.size()) - visible));
  EnsureLabels(visible);

  const float width = rect->Size().x - 2.0f * Padding();
  // An estimate from the average glyph width: 460 across at font size 20 gives 460 / 11.2, so 41
  // characters. A very narrow panel still gets 8.
  const size_t chars = static_cast<size_t>(std::max(8.0f, width / (fontSize * kAverageGlyphWidth)));
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    TextLabel* label = lines_[i].Get();
    if (!label) continue;
    // With 50 rows and scroll_ at 5, label 0 shows row 44 and label 1 row 43. It goes below 0 when
    // the rows run out before the labels do.
    const int index = static_cast<int>(rows.size()) - 1 - scroll_ - i;
    const bool used = i < visible && index >= 0;
    label->Owner().SetActive(used);
    if (!used) {
      label->text.clear();
      continue;
    }
    const Row& row = rows[static_cast<size_t>(index)];
    label->text = CutToWidth(row.text, chars);
    label->color = row.level == LogLevel::Error     ? errorColor
                   : row.level == LogLevel::Warning ? warningColor
                                                    : infoColor;
  }
  if (TextLabel* header = header_.Get()) {
    // Counts rows, not entries: a message of three lines adds 3.
    std::string text = "Log: " + std::to_string(rows.size()) + (rows.size() == 1 ? " line" : " lines");
    if (scroll_ > 0) text += ", " + std::to_string(scroll_) + " back";
    text += "  (drag or wheel to scroll)";
    header->text = std::move(text);
  }
}

}  // namespace engine
