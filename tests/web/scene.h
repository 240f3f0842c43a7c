// The table of GL 1.1 scenes drawn through both paths. scene_table.inc holds them once; it is
// compiled against real GL (scenes_desktop.cpp) and against our layer (scenes_layer.cpp).
#pragma once

#include <vector>

constexpr int SCENE_WIDTH = 128;
constexpr int SCENE_HEIGHT = 96;

struct Scene {
    const char* name;
    void (*draw)();
};

const std::vector<Scene>& desktopScenes();
const std::vector<Scene>& layerScenes();

// glGetError on each path, for the context current at the time.
unsigned desktopError();
unsigned layerError();
