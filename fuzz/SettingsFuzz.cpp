// Fuzzes stored settings: the settings file holds arbitrary bytes (the tail of the input), and the
// head of the input is a short script of Get/Set/Delete/Save calls run against it.
//
// Promises checked: nothing crashes; a value just set reads back; after a successful Save and a
// fresh Load every value set with a valid UTF-8 key and text reads back unchanged; an unreadable
// file is kept aside instead of being overwritten.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "fuzz/FuzzSupport.h"

namespace {

using Engine::Settings;
using Gobble::Fuzz::Bytes;

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
            n = 1, cp = c & 0x1Fu;
        else if ((c & 0xF0) == 0xE0)
            n = 2, cp = c & 0x0Fu;
        else if ((c & 0xF8) == 0xF0)
            n = 3, cp = c & 0x07u;
        else
            return false;
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Gobble::Fuzz::Init();
    const std::filesystem::path dir = Gobble::Fuzz::ScratchDir() / "settings";
    const std::filesystem::path file = dir / "settings.json";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);

    Bytes in(data, size);
    const int steps = in.Byte() % 16;
    struct Step {
        uint8_t Op;
        std::string Key;
        int32_t Number;
        std::string Text;
    };
    Step script[16];
    for (int i = 0; i < steps; ++i) {
        script[i].Op = in.Byte();
        script[i].Key = std::string(in.Text(24));
        script[i].Number = in.I32();
        script[i].Text = std::string(in.Text(48));
    }
    const std::string_view contents = in.Rest();
    Gobble::Fuzz::WriteFile(file, contents);

    Engine::LogCapture log;
    Settings::Load(file);
    // An unreadable file must not be lost: either it still sits there or a copy was kept aside.
    if (!log.Errors().empty()) {
        size_t kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            if (entry.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) ++kept;
        GOBBLE_FUZZ_CHECK(kept == 1 || std::filesystem::exists(file), log.Errors().front());
    }

    // What the script set last, by key, for the check after reloading.
    std::map<std::string, std::variant<std::monostate, int32_t, std::string>> expected;
    bool saved = false;
    for (int i = 0; i < steps; ++i) {
        const Step& s = script[i];
        switch (s.Op % 8) {
            case 0:
                Settings::SetInt(s.Key, s.Number);
                GOBBLE_FUZZ_CHECK(Settings::GetInt(s.Key, s.Number ^ 1) == s.Number, s.Key);
                expected[s.Key] = s.Number;
                break;
            case 1:
                Settings::SetString(s.Key, s.Text);
                GOBBLE_FUZZ_CHECK(Settings::GetString(s.Key, "default") == s.Text, s.Key);
                expected[s.Key] = s.Text;
                break;
            case 2:
                (void)Settings::GetInt(s.Key, s.Number);
                // A value of the other kind is reported and replaced by the default asked with.
                if (auto it = expected.find(s.Key);
                    it != expected.end() && std::holds_alternative<std::string>(it->second))
                    it->second = s.Number;
                break;
            case 3:
                (void)Settings::GetString(s.Key, s.Text);
                if (auto it = expected.find(s.Key);
                    it != expected.end() && std::holds_alternative<int32_t>(it->second))
                    it->second = std::string(s.Text);
                break;
            case 4:
                Settings::DeleteKey(s.Key);
                GOBBLE_FUZZ_CHECK(!Settings::HasKey(s.Key), s.Key);
                expected[s.Key] = std::monostate{};
                break;
            case 5:
                if (s.Number % 16 == 0) {
                    Settings::DeleteAll();
                    for (auto& [key, value] : expected) value = std::monostate{};
                }
                break;
            default:
                saved = Settings::Save();
                break;
        }
    }
    saved = Settings::Save();
    // A key that is not UTF-8 is written with replacement characters and may then collide with
    // another key; the round trip is only promised for valid keys.
    bool validKeys = true;
    for (const auto& [key, value] : expected) validKeys = validKeys && IsUtf8(key);
    if (saved && validKeys) {
        Settings::Unload();
        Settings::Load(file);
        for (const auto& [key, value] : expected) {
            if (const auto* number = std::get_if<int32_t>(&value)) {
                GOBBLE_FUZZ_CHECK(Settings::GetInt(key, *number ^ 1) == *number, key);
            } else if (const auto* text = std::get_if<std::string>(&value)) {
                if (IsUtf8(*text)) GOBBLE_FUZZ_CHECK(Settings::GetString(key, "default") == *text, key);
            } else {
                GOBBLE_FUZZ_CHECK(!Settings::HasKey(key), key);
            }
        }
    }
    Settings::Unload();
    return 0;
}
