#include <gtest/gtest.h>

#include <cstdint>

#include "host/backends/sdl_gl/SdlInput.h"

namespace {

// SDL's key codes for printable keys are their characters.
struct KeyCase {
  int32_t keycode;
  host::Key key;
};

class KeyMapTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyMapTest, WindowKeysBecomeTheEnginesKeys) {
  EXPECT_EQ(host::SdlInput::KeyFor(GetParam().keycode), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapTest,
    ::testing::Values(KeyCase{'a', host::Key::A}, KeyCase{'m', host::Key::M},
                      KeyCase{'z', host::Key::Z}, KeyCase{'0', host::Key::Alpha0},
                      KeyCase{'9', host::Key::Alpha9}, KeyCase{27, host::Key::Escape},
                      KeyCase{' ', host::Key::Space}, KeyCase{'\r', host::Key::Return},
                      KeyCase{'\b', host::Key::Backspace}, KeyCase{'\t', host::Key::Tab},
                      KeyCase{'~', host::Key::None}));

}  // namespace
