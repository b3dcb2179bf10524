/*
 * Checks how SDL key codes are translated into the engine's keys: each table row runs as a test of
 * its own, passing its code to SdlInput::KeyFor and comparing the answer.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "host/backends/sdl_gl/SdlInput.h"
#include "support/CaseNames.h"

namespace {

// SDL's key codes for printable keys are their characters.
struct KeyCase {
  const char* name;
  // Given as a character literal where C++ has one; Escape has no standard literal, hence the
  // plain 27.
  int32_t keycode;
  host::Key key;
};

class KeyMapTest : public ::testing::TestWithParam<KeyCase> {};

// KeyFor is called on the class itself, so the test needs no SdlInput object.
TEST_P(KeyMapTest, WindowKeysBecomeTheEnginesKeys) {
  EXPECT_EQ(host::SdlInput::KeyFor(GetParam().keycode), GetParam().key);
}

// Letters and digits are sampled at both ends of their ranges, 'a' and 'z', '0' and '9', where a
// wrong bound or offset would show; '~' pins that an unmapped code gives None.
INSTANTIATE_TEST_SUITE_P(Keys, KeyMapTest,
                         ::testing::Values(KeyCase{"A", 'a', host::Key::A},
                                           KeyCase{"M", 'm', host::Key::M},
                                           KeyCase{"Z", 'z', host::Key::Z},
                                           KeyCase{"Alpha0", '0', host::Key::Alpha0},
                                           KeyCase{"Alpha9", '9', host::Key::Alpha9},
                                           KeyCase{"Escape", 27, host::Key::Escape},
                                           KeyCase{"Space", ' ', host::Key::Space},
                                           KeyCase{"Return", '\r', host::Key::Return},
                                           KeyCase{"Backspace", '\b', host::Key::Backspace},
                                           KeyCase{"Tab", '\t', host::Key::Tab},
                                           KeyCase{"TildeIsNoKey", '~', host::Key::None}),
                         testing_support::CaseName());

}  // namespace
