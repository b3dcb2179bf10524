/*
 * Turns the authored values of the menu into a live scene: a map under a bent view, level nodes, a
 * strip of scenery, a field of plants and the menu's pages and buttons. The values are read and
 * range-checked first, and the scene is then built from them in an order that lets later objects
 * receive pointers to earlier ones. Nodes, chunks and plants are not built directly but described
 * as prefabs for their managers, whose recipes keep their own copies of values and mesh pointers.
 * Random placement draws from seeded generators.
 */
#include "app/MenuScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BoardBuilders.h"
#include "app/PageBuilders.h"
#include "app/PlayHud.h"
#include "host/Animator.h"
#include "host/Camera.h"
#include "host/Canvas.h"
#include "host/Collider.h"
#include "host/CurvedWorld.h"
#include "host/DataReader.h"
#include "host/MeshBuilder.h"
#include "host/MeshRenderer.h"
#include "host/Random.h"
#include "host/RectTransform.h"
#include "host/Resources.h"
#include "host/SceneObject.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "host/World.h"
#include "menu/CullingFix.h"
#include "menu/CurveMenuCamera.h"
#include "menu/Harvest.h"
#include "menu/MainMenu.h"
#include "menu/MenuChunk.h"
#include "menu/MenuChunkManager.h"
#include "menu/MenuCurvePlant.h"
#include "menu/MenuCurvePlants.h"
#include "menu/MenuNode.h"
#include "menu/MenuNodeManager.h"
#include "menu/StarChestMenu.h"
#include "screens/pages/IntroPage.h"

namespace plumvale {
namespace {

using host::Color;
using host::MeshBuilder;
using host::MeshPart;
using host::Vec2;
using host::Vec3;

constexpr float MAX_WORLD = SCENE_MAX_COORDINATE;
constexpr float MIN_SIZE = SCENE_MIN_LENGTH;
// Under the menu's pages (30) and the coin counter (40): the nodes' numbers, and over them the
// menu's buttons.
constexpr int MAP_CANVAS_ORDER = 5;
constexpr int BUTTONS_CANVAS_ORDER = 6;

// The array must hold exactly two elements, so both reads below are in bounds, and one range
// serves both components.
Vec2 ReadPair(const host::DataReader& data, std::string_view name, float lo, float hi) {
  const std::vector<host::DataReader> e = data.Array(name, 2, 2);
  return Vec2(e[0].AsFloatIn(lo, hi), e[1].AsFloatIn(lo, hi));
}

// ---------------------------------------------------------------------------------------------
// The camera rig and the bend.

struct MapCamera {
  // Plain pointers to objects created in the world; this struct only passes them on and frees
  // nothing.
  host::SceneObject* rig = nullptr;
  host::Camera* camera = nullptr;
  host::CurvedWorld* bend = nullptr;
};

// The camera hangs under the rig with a local offset and pitch, so moving the rig carries the
// camera along at an unchanged angle and distance. Code that travels along the map should
// therefore move the rig and leave the camera's local values alone.
MapCamera BuildMapCamera(const MenuSceneValues::Map& values) {
  auto& bend = host::CreateObject("CurveController")
                   .AddComponent<host::CurvedWorld>(host::CurvedWorldDef{
                       .curvature = values.curvature, .flatDistance = values.flatDistance});
  auto& rig = host::CreateObject("MenuCameraRig");
  rig.GetTransform().SetPosition(values.rig);
  auto& cameraObject = host::CreateObject("Main Camera", &rig.GetTransform());
  cameraObject.SetTag("MainCamera");
  cameraObject.GetTransform().SetLocalPosition(values.cameraOffset);
  cameraObject.GetTransform().SetLocalRotation(host::EulerDegrees(values.pitch, 0, 0));
  auto& camera =
      cameraObject.AddComponent<host::Camera>(host::CameraDef{.fieldOfView = values.fieldOfView,
                                                              .farClipPlane = values.farClip,
                                                              .background = values.background});
  return MapCamera{&rig, &camera, &bend};
}

// ---------------------------------------------------------------------------------------------
// Nodes.

struct NodeArt {
  host::MeshPtr body;
  host::MeshPtr rim;
};

// Both meshes are made once and shared by the nodes built from the template. The rim uses the
// body's radius, so it follows the body's edge, and it grows thicker as the body gets taller.
NodeArt MakeNodeArt(const MenuSceneValues::Nodes& values) {
  return NodeArt{
      .body =
          MeshBuilder::Share(MeshBuilder::Cylinder(values.radius, values.height, 32), "MenuNode"),
      .rim = MeshBuilder::Share(MeshBuilder::Torus(values.radius, values.height * 0.3f, 32, 8),
                                "MenuNodeRim"),
  };
}

// One node's recipe: the body, its rim and tap target on the map, the number and icon on the
// map's canvas.
host::Prefab NodeTemplate(const MenuSceneValues::Nodes& values, const NodeArt& art,
                          host::Canvas& canvas) {
  // The recipe can run after the function that made it has returned, so values and art are
  // captured by value. The canvas is captured as a pointer and must stay alive as long as nodes
  // can still be made.
  return host::Prefab{
      "MenuNode", [values, art, canvas = &canvas](host::SceneObject& object) {
        // Must be the layer from which BuildMenuScene makes the camera's _nodeLayerMask; a node on
        // another layer falls outside that mask.
        object.SetLayer(MENU_NODE_LAYER);
        auto& body =
            object.AddComponent<host::MeshRenderer>(host::MeshRendererDef{.mesh = art.body});
        auto& rim = host::CreateObject("Rim", &object.GetTransform());
        // Half the height up is the level of the body's top face, as the cylinder is centred on
        // its origin.
        rim.GetTransform().SetLocalPosition(Vec3(0.0f, values.height * 0.5f, 0.0f));
        rim.AddComponent<host::MeshRenderer>(
            host::MeshRendererDef{.mesh = art.rim, .color = values.rim});
        // Taller than the body, so a tap on the number above it still finds the node.
        auto& collider = object.AddComponent<host::BoxCollider>(host::BoxColliderDef{
            .size = Vec3(2.0f * values.radius, values.height * 4.0f, 2.0f * values.radius)});
        // A point in the world that goes to MenuNode together with the label and the canvas. The
        // label needs such a point because it is a child of the canvas, not of the node, so moving
        // the node does not move it by itself.
        auto& anchor = host::CreateObject("LabelPoint", &object.GetTransform());

        auto& label = host::CreateObject("NodeLabel", &canvas->GetObject().GetTransform());
        // With both anchors in the same corner, the label keeps the fixed size labelSize, and its
        // position is counted from that corner of the canvas.
        auto& rect = label.AddComponent<host::RectTransform>(host::RectTransformDef{
            .anchorMin = Vec2(0.0f), .anchorMax = Vec2(0.0f), .sizeDelta = values.labelSize});
        auto& number = host::CreateObject("Number", &label.GetTransform());
        // Anchors from 0 to 1 with no extra size make the number fill the label, whatever
        // labelSize is.
        number.AddComponent<host::RectTransform>(host::RectTransformDef{
            .anchorMin = Vec2(0.0f), .anchorMax = Vec2(1.0f), .sizeDelta = Vec2(0.0f)});
        auto& text = number.AddComponent<host::UIText>(
            host::UITextDef{.fontSize = values.fontSize, .color = values.text});
        auto& icon = host::CreateObject("Icon", &label.GetTransform());
        icon.AddComponent<host::RectTransform>(host::RectTransformDef{
            .anchoredPosition = values.iconPosition, .sizeDelta = values.iconSize});
        // The icon takes no raycasts, so it does not catch a tap meant for the node beneath it.
        auto& image = icon.AddComponent<host::UIImage>(
            host::UIImageDef{.color = values.icon, .raycastTarget = false});
        auto& animator = icon.AddComponent<host::Animator>(values.iconController);

        object.AddConfigured<MenuNode>([&](MenuNode& node) {
          node._text = &text;
          node._textTransform = &anchor.GetTransform();
          node._label = &rect;
          node._canvas = canvas;
          node._nodeMeshRenderer = &body;
          node._iconSpriteRenderer = &image;
          node._iconAnimator = &animator;
          node._boxCollider = &collider;
          node._doneColor = values.done;
          node._lastColor = values.last;
          node._lockColor = values.lock;
        });
      }};
}

// ---------------------------------------------------------------------------------------------
// Scenery: a countryside strip of chunks, each a stretch of grass with the path down the middle,
// the river on one side, trees, bushes, rocks, flowers and a fence along the path.

struct SceneryArt {
  host::MeshPtr ground, tree, pine, bush, rock, flower, fence;
};

// A flat strip along z, cut into short lengths so the bend's curve shows along it.
host::Mesh Strip(float width, float height, float length, float x, float y, const Color& color) {
  constexpr float PIECE = 2.5f;  // world units along z of one piece
  std::vector<MeshPart> parts;
  // The small margin keeps a rounding error from adding a sliver at the end. A length of 6 gives
  // pieces of 2.5, 2.5 and 1, centred at z 1.25, 3.75 and 5.5.
  for (float z = 0.0f; z < length - 1e-3f; z += PIECE) {
    const float piece = std::min(PIECE, length - z);
    parts.push_back({MeshBuilder::Box(Vec3(width, height, piece)),
                     MeshBuilder::Place(Vec3(x, y, z + piece / 2.0f)), color});
  }
  return MeshBuilder::Merge(parts);
}

SceneryArt MakeSceneryArt(const MenuSceneValues::Scenery& v) {
  const float length = v.chunkLength;
  const Color trunk{0.52f, 0.34f, 0.2f, 1};
  const Color leaves{0.25f, 0.6f, 0.25f, 1};
  const Color pineLeaves{0.16f, 0.48f, 0.3f, 1};
  const Color bushGreen{0.33f, 0.66f, 0.27f, 1};
  const Color stone{0.64f, 0.64f, 0.62f, 1};
  const Color wood{0.78f, 0.6f, 0.4f, 1};
  const Color bank{0.8f, 0.74f, 0.5f, 1};
  SceneryArt art;
  std::vector<MeshPart> ground;
  // The ground left over beside the path is split evenly, which needs groundWidth to be greater
  // than pathWidth. A ground of 60 and a path of 4 give strips 28 wide centred at x -16 and 16, so
  // the right one covers 2 to 30 and meets the path's edge.
  const float side = (v.groundWidth - v.pathWidth) / 2.0f;
  const float grassX = (v.pathWidth + side) / 2.0f;
  // Strip has already coloured its pieces, so the parts here name no colour. The strips are 0.2
  // thick, which puts their tops at 0 for grass, -0.02 for the path, 0.03 for the bank and 0.06
  // for the river. Where the river and its bank cross the grass, these steps decide which one
  // shows and keep surfaces from sharing a height.
  ground.push_back({Strip(side, 0.2f, length, -grassX, -0.1f, v.grass), host::Mat4(1.0f), {}});
  ground.push_back({Strip(side, 0.2f, length, grassX, -0.1f, v.grass), host::Mat4(1.0f), {}});
  ground.push_back({Strip(v.pathWidth, 0.2f, length, 0.0f, -0.12f, v.path), host::Mat4(1.0f), {}});
  // The bank shares the river's centre and is 1.2 wider, so 0.6 of it shows on either side of the
  // water.
  ground.push_back(
      {Strip(v.riverWidth + 1.2f, 0.2f, length, v.riverX, -0.07f, bank), host::Mat4(1.0f), {}});
  ground.push_back(
      {Strip(v.riverWidth, 0.2f, length, v.riverX, -0.04f, v.river), host::Mat4(1.0f), {}});
  art.ground = MeshBuilder::Share(MeshBuilder::Merge(ground), "MenuGround");
  // The tree stands on its own origin: a trunk 2 high is centred at y 1 and so begins at 0. The
  // other decorations also have their foot at or near y 0, which is why a chunk can place them at
  // height 0.
  art.tree = MeshBuilder::Share(
      MeshBuilder::Merge(
          {{MeshBuilder::Cylinder(0.28f, 2.0f, 10), MeshBuilder::Place(Vec3(0, 1, 0)), trunk},
           {MeshBuilder::Sphere(1.5f, 8, 14), MeshBuilder::Place(Vec3(0, 2.9f, 0)), leaves},
           {MeshBuilder::Sphere(1.0f, 8, 12), MeshBuilder::Place(Vec3(0.8f, 2.4f, 0.3f)), leaves}}),
      "MenuTree");
  art.pine = MeshBuilder::Share(
      MeshBuilder::Merge(
          {{MeshBuilder::Cylinder(0.22f, 1.2f, 8), MeshBuilder::Place(Vec3(0, 0.6f, 0)), trunk},
           {MeshBuilder::Cone(1.4f, 2.2f, 12), MeshBuilder::Place(Vec3(0, 2.0f, 0)), pineLeaves},
           {MeshBuilder::Cone(1.0f, 1.8f, 12), MeshBuilder::Place(Vec3(0, 3.1f, 0)), pineLeaves}}),
      "MenuPine");
  art.bush = MeshBuilder::Share(
      MeshBuilder::Merge(
          {{MeshBuilder::Sphere(0.7f, 8, 12), MeshBuilder::Place(Vec3(0, 0.45f, 0)), bushGreen},
           {MeshBuilder::Sphere(0.55f, 8, 12), MeshBuilder::Place(Vec3(0.6f, 0.35f, 0.1f)),
            bushGreen},
           {MeshBuilder::Sphere(0.5f, 8, 12), MeshBuilder::Place(Vec3(-0.55f, 0.3f, -0.1f)),
            bushGreen}}),
      "MenuBush");
  // The scale stretches the sphere along x and flattens it along y. As the rock is not round, the
  // random turn it gets when placed gives one mesh several outlines.
  art.rock = MeshBuilder::Share(
      MeshBuilder::Merge(
          {{MeshBuilder::Sphere(0.6f, 6, 8),
            MeshBuilder::Place(Vec3(0, 0.2f, 0), host::IdentityQuat(), Vec3(1.3f, 0.7f, 1.0f)),
            stone}}),
      "MenuRock");
  std::vector<MeshPart> flower{
      {MeshBuilder::Cylinder(0.04f, 0.5f, 6), MeshBuilder::Place(Vec3(0, 0.25f, 0)), leaves}};
  // Five petals, 72 degrees apart, on a ring of radius 0.13: the second lands at about x 0.040, z
  // 0.124. They are left without a colour so that the loop further down can tell them from the
  // stem and the heart.
  for (int i = 0; i < 5; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 5.0f;
    flower.push_back({MeshBuilder::Sphere(0.11f, 4, 6),
                      MeshBuilder::Place(Vec3(0.13f * std::cos(a), 0.55f, 0.13f * std::sin(a))),
                      std::nullopt});
  }
  flower.push_back({MeshBuilder::Sphere(0.08f, 4, 6), MeshBuilder::Place(Vec3(0, 0.58f, 0)),
                    Color{1.0f, 0.85f, 0.2f, 1}});
  // Petals take the renderer's colour: each flower is painted when it is placed.
  for (MeshPart& part : flower) {
    // Only parts without a colour are filled in, so the stem and the heart keep theirs in the
    // mesh.
    if (!part.color) part.color = Color::White();
  }
  art.flower = MeshBuilder::Share(MeshBuilder::Merge(flower), "MenuFlower");
  std::vector<MeshPart> fence;
  // Posts stand at z -1.5, 0 and 1.5. The rails below are 3.2 long and reach 1.6 either way, just
  // past the outer faces of the end posts at 1.58.
  for (int i = 0; i < 3; ++i) {
    fence.push_back({MeshBuilder::Box(Vec3(0.16f, 0.9f, 0.16f)),
                     MeshBuilder::Place(Vec3(0, 0.45f, -1.5f + 1.5f * static_cast<float>(i))),
                     wood});
  }
  fence.push_back(
      {MeshBuilder::Box(Vec3(0.08f, 0.12f, 3.2f)), MeshBuilder::Place(Vec3(0, 0.7f, 0)), wood});
  fence.push_back(
      {MeshBuilder::Box(Vec3(0.08f, 0.12f, 3.2f)), MeshBuilder::Place(Vec3(0, 0.35f, 0)), wood});
  art.fence = MeshBuilder::Share(MeshBuilder::Merge(fence), "MenuFence");
  return art;
}

// One chunk's recipe: the same ground every time, decorations scattered afresh for each copy.
host::Prefab ChunkTemplate(const MenuSceneValues::Scenery& v, const SceneryArt& art,
                           std::shared_ptr<host::Random> random) {
  // Copies of this recipe share one generator, so each chunk takes up the sequence where the last
  // one stopped. The same seed gives the same scenery only while chunks are made in the same order
  // and the draws below keep their number and order; adding a draw shifts what comes after it.
  return host::Prefab{
      "MenuChunk", [v, art, random](host::SceneObject& object) {
        auto& ground =
            object.AddComponent<host::MeshRenderer>(host::MeshRendererDef{.mesh = art.ground});
        object.AddConfigured<CullingFix>([&](CullingFix& fix) { fix.frontRenderer = &ground; });
        // Marks the chunk's far edge. The ground runs from z 0 to chunkLength, so a chunk set down
        // at this point continues it without a gap.
        auto& end = host::CreateObject("End", &object.GetTransform());
        end.GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, v.chunkLength));
        std::vector<host::Transform*> items;
        // Adds the new object to items, which MenuChunk receives at the end. The fences and the
        // end point are made without this helper and so stay out of that list.
        const auto place = [&](const char* name, const host::MeshPtr& mesh, const Vec3& at,
                               const Color& color) {
          auto& item = host::CreateObject(name, &object.GetTransform());
          item.GetTransform().SetLocalPosition(at);
          item.GetTransform().SetLocalRotation(
              host::EulerDegrees(0, random->Range(0.0f, 360.0f), 0));
          item.AddComponent<host::MeshRenderer>(
              host::MeshRendererDef{.mesh = mesh, .color = color});
          items.push_back(&item.GetTransform());
        };
        const float road = v.pathWidth / 2.0f;
        const float len = v.chunkLength;
        // x from the road's edge outwards, on side -1 (left) or +1 (right); the right side keeps
        // clear of the river.
        const auto across = [&](float side, float from, float to) {
          // x is a distance from the road's edge, not a coordinate. On the right, a spot too near
          // the river is moved beyond the far bank, where `to` no longer limits it. With road 2,
          // riverX 12 and riverWidth 6, a draw of 8 lies at 10, within 4.5 of the river's centre;
          // x becomes 15 plus up to 6, and the result is between 17 and 23.
          float x = random->Range(from, to);
          if (side > 0 && std::abs(road + x - v.riverX) < v.riverWidth / 2.0f + 1.5f)
            x = v.riverX - road + v.riverWidth / 2.0f + 2.0f + random->Range(0.0f, 6.0f);
          return side * (road + x);
        };
        static const Color PETALS[] = {{0.95f, 0.35f, 0.45f, 1},
                                       {1.0f, 0.95f, 0.95f, 1},
                                       {0.7f, 0.45f, 0.95f, 1},
                                       {1.0f, 0.6f, 0.2f, 1}};
        // The counts apply to one side, so trees = 4 puts eight in the chunk. Even indices give a
        // Tree and odd ones a Pine, so an odd count has one Tree more on each side.
        for (float side : {-1.0f, 1.0f}) {
          for (int i = 0; i < v.trees; ++i) {
            place(i % 2 == 0 ? "Tree" : "Pine", i % 2 == 0 ? art.tree : art.pine,
                  Vec3(across(side, 4.5f, 22.0f), 0.0f, random->Range(0.0f, len)), Color::White());
          }
          for (int i = 0; i < v.bushes; ++i) {
            place("Bush", art.bush, Vec3(across(side, 1.6f, 9.0f), 0.0f, random->Range(0.0f, len)),
                  Color::White());
          }
          for (int i = 0; i < v.rocks; ++i) {
            place("Rock", art.rock, Vec3(across(side, 2.0f, 16.0f), 0.0f, random->Range(0.0f, len)),
                  Color::White());
          }
          // The 4 in the colour draw is the length of PETALS and has to change with it.
          for (int i = 0; i < v.flowers; ++i) {
            place("Flower", art.flower,
                  Vec3(across(side, 0.4f, 6.0f), 0.0f, random->Range(0.0f, len)),
                  PETALS[random->Range(0, 4)]);
          }
        }
        // A fence along the left of the path, in the chunk's middle.
        for (int i = 0; i < 2; ++i) {
          // The position uses no random draw, so the fences stand at the same place in every
          // chunk. A fence is 3.2 long and the step is 3.3, which leaves a gap of 0.1; in a chunk
          // 20 long they are centred at z 7 and 10.3.
          auto& fence = host::CreateObject("Fence", &object.GetTransform());
          fence.GetTransform().SetLocalPosition(Vec3(-road - 0.6f, 0.0f, len * 0.35f + 3.3f * i));
          fence.AddComponent<host::MeshRenderer>(host::MeshRendererDef{.mesh = art.fence});
        }
        // Comes last because items is moved out here: anything placed afterwards would be missing
        // from the chunk's list.
        object.AddConfigured<MenuChunk>([&](MenuChunk& chunk) {
          chunk._endTransform = &end.GetTransform();
          chunk._items = std::move(items);
          chunk.LengthZ = v.chunkLength;
          // A plain pointer to the generator that the recipe's shared pointer keeps alive, so the
          // recipe has to outlast the chunks that use it.
          chunk._random = random.get();
        });
      }};
}

// ---------------------------------------------------------------------------------------------
// The plant field: one template per chunk (its petal colour), and the decorations a grown
// chunk shows.

struct PlantArt {
  std::vector<MeshPart> flower;  // petals without a colour: each chunk's template paints them
  host::MeshPtr bud, hive;
};

// The bud and the hive are finished meshes that all chunks can share. The flower stays a list of
// parts, because its petals differ from chunk to chunk and PlantTemplate can merge it only once
// their colour is known.
PlantArt MakePlantArt() {
  const Color stem{0.3f, 0.62f, 0.26f, 1};
  const Color heart{1.0f, 0.84f, 0.22f, 1};
  const Color straw{0.93f, 0.74f, 0.3f, 1};
  const Color wood{0.55f, 0.36f, 0.2f, 1};
  PlantArt art;
  // The renderer's colour tints the whole flower: white in bloom, grey once harvested.
  std::vector<MeshPart> flower{
      {MeshBuilder::Cylinder(0.035f, 0.55f, 6), MeshBuilder::Place(Vec3(0, 0.27f, 0)), stem},
      {MeshBuilder::Sphere(0.09f, 4, 6),
       MeshBuilder::Place(Vec3(0.1f, 0.2f, 0), host::IdentityQuat(), Vec3(1.4f, 0.4f, 0.8f)), stem},
      {MeshBuilder::Sphere(0.09f, 5, 8), MeshBuilder::Place(Vec3(0, 0.62f, 0)), heart}};
  // Six flattened petals, 60 degrees apart, at 0.15 from the stem; i = 3 lands at x -0.15, z 0.
  for (int i = 0; i < 6; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 6.0f;
    flower.push_back({MeshBuilder::Sphere(0.1f, 4, 6),
                      MeshBuilder::Place(Vec3(0.15f * std::cos(a), 0.6f, 0.15f * std::sin(a)),
                                         host::IdentityQuat(), Vec3(1.3f, 0.55f, 1.3f)),
                      std::nullopt});
  }
  art.flower = std::move(flower);
  art.bud = MeshBuilder::Share(
      MeshBuilder::Merge(
          {{MeshBuilder::Cylinder(0.035f, 0.4f, 6), MeshBuilder::Place(Vec3(0, 0.2f, 0)), stem},
           {MeshBuilder::Sphere(0.08f, 4, 6),
            MeshBuilder::Place(Vec3(0, 0.44f, 0), host::IdentityQuat(), Vec3(0.8f, 1.3f, 0.8f)),
            stem}}),
      "PlantBud");
  art.hive = MeshBuilder::Share(
      MeshBuilder::Merge(
          {{MeshBuilder::Box(Vec3(0.2f, 0.8f, 0.2f)), MeshBuilder::Place(Vec3(0, 0.4f, 0)), wood},
           {MeshBuilder::Cylinder(0.55f, 0.3f, 14), MeshBuilder::Place(Vec3(0, 0.95f, 0)), straw},
           {MeshBuilder::Cylinder(0.48f, 0.3f, 14), MeshBuilder::Place(Vec3(0, 1.22f, 0)), straw},
           {MeshBuilder::Cylinder(0.36f, 0.28f, 14), MeshBuilder::Place(Vec3(0, 1.48f, 0)), straw},
           {MeshBuilder::Sphere(0.22f, 6, 10), MeshBuilder::Place(Vec3(0, 1.66f, 0)), straw},
           {MeshBuilder::Sphere(0.1f, 4, 6), MeshBuilder::Place(Vec3(0, 1.0f, 0.52f)), wood}}),
      "PlantHive");
  return art;
}

host::Prefab PlantTemplate(const PlantArt& art, const std::string& chunk, const Color& petals,
                           const Color& grey) {
  // A copy, so that the list in art stays unpainted for the next chunk's template.
  std::vector<MeshPart> parts = art.flower;
  for (MeshPart& part : parts) {
    if (!part.color) part.color = petals;
  }
  // The petal colour becomes part of the mesh, so each chunk needs a flower mesh of its own, named
  // after it. The plants of one chunk share that mesh.
  host::MeshPtr flowerMesh = MeshBuilder::Share(MeshBuilder::Merge(parts), "PlantFlower" + chunk);
  return host::Prefab{
      "Plant", [art, flowerMesh, grey](host::SceneObject& object) {
        auto& flower = host::CreateObject("Flower", &object.GetTransform());
        auto& mesh =
            flower.AddComponent<host::MeshRenderer>(host::MeshRendererDef{.mesh = flowerMesh});
        auto& bud = host::CreateObject("Bud", &object.GetTransform());
        bud.AddComponent<host::MeshRenderer>(host::MeshRendererDef{.mesh = art.bud});
        // A new plant shows its bud and hides its flower; MenuCurvePlant is given both objects.
        flower.SetActive(false);
        auto& animator = object.AddComponent<host::Animator>("Plant");
        object.AddConfigured<MenuCurvePlant>([&](MenuCurvePlant& plant) {
          plant._flower = &flower;
          plant._bud = &bud;
          // This is the flower's renderer, not the bud's, so a tint set through it leaves the bud
          // as it is. It also leaves the other plants alone, since the colour belongs to the
          // renderer and not to the shared mesh.
          plant._mesh = &mesh;
          plant._animator = &animator;
          plant.GreyColor = grey;
        });
      }};
}

}  // namespace

// Reads one block of the data after another, with numbers held to a range as they are read. A
// value that does not pass ends the read with the reader's error, so the caller gets a complete
// set or none.
MenuSceneValues MenuSceneValues::FromData(const host::DataReader& data) {
  MenuSceneValues v;
  const host::DataReader map = data.Object("Map");
  // Designated initialisers must follow the order in which the struct declares its members, so a
  // new member goes in the same place in both. The same holds for the blocks below.
  v.map = Map{
      .rig = map.Vector3In("CameraRig", -MAX_WORLD, MAX_WORLD),
      .cameraOffset = map.Vector3In("CameraOffset", -MAX_WORLD, MAX_WORLD),
      .pitch = map.FloatIn("CameraPitch", -90.0f, 90.0f),
      .fieldOfView = map.FloatIn("FieldOfView", 1.0f, 170.0f),
      .farClip = map.FloatIn("FarClip", 1.0f, 10000.0f),
      .background = map.Member("Background").AsColor(),
      .curvature = map.FloatIn("Curvature", 0.0f, 1.0f),
      .flatDistance = map.FloatIn("FlatDistance", 0.0f, MAX_WORLD),
      .moveSpeed = map.FloatIn("MoveSpeed", 0.0f, 100.0f),
      .damping = map.FloatIn("Damping", 0.0f, 1000.0f),
      .customeAddToCurrentLeve = map.IntIn("CustomeAddToCurrentLeve", -1000, 1000),
  };
  const host::DataReader nodes = data.Object("Nodes");
  const host::DataReader label = nodes.Object("Label");
  const host::DataReader icon = label.Object("Icon");
  // The upper limit on the radius keeps neighbours apart: two radii of 2.4 make 4.8, which leaves
  // 0.2 of the 5 between centres.
  v.nodes = Nodes{
      .radius = nodes.FloatIn("Radius", MIN_SIZE, 2.4f),  // neighbours stand 5 apart
      .height = nodes.FloatIn("Height", MIN_SIZE, MAX_WORLD),
      .done = nodes.Member("DoneColor").AsColor(),
      .last = nodes.Member("LastColor").AsColor(),
      .lock = nodes.Member("LockColor").AsColor(),
      .rim = nodes.Member("RimColor").AsColor(),
      .text = label.Member("TextColor").AsColor(),
      .icon = label.Member("IconColor").AsColor(),
      .labelSize = ReadPair(label, "Size", 1.0f, 2000.0f),
      .iconPosition = ReadPair(icon, "Position", -2000.0f, 2000.0f),
      .iconSize = ReadPair(icon, "Size", 1.0f, 2000.0f),
      .fontSize = label.FloatIn("FontSize", 1.0f, 500.0f),
      .iconController = nodes.String("IconController"),
  };
  const host::DataReader scenery = data.Object("Scenery");
  // The seed is read as a signed number from 0 upwards, so the cast to unsigned does not change
  // its value. At their upper limits the four decoration counts add up to 160 a side, or 320
  // objects in a chunk.
  v.scenery = Scenery{
      .chunkCount = scenery.IntIn("ChunkCount", 3, 64),
      .chunkLength = scenery.FloatIn("ChunkLength", 1.0f, MAX_WORLD),
      .groundWidth = scenery.FloatIn("GroundWidth", 1.0f, 2.0f * MAX_WORLD),
      .seed = static_cast<uint64_t>(scenery.Int64In("Seed", 0, INT64_MAX)),
      .grass = scenery.Member("GrassColor").AsColor(),
      .path = scenery.Member("PathColor").AsColor(),
      .river = scenery.Member("RiverColor").AsColor(),
      .pathWidth = scenery.FloatIn("PathWidth", MIN_SIZE, MAX_WORLD),
      .riverX = scenery.FloatIn("RiverX", -MAX_WORLD, MAX_WORLD),
      .riverWidth = scenery.FloatIn("RiverWidth", MIN_SIZE, MAX_WORLD),
      .trees = scenery.IntIn("TreesPerSide", 0, 32),
      .bushes = scenery.IntIn("BushesPerSide", 0, 32),
      .flowers = scenery.IntIn("FlowersPerSide", 0, 64),
      .rocks = scenery.IntIn("RocksPerSide", 0, 32),
  };
  const host::DataReader field = data.Object("PlantField");
  v.plantField = PlantField{
      .minX = field.FloatIn("MinX", 0.0f, MAX_WORLD),
      .maxX = field.FloatIn("MaxX", 0.0f, MAX_WORLD),
      .seed = static_cast<uint64_t>(field.Int64In("Seed", 0, INT64_MAX)),
      .maxTimeForHarvest = field.IntIn("MaxTimeForHarvest", 1, 7 * 86400),
      .grey = field.Member("GreyColor").AsColor(),
      .chunks = {},
  };
  // The ranges above check each end by itself; only this line compares them. Equal ends are
  // allowed.
  if (v.plantField.maxX < v.plantField.minX) field.Member("MaxX").Fail("below MinX");
  // Holds the names seen so far. There are at most 64, so a linear search for each new one is
  // enough.
  std::vector<std::string> names;
  for (const host::DataReader& chunk : field.Array("Chunks", 1, 64)) {
    const std::string name = chunk.String("Name");
    if (name.empty()) chunk.Member("Name").Fail("empty: the name keys the chunk's stored state");
    if (std::find(names.begin(), names.end(), name) != names.end())
      chunk.Member("Name").Fail("\"" + name + "\" twice: each chunk's name keys its state");
    names.push_back(name);
    v.plantField.chunks.push_back(PlantField::Chunk{
        .name = name,
        .levelCount = chunk.IntIn("LevelCount", 1, 10000),
        .growInIndex = chunk.IntIn("GrowInIndex", 0, 10000),
        .rewardCoinInHour = chunk.IntIn("RewardCoinInHour", 0, 1000000),
        .petals = chunk.Member("PetalColor").AsColor(),
    });
  }
  return v;
}

// The order follows the pointers. The camera rig comes first, because the nodes and the scenery
// refer to it; the canvases come before the labels, pages and buttons that sit on them; MainMenu
// comes after everything it is given. A new part belongs before the first object that needs its
// address.
void BuildMenuScene() {
  const auto& values = host::Resources::Load<MenuSceneValues>("scenes/Menu");
  const MapCamera map = BuildMapCamera(values.map);

  host::Canvas& mapCanvas =
      host::CreateObject("MenuMap").AddComponent<host::Canvas>(ScreenCanvas(MAP_CANVAS_ORDER));
  host::Canvas& buttons = host::CreateObject("MenuButtons")
                              .AddComponent<host::Canvas>(ScreenCanvas(BUTTONS_CANVAS_ORDER));
  const MenuPages pages = BuildMenuPages(buttons);

  auto& curve = map.rig->AddConfigured<CurveMenuCamera>([&](CurveMenuCamera& c) {
    c._transform = &map.rig->GetTransform();
    c._cameraTransform = &map.camera->GetTransform();
    c._camera = map.camera;
    c._camera2 = map.camera;
    c.MoveSpeed = values.map.moveSpeed;
    c.Damping = values.map.damping;
    // A mask has one bit per layer, so the layer number is shifted and not assigned: layer 8 would
    // give 256.
    c._nodeLayerMask = 1u << MENU_NODE_LAYER;
  });

  const NodeArt nodeArt = MakeNodeArt(values.nodes);
  auto& nodes =
      host::CreateObject("MenuNodes").AddConfigured<MenuNodeManager>([&](MenuNodeManager& m) {
        m._nodeTemplate = NodeTemplate(values.nodes, nodeArt, mapCanvas);
        m._menuCamera = &curve;
        m._curveController = map.bend;
      });

  const SceneryArt sceneryArt = MakeSceneryArt(values.scenery);
  host::CreateObject("MenuScenery").AddConfigured<MenuChunkManager>([&](MenuChunkManager& m) {
    m._chunkTemplate = ChunkTemplate(values.scenery, sceneryArt,
                                     std::make_shared<host::Random>(values.scenery.seed));
    // This is the rig's transform, not the camera's, so the scenery goes by the rig's place on the
    // map without the camera's offset.
    m.CameraTransform = &map.rig->GetTransform();
    m._chunkInitCount = values.scenery.chunkCount;
  });

  const MenuSceneValues::PlantField& field = values.plantField;
  const PlantArt plantArt = MakePlantArt();
  auto& plantsObject = host::CreateObject("PlantField");
  auto& plants = plantsObject.AddConfigured<MenuCurvePlants>([&](MenuCurvePlants& p) {
    p.MinX = field.minX;
    p.MaxX = field.maxX;
    // The plants have a generator of their own, so changing the scenery's seed or counts does not
    // shift their draws.
    p._random = std::make_shared<host::Random>(field.seed);
    // Counts the levels before the current chunk, which makes the order of the chunks in the data
    // their order along the map. With level counts of 10 and 20, the second chunk starts at 10 and
    // its middle lies 10 + 0.5 * 20 = 20 level lengths along.
    int32_t first = 0;
    for (const MenuSceneValues::PlantField::Chunk& c : field.chunks) {
      PlantChunk chunk;
      chunk.Name = c.name;
      chunk._plantTemplate = PlantTemplate(plantArt, c.name, c.petals, field.grey);
      chunk.LevelCount = c.levelCount;
      chunk.GrowInIndex = c.growInIndex;
      chunk.RewardCoinInHour = c.rewardCoinInHour;
      // A beehive on each side of the chunk's stretch, beyond its plants.
      const float middle = CurveMenuCamera::LEVEL_LENGTH * (first + 0.5f * c.levelCount);
      for (float side : {-1.0f, 1.0f}) {
        auto& hive = host::CreateObject("Beehive", &plantsObject.GetTransform());
        // The hives stand 1.2 beyond maxX and are staggered: the left one 2 before the middle of
        // the stretch, the right one 2 after it.
        hive.GetTransform().SetPosition(
            Vec3(side * (field.maxX + 1.2f), 0.0f, middle + side * 2.0f));
        hive.GetTransform().SetLocalScale(Vec3(1.6f));
        hive.AddComponent<host::MeshRenderer>(host::MeshRendererDef{.mesh = plantArt.hive});
        // The chunk keeps only a plain pointer; the hive itself is a child of the plant field's
        // object.
        chunk.AdditionalObjects.push_back(&hive);
      }
      first += c.levelCount;
      p._plants.push_back(std::move(chunk));
    }
  });
  ::Harvest& harvest = BuildHarvest(buttons);
  // MainMenu receives the same limit further down. Both take it from one authored value and have
  // to stay equal.
  harvest.MaxTimeForHarvest = field.maxTimeForHarvest;
  StarChestMenu& chestWidget = BuildStarChest(buttons);

  MenuSettings& settings = BuildMenuSettings();
  auto& menu = host::CreateObject("MainMenu").AddConfigured<MainMenu>([&](MainMenu& m) {
    m.CustomeAddToCurrentLeve = values.map.customeAddToCurrentLeve;
    m._introPage = pages.intro;
    m._settingsPage = &settings;
    m._curveCamera = &curve;
    m._nodeManager = &nodes;
    m._plants = &plants;
    m._harvest = &harvest;
    m.MaxTimeForHarvest = field.maxTimeForHarvest;
    m._canvas = &mapCanvas;
    m._camera2 = map.camera;
  });
  // Set here because the intro page is built before the menu exists. The capture holds the
  // component's address, not a reference to the local name, so it still works after this function
  // has returned, as long as the menu itself lives.
  pages.intro->OnPlay = [menu = &menu] { menu->PlayLevel(); };
  // Taken from the chest widget, so that the menu and the widget refer to the same page.
  menu._starChestOpenPage = chestWidget._page;
}

// Marks the chunks as grown without building the scene. A temporary PlantChunk with nothing but
// its name is enough, because the name is the key of the stored state. Chunks of a plant field
// that is already built are other objects and are not touched here.
void StorePlantFieldGrown() {
  const auto& values = host::Resources::Load<MenuSceneValues>("scenes/Menu");
  for (const MenuSceneValues::PlantField::Chunk& chunk : values.plantField.chunks) {
    PlantChunk stored;
    stored.Name = chunk.name;
    stored.SetIsGrowed(1);
  }
}

}  // namespace plumvale
