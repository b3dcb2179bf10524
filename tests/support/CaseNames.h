#pragma once

// Names for the cases of a parameterised test, so that ctest and --gtest_filter show what each
// case is instead of its index:
//   INSTANTIATE_TEST_SUITE_P(Hover, HeldItemTest, ::testing::Values(HoverCase{"EmptyHole", ...}),
//                            testing_support::CaseName());

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// Names each case after its `name` member (letters, digits and underscores).
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

}  // namespace testing_support
