/*
 * Turns a script into two queues that Poll consumes together: a flat list of events and a count of
 * events for each frame. The counts must add up to the number of queued events, so events enter
 * through Frame, which adds both. Two pointer states run alongside, one after the last queued step
 * and one after the last played step.
 */
#include "host/ScriptedPointer.h"

#include <algorithm>

namespace host {

using Kind = InputEvent::Kind;

void ScriptedPointer::Queue(const InputEvent& e) {
  switch (e.kind) {
    case Kind::Move:
      position_ = e.position;
      break;
    case Kind::Press:
      position_ = e.position;
      down_ = true;
      break;
    case Kind::Release:
      position_ = e.position;
      down_ = false;
      break;
    case Kind::KeyDown:
    case Kind::KeyUp:
      break;
  }
  events_.push_back(e);
}

ScriptedPointer& ScriptedPointer::Frame(std::initializer_list<InputEvent> events) {
  for (const InputEvent& e : events) Queue(e);
  frameSizes_.push_back(static_cast<uint32_t>(events.size()));
  return *this;
}

ScriptedPointer& ScriptedPointer::Press(const Vec2& screen) {
  return Frame({{.kind = Kind::Press, .position = screen}});
}

ScriptedPointer& ScriptedPointer::MoveTo(const Vec2& screen) {
  return Frame({{.kind = Kind::Move, .position = screen}});
}

ScriptedPointer& ScriptedPointer::Release() {
  return Frame({{.kind = Kind::Release, .position = position_}});
}

// Takes one frame more than the moves plus the press. From x = 0 to x = 100 with 4 moves it
// presses at 0, moves to 25, 50, 75 and 100, and releases at 100. A count below one still gives
// one move, so the release lands on `to`.
ScriptedPointer& ScriptedPointer::Drag(const Vec2& from, const Vec2& to, int moveFrames) {
  Press(from);
  const int n = std::max(moveFrames, 1);
  for (int i = 1; i <= n; ++i) {
    MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(n)));
  }
  return Release();
}

ScriptedPointer& ScriptedPointer::Idle(int frames) {
  for (int i = 0; i < frames; ++i) frameSizes_.push_back(0);
  return *this;
}

ScriptedPointer& ScriptedPointer::KeyDown(Key key) {
  return Frame({{.kind = Kind::KeyDown, .key = key}});
}

ScriptedPointer& ScriptedPointer::KeyUp(Key key) {
  return Frame({{.kind = Kind::KeyUp, .key = key}});
}

// Going back to the played state matters for a Release queued next, which takes its position from
// position_.
void ScriptedPointer::Clear() {
  events_.clear();
  frameSizes_.clear();
  position_ = playedPosition_;
  down_ = playedDown_;
}

void ScriptedPointer::Poll(std::vector<InputEvent>& out) {
  // A finished script adds no events, and `out` is only ever appended to.
  if (frameSizes_.empty()) return;
  const uint32_t n = frameSizes_.front();
  frameSizes_.pop_front();
  for (uint32_t i = 0; i < n; ++i) {
    const InputEvent& e = events_.front();
    if (e.kind == Kind::Press || e.kind == Kind::Release || e.kind == Kind::Move) {
      playedPosition_ = e.position;
      if (e.kind != Kind::Move) playedDown_ = e.kind == Kind::Press;
    }
    // The copy must come before pop_front, which ends the life of `e`.
    out.push_back(e);
    events_.pop_front();
  }
}

}  // namespace host
