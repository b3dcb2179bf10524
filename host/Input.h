#pragma once

#include <array>
#include <memory>
#include <vector>

#include "host/Math.h"
#include "host/PointerSource.h"

namespace host {

class ScriptedPointer;

// What the player did this frame: the primary pointer (a touch or the left mouse button) and a
// few keys. "Down" and "Up" hold for exactly the frame in which the change was seen. The pointer
// changes at most once a frame: a release that follows a press within one poll (a quick click in
// a slow frame) is seen in the next frame, so every click is a press frame, then a release frame.
class Input {
 public:
  // `button` 0 is the primary pointer; other buttons are never pressed.
  static bool GetMouseButtonDown(int button = 0);
  static bool GetMouseButton(int button = 0);
  static bool GetMouseButtonUp(int button = 0);
  // Screen pixels, origin at the bottom left; stays where the pointer was last seen.
  static Vec2 PointerPosition();

  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  static bool GetKeyUp(Key key);
};

// Input state, owned by the engine: it polls its pointer source once at the start of a frame.
class InputState {
 public:
  // Starts with a ScriptedPointer, so a headless engine can be driven at once.
  InputState();
  ~InputState();

  void SetSource(std::unique_ptr<PointerSource> source);
  PointerSource& Source() { return *source_; }
  // The source as a script, or null when another kind of source is installed.
  ScriptedPointer* Scripted();

  // Reads what happened since the previous frame; allocates nothing once warmed up.
  void Poll();

  bool PointerDown() const { return pointerDown_; }
  bool PointerHeld() const { return pointerHeld_; }
  bool PointerUp() const { return pointerUp_; }
  Vec2 PointerPosition() const { return position_; }
  bool KeyDown(Key key) const { return keys_[Index(key)].down; }
  bool KeyHeld(Key key) const { return keys_[Index(key)].held; }
  bool KeyUp(Key key) const { return keys_[Index(key)].up; }

 private:
  struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
  };
  static size_t Index(Key key) { return static_cast<size_t>(key) % KEY_COUNT; }

  std::unique_ptr<PointerSource> source_;
  std::vector<InputEvent> events_;  // scratch, reused every frame
  // Events held back for the next frame: everything from a second pointer change of one poll on.
  std::vector<InputEvent> deferred_;
  Vec2 position_{0.0f};
  bool pointerHeld_ = false;
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  std::array<KeyState, KEY_COUNT> keys_{};
};

}  // namespace host
