/*
 * Keeps each chunk's growth and claims in stored preferences under the chunk's name, and builds
 * the plants from them. MakePlants has to run before the level ranges and plant lists mean
 * anything. It reads the grown flag at that moment, so a chunk marked as grown later does not show
 * its plants by itself. CheckForGrowing and GetGrownPlants hand out pointers into `_plants`, which
 * hold only while that vector is not resized.
 */
#include "menu/MenuCurvePlants.h"

#include <algorithm>
#include <cmath>

#include "host/PrefStore.h"
#include "host/Random.h"
#include "host/SceneObject.h"
#include "menu/CurveMenuCamera.h"
#include "menu/HarvestTime.h"
#include "menu/MenuCurvePlant.h"

bool PlantChunk::IsGrowed() const {
  return host::Prefs::GetInt(Name + "IsGrowed", 0) == 1;
}

void PlantChunk::SetIsGrowed(int32_t value) const {
  host::Prefs::SetInt(Name + "IsGrowed", value);
}

int32_t PlantChunk::HarvestLastTime() const {
  return HarvestClaim::Load(Name).time;
}

int32_t PlantChunk::HarvestLastTimeDay() const {
  return HarvestClaim::Load(Name).day;
}

int32_t PlantChunk::GetCoin(const HarvestMoment& now, int32_t maxTimeForHarvest) const {
  if (!IsGrowed()) return 0;
  const HarvestClaim claim = HarvestClaim::Load(Name);
  // A chunk that was never claimed has no moment to measure from, so it offers the full yield.
  if (claim.Never()) return RewardCoinInHour;
  const double f = claim.RefillFraction(now, static_cast<double>(maxTimeForHarvest));
  // nearbyint rounds in the default mode: exact halves go to the even neighbour.
  return static_cast<int32_t>(std::nearbyint(f * static_cast<double>(RewardCoinInHour)));
}

void PlantChunk::SetHarvestTime(const HarvestMoment& at) const {
  // An ungrown chunk stores nothing, so it still counts as unclaimed when it grows.
  if (IsGrowed()) HarvestClaim::Store(Name, at);
}

void MenuCurvePlants::MakePlants(bool full) {
  host::Random& random = _random ? *_random : host::Random::Shared();
  constexpr float L = CurveMenuCamera::LEVEL_LENGTH;
  int32_t a = 0;
  for (PlantChunk& chunk : _plants) {
    // Ranges follow from the running sum: level counts of 10 and 15 give levels 0 to 10 and 10 to
    // 25, which is z 0 to 50 and 50 to 125.
    chunk.forMenuStart = a;
    chunk.forMenuEnd = a + chunk.LevelCount;
    const bool grown = chunk.IsGrowed();
    chunk.Plants.clear();
    chunk.Plants.reserve(PlantChunk::PLANTS_PER_CHUNK);
    for (int32_t i = 0; i < PlantChunk::PLANTS_PER_CHUNK; ++i) {
      host::SceneObject& object = host::Instantiate(chunk._plantTemplate, host::Vec3(0.0f),
                                                    host::IdentityQuat(), &GetTransform());
      // Reordering the draws for x, z and side would change the field that a given random stream
      // produces.
      float x = random.Range(MinX, MaxX);
      const float z = random.Range(L * static_cast<float>(chunk.forMenuStart),
                                   L * static_cast<float>(chunk.forMenuEnd));
      // Mirroring half of the plants fills both sides and leaves the strip between -MinX and MinX
      // free for the road.
      if (random.Value() < 0.5f) x = -x;
      object.GetTransform().SetPosition(host::Vec3(x, 0.0f, z));
      object.GetTransform().SetLocalScale(object.GetTransform().LocalScale() * 2.0f);
      MenuCurvePlant* plant = object.GetComponent<MenuCurvePlant>();
      if (plant == nullptr) continue;
      if (grown)
        plant->Show(true, full);
      else
        plant->Deactive();
      chunk.Plants.push_back(plant);
    }
    // The depths were drawn at random, so the ascending order that `Plants` promises has to be
    // made here.
    std::stable_sort(
        chunk.Plants.begin(), chunk.Plants.end(),
        [](const MenuCurvePlant* l, const MenuCurvePlant* r) { return l->GetZ() < r->GetZ(); });
    for (host::SceneObject* decoration : chunk.AdditionalObjects) {
      if (decoration != nullptr) decoration->SetActive(grown);
    }
    a += chunk.LevelCount;
  }
}

PlantChunk* MenuCurvePlants::CheckForGrowing(int32_t currentLevel) {
  for (PlantChunk& chunk : _plants) {
    // A due chunk is returned again on each call until SetIsGrowed(1) is stored for it.
    if (!chunk.IsGrowed() && chunk.GrowInIndex <= currentLevel) return &chunk;
  }
  return nullptr;
}

std::vector<PlantChunk*> MenuCurvePlants::GetGrownPlants() {
  std::vector<PlantChunk*> grown;
  for (PlantChunk& chunk : _plants) {
    if (chunk.IsGrowed()) grown.push_back(&chunk);
  }
  return grown;
}
