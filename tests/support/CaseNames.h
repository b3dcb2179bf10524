#pragma once

// Names for the cases of a parameterised test, so that ctest and --gtest_filter show what each
// case is instead of its index:
//   INSTANTIATE_TEST_SUITE_P(Hover, HeldItemTest, ::testing::Values(HoverCase{"EmptyHole", ...}),
//                            testing_support::CaseName());
//   INSTANTIATE_TEST_SUITE_P(Levels, MixerLevelTest, ::testing::Values(...),  // "-6 dB, volume 1"
//                            testing_support::PrintedName());                  // → minus6_dB_volume_1

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

// `text` as a case name (letters, digits and underscores): letters and digits stay, a minus
// before a number reads "minus", a decimal point reads "p" ("0.25" → "0p25"), and every other
// run of characters becomes one underscore.
inline std::string IdentifierOf(std::string_view text) {
  auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  std::string name;
  bool gap = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char before = i > 0 ? text[i - 1] : ' ';
    const char after = i + 1 < text.size() ? text[i + 1] : ' ';
    std::string_view piece;
    if (alnum(c)) {
      piece = std::string_view(&text[i], 1);
    } else if (c == '-' && digit(after) && !alnum(before)) {
      piece = "minus";
    } else if (c == '.' && digit(before) && digit(after)) {
      piece = "p";
    } else {
      gap = !name.empty();
      continue;
    }
    if (gap) name += '_';
    gap = false;
    name += piece;
  }
  return name.empty() ? "Empty" : name;
}

// Names each case after its `name` member.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

// Names each case after what the test prints of it (its PrintTo), made an identifier.
struct PrintedName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return IdentifierOf(::testing::PrintToString(info.param));
  }
};

}  // namespace testing_support
