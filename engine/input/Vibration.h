#pragma once
// Haptics: a connected gamepad's rumble. Without a pad that can rumble, nothing happens.

namespace Engine {

class Vibration {
public:
    // True when a connected gamepad can rumble.
    static bool HasVibrator();
    // Rumbles the first such pad for `milliseconds` (non-positive: nothing).
    static void Vibrate(int milliseconds);
};

}  // namespace Engine
