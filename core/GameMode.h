#pragma once

// How levels are played: pairs into the hole, or triples into the slot bar.
enum class GameMode { Normal = 0, Tripple = 1 };
