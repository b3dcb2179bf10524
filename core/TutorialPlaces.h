#pragma once

#include <cstddef>
#include <vector>

#include "host/Math.h"

namespace host {
class DataReader;
}

// The fixed drop places of tutorial levels, one per kind: member "TutorialPlaces" of the play
// scene's values (data/scenes/GamePlay.json), each [x, y, z] in world units. The play scene's
// builder hands them to the session; the catalogue's check counts them against its tutorial
// levels. A missing member, a malformed place, more than MAX_TUTORIAL_PLACES or a coordinate
// beyond MAX_TUTORIAL_COORDINATE throws the reader's error naming it.
std::vector<host::Vec3> ReadTutorialPlaces(const host::DataReader& scene);

inline constexpr size_t MAX_TUTORIAL_PLACES = 1000;        // as many as a level's kinds may be
inline constexpr float MAX_TUTORIAL_COORDINATE = 1000.0f;  // world units, either way
