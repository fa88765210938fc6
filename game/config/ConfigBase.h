#pragma once
// Base of a keyed table: rows by key in insertion order, the first row of a key wins. Tables are
// loaded once and then only read.

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "game/config/ConfigDataBase.h"

namespace Assets::Config {

template <class T>
class ConfigBase {
    static_assert(std::is_base_of_v<ConfigDataBase, T>, "table rows derive from ConfigDataBase");

public:
    using RowType = T;

    virtual ~ConfigBase() = default;
    ConfigBase() = default;
    ConfigBase(const ConfigBase&) = delete;
    ConfigBase& operator=(const ConfigBase&) = delete;

    // Ignores an absent row and a row whose key is already present.
    void AddData(std::unique_ptr<T> data) {
        if (!data) return;
        const uint32_t key = data->Key();
        if (_index.contains(key)) return;
        _index.emplace(key, data.get());
        m_Datas.push_back(std::move(data));
    }

    // nullptr when no row has that key.
    const T* GetData(uint32_t key) const {
        const auto it = _index.find(key);
        return it == _index.end() ? nullptr : it->second;
    }

    // All rows in insertion order. Built on the first call and kept: rows added later are not in it.
    const std::vector<const T*>& GetDataList() const {
        if (!_list) {
            _list.emplace();
            _list->reserve(m_Datas.size());
            for (const auto& row : m_Datas) _list->push_back(row.get());
        }
        return *_list;
    }

    // Post-processing after loading; the base lets every row normalize itself, in order.
    virtual void DeserializeDataMember() {
        for (auto& row : m_Datas) row->DeserializeMember();
    }

protected:
    std::vector<std::unique_ptr<T>> m_Datas;  // insertion order

private:
    std::unordered_map<uint32_t, T*> _index;
    mutable std::optional<std::vector<const T*>> _list;
};

}  // namespace Assets::Config
