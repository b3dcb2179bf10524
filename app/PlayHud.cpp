#include "app/PlayHud.h"

#include "host/Canvas.h"
#include "host/SceneObject.h"
#include "host/World.h"

namespace plumvale {

host::Canvas& BuildPlayHud() {
  host::SceneObject& hud = host::CreateObject("PlayHud");
  return hud.AddComponent<host::Canvas>(host::CanvasDef{
      .referenceResolution = {1080.0f, 1920.0f}, .matchWidthOrHeight = 0.5f, .sortOrder = 10});
}

}  // namespace plumvale
