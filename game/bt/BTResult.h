#pragma once
// Results of a tick and the two states of an action.

#include <cstdint>

namespace BT {

// There is deliberately no value 0: a zeroed result is never mistaken for a real one.
enum class BTResult : int32_t {
    Running = 1,
    Success = 2,
    Failure = 3,
};

enum class BTActionStatus : int32_t {
    Ready = 1,
    Running = 2,
};

}  // namespace BT
