/*
 * Turns SDL's event queue into the host's own input events. Poll drains the queue, reports window
 * changes through the handlers, and appends pointer and key events to the caller's list in the
 * order they arrived. Mouse and touch share one pointer, and both position helpers give drawable
 * pixels with y growing upwards from the bottom edge. Keys without a mapping are dropped.
 */
#include "host/backends/sdl_gl/SdlInput.h"

#include <SDL.h>

namespace host {

SdlInput::SdlInput(void* window, WindowHandlers handlers)
    : window_(window), handlers_(std::move(handlers)) {}

// Letters and digits are mapped by their distance from the first of the run, so Key must keep A to
// Z and Alpha0 to Alpha9 consecutive: SDLK_c is SDLK_a + 2 and gives Key::A + 2.
Key SdlInput::KeyFor(int32_t keycode) {
  if (keycode >= SDLK_a && keycode <= SDLK_z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
  }
  if (keycode >= SDLK_0 && keycode <= SDLK_9) {
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (keycode - SDLK_0));
  }
  switch (keycode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_UP:
      return Key::UpArrow;
    case SDLK_DOWN:
      return Key::DownArrow;
    case SDLK_LEFT:
      return Key::LeftArrow;
    case SDLK_RIGHT:
      return Key::RightArrow;
    default:
      return Key::None;
  }
}

// Mouse positions come in window units, which are fewer than the drawable's pixels on a
// high-density display. With an 800 × 600 window over 1600 × 1200 pixels, the mouse at (0, 0)
// gives (1, 1199) and row 599 gives y = 1.
Vec2 SdlInput::FromWindow(float x, float y) const {
  auto* window = static_cast<SDL_Window*>(window_);
  // A window size of zero is replaced by 1 below, so the scale never divides by zero.
  int w = 1, h = 1, pw = 1, ph = 1;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &pw, &ph);
  // Pixel centres: the top row of the window is the top row of the screen.
  const float sx = static_cast<float>(pw) / static_cast<float>(w > 0 ? w : 1);
  const float sy = static_cast<float>(ph) / static_cast<float>(h > 0 ? h : 1);
  return {(x + 0.5f) * sx, static_cast<float>(ph) - (y + 0.5f) * sy};
}

// SDL gives touches as fractions of the window from the top left, so they scale straight to
// pixels: y = 0.25 on 1200 rows gives 900.
Vec2 SdlInput::FromTouch(float x, float y) const {
  int pw = 1, ph = 1;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &pw, &ph);
  return {x * static_cast<float>(pw), (1.0f - y) * static_cast<float>(ph)};
}

// Handlers run inside this loop, before later events are read; out is appended to, not cleared.
void SdlInput::Poll(std::vector<InputEvent>& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        if (handlers_.closed) handlers_.closed();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          // Closing the last window also queues SDL_QUIT, so closed can run twice.
          case SDL_WINDOWEVENT_CLOSE:
            if (handlers_.closed) handlers_.closed();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (handlers_.focus) handlers_.focus(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (handlers_.focus) handlers_.focus(true);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            if (handlers_.resized) handlers_.resized();
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // read as a touch
        out.push_back({InputEvent::Kind::Move,
                       FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        out.push_back(
            {e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::Press : InputEvent::Kind::Release,
             FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
        break;
      case SDL_FINGERDOWN:
        // The first finger down owns the pointer until it lifts; -1 marks it free.
        if (finger_ >= 0) break;  // one pointer: further fingers are ignored
        finger_ = e.tfinger.fingerId;
        out.push_back({InputEvent::Kind::Press, FromTouch(e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_FINGERMOTION:
        if (e.tfinger.fingerId != finger_) break;
        out.push_back({InputEvent::Kind::Move, FromTouch(e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_FINGERUP:
        if (e.tfinger.fingerId != finger_) break;
        finger_ = -1;
        out.push_back({InputEvent::Kind::Release, FromTouch(e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // A held key gives one KeyDown, not a stream of repeats.
        if (e.key.repeat != 0) break;
        const Key key = KeyFor(e.key.keysym.sym);
        if (key == Key::None) break;
        InputEvent k;
        k.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        k.key = key;
        out.push_back(k);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace host
