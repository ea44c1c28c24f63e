#pragma once

#include <functional>

// One change of a number from a start to an end value over a time, linear, handed to a setter at each step.
// Made and stepped by Tween.
class Tweener {
public:
    using Setter = std::function<void(float)>;

    Tweener(float from, float to, float duration, Setter setter);

    // Stops the change: where it stands, or at its end value with `complete`.
    void Kill(bool complete = false);
    // From its start until it reaches its end or is killed.
    bool IsPlaying() const { return playing; }
    float Elapsed() const { return elapsed; }
    float Duration() const { return duration; }

    // Advances by `dt` seconds and sets the value reached; false once it has ended.
    bool Step(float dt);

private:
    float from;
    float to;
    float duration;
    float elapsed = 0;
    bool playing = true;
    Setter setter;
};
