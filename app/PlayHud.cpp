/*
 * Gives the game's canvases one shared expanding layout that differs only in sort order, and
 * builds the play screen's from it.
 */
#include "app/PlayHud.h"

#include "host/SceneObject.h"
#include "host/World.h"

namespace plumvale {

host::CanvasDef ScreenCanvas(int sortOrder) {
  return host::CanvasDef{
      .referenceResolution = {1080.0f, 1920.0f}, .sortOrder = sortOrder, .expand = true};
}

host::Canvas& BuildPlayHud() {
  host::SceneObject& hud = host::CreateObject("PlayHud");
  return hud.AddComponent<host::Canvas>(ScreenCanvas(10));
}

}  // namespace plumvale
