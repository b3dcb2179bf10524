#pragma once

#include <cstdint>
#include <vector>

#include "host/Math.h"

namespace host {

// The keys the game and its development tools read.
enum class Key : uint8_t {
  None,
  Escape,  // also the phone's back button
  Space,
  Return,
  Backspace,
  Tab,
  LeftControl,
  RightControl,
  LeftShift,
  RightShift,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Count
};
inline constexpr size_t KEY_COUNT = static_cast<size_t>(Key::Count);

// One thing that happened to the primary pointer (a touch or the left mouse button) or a key.
struct InputEvent {
  enum class Kind : uint8_t { Move, Press, Release, KeyDown, KeyUp };
  Kind kind = Kind::Move;
  Vec2 position{0.0f};  // screen pixels, origin bottom left (pointer kinds)
  Key key = Key::None;  // key kinds
};

// Where pointer and key events come from: the desktop window's events, or a scripted queue for
// tests and the bot. The engine polls it once at the start of every frame.
class PointerSource {
 public:
  virtual ~PointerSource() = default;
  // Appends, in order, what happened since the previous poll.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace host
