#pragma once

#include <vector>

#include "host/Behaviour.h"
#include "host/Ref.h"

class Item;
namespace host {
class SceneObject;
}

// The triple-mode lesson on the first level (and on any triple level until it has once been
// finished): shortly after play begins a first page shows the items of the level's first
// kind outlined ("three alike make a set"), its OK shows a second page with the slot bar
// highlighted, and that page's OK ends the lesson. The pages hold the game (board input stops)
// and the clock stands still while the lesson runs.
class TutorialMode2 : public host::Behaviour {
 public:
  static constexpr const char* IS_DONE_KEY = "Tutorial2IsDone";

  host::Ref<host::SceneObject> SlotsHighlight;  // goes with the bar in mode Normal
  host::SceneObject* FirstPageObj = nullptr;
  host::SceneObject* SecondPageObj = nullptr;
  // The scene's trigger: seconds of play (game time, no page open) before the first page, so
  // the pile has landed and the outlined items can be seen.
  float FirstPageDelay = 1.0f;

  static bool IsDone();
  static void SetIsDone(bool done);

  void ShowFirstPage();
  void FirstPageOkClick();
  void SecondPageOk();
  void Deactive();

  void Start() override;
  void Update() override;

 private:
  void SetOutlines(bool active);

  std::vector<host::Ref<Item>> outlined_;
  float playSeconds_ = 0.0f;
  bool started_ = false;  // the first page has been asked for, by the trigger or a caller
};
