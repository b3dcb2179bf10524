#pragma once

#include <vector>

#include "host/Color.h"
#include "host/Math.h"

class TornadoSystem;
namespace host {
class DataReader;
}

namespace plumvale {

// Authored values of the tornado power-up: section "Tornado" of data/scenes/GamePlay.json
// (members, ranges and defaults in data/scenes/README.md); an absent section or member keeps the
// default given here.
struct TornadoValues {
  static constexpr size_t MAX_PATH_POINTS = 64;

  float length = 4.5f;  // seconds of one run (game time)
  // Fractions of the play area from its centre, x across and z along the board.
  std::vector<host::Vec2> path{
      {-0.4f, 0.4f}, {0.35f, 0.32f}, {-0.3f, 0.15f}, {0.3f, 0.0f}, {0.0f, 0.22f}};
  float height = 0.0f;            // of the funnel's foot above the board
  float force = 9000.0f;          // newtons on each item inside the volume
  float distanceToGoAway = 1.2f;  // world units: closer items are thrown out instead of swirled
  host::Vec3 volume{7.0f, 6.0f, 7.0f};  // the trigger box, centred over the foot
  float funnelHeight = 5.0f;
  float funnelRadius = 1.9f;  // at its top; the foot is a fifth of it
  float lean = 25.0f;         // degrees the funnel's top leans toward the camera
  host::Color color{0.8f, 0.82f, 0.88f, 0.55f};
  host::Color dustColor{0.72f, 0.66f, 0.58f, 0.8f};

  static TornadoValues FromData(const host::DataReader& data);
};

// The whirlwind of the play scene, hidden until the session plays it: a spinning funnel mesh,
// swirling dust rings, its wind sound and the force field over the trigger volume.
TornadoSystem& BuildTornado(const TornadoValues& values);

}  // namespace plumvale
