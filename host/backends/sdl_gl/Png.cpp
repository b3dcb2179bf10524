#include "host/backends/sdl_gl/Png.h"

// The image codecs' functions stay private to this file, so another part of the program may
// include its own copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace host {

bool WritePng(const std::filesystem::path& file, const RgbaImage& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  if (image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4) return false;
  return stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.pixels.data(),
                        image.width * 4) != 0;
}

std::optional<RgbaImage> ReadPng(const std::filesystem::path& file) {
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (data == nullptr) return std::nullopt;
  RgbaImage image{width, height, {}};
  image.pixels.assign(data, data + static_cast<size_t>(width) * height * 4);
  stbi_image_free(data);
  return image;
}

}  // namespace host
