/*
 * Checks that a camera's conversions between screen pixels and world points agree with each other,
 * with its renderer matrices and with points worked out by hand. The round-trip suite crosses
 * poses, screen points and screen shapes: it shoots a ray through a pixel, finds where that meets
 * a tilted plane and projects the hit back by two routes. Further tests cover the field-of-view
 * conversion, the choice of the main camera, the lens shift and a change of screen size. Tests
 * that need a camera build their own engine first, because objects and the screen are reached
 * through calls that name no engine.
 */
#include "host/Camera.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "host/Engine.h"
#include "host/Geometry.h"
#include "host/Screen.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/CaseNames.h"
#include "support/TempDir.h"

namespace {

using host::Vec2;
using host::Vec3;
using testing_support::TempDir;

struct Pose {
  std::string name;
  Vec3 position;
  Vec3 euler;  // degrees
  float fieldOfView;
  float lensShiftY = 0.0f;  // of the screen's height
  friend void PrintTo(const Pose& p, std::ostream* os) { *os << p.name; }
};

struct ScreenShape {
  std::string name;
  int width;
  int height;
  friend void PrintTo(const ScreenShape& s, std::ostream* os) { *os << s.name; }
};

// TopDown looks along the world's vertical, where a view matrix built from a world up vector would
// break down. Askew turns about all three axes, so a wrong rotation order would show.
const std::vector<Pose> POSES = {
    {"AtOrigin", {0, 0, 0}, {0, 0, 0}, 60.0f},
    {"AboveTheBoard", {0, 12, -9}, {50, 0, 0}, 40.0f},
    {"TopDown", {0, 20, 0}, {90, 0, 0}, 60.0f},
    {"Askew", {3, 5, -2}, {30, 20, 10}, 75.0f},
    {"AboveTheBoardShiftedUp", {0, 12, -9}, {50, 0, 0}, 40.0f, 0.08f},
};
// The centre, two opposite corners and two lopsided points; the last two would expose an axis
// swapped or flipped in one direction of the conversion only.
const std::vector<Vec2> SCREEN_FRACTIONS = {
    {0.5f, 0.5f}, {0, 0}, {1, 1}, {0.1f, 0.93f}, {0.95f, 0.1f}};
const std::vector<ScreenShape> SCREENS = {{"Portrait", 1080, 1920}, {"Landscape", 1920, 1080}};

using RoundTripCase = std::tuple<Pose, Vec2, ScreenShape>;

class CameraRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {
 protected:
  // The engine is built before the body runs, so Screen::Size below already gives this case's
  // screen.
  CameraRoundTripTest()
      : engine_(host::EngineConfig{.dataDir = dir_.Path(),
                                   .seed = 1,
                                   .screenWidth = std::get<2>(GetParam()).width,
                                   .screenHeight = std::get<2>(GetParam()).height},
                host::HeadlessBackends()) {
    const Pose& pose = std::get<0>(GetParam());
    auto& object = host::CreateObject("Camera");
    object.GetTransform().SetPositionAndRotation(pose.position, host::EulerDegrees(pose.euler));
    camera_ = &object.AddComponent<host::Camera>(
        host::CameraDef{.fieldOfView = pose.fieldOfView, .lensShiftY = pose.lensShiftY});
    // Multiplied component by component: {0.1, 0.93} on 1080 × 1920 is about (108, 1785.6) pixels.
    screenPoint_ = std::get<1>(GetParam()) * host::Screen::Size();
  }

  // A plane in front of the camera, tilted towards its up axis so that the hit is not simply a
  // depth along the view axis; every ray within the view meets it.
  host::Plane TiltedPlane() const {
    const host::Transform& t = camera_->GetTransform();
    // Negated so that the plane faces the camera. The tilt makes depth vary over the view: with a
    // 60° field and no lens shift the middle ray meets it at depth 12, the top edge at about 10.2
    // and the bottom edge at about 14.5.
    const Vec3 normal = -glm::normalize(t.Forward() + 0.3f * t.Up());
    return host::Plane(normal, t.Position() + t.Forward() * 12.0f);
  }

  TempDir dir_;
  host::Engine engine_;
  host::Camera* camera_ = nullptr;
  Vec2 screenPoint_{0.0f};
};

TEST_P(CameraRoundTripTest, ARayThroughAScreenPointProjectsBackOntoIt) {
  const host::Ray ray = camera_->ScreenPointToRay(screenPoint_);
  const auto distance = TiltedPlane().Raycast(ray);
  // An ASSERT, because dereferencing an empty optional on the next line would be undefined
  // behaviour.
  ASSERT_TRUE(distance.has_value());
  const Vec3 hit = ray.GetPoint(*distance);

  const Vec3 back = camera_->WorldToScreenPoint(hit);
  EXPECT_NEAR(back.x, screenPoint_.x, 0.05f);
  EXPECT_NEAR(back.y, screenPoint_.y, 0.05f);
  const host::Transform& t = camera_->GetTransform();
  EXPECT_NEAR(back.z, glm::dot(hit - t.Position(), t.Forward()), 1e-3f);  // depth along view

  // Works only because z is a distance in world units: x, y and that depth together pin down one
  // world point.
  const Vec3 again = camera_->ScreenToWorldPoint(back);
  EXPECT_NEAR(glm::distance(again, hit), 0.0f, 1e-3f);
}

TEST_P(CameraRoundTripTest, TheRendererMatricesProjectLikeWorldToScreenPoint) {
  const host::Ray ray = camera_->ScreenPointToRay(screenPoint_);
  const Vec3 hit = ray.GetPoint(*TiltedPlane().Raycast(ray));
  const host::Vec4 clip = camera_->ProjectionMatrix() * camera_->ViewMatrix() * host::Vec4(hit, 1);
  // The perspective divide brings the visible range to -1 to 1. The next line maps that to pixels,
  // so 0 lands on half the screen's size.
  const Vec3 ndc = Vec3(clip) / clip.w;
  const Vec2 pixels = (Vec2(ndc) + 1.0f) * 0.5f * host::Screen::Size();
  EXPECT_NEAR(pixels.x, screenPoint_.x, 0.05f);
  EXPECT_NEAR(pixels.y, screenPoint_.y, 0.05f);
  EXPECT_GT(ndc.z, -1.0f);  // between the near and far planes
  EXPECT_LT(ndc.z, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(PosesPointsScreens, CameraRoundTripTest,
                         ::testing::Combine(::testing::ValuesIn(POSES),
                                            ::testing::ValuesIn(SCREEN_FRACTIONS),
                                            ::testing::ValuesIn(SCREENS)),
                         [](const ::testing::TestParamInfo<RoundTripCase>& p) {
                           const Vec2 f = std::get<1>(p.param);
                           // Test names must be unique and free of dots, hence whole percents, as
                           // in AtOrigin_Portrait_At50x50. Two fractions that truncate to the same
                           // percents would clash.
                           return std::get<0>(p.param).name + "_" + std::get<2>(p.param).name +
                                  "_At" + std::to_string(static_cast<int>(f.x * 100)) + "x" +
                                  std::to_string(static_cast<int>(f.y * 100));
                         });

struct FieldOfViewCase {
  float horizontal;  // degrees
  float aspect;
  float vertical;  // degrees
};

void PrintTo(const FieldOfViewCase& c, std::ostream* os) {
  *os << c.horizontal << " degrees across at aspect " << c.aspect;
}

class FieldOfViewTest : public ::testing::TestWithParam<FieldOfViewCase> {};

TEST_P(FieldOfViewTest, HorizontalAndVerticalAnglesConvertBothWays) {
  const FieldOfViewCase& c = GetParam();
  // The rule is tan(vertical / 2) = tan(horizontal / 2) / aspect. For 90° at aspect 2 that is 1 /
  // 2, and twice its arctangent is 53.13°.
  EXPECT_NEAR(host::Camera::HorizontalToVerticalFieldOfView(c.horizontal, c.aspect), c.vertical,
              0.01f);
  EXPECT_NEAR(host::Camera::VerticalToHorizontalFieldOfView(c.vertical, c.aspect), c.horizontal,
              0.01f);
}

INSTANTIATE_TEST_SUITE_P(Angles, FieldOfViewTest,
                         ::testing::Values(FieldOfViewCase{60.0f, 0.5f, 98.21f},  // tall phone
                                           FieldOfViewCase{60.0f, 1.0f, 60.0f},
                                           FieldOfViewCase{90.0f, 2.0f, 53.13f},
                                           FieldOfViewCase{60.0f, 1080.0f / 1920.0f, 91.49f}),
                         testing_support::PrintedName());

TEST(CameraTest, TheMainCameraIsTheEnabledOneTaggedMainCameraElseTheFirstEnabled) {
  TempDir dir;
  host::Engine engine(host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends());
  EXPECT_EQ(host::Camera::Main(), nullptr);

  // Created first and without the tag, so it is chosen only while no enabled camera carries the
  // tag.
  auto& first = host::CreateObject("Overlay camera").AddComponent<host::Camera>();
  auto& tagged = host::CreateObject("Play camera");
  tagged.SetTag("MainCamera");
  auto& main = tagged.AddComponent<host::Camera>();
  EXPECT_EQ(host::Camera::Main(), &main);

  main.SetEnabled(false);
  EXPECT_EQ(host::Camera::Main(), &first);
  first.GetObject().SetActive(false);
  EXPECT_EQ(host::Camera::Main(), nullptr);

  main.SetEnabled(true);
  // The tagged camera has just been enabled again, so it would be the main one if it survived. The
  // overlay camera's object is still inactive, which leaves none to choose, yet All still counts
  // it.
  host::Destroy(tagged);
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(host::Camera::Main(), nullptr);
  EXPECT_EQ(host::Camera::All().size(), 1u);
}

// A 90° vertical view on a 2:1 screen sees ±1 up and ±2 across at depth 1.
TEST(CameraTest, KnownPointsLandOnKnownPixels) {
  TempDir dir;
  host::Engine engine(
      host::EngineConfig{
          .dataDir = dir.Path(), .seed = 1, .screenWidth = 1000, .screenHeight = 500},
      host::HeadlessBackends());
  auto& object = host::CreateObject("Camera");
  // One unit back, so world z = 0 lies at depth 1 and z = 1 at depth 2.
  object.GetTransform().SetPosition({0, 0, -1});
  const auto& camera = object.AddComponent<host::Camera>(host::CameraDef{.fieldOfView = 90});
  struct Seen {
    Vec3 world;
    Vec3 screen;
  };
  // The last point is at depth 2, where the view reaches ±4 across and ±2 up: x = 500 + 500 × 1/4
  // = 625 and y = 250 + 250 × 1/2 = 375.
  for (const Seen& s : {Seen{{0, 0, 0}, {500, 250, 1}}, Seen{{0, 1, 0}, {500, 500, 1}},
                        Seen{{2, 0, 0}, {1000, 250, 1}}, Seen{{-2, -1, 0}, {0, 0, 1}},
                        Seen{{1, 1, 1}, {625, 375, 2}}}) {
    const Vec3 got = camera.WorldToScreenPoint(s.world);
    EXPECT_NEAR(glm::distance(got, s.screen), 0.0f, 1e-3f)
        << got.x << ", " << got.y << ", " << got.z;
  }
}

// The point straight ahead lands a fraction of the screen's height above the middle, and the
// horizontal placement does not change.
TEST(CameraTest, ALensShiftMovesThePictureUp) {
  TempDir dir;
  host::Engine engine(
      host::EngineConfig{
          .dataDir = dir.Path(), .seed = 1, .screenWidth = 500, .screenHeight = 1000},
      host::HeadlessBackends());
  auto& camera = host::CreateObject("Camera").AddComponent<host::Camera>(
      host::CameraDef{.fieldOfView = 60.0f, .lensShiftY = 0.1f});
  const Vec3 ahead = camera.WorldToScreenPoint(Vec3(0, 0, 10));
  EXPECT_NEAR(ahead.x, 250.0f, 0.01f);
  // The middle, 500, plus 0.1 × 1000 pixels of shift.
  EXPECT_NEAR(ahead.y, 600.0f, 0.01f);
  // The way back has to undo the shift, so the ray through the shifted point is the view axis
  // itself.
  const host::Ray middle = camera.ScreenPointToRay(Vec2(250.0f, 600.0f));
  EXPECT_NEAR(glm::length(middle.direction - Vec3(0, 0, 1)), 0.0f, 1e-5f);
}

TEST(CameraTest, TheAspectFollowsTheScreen) {
  TempDir dir;
  host::Engine engine(host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends());
  auto& camera = host::CreateObject("Camera").AddComponent<host::Camera>();
  EXPECT_FLOAT_EQ(camera.Aspect(), 1080.0f / 1920.0f);  // the headless default: a phone upright
  // Resized after the camera was created, so an aspect worked out once at creation would fail
  // here.
  host::Screen::SetSize(1600, 1200);
  EXPECT_FLOAT_EQ(camera.Aspect(), 4.0f / 3.0f);
  EXPECT_EQ(camera.PixelWidth(), 1600);
  // The middle of the screen looks straight ahead.
  const host::Ray ray = camera.ScreenPointToRay(Vec2(800, 600));
  EXPECT_NEAR(glm::distance(ray.direction, Vec3(0, 0, 1)), 0.0f, 1e-6f);
  // A ray starts on the near plane and not at the camera's position, so a distance along it is not
  // a distance from the camera.
  EXPECT_NEAR(glm::distance(ray.origin, Vec3(0, 0, camera.NearClipPlane())), 0.0f, 1e-6f);
}

}  // namespace
