#pragma once
// Runs one step of a sequence on its own: a step that fails is skipped silently and the
// sequence goes on with the next one.
namespace lumvex {

template <class F>
void Step(F&& f) {
    try {
        f();
    } catch (...) {
    }
}

}  // namespace lumvex
