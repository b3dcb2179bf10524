// The animation controllers (data/animations.json) as the game plays them: the file loaded as
// the resource the animators take their controllers from, then each controller played on an
// object for a while, every event bound, its parameters set, reset and triggered in turn and the
// pose read each frame as the renderer reads it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "host/Animator.h"
#include "host/AnimatorController.h"
#include "host/Resources.h"
#include "host/SceneObject.h"
#include "host/World.h"

namespace {

constexpr size_t MAX_CONTROLLERS = 16;  // played at once; the shipped file has 8
constexpr int FRAMES = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Content().PutResource("animations.json", data, size);
  fuzz::Loads([] {
    const auto& set =
        host::Resources::Load<host::AnimatorControllers>(host::AnimatorControllers::RESOURCE);
    fuzz::BoundaryWatch watch;
    fuzz::HeadlessEngine engine;
    std::vector<host::Animator*> animators;
    for (const auto& [name, controller] : set.All()) {
      if (animators.size() == MAX_CONTROLLERS) break;
      auto& animator = host::CreateObject(name).AddComponent<host::Animator>(controller);
      for (const host::AnimatorState& state : controller->states) {
        for (const host::AnimationEvent& event : state.events)
          animator.BindEvent(event.call, [] {});
      }
      animators.push_back(&animator);
    }
    for (int frame = 0; frame < FRAMES; ++frame) {
      for (host::Animator* animator : animators) {
        const auto& parameters = animator->Controller().parameters;
        if (!parameters.empty()) {
          const host::AnimatorParameter& p =
              parameters[static_cast<size_t>(frame) % parameters.size()];
          if (p.kind == host::ParameterKind::Trigger) {
            animator->SetTrigger(p.name);
          } else {
            animator->SetBool(p.name, !animator->GetBool(p.name));
          }
        }
        (void)animator->CurrentPose();
      }
      engine.Frames(1);
    }
  });
  return 0;
}
