#include "app/BoardView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/CameraManager.h"
#include "core/GamePlay.h"
#include "core/InputManager.h"
#include "core/Item.h"
#include "core/ItemPrefab.h"
#include "host/Camera.h"
#include "host/Collider.h"
#include "host/Physics.h"
#include "host/SceneObject.h"
#include "host/Screen.h"

namespace plumvale {
namespace {

// Slack around a box that moved, metres, and around its picture on the screen, pixels: the
// test of a ray against it must never miss a ray the cast would find crossing it.
constexpr float BOX_SLACK = 1e-3f;
constexpr float SCREEN_SLACK = 1.0f;

// Whether the segment of `ray` from its origin to `reach` passes through the box.
bool Crosses(const host::Ray& ray, float reach, const host::Bounds& box) {
  const host::Vec3 mn = box.Min() - BOX_SLACK;
  const host::Vec3 mx = box.Max() + BOX_SLACK;
  float near = 0.0f;
  float far = reach;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = ray.origin[axis];
    const float d = ray.direction[axis];
    if (std::abs(d) < 1e-12f) {
      if (o < mn[axis] || o > mx[axis]) return false;
      continue;
    }
    float t0 = (mn[axis] - o) / d;
    float t1 = (mx[axis] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return false;
  }
  return true;
}

// The screen rectangle a box covers (min x, min y, max x, max y), or none when part of it is
// behind the camera (then it may cover any point).
bool ScreenRect(const host::Camera& camera, const host::Bounds& box, host::Vec4& rect) {
  const host::Vec3 mn = box.Min();
  const host::Vec3 mx = box.Max();
  rect = host::Vec4(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest());
  for (int corner = 0; corner < 8; ++corner) {
    const host::Vec3 p((corner & 1) != 0 ? mx.x : mn.x, (corner & 2) != 0 ? mx.y : mn.y,
                       (corner & 4) != 0 ? mx.z : mn.z);
    const host::Vec3 s = camera.WorldToScreenPoint(p);
    if (!(s.z > 0.0f)) return false;
    rect = host::Vec4(std::min(rect.x, s.x), std::min(rect.y, s.y), std::max(rect.z, s.x),
                      std::max(rect.w, s.y));
  }
  rect += host::Vec4(-SCREEN_SLACK, -SCREEN_SLACK, SCREEN_SLACK, SCREEN_SLACK);
  return true;
}

}  // namespace

const std::vector<BoardView::Sighting>& BoardView::Look() {
  sightings_.clear();
  const GamePlay* session = GamePlay::Instance();
  const CameraManager* cameras = CameraManager::Instance();
  const host::Camera* camera = cameras != nullptr ? cameras->GetCamera() : nullptr;
  if (session == nullptr || camera == nullptr) {
    session_ = nullptr;
    entries_.clear();
    return sightings_;
  }
  size_t count = 0;
  for (const GamePlay::Match& match : session->Matches) count += match.Items.size();
  if (session != session_ || count != entries_.size()) {
    session_ = session;
    entries_.assign(count, Entry{});
  }
  const CameraPose pose{.position = camera->GetTransform().Position(),
                        .rotation = camera->GetTransform().Rotation(),
                        .fieldOfView = camera->FieldOfView(),
                        .nearClip = camera->NearClipPlane(),
                        .screen = host::Screen::Size()};
  if (!(pose == cameraPose_)) {
    cameraPose_ = pose;
    for (Entry& entry : entries_) entry.known = false;
  }

  // What moved, appeared or went since the last look, and where it was and is.
  changed_.clear();
  size_t k = 0;
  for (const GamePlay::Match& match : session->Matches) {
    for (const auto& ref : match.Items) {
      Entry& entry = entries_[k++];
      const Item* item = ref.Get();
      const host::Collider* collider = item != nullptr ? item->GetCollider() : nullptr;
      const bool present = collider != nullptr && collider->IsSimulated();
      const host::Transform* t = present ? &item->GetTransform() : nullptr;
      if (present == entry.present &&
          (!present || (t->Position() == entry.position && t->Rotation() == entry.rotation &&
                        t->LossyScale() == entry.scale))) {
        continue;
      }
      if (entry.present) changed_.push_back(entry.box);
      entry.present = present;
      entry.known = false;
      if (!present) continue;
      entry.position = t->Position();
      entry.rotation = t->Rotation();
      entry.scale = t->LossyScale();
      entry.box = collider->Bounds();
      changed_.push_back(entry.box);
    }
  }
  // Past a quarter of the items, casting every ray again is cheaper than sorting them out.
  if (changed_.size() * 4 > entries_.size()) {
    for (Entry& entry : entries_) entry.known = false;
  } else if (!changed_.empty()) {
    Sort();
    for (const host::Bounds& box : changed_) Forget(box, *camera);
  }

  k = 0;
  for (const GamePlay::Match& match : session->Matches) {
    for (const auto& ref : match.Items) {
      Entry& entry = entries_[k++];
      Item* item = ref.Get();
      if (!entry.known && item != nullptr) Answer(entry, *item, *camera);
      if (entry.inSight && item != nullptr) sightings_.push_back({item, entry.screen});
    }
  }
  return sightings_;
}

namespace {

int Cell(float at, float size, int cells) {
  return std::clamp(static_cast<int>(at / size * static_cast<float>(cells)), 0, cells - 1);
}

}  // namespace

// Counting sort of the known entries on screen into the cells of the screen grid.
void BoardView::Sort() {
  const host::Vec2 size = cameraPose_.screen;
  cellStart_.assign(GRID * GRID + 1, 0);
  const auto cellOf = [&](const Entry& e) {
    return Cell(e.screen.y, size.y, GRID) * GRID + Cell(e.screen.x, size.x, GRID);
  };
  for (const Entry& e : entries_) {
    if (e.known && e.onScreen) ++cellStart_[static_cast<size_t>(cellOf(e)) + 1];
  }
  for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  cellEntries_.resize(cellStart_.back());
  std::vector<uint32_t>& next = scratchCursor_;
  next.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (e.known && e.onScreen)
      cellEntries_[next[static_cast<size_t>(cellOf(e))]++] = static_cast<uint32_t>(i);
  }
}

// The known answers a box that changed may have changed: of the items on screen whose ray
// passes through it before reaching them. Only rays that start under the box's picture can.
void BoardView::Forget(const host::Bounds& box, const host::Camera& camera) {
  host::Vec4 rect(0.0f, 0.0f, cameraPose_.screen.x, cameraPose_.screen.y);
  const bool inFront = ScreenRect(camera, box, rect);
  if (!inFront) rect = host::Vec4(0.0f, 0.0f, cameraPose_.screen.x, cameraPose_.screen.y);
  const host::Vec2 size = cameraPose_.screen;
  const int x0 = Cell(rect.x, size.x, GRID), x1 = Cell(rect.z, size.x, GRID);
  const int y0 = Cell(rect.y, size.y, GRID), y1 = Cell(rect.w, size.y, GRID);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const size_t cell = static_cast<size_t>(y * GRID + x);
      for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        Entry& entry = entries_[cellEntries_[k]];
        if (!entry.known) continue;
        if (inFront && (entry.screen.x < rect.x || entry.screen.y < rect.y ||
                        entry.screen.x > rect.z || entry.screen.y > rect.w)) {
          continue;
        }
        if (Crosses(entry.ray, entry.reach, box)) entry.known = false;
      }
    }
  }
}

void BoardView::Answer(Entry& entry, const Item& item, const host::Camera& camera) {
  entry.known = true;
  entry.onScreen = false;
  entry.inSight = false;
  if (!entry.present) return;
  const float width = static_cast<float>(host::Screen::Width());
  const float height = static_cast<float>(host::Screen::Height());
  const host::Vec3 p = camera.WorldToScreenPoint(item.GetPos());
  if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x >= width || p.y >= height) return;
  entry.onScreen = true;
  entry.screen = host::Vec2(p.x, p.y);
  entry.ray = camera.ScreenPointToRay(entry.screen);
  // Whatever the ray hits before this item lies nearer than the far side of its box.
  entry.reach = glm::distance(entry.ray.origin, entry.box.center) + glm::length(entry.box.extents);
  ++rays_;
  const auto hit = host::Physics::Raycast(entry.ray, InputManager::PICK_DISTANCE, 1u << ITEM_LAYER);
  entry.inSight = hit && hit->collider != nullptr &&
                  hit->collider->GetObject().GetComponentInParent<Item>() == &item;
}

}  // namespace plumvale
