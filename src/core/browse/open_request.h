#pragma once
// What the one open pipeline is asked to do: a path and three switches, named.
#include <string>

namespace lumvex {

struct OpenRequest {
    std::string path;  // a file or a folder; quotes around it are dropped
    // Decode afresh, even when the list holds the picture (and its neighbour decode is
    // dropped): a reload.
    bool RestartLoad = false;
    // Skip the cache step at the end: the neighbours are neither decoded nor dropped.
    bool NoCache = false;
    // A step within the current list (next, previous): the list is not built again.
    bool bChangeOpen = false;
};

}  // namespace lumvex
