#pragma once

#include <cstdint>

// The three layers of the UI, drawn bottom to top. Inside one layer the view shown last draws on top.
enum class EUICanvas : int32_t {
    Bottom = 0,
    Middle = 1,
    Top = 2,
};
