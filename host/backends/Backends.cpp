/*
 * Completes a set of backends by filling each empty member with a default and leaving those
 * supplied untouched; the headless set is simply an empty one completed this way.
 */
#include "host/backends/Backends.h"

#include "host/backends/bullet/BulletPhysics.h"
#include "host/backends/headless/HeadlessAudio.h"
#include "host/backends/headless/HeadlessRenderer.h"
#include "host/backends/headless/HeadlessVibrator.h"
#include "host/backends/sqlite/SqlitePrefStore.h"

namespace host {

Backends HeadlessBackends() {
  return WithHeadlessDefaults({});
}

Backends WithHeadlessDefaults(Backends given) {
  if (!given.renderer) given.renderer = std::make_unique<HeadlessRenderer>();
  if (!given.audio) given.audio = std::make_unique<HeadlessAudio>();
  if (!given.vibrator) given.vibrator = std::make_unique<HeadlessVibrator>();
  // Physics and preferences are stored as factories, so no world or store is made here. The lambda
  // lets the default settings apply, which a plain function pointer would not.
  if (!given.physics) given.physics = [] { return MakeBulletPhysics(); };
  if (!given.prefs) {
    given.prefs = [](const std::filesystem::path& file, PrefDurability durability) {
      return std::make_unique<SqlitePrefStore>(file, durability);
    };
  }
  return given;
}

}  // namespace host
