/*
 * Converts text for requests: hashing, reversal, percent-decoding and ASCII case change. Each
 * method builds a new string from its input. HexValue and SequenceLength classify single bytes,
 * for the percent decoder and for Reverse; neither sees the bytes that follow, so their callers
 * check those.
 */
#include "services/StringExtension.h"

#include <openssl/evp.h>

#include <array>
#include <vector>

namespace BrindleGames {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes in the UTF-8 sequence that `lead` starts; 1 for a byte that starts none.
size_t SequenceLength(unsigned char lead) {
  // Leads from 0xF5 up, continuation bytes 0x80 to 0xBF, and 0xC0 and 0xC1 all end up as 1,
  // because no valid UTF-8 character starts with them.
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

}  // namespace

std::string StringExtension::ToMD5(std::string_view input) {
  if (input.empty()) return {};
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(input.data(), input.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) {
    return {};
  }
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * length);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, so the byte 0x0A becomes "0a" and keeps its leading zero.
    text += DIGITS[digest[i] >> 4];
    text += DIGITS[digest[i] & 0x0F];
  }
  return text;
}

std::string StringExtension::Reverse(std::string_view input) {
  std::vector<std::string_view> characters;
  for (size_t i = 0; i < input.size();) {
    size_t length = SequenceLength(static_cast<unsigned char>(input[i]));
    if (i + length > input.size()) length = 1;
    for (size_t k = 1; k < length; ++k) {
      // A byte that is no continuation (10xxxxxx) cuts the length to 1, which also ends this loop;
      // the bytes after the lead are then read afresh. So C3 A9 moves as one unit, but C3 followed
      // by 'a' as two.
      if ((static_cast<unsigned char>(input[i + k]) & 0xC0) != 0x80) length = 1;
    }
    characters.push_back(input.substr(i, length));
    i += length;
  }
  std::string text;
  text.reserve(input.size());
  for (auto it = characters.rbegin(); it != characters.rend(); ++it) text += *it;
  return text;
}

std::string StringExtension::ToUnescapedDataString(std::string_view input) {
  std::string text;
  text.reserve(input.size());
  for (size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '%' && i + 2 < input.size() && HexValue(input[i + 1]) >= 0 &&
        HexValue(input[i + 2]) >= 0) {
      text += static_cast<char>(HexValue(input[i + 1]) * 16 + HexValue(input[i + 2]));
      // Skips the two digits; the loop's own step passes the '%'. Decoded bytes are not scanned
      // again, so "%2541" gives "%41".
      i += 2;
    } else {
      text += input[i];
    }
  }
  return text;
}

std::string StringExtension::ToLowerInvariant(std::string_view input) {
  std::string text(input);
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string StringExtension::ToUpperInvariant(std::string_view input) {
  std::string text(input);
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace BrindleGames
