#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// How levels are played: pairs into the hole, or triples into the slot bar.
enum class GameMode { Normal = 0, Tripple = 1 };

// "Normal" or "Tripple", as the command line and the simulator's rows spell them.
constexpr const char* GameModeName(GameMode mode) {
  return mode == GameMode::Normal ? "Normal" : "Tripple";
}

// The mode of that name, or nothing for any other text.
constexpr std::optional<GameMode> GameModeFromName(std::string_view name) {
  if (name == "Normal") return GameMode::Normal;
  if (name == "Tripple") return GameMode::Tripple;
  return std::nullopt;
}

// The mode a stored value stands for (0 or 1), or nothing for any other value.
constexpr std::optional<GameMode> GameModeFromValue(int32_t value) {
  if (value == static_cast<int32_t>(GameMode::Normal)) return GameMode::Normal;
  if (value == static_cast<int32_t>(GameMode::Tripple)) return GameMode::Tripple;
  return std::nullopt;
}
