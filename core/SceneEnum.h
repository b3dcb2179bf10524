#pragma once

// The program's three scenes; the value is the scene's place in the build.
enum class SceneEnum { Core = 0, Menu = 1, GamePlay = 2 };
