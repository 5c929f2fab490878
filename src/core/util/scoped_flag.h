#pragma once
// Sets a flag for a scope and clears it on the way out, whatever way that is: a busy flag
// left set would lock its handler out for the rest of the run.
namespace lumvex {

class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace lumvex
