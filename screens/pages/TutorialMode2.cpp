/*
 * Runs the triple-mode lesson as a fixed sequence: a timer in Update opens the first page, its OK
 * swaps to the second, and that page's OK ends the lesson. The session's IsPuase is held from the
 * first page until Deactive, and IsTutorialMode2 from Start until Deactive. The outlines changed
 * for the first page are remembered in outlined_ and put back when it closes.
 */
#include "screens/pages/TutorialMode2.h"

#include "core/GameMode.h"
#include "core/GamePlay.h"
#include "core/Item.h"
#include "host/Outline.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/World.h"
#include "screens/pages/TutorialSupport.h"

bool TutorialMode2::IsDone() {
  return tutorial::IsDone(IS_DONE_KEY);
}

void TutorialMode2::SetIsDone(bool done) {
  tutorial::SetIsDone(IS_DONE_KEY, done);
}

void TutorialMode2::Start() {
  if (!tutorial::RunStarted()) {
    started_ = true;  // inert: the trigger never fires
    return;
  }
  // Done before the Needed test, so the highlight is also off in levels where the lesson removes
  // itself.
  if (host::SceneObject* highlight = SlotsHighlight.Get()) highlight->SetActive(false);
  GamePlay* session = GamePlay::Instance();
  if (!tutorial::Needed(IS_DONE_KEY, GameMode::Tripple)) {
    if (session != nullptr) session->IsTutorialMode2 = false;
    host::Destroy(GetObject());
    return;
  }
  if (session != nullptr) session->IsTutorialMode2 = true;
  if (FirstPageObj != nullptr) FirstPageObj->SetActive(false);
  if (SecondPageObj != nullptr) SecondPageObj->SetActive(false);
}

void TutorialMode2::Update() {
  if (started_) return;
  const GamePlay* session = GamePlay::Instance();
  // Counted in play only, and not while another page (the pause page) holds the game.
  if (session == nullptr || session->CurrentState != GameState::GamePlay || session->IsPuase)
    return;
  // Time adds up across interruptions: 0.6 s of play, a pause and another 0.4 s reach the default
  // delay of 1 s.
  playSeconds_ += host::Time::DeltaTime();
  if (playSeconds_ >= FirstPageDelay) ShowFirstPage();
}

void TutorialMode2::ShowFirstPage() {
  // Set here and not in Update, so a direct call also stops the timer from opening the page a
  // second time.
  started_ = true;
  GamePlay* session = GamePlay::Instance();
  if (session != nullptr) session->IsPuase = true;
  if (FirstPageObj != nullptr) FirstPageObj->SetActive(true);
  // Each item's own colour and width must be recorded before SetOutlines(true) overwrites them.
  // With no matches the list stays empty and the page shows without outlines.
  outlined_.clear();
  if (session != nullptr && !session->Matches.empty()) {
    for (const host::Ref<Item>& ref : session->Matches[0].Items) {
      const Item* item = ref.Get();
      if (item == nullptr || item->_outline == nullptr) continue;
      outlined_.push_back({ref, item->_outline->GetColor(), item->_outline->Width()});
    }
  }
  SetOutlines(true);
}

void TutorialMode2::FirstPageOkClick() {
  if (FirstPageObj != nullptr) FirstPageObj->SetActive(false);
  // Put back before the second page appears, so only the slot bar stands out there.
  SetOutlines(false);
  if (SecondPageObj != nullptr) SecondPageObj->SetActive(true);
  if (host::SceneObject* highlight = SlotsHighlight.Get()) highlight->SetActive(true);
}

void TutorialMode2::SecondPageOk() {
  if (SecondPageObj != nullptr) SecondPageObj->SetActive(false);
  if (host::SceneObject* highlight = SlotsHighlight.Get()) highlight->SetActive(false);
  Deactive();
}

void TutorialMode2::Deactive() {
  SetIsDone(true);
  if (GamePlay* session = GamePlay::Instance()) {
    session->IsTutorialMode2 = false;
    // Releases the hold taken in ShowFirstPage; without it the board would stay blocked after the
    // lesson.
    session->IsPuase = false;
  }
  host::Destroy(GetObject());
}

void TutorialMode2::SetOutlines(bool active) {
  // Items may disappear while the page is up, so each reference is resolved again and dead ones
  // are skipped.
  for (const Outlined& o : outlined_) {
    Item* item = o.item.Get();
    if (item == nullptr || item->_outline == nullptr) continue;
    item->_outline->SetColor(active ? OutlineColor : o.color);
    item->_outline->SetWidth(active ? OutlineWidth : o.width);
    // With false the outline is switched off as well, after its own colour and width have been
    // restored.
    item->SetActiveOutline(active);
  }
}
