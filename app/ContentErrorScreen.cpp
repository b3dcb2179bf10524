/*
 * Builds a full-window message panel out of scene objects in the constructor, then only answers
 * whether it is time to close. The objects belong to the world: destroying the ContentErrorScreen
 * does not remove them, and canvas_ merely points at one of them.
 */
#include "app/ContentErrorScreen.h"

#include <limits>

#include "host/Canvas.h"
#include "host/Input.h"
#include "host/RectTransform.h"
#include "host/SceneObject.h"
#include "host/Time.h"
#include "host/UIImage.h"
#include "host/UIText.h"
#include "host/World.h"

namespace plumvale {
namespace {

constexpr host::Color PANEL{0.10f, 0.07f, 0.12f, 0.94f};
constexpr host::Color TITLE{1.0f, 0.78f, 0.35f, 1.0f};
constexpr host::Color HINT{0.75f, 0.75f, 0.8f, 1.0f};

// A child of `parent` spread between the anchors (fractions of the parent's rectangle).
host::SceneObject& Area(const char* name, host::SceneObject& parent, host::Vec2 anchorMin,
                        host::Vec2 anchorMax) {
  // With a zero sizeDelta the rectangle is exactly the one between the anchors: 0.08 to 0.92
  // across a parent 1000 wide gives 840.
  auto& object = host::CreateObject(name, &parent.GetTransform());
  object.AddComponent<host::RectTransform>(host::RectTransformDef{
      .anchorMin = anchorMin, .anchorMax = anchorMax, .sizeDelta = host::Vec2(0.0f)});
  return object;
}

}  // namespace

ContentErrorScreen::ContentErrorScreen(const std::string& message)
    : shownAt_(host::Time::UnscaledTimeExact()) {
  auto& root = host::CreateObject("ContentError");
  // Marking the root is enough, as the panel and its texts hang below it.
  host::DontDestroyOnLoad(root);
  canvas_ = &root.AddComponent<host::Canvas>(
      host::CanvasDef{.sortOrder = std::numeric_limits<int>::max()});

  auto& panel = Area("Panel", root, host::Vec2(0.0f), host::Vec2(1.0f));
  panel.AddComponent<host::UIImage>(host::UIImageDef{.color = PANEL, .raycastTarget = true});
  Area("Title", panel, {0.08f, 0.78f}, {0.92f, 0.9f})
      .AddComponent<host::UIText>(host::UITextDef{
          .text = "A content file does not load", .fontSize = 60.0f, .color = TITLE});
  Area("Message", panel, {0.08f, 0.3f}, {0.92f, 0.76f})
      .AddComponent<host::UIText>(host::UITextDef{.text = message,
                                                  .fontSize = 42.0f,
                                                  .color = host::Color::White(),
                                                  .alignment = host::TextAnchor::UpperLeft});
  Area("Hint", panel, {0.08f, 0.12f}, {0.92f, 0.2f})
      .AddComponent<host::UIText>(host::UITextDef{
          .text = "Click or press Escape to close.", .fontSize = 36.0f, .color = HINT});
}

bool ContentErrorScreen::Over() const {
  using host::Input;
  using host::Key;
  // The Down queries hold only for the frame of the press, so Over has to be asked every frame or
  // an answer is missed. Unscaled time keeps the limit running even when the game's time is
  // stopped.
  return Input::GetMouseButtonDown() || Input::GetKeyDown(Key::Escape) ||
         Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space) ||
         host::Time::UnscaledTimeExact() - shownAt_ >= SHOWN_SECONDS;
}

}  // namespace plumvale
