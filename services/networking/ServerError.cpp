/*
 * Turns a data server's reply into an error value, or into nothing when it does not start as an
 * error. One splitter is used twice: first at ";;;", keeping only the front piece, then at "::" to
 * part tag, code and message. Empty pieces are dropped in both passes. For example
 * "Error::12::Full;;;x" gives code 12 and message "Full".
 */
#include "services/networking/ServerError.h"

#include <charconv>
#include <vector>

namespace Brindle::Networking {
namespace {

std::vector<std::string_view> SplitNonEmpty(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    const std::string_view piece = text.substr(start, end - start);
    if (!piece.empty()) pieces.push_back(piece);
    if (end == std::string_view::npos) return pieces;
    start = end + separator.size();
  }
}

}  // namespace

std::optional<ServerError> ServerError::Create(std::string_view responseString) {
  const std::vector<std::string_view> pieces = SplitNonEmpty(responseString, ";;;");
  if (pieces.empty() || !pieces.front().starts_with("Error::")) return std::nullopt;
  const std::vector<std::string_view> parts = SplitNonEmpty(pieces.front(), "::");
  if (parts.size() < 3) return std::nullopt;
  int32_t code = 0;
  const std::string_view digits = parts[1];
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
  // Both tests are needed: "12a" parses without failure but stops short of the end, while a number
  // too large for 32 bits consumes its digits and fails.
  if (failure != std::errc() || end != digits.data() + digits.size())
    return ServerError{0, std::string(responseString)};
  return ServerError{code, std::string(parts[2])};
}

}  // namespace Brindle::Networking
