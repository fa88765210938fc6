#include "game/bt/blackboard/Blackboard.h"

#include <string>

#include "game/bt/BTDebug.h"

namespace BT {

void Blackboard::SetData(int32_t key, std::unique_ptr<BBValue> value) {
    auto it = std::lower_bound(_dataMap.begin(), _dataMap.end(), key,
                               [](const Slot& s, int32_t k) { return s.Key < k; });
    if (it != _dataMap.end() && it->Key == key) {
        it->Value = std::move(value);
        return;
    }
    _dataMap.insert(it, Slot{key, std::move(value)});
}

const BBValue* Blackboard::GetReferenceObject(int32_t key) {
    BBValue* e = GetMapValue(key);
    if (e && !e->IsNull()) return e;
    LogConvertFailed();
    return nullptr;
}

BBValue* Blackboard::GetMapValue(int32_t key) {
    if (Slot* s = Find(key)) return s->Value.get();  // may be an entry stored empty
    BTDebug::LogError("[DataMap] can't get value of key =" + std::to_string(key));
    return nullptr;
}

void Blackboard::LogConvertFailed() { BTDebug::LogError("[DataMap] convert failed"); }

}  // namespace BT
