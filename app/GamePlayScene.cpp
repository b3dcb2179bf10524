#include "app/GamePlayScene.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "app/BoardBuilders.h"
#include "app/PageBuilders.h"
#include "core/ArtUtil.h"
#include "core/CameraManager.h"
#include "core/Environment.h"
#include "core/GamePlay.h"
#include "core/InputManager.h"
#include "core/PlayPages.h"
#include "core/TutorialPlaces.h"
#include "core/Wind.h"
#include "host/Camera.h"
#include "host/Collider.h"
#include "host/DataReader.h"
#include "host/MeshBuilder.h"
#include "host/MeshRenderer.h"
#include "host/Resources.h"
#include "host/SceneObject.h"
#include "host/World.h"

namespace plumvale {
namespace {

// A row's aspect: a number, or the screen shape it is for as "WIDTH:HEIGHT" ("9:21"). The
// shape gives exactly the aspect such a screen reports, so the row is selected on it; a rounded
// number may miss it (0.4286 is not 9 / 21).
float ReadAspect(const host::DataReader& aspect) {
  if (!aspect.Node().is_string()) return aspect.AsFloat();
  float width = 0.0f, height = 0.0f;
  char colon = 0, rest = 0;
  if (std::sscanf(aspect.AsString().c_str(), "%f%c%f%c", &width, &colon, &height, &rest) != 3 ||
      colon != ':' || !(width > 0.0f) || !(height > 0.0f)) {
    aspect.Fail("expected a number or a screen shape WIDTH:HEIGHT such as \"9:21\"");
  }
  return width / height;
}

std::vector<CameraManager::AspectDistance> ReadAspects(const host::DataReader& rows) {
  std::vector<CameraManager::AspectDistance> table;
  for (const auto& row : rows.Elements()) {
    const float aspect = ReadAspect(row.Member("Aspect"));
    if (!table.empty() && aspect >= table.back().Aspect)
      row.Fail("the rows go from the widest aspect to the narrowest");
    table.push_back({aspect, row.Float("Z")});
  }
  if (table.size() < 2) rows.Fail("an aspect table needs at least two rows");
  return table;
}

// The authored values of the play scene.
struct GamePlayValues {
  host::Json document;
  static GamePlayValues FromData(const host::DataReader& data) {
    return GamePlayValues{data.Node()};
  }
};

void BuildCamera(const host::DataReader& data) {
  auto& rig = host::CreateObject("CameraRig");
  rig.GetTransform().SetPosition(data.Vector3("RigPosition"));
  auto& cameraObject = host::CreateObject("Main Camera", &rig.GetTransform());
  cameraObject.SetTag("MainCamera");
  cameraObject.GetTransform().SetLocalRotation(host::EulerDegrees(data.Float("CameraPitch"), 0, 0));
  auto& camera = cameraObject.AddComponent<host::Camera>();
  auto& focus = host::CreateObject("FocusTarget");
  focus.GetTransform().SetPosition(data.Vector3("FocusTarget"));

  host::CreateObject("CameraManager").AddConfigured<CameraManager>([&](CameraManager& m) {
    m._Camera = &camera;
    m._CameraTransform = &cameraObject.GetTransform();
    m._CameraParentTransform = &rig.GetTransform();
    m._focusTargetTransform = &focus.GetTransform();
    m._sceneWidth = data.Float("SceneWidth");
    m.boundBorderOffsetX = data.Float("BoundBorderOffsetX");
    m.boundBorderOffsetTop = data.Float("BoundBorderOffsetTop");
    m._aspects = ReadAspects(data.Member("Aspects"));
    m._trippleModeAspects = ReadAspects(data.Member("TrippleModeAspects"));
  });
}

// A wall whose object sits on the play area's edge; its box lies outside the edge (`outward`),
// so the inner face is the edge and the thickness only guards against fast items.
host::Transform& Wall(const char* name, const host::Vec3& position, const host::Vec3& size,
                      const host::Vec3& outward) {
  auto& wall = host::CreateObject(name);
  wall.GetTransform().SetPosition(position);
  wall.AddComponent<host::BoxCollider>(host::BoxColliderDef{
      .size = size, .center = outward * (glm::dot(glm::abs(outward), size) / 2.0f)});
  return wall.GetTransform();
}

void BuildBoard(const host::DataReader& data) {
  const host::Vec3 groundSize = data.Vector3("GroundSize");
  const host::Color color = data.Member("GroundColor").AsColor();
  auto& ground = host::CreateObject("Board");
  ground.GetTransform().SetPosition(host::Vec3(0.0f, -groundSize.y / 2.0f, 0.0f));
  ground.AddComponent<host::BoxCollider>(host::BoxColliderDef{.size = groundSize});
  ground.AddComponent<host::MeshRenderer>(host::MeshRendererDef{
      .mesh = host::MeshBuilder::Share(host::MeshBuilder::Box(groundSize), "Board"),
      .color = color});

  // Invisible walls on the play area's far and side edges; the frame moves them after each fit.
  const float height = data.Float("WallHeight");
  const float thick = data.Float("WallThickness");
  host::Transform& top = Wall("TopWall", host::Vec3(0, height / 2, 0),
                              host::Vec3(groundSize.x, height, thick), host::Vec3(0, 0, 1));
  host::Transform& right = Wall("RightWall", host::Vec3(0, height / 2, 0),
                                host::Vec3(thick, height, groundSize.z), host::Vec3(1, 0, 0));
  host::Transform& left = Wall("LeftWall", host::Vec3(0, height / 2, 0),
                               host::Vec3(thick, height, groundSize.z), host::Vec3(-1, 0, 0));
  host::CreateObject("Environment").AddConfigured<Environment>([&](Environment& e) {
    e.TopColTransform = &top;
    e.RightColTransform = &right;
    e.LeftColTransform = &left;
  });
}

}  // namespace

void BuildGamePlayScene() {
  const auto& values = host::Resources::Load<GamePlayValues>("scenes/GamePlay");
  const host::DataReader data(values.document, host::Resources::PathOf("scenes/GamePlay").string());

  BuildCamera(data.Object("Camera"));
  BuildBoard(data.Object("Board"));
  const BoardParts board = BuildBoardParts();
  PlayPages& pages = BuildPlayPages(data);

  const host::DataReader session = data.Object("Session");
  std::vector<host::Vec3> tutorialPlaces = ReadTutorialPlaces(data);
  host::CreateObject("GamePlay").AddConfigured<GamePlay>([&](GamePlay& g) {
    g.ItemsReserveSpeed = session.Float("ItemsReserveSpeed");
    g.ItemsFollowSpeed = session.Float("ItemsFollowSpeed");
    g.ItemsGrabSpeed = session.Float("ItemsGrabSpeed");
    g.SpawnHeight = session.Float("SpawnHeight");
    g._tutorialPlaces = std::move(tutorialPlaces);
    g.m_hole = board.hole;
    g.m_slots = board.slots;
    g.Pages = &pages;
    // PENDING(board picture): DeckImage, the picture of the board shown in mode Normal.
  });

  const host::DataReader input = data.Object("Input");
  host::CreateObject("InputManager").AddConfigured<InputManager>([&](InputManager& m) {
    m._itemLayer = static_cast<uint32_t>(input.Int64("ItemLayerMask"));
    m._grabHeight = input.Float("GrabHeight");
    m._tapTime = input.Float("TapTime");
    m._dragDistance = input.Float("DragDistance");
  });

  const host::DataReader wind = data.Object("Wind");
  host::CreateObject("Wind").AddConfigured<Wind>([&](Wind& w) {
    w.WindSpeed = wind.Float("WindSpeed");
    w.Turbulence = wind.Float("Turbulence");
  });

  host::CreateObject("ArtUtil").AddComponent<ArtUtil>();
}

}  // namespace plumvale
