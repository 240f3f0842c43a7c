// The tables of GL 1.1 scenes and call sequences run through both paths. scene_table.inc and
// state_table.inc hold them once; they are compiled against real GL (scenes_desktop.cpp) and
// against our layer (scenes_layer.cpp).
#pragma once

#include <vector>

constexpr int SCENE_WIDTH = 128;
constexpr int SCENE_HEIGHT = 96;

struct Scene {
    const char* name;
    void (*draw)();
};

// A call sequence and what it observed (errors and query results, in order).
struct StateCase {
    const char* name;
    std::vector<double> (*run)();
};

const std::vector<Scene>& desktopScenes();
const std::vector<Scene>& layerScenes();
const std::vector<StateCase>& desktopStateCases();
const std::vector<StateCase>& layerStateCases();

// glGetError on each path, for the context current at the time.
unsigned desktopError();
unsigned layerError();
