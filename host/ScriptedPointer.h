#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>

#include "host/PointerSource.h"

namespace host {

// A pointer and keyboard driven by a script: tests and the bot queue what the player does, one
// frame per step, and each engine frame plays the next step. Steps run back to back, so
// `Tap(p)` presses on the next frame and releases on the one after. Positions are screen pixels
// with the origin at the bottom left.
class ScriptedPointer : public PointerSource {
 public:
  ScriptedPointer& Press(const Vec2& screen);   // moves there and goes down
  ScriptedPointer& MoveTo(const Vec2& screen);  // held or hovering
  ScriptedPointer& Release();                   // goes up where the pointer is
  ScriptedPointer& Tap(const Vec2& screen) { return Press(screen).Release(); }
  // Press at `from`, `moveFrames` evenly spaced moves ending on `to`, release there.
  ScriptedPointer& Drag(const Vec2& from, const Vec2& to, int moveFrames);
  ScriptedPointer& Idle(int frames = 1);
  ScriptedPointer& KeyDown(Key key);
  ScriptedPointer& KeyUp(Key key);
  ScriptedPointer& TapKey(Key key) { return KeyDown(key).KeyUp(key); }
  // One frame with exactly these events, in order (a press and a release in the same frame, a
  // key with a press...).
  ScriptedPointer& Frame(std::initializer_list<InputEvent> events);

  // Frames queued and not yet played.
  size_t PendingFrames() const { return frameSizes_.size(); }
  bool Done() const { return frameSizes_.empty(); }
  // Drops the frames not yet played; the pointer stays where the played ones left it.
  void Clear();
  // Where the script leaves the pointer once every queued step has played.
  Vec2 Position() const { return position_; }
  bool IsDown() const { return down_; }

  void Poll(std::vector<InputEvent>& out) override;

 private:
  void Queue(const InputEvent& e);

  std::deque<InputEvent> events_;
  std::deque<uint32_t> frameSizes_;  // events of each queued frame, oldest first
  Vec2 position_{0.0f};              // after every queued step
  bool down_ = false;
  Vec2 playedPosition_{0.0f};  // after the steps played so far
  bool playedDown_ = false;
};

}  // namespace host
