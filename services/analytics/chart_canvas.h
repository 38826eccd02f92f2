#pragma once
// A small RGB canvas for the designers' PNG charts (level outcomes, bot balance): filled
// rectangles, ASCII labels rasterised from a TrueType font, and PNG output.
//
//   ChartCanvas canvas(560, 400);
//   const ChartFont font(kDefaultChartFont);      // Ok() is false when the font is missing
//   canvas.FillRect(10, 10, 40, 200, {46, 160, 67});
//   font.Draw(canvas, "Level1", 25, 220, 14, kChartInk, ChartAlign::Center);
//   canvas.WritePng("chart.png");                   // throws std::runtime_error

#include <cstdint>
#include <string>
#include <vector>

struct ChartRgb {
  uint8_t r, g, b;
};

inline constexpr ChartRgb kChartBackground{255, 255, 255};
inline constexpr ChartRgb kChartInk{40, 40, 48};
inline constexpr ChartRgb kChartGrid{228, 228, 234};

class ChartCanvas {
 public:
  ChartCanvas(int width, int height);
  int Width() const { return w_; }
  int Height() const { return h_; }
  const uint8_t* Data() const { return pixels_.data(); }

  // Mixes `c` into the pixel with coverage `a` (0..255); pixels outside are ignored.
  void Blend(int x, int y, ChartRgb c, int a);
  // [x0, x1) x [y0, y1), clipped to the canvas.
  void FillRect(int x0, int y0, int x1, int y1, ChartRgb c);
  // Throws std::runtime_error when the file cannot be written.
  void WritePng(const std::string& path) const;

 private:
  int w_, h_;
  std::vector<uint8_t> pixels_;
};

enum class ChartAlign { Left, Center, Right };

// A TrueType font read from a file; without a readable font it measures and draws nothing.
class ChartFont {
 public:
  explicit ChartFont(const std::string& path);
  ~ChartFont();
  ChartFont(const ChartFont&) = delete;
  ChartFont& operator=(const ChartFont&) = delete;
  bool Ok() const { return ok_; }

  int TextWidth(const std::string& text, float pixelHeight) const;
  // Draws ASCII text with its baseline at y, aligned on x.
  void Draw(ChartCanvas& canvas, const std::string& text, int x, int baseline, float pixelHeight, ChartRgb color,
            ChartAlign align = ChartAlign::Left) const;

 private:
  struct Info;
  std::vector<unsigned char> data_;
  Info* info_ = nullptr;
  bool ok_ = false;
};

// A tick step of 1, 2 or 5 times a power of ten giving at most five steps up to `max`.
int ChartTickStep(int max);
