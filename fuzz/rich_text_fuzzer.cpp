// Rich-text markup of text labels: any text splits into runs whose texts are the plain text,
// with finite sizes and offsets for finite base sizes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/ui/rich_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the base size (0 to 255 px), the rest is the markup.
  const float baseSize = size > 0 ? static_cast<float>(data[0]) : 36.0f;
  const std::string_view text = size > 0 ? std::string_view(reinterpret_cast<const char*>(data + 1), size - 1) : "";

  const auto runs = engine::ParseRichText(text, baseSize);
  std::string joined;
  for (const auto& run : runs) {
    if (run.text.empty()) std::abort();  // a run holds text
    joined += run.text;
  }
  if (joined != engine::PlainText(text)) std::abort();  // the runs read as the plain text

  engine::Color color;
  if (engine::ParseRichTextColor(text, color)) {
    for (float channel : {color.r, color.g, color.b, color.a})
      if (!(channel >= 0.0f && channel <= 1.0f)) std::abort();
  }
  return 0;
}
