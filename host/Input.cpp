/*
 * Turns the events of a pointer source into per-frame input state, which the static Input queries
 * read through the engine. Poll clears the one-frame flags, replays held-back events, then takes
 * new ones, and stops at a second pointer change. Held flags and the position carry over between
 * polls.
 */
#include "host/Input.h"

#include "host/Engine.h"
#include "host/ScriptedPointer.h"

namespace host {
namespace {
InputState& State() {
  return Engine::Instance().GetInput();
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
  return button == 0 && State().PointerDown();
}
bool Input::GetMouseButton(int button) {
  return button == 0 && State().PointerHeld();
}
bool Input::GetMouseButtonUp(int button) {
  return button == 0 && State().PointerUp();
}
Vec2 Input::PointerPosition() {
  return State().PointerPosition();
}
bool Input::GetKeyDown(Key key) {
  return State().KeyDown(key);
}
bool Input::GetKey(Key key) {
  return State().KeyHeld(key);
}
bool Input::GetKeyUp(Key key) {
  return State().KeyUp(key);
}

InputState::InputState() : source_(std::make_unique<ScriptedPointer>()) {
  events_.reserve(16);
  deferred_.reserve(16);
}

InputState::~InputState() = default;

void InputState::SetSource(std::unique_ptr<PointerSource> source) {
  // A null source installs a fresh script, so Poll always has a source to call.
  source_ = source ? std::move(source) : std::make_unique<ScriptedPointer>();
}

ScriptedPointer* InputState::Scripted() {
  return dynamic_cast<ScriptedPointer*>(source_.get());
}

void InputState::Poll() {
  pointerDown_ = false;
  pointerUp_ = false;
  for (KeyState& k : keys_) k.down = k.up = false;
  events_.clear();
  // Swapping after the clear leaves deferred_ empty and keeps both buffers' capacity. The source
  // must append, or these events would be lost.
  events_.swap(deferred_);  // what the last poll held back comes first
  source_->Poll(events_);
  using Kind = InputEvent::Kind;
  bool pointerChanged = false;
  for (size_t i = 0; i < events_.size(); ++i) {
    const InputEvent& e = events_[i];
    // A press while held, or a release while up, is no change.
    const bool change =
        (e.kind == Kind::Press && !pointerHeld_) || (e.kind == Kind::Release && pointerHeld_);
    if (change && pointerChanged) {
      // With a press and a release in one poll, the press is applied and the release, at index 1,
      // waits. Later events, keys included, wait too, so their order holds.
      deferred_.assign(events_.begin() + static_cast<std::ptrdiff_t>(i), events_.end());
      return;
    }
    pointerChanged = pointerChanged || change;
    switch (e.kind) {
      case Kind::Move:
        position_ = e.position;
        break;
      case Kind::Press:
        position_ = e.position;
        if (!pointerHeld_) pointerDown_ = true;
        pointerHeld_ = true;
        break;
      case Kind::Release:
        position_ = e.position;
        if (pointerHeld_) pointerUp_ = true;
        pointerHeld_ = false;
        break;
      case Kind::KeyDown: {
        KeyState& k = keys_[Index(e.key)];
        // A repeated key-down while held does not set down again.
        if (!k.held) k.down = true;
        k.held = true;
        break;
      }
      case Kind::KeyUp: {
        KeyState& k = keys_[Index(e.key)];
        if (k.held) k.up = true;
        k.held = false;
        break;
      }
    }
  }
}

}  // namespace host
