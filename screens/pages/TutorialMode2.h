#pragma once

#include <vector>

#include "host/Behaviour.h"
#include "host/Color.h"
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
  // The outline of the first group while the first page shows: brighter and wider than a held
  // item's, so the group stands out on the board. Each item gets its own outline back after.
  host::Color OutlineColor = host::Color::White();
  float OutlineWidth = 5.0f;  // screen pixels at 1080 pixels of screen width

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

  struct Outlined {
    host::Ref<Item> item;
    host::Color color;  // its own outline, given back
    float width = 0.0f;
  };
  std::vector<Outlined> outlined_;
  float playSeconds_ = 0.0f;
  bool started_ = false;  // the first page has been asked for, by the trigger or a caller
};
