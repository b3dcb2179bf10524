/*
 * Sets a slider's value and follows it to what depends on it: the value held after clamping or
 * rounding, the anchors and width of the fill, and the number of change notices. Each parameter
 * row builds its own engine and canvas, so the rows share no state. A separate test checks that an
 * image clamps its fill amount, both when built and when set.
 */
#include "host/Slider.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/Canvas.h"
#include "host/Engine.h"
#include "host/UIImage.h"
#include "host/World.h"
#include "host/backends/Backends.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

struct ValueCase {
  std::string name;
  host::SliderDef def;
  float set;
  float value;  // what the slider holds
  float fill;   // the fill's right anchor (left to right)
  int notices;  // raised OnValueChanged
  friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
};

class SliderValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SliderValueTest, TheValueIsKeptInRangeAndTheFillCoversItsShare) {
  const ValueCase& c = GetParam();
  TempDir dir;
  host::Engine engine(host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends());
  auto& root = host::CreateObject("Canvas");
  root.AddComponent<host::Canvas>();
  auto& sliderObject = host::CreateObject("Combo slider", &root.GetTransform());
  auto& slider = sliderObject.AddComponent<host::Slider>(c.def);
  auto& fill = host::CreateObject("Fill", &sliderObject.GetTransform());
  fill.AddComponent<host::UIImage>(host::UIImageDef{.sprite = "bar"});
  auto& fillRect = *fill.GetComponent<host::RectTransform>();
  // With no size beyond its anchors, the fill is exactly as wide as the span between them, which
  // the width check below relies on.
  fillRect.SetSizeDelta({0, 0});
  slider.SetFillRect(&fillRect);
  std::vector<float> heard;
  slider.OnValueChanged.Add([&heard](float v) { heard.push_back(v); });

  // The listener was added after construction, so heard counts what this one call raises.
  slider.SetValue(c.set);
  EXPECT_FLOAT_EQ(slider.Value(), c.value);
  EXPECT_FLOAT_EQ(fillRect.AnchorMax().x, c.fill);
  EXPECT_FLOAT_EQ(fillRect.AnchorMin().x, 0.0f);
  EXPECT_EQ(static_cast<int>(heard.size()), c.notices);
  EXPECT_NEAR(fillRect.LocalRect().width, 100.0f * c.fill, 1e-3f);  // of a 100-unit slider
}

// The fill is (value - minimum) / (maximum - minimum): 15 in 10 to 20 gives 0.5, and 2.5, rounded
// to the even 2 in 0 to 10, gives 0.2. BelowTheMinimum starts at 0.5 so that landing on 0 is a
// change and raises a notice, while setting 0.5 over 0.5 raises none.
INSTANTIATE_TEST_SUITE_P(
    Values, SliderValueTest,
    ::testing::Values(ValueCase{"Inside", {}, 0.25f, 0.25f, 0.25f, 1},
                      ValueCase{"AboveTheMaximum", {}, 3.0f, 1.0f, 1.0f, 1},
                      ValueCase{"BelowTheMinimum", {.value = 0.5f}, -1.0f, 0.0f, 0.0f, 1},
                      ValueCase{"Unchanged", {.value = 0.5f}, 0.5f, 0.5f, 0.5f, 0},
                      ValueCase{"WholeNumbersHalvesToEven",
                                {.minValue = 0, .maxValue = 10, .wholeNumbers = true},
                                2.5f,
                                2.0f,
                                0.2f,
                                1},
                      ValueCase{
                          "OwnRange", {.minValue = 10, .maxValue = 20}, 15.0f, 15.0f, 0.5f, 1}),
    [](const auto& p) { return p.param.name; });

TEST(UIImageTest, TheFillAmountStaysBetweenZeroAndOne) {
  TempDir dir;
  host::Engine engine(host::EngineConfig{.dataDir = dir.Path(), .seed = 1},
                      host::HeadlessBackends());
  // The limit applies to the definition too: 2 given here reads back as 1.
  auto& image = host::CreateObject("Bar").AddComponent<host::UIImage>(
      host::UIImageDef{.type = host::ImageType::Filled, .fillAmount = 2.0f});
  EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
  image.SetFillAmount(-0.5f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.0f);
  image.SetFillAmount(0.4f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.4f);
}

}  // namespace
