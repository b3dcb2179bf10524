#pragma once

#include "host/Behaviour.h"

class Page;
namespace host {
class SceneObject;
}

// The pause button of the play screen and the pause page it opens. Pausing sets the time scale
// to 0, which stops game time, physics and the level clock; the page's own animations run in
// unscaled time. The window losing the focus pauses the level as the button does.
class PauseSystem : public host::Behaviour {
 public:
  host::SceneObject* _parentObject = nullptr;  // the pause area
  host::SceneObject* _pauseButtonObject = nullptr;
  host::SceneObject* _pausePageObject = nullptr;
  Page* _page = nullptr;  // on the pause page's object: its "Close" animators and closing step
  bool cantClick = false;

  bool IsPaused() const;

  void Pause();
  void OnResumeClick();
  void OnResetClick();
  void OnMenuClick();
  // Escape on the open pause page resumes; false when the page is not open.
  bool OnBackKey();

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  static bool CanPause();
  // Stops game time and opens the page.
  void Hold();
  // Game time runs again before the page leaves (its closing animation and step are timed in
  // game time) or the scene is left.
  static void RunTime();
};
