#pragma once

#include <vector>

#include "host/Math.h"

namespace host {
class DataReader;
}

// The fixed drop places of tutorial levels, one per kind: member "TutorialPlaces" of the play
// scene's values (data/scenes/GamePlay.json), each [x, y, z] in world units. The play scene's
// builder hands them to the session; the catalogue's check counts them against its tutorial
// levels. A missing member or a malformed place throws the reader's error naming it.
std::vector<host::Vec3> ReadTutorialPlaces(const host::DataReader& scene);
