/*
 * Reads the authored values of the play scene and builds its objects from them. All sections are
 * read and range-checked into one value structure first, so the builders work with plain numbers.
 * The scene function then creates the camera, the board and the HUD, and last the controllers that
 * need pointers to those parts. This order matters: the banner step looks up the camera manager,
 * the tutorials take the slots, and the session controller refers to nearly everything made before
 * it.
 */
#include "app/GamePlayScene.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "ads/AdsManager.h"
#include "app/BoardBuilders.h"
#include "app/PageBuilders.h"
#include "app/PlayHud.h"
#include "app/StarBuilders.h"
#include "app/TornadoBuilder.h"
#include "core/ArtUtil.h"
#include "core/CameraManager.h"
#include "core/Environment.h"
#include "core/GamePlay.h"
#include "core/InputManager.h"
#include "core/PlayPages.h"
#include "core/PlayTutorials.h"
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

// Ranges of the scene's values besides places and lengths: speeds and times far beyond any feel
// a designer would tune.
constexpr float MAX_WORLD = SCENE_MAX_COORDINATE;
constexpr float MIN_SIZE = SCENE_MIN_LENGTH;
constexpr float MAX_SPEED = 1000.0f;  // 1/s (follow and reserve speeds), km/h (the wind)
constexpr float MAX_ASPECT = 100.0f;  // width over height of a screen
constexpr size_t MAX_ASPECT_ROWS = 64;

// A row's aspect: a number, or the screen shape it is for as "WIDTH:HEIGHT" ("9:21"). The
// shape gives exactly the aspect such a screen reports, so the row is selected on it; a rounded
// number may miss it (0.4286 is not 9 / 21).
float ReadAspect(const host::DataReader& aspect) {
  if (!aspect.Node().is_string()) return aspect.AsFloatIn(1.0f / MAX_ASPECT, MAX_ASPECT);
  float width = 0.0f, height = 0.0f;
  char colon = 0, rest = 0;
  // Exactly three conversions must succeed: "9:21" fills width, colon and height, "9:" stops at
  // two, and "9:21x" fills the fourth and is refused. The comparisons are written as negated
  // conditions so that a value that is not a number fails them too.
  if (std::sscanf(aspect.AsString().c_str(), "%f%c%f%c", &width, &colon, &height, &rest) != 3 ||
      colon != ':' || !(width > 0.0f) || !(height > 0.0f) ||
      !(width / height >= 1.0f / MAX_ASPECT) || !(width / height <= MAX_ASPECT)) {
    aspect.Fail("expected a number or a screen shape WIDTH:HEIGHT such as \"9:21\"");
  }
  return width / height;
}

// Takes 2 to 64 rows, each strictly narrower than the one before. "9:16" (0.5625) followed by
// "9:21" (about 0.4286) passes; the reverse order or the same aspect twice is refused.
std::vector<CameraManager::AspectDistance> ReadAspects(const host::DataReader& rows) {
  std::vector<CameraManager::AspectDistance> table;
  for (const auto& row : rows.Elements(2, MAX_ASPECT_ROWS)) {
    const float aspect = ReadAspect(row.Member("Aspect"));
    if (!table.empty() && aspect >= table.back().Aspect)
      row.Fail("the rows go from the widest aspect to the narrowest");
    table.push_back({aspect, row.FloatIn("Z", -MAX_WORLD, MAX_WORLD)});
  }
  return table;
}

// A braced list is evaluated in the order written, so of several bad values the first one here is
// the one reported. Both aspect tables are required and follow the same rules.
GamePlayValues::Camera ReadCamera(const host::DataReader& data) {
  return GamePlayValues::Camera{
      .rigPosition = data.Vector3In("RigPosition", -MAX_WORLD, MAX_WORLD),
      .pitch = data.FloatIn("CameraPitch", -90.0f, 90.0f),
      .focusTarget = data.Vector3In("FocusTarget", -MAX_WORLD, MAX_WORLD),
      .sceneWidth = data.FloatIn("SceneWidth", MIN_SIZE, MAX_WORLD),
      .boundBorderOffsetX = data.FloatIn("BoundBorderOffsetX", -MAX_WORLD, MAX_WORLD),
      .boundBorderOffsetTop = data.FloatIn("BoundBorderOffsetTop", -MAX_WORLD, MAX_WORLD),
      .aspects = ReadAspects(data.Member("Aspects")),
      .trippleModeAspects = ReadAspects(data.Member("TrippleModeAspects")),
  };
}

// The ground's three components share the lower bound of a length, since they become the size of a
// box, unlike positions, which may be zero or negative.
GamePlayValues::Board ReadBoard(const host::DataReader& data) {
  return GamePlayValues::Board{
      .groundSize = data.Vector3In("GroundSize", MIN_SIZE, MAX_WORLD),
      .groundColor = data.Member("GroundColor").AsColor(),
      .wallHeight = data.FloatIn("WallHeight", MIN_SIZE, MAX_WORLD),
      .wallThickness = data.FloatIn("WallThickness", MIN_SIZE, MAX_WORLD),
  };
}

DeckPicture::Look ReadDeck(const host::DataReader& data) {
  DeckPicture::Look look{
      .planks = data.IntIn("Planks", 1, 64),
      .seamColor = data.Member("SeamColor").AsColor(),
      .rimColor = data.Member("RimColor").AsColor(),
      .rim = data.FloatIn("Rim", 0.0f, 10.0f),
      .nearMargin = data.FloatIn("NearMargin", 0.0f, 100.0f),
      .seam = data.FloatIn("Seam", 0.0f, 1.0f),
  };
  // The number of colours is independent of the number of planks: 1 to 16 colours may serve 1 to
  // 64 planks, but there is at least one.
  for (const host::DataReader& color : data.Array("PlankColors", 1, 16))
    look.plankColors.push_back(color.AsColor());
  return look;
}

// Position and tilt are split over two objects: the rig stands at the authored place and the
// camera under it carries just the pitch. The focus target is an object of its own outside the
// rig, so moving the rig does not carry it along.
void BuildCamera(const GamePlayValues::Camera& values) {
  auto& rig = host::CreateObject("CameraRig");
  rig.GetTransform().SetPosition(values.rigPosition);
  auto& cameraObject = host::CreateObject("Main Camera", &rig.GetTransform());
  cameraObject.SetTag("MainCamera");
  cameraObject.GetTransform().SetLocalRotation(host::EulerDegrees(values.pitch, 0, 0));
  auto& camera = cameraObject.AddComponent<host::Camera>();
  auto& focus = host::CreateObject("FocusTarget");
  focus.GetTransform().SetPosition(values.focusTarget);

  // The callback refers to local variables of this function, so it relies on being run before
  // AddConfigured returns. The other configured components of the scene do the same.
  host::CreateObject("CameraManager").AddConfigured<CameraManager>([&](CameraManager& m) {
    m._Camera = &camera;
    m._CameraTransform = &cameraObject.GetTransform();
    m._CameraParentTransform = &rig.GetTransform();
    m._focusTargetTransform = &focus.GetTransform();
    m._sceneWidth = values.sceneWidth;
    m.boundBorderOffsetX = values.boundBorderOffsetX;
    m.boundBorderOffsetTop = values.boundBorderOffsetTop;
    m._aspects = values.aspects;
    m._trippleModeAspects = values.trippleModeAspects;
  });
}

// A wall whose object sits on the play area's edge; its box lies outside the edge (`outward`),
// so the inner face is the edge and the thickness only guards against fast items.
host::Transform& Wall(const char* name, const host::Vec3& position, const host::Vec3& size,
                      const host::Vec3& outward) {
  auto& wall = host::CreateObject(name);
  wall.GetTransform().SetPosition(position);
  // The dot product picks the box's length along `outward`, with abs keeping it positive for a
  // negative direction. The left wall, facing (-1, 0, 0) with thickness t, gets its centre at -t /
  // 2 and so reaches from -t to 0 beside its object. This needs `outward` to be a unit vector
  // along one axis.
  wall.AddComponent<host::BoxCollider>(host::BoxColliderDef{
      .size = size, .center = outward * (glm::dot(glm::abs(outward), size) / 2.0f)});
  return wall.GetTransform();
}

void BuildBoard(const GamePlayValues::Board& values) {
  const host::Vec3 groundSize = values.groundSize;
  auto& ground = host::CreateObject("Board");
  // Lowered by half its thickness, so the top face lies at height 0, where the walls start. The
  // collider and the mesh use the same size, which keeps the visible board and the solid one
  // alike.
  ground.GetTransform().SetPosition(host::Vec3(0.0f, -groundSize.y / 2.0f, 0.0f));
  ground.AddComponent<host::BoxCollider>(host::BoxColliderDef{.size = groundSize});
  ground.AddComponent<host::MeshRenderer>(host::MeshRendererDef{
      .mesh = host::MeshBuilder::Share(host::MeshBuilder::Box(groundSize), "Board"),
      .color = values.groundColor});

  // Invisible walls on the play area's far and side edges; the frame moves them after each fit.
  const float height = values.wallHeight;
  // Each wall is raised by half its height to stand on the board. Their x and z are still 0 here,
  // with the inner faces through the middle of the board, until the Environment component moves
  // them through the three transforms it is given below.
  const float thick = values.wallThickness;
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

// Inside this member function, names such as Session, Input and Wind mean the nested value
// structures and not the components of the scene.
GamePlayValues GamePlayValues::FromData(const host::DataReader& data) {
  GamePlayValues v;
  v.tutorialPlaces = ReadTutorialPlaces(data);
  const host::DataReader session = data.Object("Session");
  v.session = Session{
      .itemsReserveSpeed = session.FloatIn("ItemsReserveSpeed", 0.0f, MAX_SPEED),
      .itemsFollowSpeed = session.FloatIn("ItemsFollowSpeed", 0.0f, MAX_SPEED),
      .itemsGrabSpeed = session.FloatIn("ItemsGrabSpeed", 0.0f, MAX_SPEED),
      .spawnHeight = session.FloatIn("SpawnHeight", -MAX_WORLD, MAX_WORLD),
  };
  v.camera = ReadCamera(data.Object("Camera"));
  const host::DataReader input = data.Object("Input");
  // The mask is read as a 64-bit number because its upper bound, 4294967295, does not fit in a
  // signed 32-bit one. After the range check the cast loses nothing.
  v.input = Input{
      .itemLayerMask = static_cast<uint32_t>(input.Int64In("ItemLayerMask", 0, UINT32_MAX)),
      .grabHeight = input.FloatIn("GrabHeight", -MAX_WORLD, MAX_WORLD),
      .tapTime = input.FloatIn("TapTime", 0.0f, 10.0f),
      .dragDistance = input.FloatIn("DragDistance", 0.0f, MAX_WORLD),
  };
  v.board = ReadBoard(data.Object("Board"));
  v.deck = ReadDeck(data.Object("Deck"));
  const host::DataReader wind = data.Object("Wind");
  v.wind = Wind{.windSpeed = wind.FloatIn("WindSpeed", 0.0f, MAX_SPEED),
                .turbulence = wind.FloatIn("Turbulence", 0.0f, 10.0f)};
  // Gets the whole document and not one section, as the hole and the slots have separate sections;
  // the tutorial places above are read the same way.
  v.parts = BoardValues::FromData(data);
  // The one section tested for presence here: without it the tornado keeps the defaults of
  // TornadoValues.
  if (data.Has("Tornado")) v.tornado = TornadoValues::FromData(data.Object("Tornado"));
  return v;
}

void BuildGamePlayScene() {
  // Loaded before the first object is created, so a file that does not read leaves no half-built
  // scene behind.
  const auto& values = host::Resources::Load<GamePlayValues>("scenes/GamePlay");

  BuildCamera(values.camera);
  BuildBoard(values.board);
  host::SceneObject& deck = host::CreateObject("DeckImage");
  deck.AddComponent<DeckPicture>().Build(values.deck);
  const BoardParts board = BuildBoardParts(values.parts);
  host::Canvas& hud = BuildPlayHud();
  // The banner's band, when ads run: the camera fit moves the board above it and the HUD's
  // bottom corners stand on it.
  float band = 0.0f;
  // Without an ads manager the band stays 0, and the power-up buttons below are built with that
  // height.
  if (Monetization::Ads::AdsManager::Instance() != nullptr) {
    band = BuildHouseBanner(hud).height;
    if (CameraManager* camera = CameraManager::Instance()) {
      camera->BannerCanvas = &hud;
      camera->BannerHeight = band;
      // Called after both banner fields are set, so that this fit already counts the band; the
      // focus distance is passed on unchanged.
      camera->aspectCheck(camera->focusTargetDistance);
    }
  }
  const StarParts stars = BuildStars(hud);
  const PlayTutorialParts tutorials = BuildPlayTutorials(board.slots);
  PlayPages& pages = BuildPlayPages(hud);
  PowerUpManager& powerUps = BuildPowerUpButtons(hud, band);
  TornadoSystem& tornado = BuildTornado(values.tornado);

  // Comes after the parts it points to. Most of them are handed over as plain pointers or
  // references, so this component finds its partners here and not by name.
  host::CreateObject("GamePlay").AddConfigured<GamePlay>([&](GamePlay& g) {
    g.ItemsReserveSpeed = values.session.itemsReserveSpeed;
    g.ItemsFollowSpeed = values.session.itemsFollowSpeed;
    g.ItemsGrabSpeed = values.session.itemsGrabSpeed;
    g.SpawnHeight = values.session.spawnHeight;
    g._tutorialPlaces = values.tutorialPlaces;
    g.m_hole = board.hole;
    g.m_slots = board.slots;
    g.StarCombo = stars.starCombo;
    g._starSystem = stars.starSystem;
    g.Pages = &pages;
    g.TutorialClass = tutorials.pair;
    g.Tutorial2Class_hand = tutorials.hand;
    g.PowerUpManager = &powerUps;
    g._tornado = &tornado;
    g.DeckImage = &deck;
  });

  host::CreateObject("InputManager").AddConfigured<InputManager>([&](InputManager& m) {
    m._itemLayer = values.input.itemLayerMask;
    m._grabHeight = values.input.grabHeight;
    m._tapTime = values.input.tapTime;
    m._dragDistance = values.input.dragDistance;
  });

  // Outside GamePlayValues the name Wind means the component; `values.wind` is the structure with
  // its authored numbers.
  host::CreateObject("Wind").AddConfigured<Wind>([&](Wind& w) {
    w.WindSpeed = values.wind.windSpeed;
    w.Turbulence = values.wind.turbulence;
  });

  host::CreateObject("ArtUtil").AddComponent<ArtUtil>();
}

}  // namespace plumvale
