/*
 * Escapes text for HTML in one pass over its bytes, copying what needs no change. Input is never
 * rescanned, so the & of an added entity is not escaped again.
 */
#include "services/logs/HtmlText.h"

namespace Brindle::Utility {

std::string HtmlEscape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    switch (byte) {
      case '&':
        escaped += "&amp;";
        continue;
      case '<':
        escaped += "&lt;";
        continue;
      case '>':
        escaped += "&gt;";
        continue;
      case '"':
        escaped += "&quot;";
        continue;
      case '\'':
        escaped += "&#39;";
        continue;
      default:
        break;
    }
    // U+00A0..U+00BF is C2 A0..BF, U+00C0..U+00FF is C3 80..BF.
    if ((byte == 0xC2 || byte == 0xC3) && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      // Joins the low five bits of the lead byte with six of the next: C3 A9 gives 3 * 64 + 41 =
      // 233, written as "&#233;".
      const int codePoint = ((byte & 0x1F) << 6) | (next & 0x3F);
      if ((next & 0xC0) == 0x80 && codePoint >= 0xA0) {
        escaped += "&#" + std::to_string(codePoint) + ";";
        ++i;
        continue;
      }
    }
    escaped += static_cast<char>(byte);
  }
  return escaped;
}

}  // namespace Brindle::Utility
