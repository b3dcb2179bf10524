#include "app/Bot.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "app/KindLikeness.h"
#include "core/CameraManager.h"
#include "core/GamePlay.h"
#include "core/Hole.h"
#include "core/Item.h"
#include "core/MainManager.h"
#include "core/PowerUpManager.h"
#include "core/SlotsManager.h"
#include "host/Camera.h"
#include "host/Engine.h"
#include "host/Input.h"
#include "host/Physics.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/Screen.h"
#include "host/ScriptedPointer.h"
#include "host/Time.h"
#include "host/UIText.h"

namespace plumvale {
namespace {

Item* AsItem(const host::Ref<Item>& item) {
  return item.Get();
}

bool Tripple() {
  return MainManager::CurrentGameMode() == GameMode::Tripple;
}

// The number a stock label shows; 0 for the empty stock's "+".
int32_t ShownStock(const host::UIText* label) {
  if (label == nullptr) return 0;
  const std::string& text = label->Text();
  if (text.empty() || text == PowerUpManager::EMPTY_STOCK) return 0;
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

// The kinds that still have items lying on the board (neither in the hole or the bar nor carried
// off): what the pile holds, seen or not.
std::set<int32_t> KindsOnBoard() {
  std::set<int32_t> kinds;
  for (const GamePlay::Match& match : GamePlay::Instance()->Matches) {
    for (const auto& ref : match.Items) {
      const Item* item = ref.Get();
      if (item != nullptr && !item->IsDestroying() && item->IsGrableForSlots()) {
        kinds.insert(item->ID);
      }
    }
  }
  return kinds;
}

// The kind's name, from the item object's name ("KIND-MATCH-INDEX").
std::string KindName(const Item& item) {
  const std::string& name = item.GetObject().Name();
  size_t cut = name.rfind('-');
  if (cut != std::string::npos && cut > 0) cut = name.rfind('-', cut - 1);
  return cut == std::string::npos ? name : name.substr(0, cut);
}

}  // namespace

void Bot::Aim(const std::vector<Visible>& board, const Visible& choice) {
  const std::string kind = KindName(*choice.item);
  std::vector<const Visible*> lookAlikes;
  for (const Visible& v : board) {
    if (v.kind != choice.kind && KindLikeness::LookAlike(kind, KindName(*v.item))) {
      lookAlikes.push_back(&v);
    }
  }
  const auto alike = static_cast<int32_t>(lookAlikes.size());
  const HumanPace& pace = settings_.human;
  const Visible* target = &choice;
  if (random_.Value() < HumanPlayer::WrongPickChance(pace, alike)) {
    target = lookAlikes[static_cast<size_t>(random_.Range(0, alike))];
    ++wrongPicks_;
  }
  aimed_ = target->item;
  const double seconds = HumanPlayer::Draw(
      pace, HumanPlayer::MeanPickSeconds(pace, static_cast<int32_t>(board.size()), alike), random_);
  nextTapTime_ = host::Time::TimeExact() + seconds;
}

bool Bot::TapAimed(const std::vector<Visible>& board) {
  const Item* aimed = aimed_.Get();
  aimed_.Reset();
  if (aimed == nullptr) return false;
  for (const Visible& v : board) {
    if (v.item == aimed) {
      TapAt(v.screen);
      return true;
    }
  }
  return false;  // it went under the pile or away meanwhile: look again
}

bool Bot::GaveUpSearching(const std::vector<Visible>& board) {
  if (givingUp_) {
    givingUp_ = false;
    return true;
  }
  givingUp_ = true;
  const HumanPace& pace = settings_.human;
  nextTapTime_ =
      host::Time::TimeExact() +
      HumanPlayer::Draw(
          pace, HumanPlayer::MeanGiveUpSeconds(pace, static_cast<int32_t>(board.size())), random_);
  return false;
}

std::vector<Bot::Visible> Bot::LookAtBoard() {
  std::vector<Visible> seen;
  const bool tripple = Tripple();
  for (const BoardView::Sighting& s : view_.Look()) {
    Item* item = s.item;
    if (item->IsDestroying()) continue;
    if (tripple ? !item->IsGrableForSlots() : (!item->IsGrable() || item->IsReserved())) continue;
    seen.push_back(Visible{item, item->ID, s.screen});
  }
  return seen;
}

bool Bot::Busy() const {
  const GamePlay* session = GamePlay::Instance();
  if (session == nullptr || session->CurrentState != GameState::GamePlay || session->IsPuase) {
    return true;
  }
  if (Tripple()) {
    // Wait while the bar is full and a triple is being carried off.
    const SlotsManager* bar = session->m_slots;
    return bar != nullptr && bar->CurrentItems.size() >= bar->ActiveSlots.size();
  }
  const Hole* hole = session->m_hole;
  if (hole == nullptr) return true;
  if (hole->IsMatching() || hole->isPowerUpMatch) return true;
  // The first item is still flying to its place.
  const Item* first = hole->FirstItem.Get();
  return first != nullptr && !first->IsInHolePlace();
}

std::optional<Bot::Visible> Bot::ChoosePair(const std::vector<Visible>& board) const {
  const Hole* hole = GamePlay::Instance()->m_hole;
  if (const Item* waiting = hole->FirstItem.Get()) {
    for (const Visible& v : board) {
      if (v.kind == waiting->ID) return v;
    }
    return std::nullopt;  // the other one is buried; wait for the pile to move
  }
  // Start a pair whose two items are both in sight.
  std::map<int32_t, int> counts;
  for (const Visible& v : board) ++counts[v.kind];
  for (const Visible& v : board) {
    if (counts[v.kind] >= 2) return v;
  }
  return std::nullopt;  // no pair in sight: dig instead of spending a move
}

std::pair<std::map<int32_t, int>, int> Bot::LookAtBar() {
  const SlotsManager* bar = GamePlay::Instance()->m_slots;
  std::map<int32_t, int> inBar;
  for (const auto& entry : bar->CurrentItems) {
    if (const Item* item = AsItem(entry)) ++inBar[item->ID];
  }
  const int freeSlots =
      static_cast<int>(bar->ActiveSlots.size()) - static_cast<int>(bar->CurrentItems.size());
  return {inBar, freeSlots};
}

std::optional<Bot::Visible> Bot::ChooseTriple(const std::vector<Visible>& board,
                                              bool* completes) const {
  auto [inBar, freeSlots] = LookAtBar();
  std::map<int32_t, int> onBoard;
  for (const Visible& v : board) ++onBoard[v.kind];
  // Best kind: the one that completes a triple soonest, preferring kinds already in the bar. A
  // kind whose triple is not all in sight goes in only while a whole triple still fits after
  // it: a bar of odd items with no room left waits for kinds that may lie deep in the pile.
  std::optional<Visible> best;
  int bestScore = -1;
  for (const Visible& v : board) {
    const int have = inBar[v.kind];
    const int need = 3 - have;
    if (need > freeSlots) continue;  // would fill the bar without a triple
    const bool whole = onBoard[v.kind] >= need;
    if (!whole && freeSlots - 1 < 3) continue;
    const int score = (whole ? 100 : 0) + have * 10 + onBoard[v.kind];
    if (score > bestScore) {
      bestScore = score;
      best = v;
    }
  }
  if (completes != nullptr) *completes = bestScore >= 100;
  return best;
}

void Bot::TapAt(const host::Vec2& screen) {
  host::ScriptedPointer* pointer = host::Engine::Instance().GetInput().Scripted();
  if (pointer == nullptr) return;
  pointer->Tap(screen);
  ++taps_;
}

// Nothing in sight to take: move an item aside (a drag costs no move and, in mode Tripple,
// puts nothing in the bar), or free the hole. A sleeping pile shows the same items until
// something stirs it, so waiting would wait for ever; the dragged item ploughs through the
// top of the pile and uncovers what lay under it.
void Bot::Dig(const std::vector<Visible>& board) {
  const Hole* hole = GamePlay::Instance()->m_hole;
  if (hole != nullptr && hole->FirstItem) {
    TakeBackFromHole();
    return;
  }
  if (board.empty()) return;
  const CameraManager* cameras = CameraManager::Instance();
  const host::Bounds& area = cameras->AreaBound;
  // Spread the pile: alternate the far corners of the play area.
  const float side = (digs_++ % 2 == 0) ? -0.35f : 0.35f;
  const host::Vec3 target(area.center.x + side * area.Size().x, 0.0f,
                          area.center.z + 0.3f * area.Size().z);
  const host::Vec3 to = cameras->GetCamera()->WorldToScreenPoint(target);
  const Visible& top = board[static_cast<size_t>(digs_) % board.size()];
  host::Engine::Instance().GetInput().Scripted()->Drag(top.screen, host::Vec2(to), 20);
  nextTapTime_ = host::Time::TimeExact() + settings_.secondsBetweenTaps;
}

// The item waiting in the hole has its pair buried: carry it back onto the pile, as a player
// would, after a moment of looking.
void Bot::TakeBackFromHole() {
  const Hole* hole = GamePlay::Instance()->m_hole;
  Item* waiting = hole != nullptr ? hole->FirstItem.Get() : nullptr;
  if (waiting == nullptr || !waiting->IsInHolePlace()) {
    stuckSince_ = -1.0;
    return;
  }
  const double now = host::Time::TimeExact();
  if (stuckSince_ < 0.0) stuckSince_ = now;
  if (now - stuckSince_ < settings_.secondsBeforeTakingBack) return;
  const CameraManager* cameras = CameraManager::Instance();
  const host::Camera& camera = *cameras->GetCamera();
  const host::Vec3 from = camera.WorldToScreenPoint(waiting->GetPos());
  const host::Vec3 to = camera.WorldToScreenPoint(cameras->AreaBound.center);
  host::Engine::Instance().GetInput().Scripted()->Drag(host::Vec2(from), host::Vec2(to), 20);
  stuckSince_ = -1.0;
  nextTapTime_ = now + settings_.secondsBetweenTaps;
}

bool Bot::TryPowerUp(host::SceneObject* button, const host::UIText* stock, double& lastPress,
                     float coolDown) {
  if (button == nullptr || !button->ActiveInHierarchy()) return false;  // not offered yet
  if (ShownStock(stock) <= 0) return false;  // it would open the shop: no purchases here
  const double now = host::Time::TimeExact();
  if (now - lastPress <= coolDown) return false;
  const auto* rect = button->GetComponent<host::RectTransform>();
  if (rect == nullptr) return false;
  TapAt(rect->ScreenRect().Center());
  lastPress = now;
  nextTapTime_ = now + settings_.secondsBetweenTaps;
  return true;
}

bool Bot::PileHidesMostKinds(const std::vector<Visible>& board) const {
  std::set<int32_t> seen;
  for (const Visible& v : board) seen.insert(v.kind);
  const size_t onBoard = KindsOnBoard().size();
  return onBoard >= 3 && 2 * seen.size() < onBoard;
}

// The lamp brings what the bar lacks of the kind it holds most of (a whole triple when it is
// empty): pressed only when the board still holds items and that fits, so it neither brings
// nothing nor fills the bar without a triple.
bool Bot::LampFits() const {
  if (KindsOnBoard().empty()) return false;  // nothing left for it to bring
  if (!Tripple()) return true;
  // A triple being carried off is what the lamp would pick: it would bring nothing.
  if (GamePlay::Instance()->m_slots->currentMatchingIndex != -1) return false;
  const auto [inBar, freeSlots] = LookAtBar();
  int most = 0;
  for (const auto& [kind, count] : inBar) most = std::max(most, count);
  return 3 - most <= freeSlots;
}

// A press is counted once its button's label shows one less.
void Bot::CountSpent() {
  const PowerUpManager* buttons = GamePlay::Instance()->PowerUpManager;
  if (buttons == nullptr) return;
  const int32_t lamp = ShownStock(buttons->LampCountText);
  const int32_t tornado = ShownStock(buttons->TornadoCountText);
  if (lampStock_ >= 0 && lamp < lampStock_) lamps_ += lampStock_ - lamp;
  if (tornadoStock_ >= 0 && tornado < tornadoStock_) tornados_ += tornadoStock_ - tornado;
  lampStock_ = lamp;
  tornadoStock_ = tornado;
}

void Bot::Step() {
  host::ScriptedPointer* pointer = host::Engine::Instance().GetInput().Scripted();
  if (settings_.usePowerUps && GamePlay::Instance() != nullptr) CountSpent();
  if (pointer == nullptr || !pointer->Done()) return;  // a tap is still being played
  if (host::Time::TimeExact() < nextTapTime_ || Busy()) return;
  const std::vector<Visible> board = LookAtBoard();
  if (Human() && TapAimed(board)) return;
  PowerUpManager* buttons = settings_.usePowerUps ? GamePlay::Instance()->PowerUpManager : nullptr;
  if (buttons != nullptr && PileHidesMostKinds(board) &&
      TryPowerUp(buttons->TornadoButtonObj, buttons->TornadoCountText, lastTornado_,
                 PowerUpManager::TORNADO_COOL_DOWN)) {
    return;
  }
  bool inSight = true;  // a pair, or a whole triple that fits the bar
  const std::optional<Visible> choice =
      Tripple() ? ChooseTriple(board, &inSight) : ChoosePair(board);
  if (!choice || !inSight) {
    if (buttons != nullptr && LampFits() &&
        TryPowerUp(buttons->LampButtonObj, buttons->LampCountText, lastLamp_,
                   PowerUpManager::LAMP_COOL_DOWN)) {
      return;
    }
    if (!choice) {
      if (Human() && !GaveUpSearching(board)) return;
      Dig(board);
      return;
    }
  }
  givingUp_ = false;
  if (Human()) {
    Aim(board, *choice);
    return;
  }
  TapAt(choice->screen);
  nextTapTime_ = host::Time::TimeExact() + settings_.secondsBetweenTaps;
}

}  // namespace plumvale
