#pragma once

#include <string>

#include "host/Behaviour.h"
#include "host/Math.h"

// A wind source: publishes the global wind values the scenery's shaders read, every frame.
class Wind : public host::Behaviour {
 public:
  float WindSpeed = 30.0f;  // km/h
  float Turbulence = 0.25f;
  std::string NoiseTexture;
  float FlexNoiseWorldSize = 175.0f;
  float ShiverNoiseWorldSize = 10.0f;
  std::string GustMaskTexture;
  float GustWorldSize = 600.0f;
  float GustSpeed = 50.0f;
  float GustScale = 1.0f;

  void ApplySettings() const;
  // The object's forward direction (x, y, z) and the speed in m/s (w).
  host::Vec4 GetDirectionAndSpeed() const;

  void Start() override { ApplySettings(); }
  void Update() override { ApplySettings(); }
};

// The same wind source under its second name.
class Windy : public Wind {};
