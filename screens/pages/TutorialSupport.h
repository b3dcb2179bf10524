#pragma once

#include "core/GameMode.h"
#include "host/Math.h"

class Item;
namespace host {
class Canvas;
class RectTransform;
}  // namespace host

// What the lessons share: their stored completion and pictures that follow an item on the
// screen.
namespace tutorial {

// A lesson's key in the preference store: done when it holds 1.
bool IsDone(const char* key);
void SetIsDone(const char* key, bool done);

// The lessons decide nothing while the start-up scene is missing: the play scene was opened on
// its own and is about to be replaced.
bool RunStarted();

// The lesson of `mode` stored under `key` is to run in this level: the level is of that mode,
// and it is the first level or the lesson has never been finished.
bool Needed(const char* key, GameMode mode);

// A world point as a position on `canvas` where it shows on the screen, through the main
// camera.
host::Vec3 worldToUISpace(const host::Canvas* canvas, const host::Vec3& p);

// Places `picture` over `item` as the item shows on the screen now.
void PlaceOver(host::RectTransform& picture, const host::Canvas* canvas, const Item& item);

}  // namespace tutorial
