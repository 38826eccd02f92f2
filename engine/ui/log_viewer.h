#pragma once
// The in-game log viewer: the recent lines of the application's log (Log::Recent) on a panel
// above the game, newest at the bottom, coloured by level (warnings yellow, errors red). A
// drag that begins on the panel or the mouse wheel over it scrolls back; toggleKey (the
// backquote key by default) shows and hides it, and the Hide button in its header hides it. While scrolled back, new
// lines do not move what is shown.
//
// In a scene file, one object is enough (it makes a canvas of its own when it is not under
// one, and its panel and line labels as children):
//
//   {"name": "LogViewer", "components": [{"type": "LogViewer", "startVisible": false}]}
//
// The panel takes the object's RectTransform when it has one (its rectangle under the canvas
// above, or its layout on the screen when the viewer makes its own canvas); otherwise it spans
// the bottom `height` reference pixels of the screen. Destroying the object removes the viewer (a release
// scene does that with OrvLogViewerInvoker).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/input/key.h"
#include "engine/math/color.h"

namespace engine {

class SceneObject;
class TextLabel;

class LogViewer : public Component {
 public:
  Key toggleKey = Key::Backquote;
  bool startVisible = false;
  float fontSize = 16.0f;   // reference pixels
  float height = 420.0f;    // reference pixels, when the object has no RectTransform
  int sortingOrder = 1000;  // of the canvas it makes when it is under none
  Color backgroundColor{0.055f, 0.067f, 0.09f, 0.88f};
  Color infoColor{0.9f, 0.92f, 0.95f, 1.0f};
  Color warningColor{1.0f, 0.84f, 0.29f, 1.0f};
  Color errorColor{1.0f, 0.36f, 0.36f, 1.0f};

  void Show() { SetShown(true); }
  void Hide() { SetShown(false); }
  void Toggle() { SetShown(!shown_); }
  bool IsShown() const { return shown_; }

  // Scrolls `rows` rows back (toward older lines; negative: toward the newest), within the rows there are.
  void ScrollBy(int rows);
  void ScrollToNewest() { ScrollBy(-scroll_); }
  // Rows scrolled back from the newest (0: the newest row is at the bottom).
  int ScrollOffset() const { return scroll_; }
  // How many rows the panel shows at once.
  int VisibleRows() const;
  // The texts on the panel's rows, bottom (newest) first; refreshed after every frame while shown.
  std::vector<std::string> ShownRows() const;
  SceneObject* Panel() const { return panel_.Get(); }

  // The text of one log line as the viewer shows it ("warning: ... [Object (Type)]"), before cutting to width.
  static std::string LineText(const LogEntry& entry);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  template <class B>
  static void Reflect(B& t) {
    t.Field("toggleKey", &LogViewer::toggleKey)
        .Field("startVisible", &LogViewer::startVisible)
        .Field("fontSize", &LogViewer::fontSize)
        .Field("height", &LogViewer::height)
        .Field("sortingOrder", &LogViewer::sortingOrder)
        .Field("backgroundColor", &LogViewer::backgroundColor)
        .Field("infoColor", &LogViewer::infoColor)
        .Field("warningColor", &LogViewer::warningColor)
        .Field("errorColor", &LogViewer::errorColor)
        .Operation("Show", &LogViewer::Show)
        .Operation("Hide", &LogViewer::Hide)
        .Operation("Toggle", &LogViewer::Toggle);
  }

 private:
  struct Row {
    LogLevel level;
    std::string text;
  };
  void SetShown(bool shown);
  void Build();
  std::vector<Row> Rows() const;
  // Rows made by the last `entries` lines of the ring.
  int RowsOfNewest(uint64_t entries) const;
  float LineHeight() const { return fontSize * 1.3f; }
  float Padding() const { return fontSize * 0.5f; }
  void EnsureLabels(int count);
  void Refresh();
  bool OnPanel(Vec2 screenPoint) const;

  Ref<SceneObject> panel_;
  Ref<TextLabel> header_;
  std::vector<Ref<TextLabel>> lines_;
  bool shown_ = false;
  bool dirty_ = true;
  int scroll_ = 0;
  uint64_t seen_ = 0;  // Log::Written at the last refresh
  int dragFinger_ = -1;
  float dragRest_ = 0.0f;  // screen pixels of drag not yet turned into rows
};

}  // namespace engine
