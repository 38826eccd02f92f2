/*
 * Draws into one row-major buffer of RGB bytes: rectangles and glyph bitmaps both reach it through
 * Blend, and stb_image_write encodes it as a PNG. ChartFont holds the font file's bytes together
 * with the stb_truetype state that reads them, and Draw measures with TextWidth before it places
 * the first glyph.
 */
#include "services/analytics/chart_canvas.h"

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

ChartCanvas::ChartCanvas(int width, int height)
    : w_(width), h_(height), pixels_(static_cast<size_t>(width) * height * 3) {
  FillRect(0, 0, width, height, kChartBackground);
}

void ChartCanvas::Blend(int x, int y, ChartRgb c, int a) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * w_ + x) * 3];
  // Integer mix, rounded down: ink 40 at coverage 128 over white 255 gives (40 * 128 + 255 * 127)
  // / 255 = 147, and coverage 255 gives the colour exactly.
  p[0] = static_cast<uint8_t>((c.r * a + p[0] * (255 - a)) / 255);
  p[1] = static_cast<uint8_t>((c.g * a + p[1] * (255 - a)) / 255);
  p[2] = static_cast<uint8_t>((c.b * a + p[2] * (255 - a)) / 255);
}

void ChartCanvas::FillRect(int x0, int y0, int x1, int y1, ChartRgb c) {
  // Clipping the bounds here spares a Blend call for each pixel outside; an empty or reversed
  // range draws nothing.
  for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) Blend(x, y, c, 255);
}

void ChartCanvas::WritePng(const std::string& path) const {
  if (!stbi_write_png(path.c_str(), w_, h_, 3, pixels_.data(), w_ * 3))
    throw std::runtime_error("cannot write the chart '" + path + "'");
}

// Keeps stb_truetype out of the header. The destructor is defined in this file because deleting an
// Info needs the complete type.
struct ChartFont::Info {
  stbtt_fontinfo font{};
};

ChartFont::ChartFont(const std::string& path) : info_(new Info) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // stb_truetype keeps a pointer into data_ instead of a copy, so the bytes must stay in place and
  // unchanged as long as the font is used.
  ok_ = !data_.empty() && stbtt_InitFont(&info_->font, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)) != 0;
}

ChartFont::~ChartFont() { delete info_; }

int ChartFont::TextWidth(const std::string& text, float pixelHeight) const {
  if (!ok_) return 0;
  const float scale = stbtt_ScaleForPixelHeight(&info_->font, pixelHeight);
  float x = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int advance, bearing;
    // Each byte is looked up as one code point, without UTF-8 decoding; the cast keeps bytes above
    // 127 from turning negative.
    stbtt_GetCodepointHMetrics(&info_->font, static_cast<unsigned char>(text[i]), &advance, &bearing);
    x += advance * scale;
    if (i + 1 < text.size())
      x += scale * stbtt_GetCodepointKernAdvance(&info_->font, static_cast<unsigned char>(text[i]),
                                                 static_cast<unsigned char>(text[i + 1]));
  }
  return static_cast<int>(std::ceil(x));
}

void ChartFont::Draw(ChartCanvas& canvas, const std::string& text, int x, int baseline, float pixelHeight,
                     ChartRgb color, ChartAlign align) const {
  if (!ok_) return;
  const float scale = stbtt_ScaleForPixelHeight(&info_->font, pixelHeight);
  const int width = TextWidth(text, pixelHeight);
  // Text 25 pixels wide and centred on 100 starts at 100 - 12 = 88. The pen keeps its fractions
  // from here on, so rounding errors do not add up along a label.
  float pen = static_cast<float>(align == ChartAlign::Left     ? x
                                 : align == ChartAlign::Center ? x - width / 2
                                                               : x - width);
  for (size_t i = 0; i < text.size(); ++i) {
    const int cp = static_cast<unsigned char>(text[i]);
    int w, h, xoff, yoff;
    unsigned char* bitmap = stbtt_GetCodepointBitmap(&info_->font, scale, scale, cp, &w, &h, &xoff, &yoff);
    // The bitmap's bytes are coverage values and serve as Blend's `a`. The offsets count from the
    // pen and the baseline, with y growing downwards. A space has no pixels and only moves the
    // pen.
    for (int by = 0; by < h; ++by)
      for (int bx = 0; bx < w; ++bx)
        canvas.Blend(static_cast<int>(pen) + xoff + bx, baseline + yoff + by, color, bitmap[by * w + bx]);
    stbtt_FreeBitmap(bitmap, nullptr);
    int advance, bearing;
    stbtt_GetCodepointHMetrics(&info_->font, cp, &advance, &bearing);
    pen += advance * scale;
    if (i + 1 < text.size())
      pen += scale * stbtt_GetCodepointKernAdvance(&info_->font, cp, static_cast<unsigned char>(text[i + 1]));
  }
}

// Tries 1, 2, 5, 10, 20, 50 and so on until five steps reach `max`: for 23, steps 1 and 2 reach
// only 5 and 10, so 5 is returned. Zero gives 1.
int ChartTickStep(int max) {
  for (int power = 1;; power *= 10)
    for (int m : {1, 2, 5})
      if (max <= m * power * 5) return m * power;
}
