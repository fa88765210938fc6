// Fuzzes the text forms of behaviour-tree values: the input's first line is a type name as tree
// assets store it (built-in kinds, lists, enumerations, node classes, or anything else), the rest
// is a value text read as that type.
//
// Promises checked: nothing crashes; a text the type rejects says why; only types without a text
// form report having none; a value that was read is written in a form that reads again, and for
// exact kinds (bool, integers, floats, text, enumerations) reads back to the same value.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/bt/RegisterTypes.h"
#include "game/bt/serialization/BTUtility.h"
#include "game/bt/serialization/DeserializeTool.h"
#include "game/bt/serialization/ValueText.h"

namespace {

using BT::EBTTypeKind;

bool SameValue(const Engine::Value& a, const Engine::Value& b) {
    const double* x = a.TryAs<double>();
    const double* y = b.TryAs<double>();
    // Bit for bit, so -0 and 0 count as different values.
    if (x && y)
        return (std::isnan(*x) && std::isnan(*y)) ||
               std::bit_cast<uint64_t>(*x) == std::bit_cast<uint64_t>(*y);
    return a == b;
}

bool IsExact(EBTTypeKind kind) {
    return kind != EBTTypeKind::Vector2 && kind != EBTTypeKind::Vector3 && kind != EBTTypeKind::Vector4 &&
           kind != EBTTypeKind::Color;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Gobble::Fuzz::Init();
        BT::RegisterTypes();
        return true;
    }();
    (void)ready;
    const std::string_view input = Gobble::Fuzz::AsText(data, size);
    const size_t newline = input.find('\n');
    const std::string_view typeName = input.substr(0, newline);
    const std::string_view text =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    Engine::LogCapture log;
    const BT::BTType* type = BT::BTUtility::GetTypeWithinAssembly(typeName);
    std::string error;
    (void)BT::DeserializeTool::DeserializeVariableValue(type, typeName, text, error);
    if (!type) return 0;
    GOBBLE_FUZZ_CHECK(BT::BTUtility::GetTypeWithinAssembly(typeName) == type, "a second lookup differs");
    (void)BT::ValueText::Zero(*type);

    Engine::Value value;
    error.clear();
    const BT::EValueParse result = BT::ValueText::Parse(*type, text, value, error);
    switch (result) {
        case BT::EValueParse::BadText:
            GOBBLE_FUZZ_CHECK(!error.empty(), "a rejected text without a reason");
            break;
        case BT::EValueParse::NoTextForm:
            GOBBLE_FUZZ_CHECK(type->Kind == EBTTypeKind::List || type->Kind == EBTTypeKind::Class ||
                                  type->Kind == EBTTypeKind::Other,
                              type->FullName);
            break;
        case BT::EValueParse::Ok: {
            const std::string written = BT::ValueText::Format(*type, value);
            Engine::Value again;
            std::string againError;
            const BT::EValueParse reread = BT::ValueText::Parse(*type, written, again, againError);
            GOBBLE_FUZZ_CHECK(reread == BT::EValueParse::Ok,
                              type->FullName + ": '" + written + "' " + againError);
            if (IsExact(type->Kind))
                GOBBLE_FUZZ_CHECK(SameValue(value, again),
                                  type->FullName + ": '" + std::string(text) + "' -> '" + written + "'");
            break;
        }
    }
    return 0;
}
