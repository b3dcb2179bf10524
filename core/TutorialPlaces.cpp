/*
 * Copies the places in the array's order, so a place's index in the result is its index in the
 * content.
 */
#include "core/TutorialPlaces.h"

#include "host/DataReader.h"

std::vector<host::Vec3> ReadTutorialPlaces(const host::DataReader& scene) {
  std::vector<host::Vec3> places;
  for (const host::DataReader& place : scene.Array("TutorialPlaces", 0, MAX_TUTORIAL_PLACES)) {
    places.push_back(place.AsVector3In(-MAX_TUTORIAL_COORDINATE, MAX_TUTORIAL_COORDINATE));
  }
  return places;
}
