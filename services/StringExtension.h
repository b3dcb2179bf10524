#pragma once

#include <string>
#include <string_view>

namespace BrindleGames {

// Text helpers of the service layer's requests. An empty input gives empty text.
class StringExtension {
 public:
  static constexpr const char* MD5_FORMAT = "x2";  // each digest byte as two lower-case digits

  // The MD5 digest of the UTF-8 bytes, as 32 lower-case hexadecimal digits.
  static std::string ToMD5(std::string_view input);
  // The characters (code points; a malformed byte counts as one) in reverse order.
  static std::string Reverse(std::string_view input);
  // Percent sequences decoded ("%20" → " "); a '%' not followed by two hexadecimal digits and
  // '+' stay as they are.
  static std::string ToUnescapedDataString(std::string_view input);
  // ASCII letters changed case, every other byte kept: the culture-free case change of
  // country codes and other machine texts.
  static std::string ToLowerInvariant(std::string_view input);
  static std::string ToUpperInvariant(std::string_view input);
};

}  // namespace BrindleGames
