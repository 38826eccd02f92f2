#pragma once
// Writes an RGBA image to a PNG file (stb_image_write).

#include <string>
#include <vector>

namespace engine {

// `pixels`: width x height RGBA, the bottom row first (as GL reads them). Throws RenderError
// naming the file when it cannot be written or the sizes do not match.
void WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& pixels);

}  // namespace engine
