// The scenery strip: chunks recycled from one end to the other as the followed transform moves,
// one a frame, each with fresh decoration sizes.
#include "menu/MenuChunkManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "host/SceneObject.h"
#include "host/World.h"
#include "menu/MenuChunk.h"
#include "support/EngineFixture.h"

namespace {

// MakeStrip has to run before the other helpers, since they use the pointers it sets.
class MenuChunkManagerTest : public testing_support::EngineTest {
 protected:
  // Five chunks of 20 with two decorations each, following `camera`.
  void MakeStrip() {
    camera_ = &host::CreateObject("Camera").GetTransform();
    manager_ =
        &host::CreateObject("Strip").AddConfigured<MenuChunkManager>([&](MenuChunkManager& m) {
          m._chunkTemplate = host::Prefab{
              "Chunk", [](host::SceneObject& object) {
                auto& end = host::CreateObject("End", &object.GetTransform());
                // The end marker sits 20 ahead of the chunk's origin and has to agree with LengthZ
                // below, or the spans would not join end to end.
                end.GetTransform().SetLocalPosition(host::Vec3(0, 0, 20));
                std::vector<host::Transform*> items;
                for (int i = 0; i < 2; ++i)
                  items.push_back(
                      &host::CreateObject("Tree", &object.GetTransform()).GetTransform());
                // The callback captures locals of this builder by reference and moves the list
                // out, so it has to run before the builder returns.
                object.AddConfigured<MenuChunk>([&](MenuChunk& chunk) {
                  chunk._endTransform = &end.GetTransform();
                  chunk._items = std::move(items);
                  chunk.LengthZ = 20.0f;
                });
              }};
          m.CameraTransform = camera_;
          m._chunkInitCount = 5;
        });
  }
  void CameraAt(float z) { camera_->SetPosition(host::Vec3(0, 0, z)); }
  // Each chunk's [back, front), back to front.
  std::vector<std::pair<float, float>> Spans() const {
    // The spans come in the order of ActiveChunks and are not sorted, so the tests also check that
    // recycling keeps that list back to front.
    std::vector<std::pair<float, float>> spans;
    for (const MenuChunk* c : manager_->ActiveChunks)
      spans.emplace_back(c->GetBehindZ(), c->GetFrontZ());
    return spans;
  }
  using Spans_ = std::vector<std::pair<float, float>>;

  host::Transform* camera_ = nullptr;
  MenuChunkManager* manager_ = nullptr;
};

TEST_F(MenuChunkManagerTest, TheStripStartsAtZeroEndToEnd) {
  MakeStrip();
  CameraAt(50.0f);  // inside the third chunk: nothing moves
  Frames(3);
  EXPECT_EQ(Spans(), (Spans_{{0, 20}, {20, 40}, {40, 60}, {60, 80}, {80, 100}}));
}

TEST_F(MenuChunkManagerTest, ACameraPastTheThirdChunkMovesTheFirstToTheFrontInOneFrame) {
  MakeStrip();
  CameraAt(50.0f);
  Frames(1);
  // 70 lies past the third chunk's front at 60, so the first chunk, [0, 20), moves to [100, 120).
  CameraAt(70.0f);
  Frames(1);
  EXPECT_EQ(Spans(), (Spans_{{20, 40}, {40, 60}, {60, 80}, {80, 100}, {100, 120}}));
  // The third chunk is now [60, 80) and holds the camera, so further frames must leave the strip
  // alone.
  Frames(3);  // the camera is now inside the third chunk
  EXPECT_EQ(Spans().front(), (std::pair<float, float>{20, 40}));
}

TEST_F(MenuChunkManagerTest, ACameraBehindTheThirdChunkMovesTheLastBehindOneAFrame) {
  MakeStrip();
  // 0 lies behind the third chunk's back at 40. One move makes the third chunk [20, 40), still
  // ahead of the camera, so a second follows in the next frame.
  CameraAt(0.0f);
  Frames(1);
  EXPECT_EQ(Spans(), (Spans_{{-20, 0}, {0, 20}, {20, 40}, {40, 60}, {60, 80}}));
  Frames(1);
  EXPECT_EQ(Spans(), (Spans_{{-40, -20}, {-20, 0}, {0, 20}, {20, 40}, {40, 60}}));
  // The third chunk is now [0, 20). A camera exactly on its back edge counts as inside, so the
  // moves stop here.
  Frames(3);
  EXPECT_EQ(Spans(), (Spans_{{-40, -20}, {-20, 0}, {0, 20}, {20, 40}, {40, 60}}));
}

TEST_F(MenuChunkManagerTest, EveryMoveGivesTheDecorationsFreshSizesWithinBounds) {
  MakeStrip();
  CameraAt(50.0f);
  Frames(1);
  MenuChunk& first = *manager_->ActiveChunks.front();
  std::vector<float> sizes;
  for (int move = 0; move < 6; ++move) {
    // The chunk is placed directly, without the manager, since the placing itself gives the new
    // sizes. Six moves of two decorations collect 12 values.
    first.SetZ(200.0f + 20.0f * move);
    for (const host::Transform* item : first._items) {
      const host::Vec3 s = item->LocalScale();
      // Equal scales on all axes keep a decoration's proportions while its size changes.
      EXPECT_EQ(s.x, s.y);
      EXPECT_EQ(s.y, s.z);
      EXPECT_GE(s.x, MenuChunk::MIN_ITEM_SCALE);
      EXPECT_LE(s.x, MenuChunk::MAX_ITEM_SCALE);
      sizes.push_back(s.x);
    }
  }
  // std::unique only drops equal neighbours, so the sizes are sorted first; it returns the old end
  // exactly when no value occurs twice.
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(std::unique(sizes.begin(), sizes.end()), sizes.end()) << "a size came back unchanged";
}

}  // namespace
