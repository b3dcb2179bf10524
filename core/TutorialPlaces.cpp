#include "core/TutorialPlaces.h"

#include "host/DataReader.h"

std::vector<host::Vec3> ReadTutorialPlaces(const host::DataReader& scene) {
  std::vector<host::Vec3> places;
  for (const host::DataReader& place : scene.Array("TutorialPlaces")) {
    places.push_back(place.AsVector3());
  }
  return places;
}
