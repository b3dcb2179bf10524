// The session log in the real scenes: what a new player's first run reports, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "analytics/LogManager.h"
#include "host/Files.h"
#include "host/Json.h"

namespace {

class SessionLogTest : public game_test::GameTest {
 protected:
  // The events the tagging client received, by name, in order.
  std::vector<std::string> Tagged() const {
    std::vector<std::string> names;
    const auto text =
        host::Files::ReadText(dataDir.Path() / "analytics" / "localytics.jsonl").value_or("");
    for (size_t start = 0; start < text.size();) {
      const size_t end = text.find('\n', start);
      names.push_back(host::Json::parse(text.substr(start, end - start)).value("name", ""));
      start = end == std::string::npos ? text.size() : end + 1;
    }
    return names;
  }
};

TEST_F(SessionLogTest, ANewPlayerStraightInTheFirstLevelStartsBeforeTheLaunchIsLogged) {
  engine->Scenes().LoadFirstScene();
  ASSERT_TRUE(RunUntil([] { return GamePlay::Instance() != nullptr; }));
  Frames(2);
  ASSERT_NE(Plumvale::LogManager::Instance(), nullptr);
  EXPECT_EQ(Plumvale::LogManager::Instance()->AnalyticsData().GameCount, 1);
  EXPECT_EQ(Tagged(), (std::vector<std::string>{"First_Launch", "Game_Start", "App_Launch"}));
  // Back on the menu: one fresh launch a run.
  Scenes::Load(SceneEnum::Menu, true);
  ASSERT_TRUE(RunUntil([] { return Scenes::CurrentScene() == SceneEnum::Menu && CurtainGone(); }));
  EXPECT_EQ(Tagged(), (std::vector<std::string>{"First_Launch", "Game_Start", "App_Launch"}));
}

}  // namespace
