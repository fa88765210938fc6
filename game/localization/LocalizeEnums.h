/*
 * Fixes the 32-bit numbers that stand for languages and record kinds.
 */
#pragma once

#include <cstdint>

namespace LocalizationTool {

enum class EAppLanguage : int32_t { English = 0, Chinese = 1 };

enum class ELocalizeType : int32_t { None = 0, Text = 1, Image = 2 };

}  // namespace LocalizationTool
