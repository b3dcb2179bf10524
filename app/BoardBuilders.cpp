#include "app/BoardBuilders.h"

#include <vector>

#include <fmt/format.h>

#include "core/Hole.h"
#include "core/HoleDestoyer.h"
#include "core/HoleParticle.h"
#include "core/Slot.h"
#include "core/SlotDestroyer.h"
#include "core/SlotsManager.h"
#include "host/Animator.h"
#include "host/DataReader.h"
#include "host/MeshBuilder.h"
#include "host/MeshRenderer.h"
#include "host/ParticleSystem.h"
#include "host/SceneObject.h"
#include "host/TriggerVolume.h"
#include "host/World.h"

namespace plumvale {
namespace {

constexpr float MAX_WORLD = SCENE_MAX_COORDINATE;
constexpr float MIN_SIZE = SCENE_MIN_LENGTH;

// A child object at a local position.
host::SceneObject& Child(host::SceneObject& parent, const std::string& name,
                         const host::Vec3& local = host::Vec3(0.0f)) {
  host::SceneObject& child = host::CreateObject(name, &parent.GetTransform());
  child.GetTransform().SetLocalPosition(local);
  return child;
}

void Paint(host::SceneObject& object, host::MeshPtr mesh, const host::Color& color) {
  object.AddComponent<host::MeshRenderer>(
      host::MeshRendererDef{.mesh = std::move(mesh), .color = color});
}

// A box resting on the board (its bottom at the object's origin).
host::MeshPtr Slab(const host::Vec3& size, float radius, const std::string& name) {
  host::Mesh mesh = host::MeshBuilder::RoundedBox(size, radius);
  mesh = host::MeshBuilder::Transformed(mesh, host::MeshBuilder::Place({0.0f, size.y / 2, 0.0f}));
  return host::MeshBuilder::Share(std::move(mesh), name);
}

std::vector<HoleParticle*> BuildPuffs(host::SceneObject& parent, const std::string& prefix,
                                      int32_t count, float puffTime, const PuffValues& look,
                                      const host::Vec3& local) {
  const host::ParticleSystemDef burst{.duration = 0.1f,
                                      .lifetime = look.lifetime,
                                      .burst = look.burst,
                                      .speed = look.speed,
                                      .size = look.size,
                                      .color = look.color};
  std::vector<HoleParticle*> puffs;
  for (int32_t i = 0; i < count; ++i) {
    host::SceneObject& object = Child(parent, fmt::format("{}{}", prefix, i), local);
    auto& particles = object.AddComponent<host::ParticleSystem>(burst);
    puffs.push_back(&object.AddConfigured<HoleParticle>([&](HoleParticle& puff) {
      puff._Particles = {&particles};
      puff._DeactiveTime = puffTime;
    }));
    object.SetActive(false);  // free until a match needs it
  }
  return puffs;
}

constexpr host::Color DARK{0.08f, 0.06f, 0.05f, 1.0f};
constexpr host::Color DESTROYER_COLOR{0.35f, 0.8f, 0.45f, 0.9f};
constexpr host::Color LOCK_COLOR{0.95f, 0.75f, 0.2f, 1.0f};

}  // namespace

PuffValues PuffValues::FromData(const host::DataReader& data) {
  PuffValues v;
  v.burst = data.IntIn("Burst", 1, MAX_BURST, v.burst);
  v.lifetime = data.FloatIn("Lifetime", 0.01f, 10.0f, v.lifetime);
  v.speed = data.FloatIn("Speed", 0.0f, 100.0f, v.speed);
  v.size = data.FloatIn("Size", MIN_SIZE, 100.0f, v.size);
  v.color = data.Color("Color", v.color);
  return v;
}

void BoardPartValues::ReadShared(const host::DataReader& data) {
  position = data.Vector3In("Position", -MAX_WORLD, MAX_WORLD, position);
  groundSize = data.Vector3In("GroundSize", MIN_SIZE, MAX_WORLD, groundSize);
  groundColor = data.Color("GroundColor", groundColor);
  triggerSize = data.Vector3In("TriggerSize", MIN_SIZE, MAX_WORLD, triggerSize);
  triggerCenter = data.Vector3In("TriggerCenter", -MAX_WORLD, MAX_WORLD, triggerCenter);
  destroyerController = data.String("DestroyerController", destroyerController);
  destroyers = data.IntIn("Destroyers", 1, MAX_DESTROYERS, destroyers);
  puffs = data.IntIn("Puffs", 0, MAX_PUFFS, puffs);
  puffTime = data.FloatIn("PuffTime", 0.01f, 60.0f, puffTime);
  if (data.Has("Puff")) puff = PuffValues::FromData(data.Object("Puff"));
}

HoleValues::HoleValues() {
  position = {0.0f, 0.0f, -5.0f};
  groundSize = {5.0f, 0.1f, 3.2f};
  groundColor = {0.55f, 0.42f, 0.3f, 1.0f};
  triggerSize = {3.8f, 2.4f, 1.9f};  // the box over the opening
  destroyerController = "Destroyer";
}

HoleValues HoleValues::FromData(const host::DataReader& data) {
  HoleValues v;
  v.ReadShared(data);
  v.openingSize = data.Vector3In("OpeningSize", MIN_SIZE, MAX_WORLD, v.openingSize);
  v.place1 = data.Vector3In("Place1", -MAX_WORLD, MAX_WORLD, v.place1);
  v.place2 = data.Vector3In("Place2", -MAX_WORLD, MAX_WORLD, v.place2);
  v.doorController = data.String("DoorController", v.doorController);
  return v;
}

SlotsValues::SlotsValues() {
  position = {0.0f, 0.0f, -5.5f};
  groundSize = {7.4f, 0.1f, 1.3f};
  groundColor = {0.45f, 0.33f, 0.25f, 1.0f};
  triggerSize = {7.4f, 2.4f, 1.3f};  // along the bar
  destroyerController = "SlotDestroyer";
}

SlotsValues SlotsValues::FromData(const host::DataReader& data) {
  SlotsValues v;
  v.ReadShared(data);
  // Fewer slots than the usable ones would leave the bar short of its own rule.
  v.slotCount = data.IntIn("SlotCount", SlotsManager::ACTIVE_SLOT_COUNT, MAX_SLOTS, v.slotCount);
  v.slotSpacing = data.FloatIn("SlotSpacing", MIN_SIZE, 100.0f, v.slotSpacing);
  v.slotHeight = data.FloatIn("SlotHeight", -100.0f, 100.0f, v.slotHeight);
  v.placeRotation = data.Vector3In("PlaceRotation", -360.0f, 360.0f, v.placeRotation);
  v.slotColor = data.Color("SlotColor", v.slotColor);
  return v;
}

BoardValues BoardValues::FromData(const host::DataReader& data) {
  BoardValues v;
  if (data.Has("Hole")) v.hole = HoleValues::FromData(data.Object("Hole"));
  if (data.Has("Slots")) v.slots = SlotsValues::FromData(data.Object("Slots"));
  return v;
}

std::vector<std::pair<std::string, std::string>> BoardValues::Controllers() const {
  return {{"Hole.DoorController", hole.doorController},
          {"Hole.DestroyerController", hole.destroyerController},
          {"Slots.DestroyerController", slots.destroyerController}};
}

Hole& BuildHole(const HoleValues& values) {
  // The board part under the hole: a plate a little above the board, removed with the hole.
  host::SceneObject& ground = host::CreateObject("HoleGround");
  ground.GetTransform().SetPosition(values.position);
  Paint(ground, Slab(values.groundSize, 0.2f, "HoleGround"), values.groundColor);

  host::SceneObject& object = host::CreateObject("Hole");
  object.GetTransform().SetPosition(values.position + host::Vec3(0.0f, values.groundSize.y, 0.0f));
  Paint(object, Slab(values.openingSize, 0.3f, "HoleOpening"), DARK);
  object.AddComponent<host::TriggerVolume>(
      host::TriggerVolumeDef{.size = values.triggerSize, .center = values.triggerCenter});

  // The door: a flap over the opening that the "Open" trigger swings down.
  host::SceneObject& door = Child(object, "Door", {0.0f, values.openingSize.y, 0.0f});
  const host::Vec3 flap{values.openingSize.x * 0.9f, 0.03f, values.openingSize.z * 0.9f};
  Paint(door, Slab(flap, 0.05f, "HoleDoor"), host::Color{0.22f, 0.16f, 0.12f, 1.0f});
  auto& doorAnimator = door.AddComponent<host::Animator>(values.doorController);

  host::SceneObject& place1 = Child(object, "Place1", values.place1);
  host::SceneObject& place2 = Child(object, "Place2", values.place2);

  // Destroyers stand on the hole with their coffins over the two places, so parking a pair
  // does not move it.
  const host::MeshPtr tray =
      Slab({values.openingSize.x, 0.12f, values.openingSize.z * 0.8f}, 0.05f, "HoleDestoyer");
  std::vector<HoleDestoyer*> destroyers;
  for (int32_t i = 0; i < values.destroyers; ++i) {
    host::SceneObject& carrier = Child(object, fmt::format("HoleDestoyer{}", i));
    Paint(carrier, tray, DESTROYER_COLOR);
    auto& animator = carrier.AddComponent<host::Animator>(values.destroyerController);
    host::SceneObject& coffin1 = Child(carrier, "coffin1", values.place1);
    host::SceneObject& coffin2 = Child(carrier, "coffin2", values.place2);
    destroyers.push_back(&carrier.AddConfigured<HoleDestoyer>([&](HoleDestoyer& d) {
      d._place1 = &coffin1.GetTransform();
      d._place2 = &coffin2.GetTransform();
      d._animator = &animator;
    }));
  }
  const host::Vec3 puffAt = (values.place1 + values.place2) * 0.5f;
  std::vector<HoleParticle*> puffs =
      BuildPuffs(object, "HoleParticle", values.puffs, values.puffTime, values.puff, puffAt);

  // Added last: at its creation it takes the pool over and frees every destroyer.
  return object.AddConfigured<Hole>([&](Hole& hole) {
    hole.GroundObj = &ground;
    hole._place1 = &place1.GetTransform();
    hole._place2 = &place2.GetTransform();
    hole._animator = &doorAnimator;
    hole._destroyers = std::move(destroyers);
    hole._particles = std::move(puffs);
  });
}

SlotsManager& BuildSlots(const SlotsValues& values) {
  host::SceneObject& ground = host::CreateObject("SlotsGround");
  ground.GetTransform().SetPosition(values.position);
  Paint(ground, Slab(values.groundSize, 0.2f, "SlotsGround"), values.groundColor);

  host::SceneObject& object = host::CreateObject("Slots");
  object.GetTransform().SetPosition(values.position + host::Vec3(0.0f, values.groundSize.y, 0.0f));
  object.AddComponent<host::TriggerVolume>(
      host::TriggerVolumeDef{.size = values.triggerSize, .center = values.triggerCenter});

  // Slots left to right (increasing x), centred on the bar.
  const float spacing = values.slotSpacing;
  const float firstX = -0.5f * spacing * static_cast<float>(values.slotCount - 1);
  const host::MeshPtr tile =
      Slab({spacing * 0.9f, 0.05f, values.groundSize.z * 0.8f}, 0.15f, "SlotTile");
  host::Mesh lockMesh = host::MeshBuilder::Merge(
      {{host::MeshBuilder::RoundedBox({0.5f, 0.4f, 0.2f}, 0.05f),
        host::MeshBuilder::Place({0.0f, 0.2f, 0.0f})},
       {host::MeshBuilder::Torus(0.16f, 0.04f),
        host::MeshBuilder::Place({0.0f, 0.42f, 0.0f}, host::EulerDegrees(90.0f, 0.0f, 0.0f))}});
  const host::MeshPtr lock = host::MeshBuilder::Share(std::move(lockMesh), "SlotLock");
  std::vector<Slot*> slots;
  for (int32_t i = 0; i < values.slotCount; ++i) {
    const float x = firstX + spacing * static_cast<float>(i);
    host::SceneObject& slotObject = Child(object, fmt::format("Slot{}", i), {x, 0.0f, 0.0f});
    Paint(slotObject, tile, values.slotColor);
    host::SceneObject& place = Child(slotObject, "Place", {0.0f, values.slotHeight, 0.0f});
    place.GetTransform().SetLocalRotation(host::EulerDegrees(values.placeRotation));
    host::SceneObject& lockObject = Child(slotObject, "Lock", {0.0f, 0.05f, 0.0f});
    Paint(lockObject, lock, LOCK_COLOR);
    slots.push_back(&slotObject.AddConfigured<Slot>([&](Slot& slot) {
      slot.MyTransform = &place.GetTransform();
      slot.LockObj = &lockObject;
    }));
  }

  // A destroyer moves onto the middle item of the triple; its coffins are the three slots.
  const host::MeshPtr tray =
      Slab({spacing * 3.0f, 0.12f, values.groundSize.z * 0.7f}, 0.05f, "SlotDestroyer");
  std::vector<SlotDestroyer*> destroyers;
  for (int32_t i = 0; i < values.destroyers; ++i) {
    host::SceneObject& carrier = Child(object, fmt::format("SlotDestroyer{}", i));
    Paint(carrier, tray, DESTROYER_COLOR);
    auto& animator = carrier.AddComponent<host::Animator>(values.destroyerController);
    host::SceneObject& coffin1 = Child(carrier, "coffin1", {-spacing, 0.0f, 0.0f});
    host::SceneObject& coffin2 = Child(carrier, "coffin2");
    host::SceneObject& coffin3 = Child(carrier, "coffin3", {spacing, 0.0f, 0.0f});
    destroyers.push_back(&carrier.AddConfigured<SlotDestroyer>([&](SlotDestroyer& d) {
      d._place1 = &coffin1.GetTransform();
      d._place2 = &coffin2.GetTransform();
      d._place3 = &coffin3.GetTransform();
      d._animator = &animator;
    }));
  }
  std::vector<HoleParticle*> puffs = BuildPuffs(object, "SlotParticle", values.puffs,
                                                values.puffTime, values.puff, host::Vec3(0.0f));

  SlotsManager& bar = object.AddConfigured<SlotsManager>([&](SlotsManager& s) {
    s.Ground = &ground;
    s.Slots = std::move(slots);
    s._destroyers = std::move(destroyers);
    s._particles = std::move(puffs);
  });
  object.SetActive(false);  // until the level is known to be of mode Tripple
  return bar;
}

BoardParts BuildBoardParts(const BoardValues& values) {
  return BoardParts{.hole = &BuildHole(values.hole), .slots = &BuildSlots(values.slots)};
}

}  // namespace plumvale
