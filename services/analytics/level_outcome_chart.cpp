// The level-outcome bar chart: an RGB image drawn by hand, labels rasterised with
// stb_truetype, written with stb_image_write.
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "services/analytics/level_outcome_report.h"

namespace {

struct Rgb {
  uint8_t r, g, b;
};

constexpr Rgb kBackground{255, 255, 255};
constexpr Rgb kInk{40, 40, 48};
constexpr Rgb kGrid{228, 228, 234};
constexpr Rgb kComplete{46, 160, 67};
constexpr Rgb kFail{214, 48, 49};

class Canvas {
 public:
  Canvas(int width, int height) : w_(width), h_(height), pixels_(static_cast<size_t>(width) * height * 3) {
    FillRect(0, 0, width, height, kBackground);
  }
  int Width() const { return w_; }
  int Height() const { return h_; }
  const uint8_t* Data() const { return pixels_.data(); }

  // Mixes `c` into the pixel with coverage `a` (0..255).
  void Blend(int x, int y, Rgb c, int a) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * w_ + x) * 3];
    p[0] = static_cast<uint8_t>((c.r * a + p[0] * (255 - a)) / 255);
    p[1] = static_cast<uint8_t>((c.g * a + p[1] * (255 - a)) / 255);
    p[2] = static_cast<uint8_t>((c.b * a + p[2] * (255 - a)) / 255);
  }
  void FillRect(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) Blend(x, y, c, 255);
  }

 private:
  int w_, h_;
  std::vector<uint8_t> pixels_;
};

enum class Align { Left, Center, Right };

class Font {
 public:
  explicit Font(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ok_ = !data_.empty() && stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)) != 0;
  }
  bool Ok() const { return ok_; }

  int TextWidth(const std::string& text, float pixelHeight) const {
    if (!ok_) return 0;
    const float scale = stbtt_ScaleForPixelHeight(&info_, pixelHeight);
    float x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      int advance, bearing;
      stbtt_GetCodepointHMetrics(&info_, static_cast<unsigned char>(text[i]), &advance, &bearing);
      x += advance * scale;
      if (i + 1 < text.size())
        x += scale * stbtt_GetCodepointKernAdvance(&info_, static_cast<unsigned char>(text[i]),
                                                   static_cast<unsigned char>(text[i + 1]));
    }
    return static_cast<int>(std::ceil(x));
  }

  // Draws ASCII text with its baseline at y.
  void Draw(Canvas& canvas, const std::string& text, int x, int baseline, float pixelHeight, Rgb color,
            Align align = Align::Left) const {
    if (!ok_) return;
    const float scale = stbtt_ScaleForPixelHeight(&info_, pixelHeight);
    const int width = TextWidth(text, pixelHeight);
    float pen = static_cast<float>(align == Align::Left ? x : align == Align::Center ? x - width / 2 : x - width);
    for (size_t i = 0; i < text.size(); ++i) {
      const int cp = static_cast<unsigned char>(text[i]);
      int w, h, xoff, yoff;
      unsigned char* bitmap = stbtt_GetCodepointBitmap(&info_, scale, scale, cp, &w, &h, &xoff, &yoff);
      for (int by = 0; by < h; ++by)
        for (int bx = 0; bx < w; ++bx)
          canvas.Blend(static_cast<int>(pen) + xoff + bx, baseline + yoff + by, color, bitmap[by * w + bx]);
      stbtt_FreeBitmap(bitmap, nullptr);
      int advance, bearing;
      stbtt_GetCodepointHMetrics(&info_, cp, &advance, &bearing);
      pen += advance * scale;
      if (i + 1 < text.size())
        pen += scale * stbtt_GetCodepointKernAdvance(&info_, cp, static_cast<unsigned char>(text[i + 1]));
    }
  }

 private:
  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
  bool ok_ = false;
};

// A tick step of 1, 2 or 5 times a power of ten giving at most five steps up to `max`.
int TickStep(int max) {
  for (int power = 1;; power *= 10)
    for (int m : {1, 2, 5})
      if (max <= m * power * 5) return m * power;
}

std::string Percent(double rate) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(1) << rate * 100.0 << "% fail";
  return s.str();
}

}  // namespace

void WriteLevelOutcomeChart(const std::vector<LevelOutcomeRow>& rows, const std::string& pngPath,
                            const std::string& fontPath, std::string* warning) {
  const Font font(fontPath);
  if (!font.Ok() && warning) *warning = "the font '" + fontPath + "' could not be read; the chart has no labels";

  constexpr int kBar = 24, kInnerGap = 4, kGroupGap = 32, kLeft = 56, kRight = 24, kTop = 64, kPlot = 260, kBottom = 64;
  constexpr int kGroup = 2 * kBar + kInnerGap;
  int slot = kGroup + kGroupGap;
  for (const auto& r : rows) slot = std::max(slot, font.TextWidth(Percent(r.FailRate()), 12) + 12);
  const int width = std::max(560, kLeft + static_cast<int>(rows.size()) * slot + kRight);
  const int height = kTop + kPlot + kBottom;
  Canvas canvas(width, height);

  int maxCount = 1;
  for (const auto& r : rows) maxCount = std::max({maxCount, r.completes, r.fails});
  const int step = TickStep(maxCount);
  const int top = (maxCount + step - 1) / step * step;
  const int axisY = kTop + kPlot;
  auto yOf = [&](int count) { return axisY - static_cast<int>(std::lround(static_cast<double>(count) * kPlot / top)); };

  font.Draw(canvas, "Level outcomes, most failed first", kLeft, 28, 18, kInk);
  // Legend, top right.
  int lx = width - kRight - font.TextWidth("fails", 13) - 18;
  canvas.FillRect(lx, 40, lx + 12, 52, kFail);
  font.Draw(canvas, "fails", lx + 18, 51, 13, kInk);
  lx -= font.TextWidth("completes", 13) + 18 + 16;
  canvas.FillRect(lx, 40, lx + 12, 52, kComplete);
  font.Draw(canvas, "completes", lx + 18, 51, 13, kInk);

  for (int v = 0; v <= top; v += step) {
    const int y = yOf(v);
    canvas.FillRect(kLeft, y, width - kRight, y + 1, v == 0 ? kInk : kGrid);
    font.Draw(canvas, std::to_string(v), kLeft - 8, y + 4, 12, kInk, Align::Right);
  }
  canvas.FillRect(kLeft, kTop - 4, kLeft + 1, axisY + 1, kInk);

  for (size_t i = 0; i < rows.size(); ++i) {
    const LevelOutcomeRow& r = rows[i];
    const int center = kLeft + static_cast<int>(i) * slot + slot / 2;
    const int x0 = center - kGroup / 2;
    const int x1 = x0 + kBar + kInnerGap;
    canvas.FillRect(x0, yOf(r.completes), x0 + kBar, axisY, kComplete);
    canvas.FillRect(x1, yOf(r.fails), x1 + kBar, axisY, kFail);
    font.Draw(canvas, std::to_string(r.completes), x0 + kBar / 2, yOf(r.completes) - 4, 12, kInk, Align::Center);
    font.Draw(canvas, std::to_string(r.fails), x1 + kBar / 2, yOf(r.fails) - 4, 12, kInk, Align::Center);
    font.Draw(canvas, r.level, center, axisY + 20, 14, kInk, Align::Center);
    font.Draw(canvas, Percent(r.FailRate()), center, axisY + 38, 12, kFail, Align::Center);
  }

  if (!stbi_write_png(pngPath.c_str(), width, height, 3, canvas.Data(), width * 3))
    throw std::runtime_error("cannot write the chart '" + pngPath + "'");
}
