/*
 * Reads and replaces the screen size held by the engine instance; nothing is cached here, so a
 * resize shows in the next call.
 */
#include "host/Screen.h"

#include <algorithm>

#include "host/Engine.h"

namespace host {
namespace {
ScreenState& State() {
  return Engine::Instance().GetScreen();
}
}  // namespace

int Screen::Width() {
  return State().width;
}
int Screen::Height() {
  return State().height;
}

float Screen::Aspect() {
  const ScreenState& s = State();
  return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

// SetSize(0, 1920) stores 1 by 1920.
void Screen::SetSize(int width, int height) {
  State() = ScreenState{std::max(width, 1), std::max(height, 1)};
}

}  // namespace host
