// --validate's checks of the languages: the all-language records hold every text and sprite in
// every language, a text's placeholders are the same in each, each language's run-time tables are
// what the records make, and every text a template names by id is in the records.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/ValidateChecks.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "game/localization/LocalizeConst.h"
#include "game/ui/Utf16.h"

namespace Gobble::ValidateChecks {
namespace {
namespace fs = std::filesystem;
using LocalizationTool::EAppLanguage;
using LocalizationTool::LocalizeConst;
using nlohmann::json;

// CompareTable ends its line with this: the run-time tables are made from the records, so a
// difference is mended by rebuilding them, not by editing a table.
constexpr const char* kBuildTool = "run python3 tools/build_localization.py";

// The logged error is the sole sign of a failed check: the counts that Languages, TemplateTexts
// and FontCoverage return say how much was looked at, not how much was wrong.
void Fault(const std::string& file, const std::string& what) {
    Engine::Log::Error("validate: " + file + ": " + what);
}

// A file that cannot be opened and one that is not valid JSON both come back as a discarded value,
// since the last argument of parse turns its exceptions off. Callers must test is_discarded before
// they trust the content.
json ReadJson(const std::string& resourceFile) {
    std::ifstream in(Engine::Resources::Root() / resourceFile);
    if (!in) return json(json::value_t::discarded);
    return json::parse(in, nullptr, false);
}

// Content by id, per language.
using ByLanguage = std::map<EAppLanguage, std::map<int64_t, std::string>>;

// A language may be written as its name or as the number of its enum value. When neither matches,
// `out` keeps the value it had, so it may be used only after a true result.
bool LanguageOf(const json& cell, EAppLanguage& out) {
    for (EAppLanguage language : LocalizeConst::Languages) {
        if ((cell.is_string() && cell.get<std::string>() == LocalizeConst::LanguageName(language)) ||
            (cell.is_number_integer() && cell.get<int64_t>() == static_cast<int64_t>(language))) {
            out = language;
            return true;
        }
    }
    return false;
}

// Reads {"<listKey>": [{"ID": n, "Infos": [{"Language": ..., "Content": ...}]}]}, reporting records
// that are malformed or that lack a language. False when the file itself is missing or unreadable.
bool ReadRecords(const std::string& file, const char* listKey, const char* kind, ByLanguage& out) {
    const json records = ReadJson(file);
    // The order of these tests matters: `records` is const, and operator[] on a const json object
    // must not be given a key it lacks, so contains has to come first.
    if (records.is_discarded() || !records.is_object() || !records.contains(listKey) ||
        !records[listKey].is_array()) {
        Fault(file, std::string("the all-language ") + kind +
                        " records are missing or not an object with the list \"" + listKey + "\"");
        return false;
    }
    std::set<int64_t> seen;
    size_t index = 0;
    for (const json& record : records[listKey]) {
        // Counted before any test can skip the record, so the number in a message is the record's
        // place in the list, starting at 1.
        ++index;
        const std::string where = "record " + std::to_string(index);
        // An ID written as 3.0 or "3" is refused too, because JSON reads those as a floating-point
        // number and a string.
        if (!record.is_object() || !record.contains("ID") || !record["ID"].is_number_integer() ||
            !record.contains("Infos") || !record["Infos"].is_array()) {
            Fault(file, where + ": needs a whole-number 'ID' and a list 'Infos'");
            continue;
        }
        const int64_t id = record["ID"].get<int64_t>();
        const std::string name = std::string(kind) + " ID " + std::to_string(id);
        // The first record with an id wins. The later one is dropped whole, so its entries neither
        // fill gaps in the first nor show up as doubled languages.
        if (!seen.insert(id).second) {
            std::string what = where;
            what += " field 'ID': " + name + " is also the ID of an earlier record";
            Fault(file, what);
            continue;
        }
        for (const json& info : record["Infos"]) {
            EAppLanguage language = EAppLanguage::English;
            if (!info.is_object() || !info.contains("Language") || !LanguageOf(info["Language"], language) ||
                !info.contains("Content") || !info["Content"].is_string()) {
                Fault(file,
                      name +
                          " field 'Infos': each entry needs a 'Language' (English or Chinese) and a text "
                          "'Content'");
                continue;
            }
            const std::string content = info["Content"].get<std::string>();
            // Empty content is treated as absent: the id stays out of the map, and the loop over
            // the languages below then reports it as lacking.
            if (content.empty()) continue;
            // emplace leaves an existing entry alone, so of two entries for one language the first
            // is kept for the later comparisons.
            if (!out[language].emplace(id, content).second)
                Fault(file, name + " field 'Infos': two " +
                                std::string(LocalizeConst::LanguageName(language)) + " entries");
        }
        // This can run only once all entries of the record are read, as they may come in any
        // order. A record with an empty 'Infos' gets one line for each language.
        for (EAppLanguage language : LocalizeConst::Languages)
            if (!out[language].count(id))
                Fault(file, name + ": no " + std::string(LocalizeConst::LanguageName(language)) + " " + kind);
    }
    // True even if single records were faulty: the caller goes on with those that could be read,
    // so one bad record does not hide faults elsewhere.
    return true;
}

// The placeholders of a format text as written ("{0}", "{1:D2}"), doubled braces skipped.
std::set<std::string> Placeholders(std::string_view text) {
    // A set, so order and repeats do not count: "{0} of {1}" matches "{1}: {0}, {0}", while "{1}"
    // and "{1:D2}" differ. For "{{{0}}}" the first two braces are skipped as a pair, "{0}" is
    // taken from the third, and the last two are skipped as a pair again, leaving just "{0}".
    std::set<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '}' && i + 1 < text.size() && text[i + 1] == '}') {
            ++i;
            continue;
        }
        if (text[i] != '{') continue;
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        const size_t close = text.find('}', i);
        if (close == std::string_view::npos) break;  // the formatter check names it
        out.emplace(text.substr(i, close - i + 1));
        // The loop's own ++i then steps past the closing brace, so it cannot be taken for the
        // first half of a "}}" that follows.
        i = close;
    }
    return out;
}

// The word "none" keeps the message readable when one language's text has no placeholders and the
// other's has.
std::string Joined(const std::set<std::string>& items) {
    if (items.empty()) return "none";
    std::string out;
    for (const std::string& s : items) out += (out.empty() ? "" : " ") + s;
    return out;
}

void ComparePlaceholders(const std::string& file, const ByLanguage& texts) {
    // `at` throws for a language without an entry, so the caller must have made one for each
    // language, even an empty one, as Languages does before reading.
    const auto& english = texts.at(EAppLanguage::English);
    for (EAppLanguage language : LocalizeConst::Languages) {
        if (language == EAppLanguage::English) continue;
        for (const auto& [id, content] : texts.at(language)) {
            const auto it = english.find(id);
            // Nothing to compare with, and ReadRecords has already reported the id as having no
            // English text.
            if (it == english.end()) continue;
            const std::set<std::string> theirs = Placeholders(content);
            const std::set<std::string> ours = Placeholders(it->second);
            if (theirs != ours)
                Fault(file, "text ID " + std::to_string(id) + ": the " +
                                std::string(LocalizeConst::LanguageName(language)) +
                                " text has the placeholders " + Joined(theirs) + ", the English text " +
                                Joined(ours));
        }
    }
}

// One line per table that differs from what the records make, with the ids that differ.
void CompareTable(const std::string& tablePath, const char* arrayKey,
                  const std::map<int64_t, std::string>& expected) {
    const std::string file = tablePath + ".json";
    const json table = ReadJson(file);
    // Stays empty if the table is missing, unreadable or lacks the list. Every expected id then
    // counts as different, which gives one line here instead of a separate kind of error.
    std::map<int64_t, std::string> actual;
    // Collects ids from three sources: those repeated in the table, even with equal content, those
    // missing or changed, and those the records do not have. Being a set, it names an id once and
    // in rising order.
    std::set<int64_t> differ;
    // An id given twice shows only its first text, whatever the second was meant for.
    if (!table.is_discarded() && table.is_object() && table.contains(arrayKey) && table[arrayKey].is_array())
        for (const json& item : table[arrayKey])
            if (item.is_object() && item.contains("ID") && item["ID"].is_number_integer() &&
                item.contains("Content") && item["Content"].is_string() &&
                !actual.try_emplace(item["ID"].get<int64_t>(), item["Content"].get<std::string>()).second)
                differ.insert(item["ID"].get<int64_t>());
    // Two passes are needed, as each sees what the other cannot. With 1 and 2 expected and 2
    // (changed) and 3 in the table, this one finds 1 and 2, and the next finds 3.
    for (const auto& [id, content] : expected)
        if (auto it = actual.find(id); it == actual.end() || it->second != content) differ.insert(id);
    for (const auto& [id, content] : actual)
        if (!expected.count(id)) differ.insert(id);
    if (differ.empty()) return;
    std::string ids;
    size_t shown = 0;
    for (int64_t id : differ) {
        // At most eight ids are written out; a ninth adds ", ..." and ends the list, so a wholly
        // outdated table still gives a short line.
        if (++shown > 8) {
            ids += ", ...";
            break;
        }
        ids += (ids.empty() ? "" : ", ") + std::to_string(id);
    }
    Fault(file, "is not what the records make (IDs " + ids + "): " + kBuildTool);
}

// Every "LocalizationTool.LocalizeText" of a template names a text the records have.
int TemplateTexts(const std::map<int64_t, std::string>& english) {
    int checked = 0;
    std::error_code ec;
    const fs::path root = Engine::Resources::Root();
    std::vector<fs::path> files;
    // The error code forms are used so that a missing folder or a failed step ends the walk
    // without an exception; the templates found up to then are still checked.
    for (auto it = fs::recursive_directory_iterator(root / "Prefabs", ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().string().ends_with(".prefab.json"))
            files.push_back(it->path());
    // The order of a directory walk is unspecified; sorting gives the same order of messages on
    // each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        // Relative to the root because ReadJson puts the root in front again, and with forward
        // slashes so that messages read alike on all platforms.
        const std::string file = fs::relative(path, root, ec).generic_string();
        const json doc = ReadJson(file);
        if (doc.is_discarded()) continue;  // the template loader names it
        ++checked;
        // Walks the tree with its own stack instead of recursion. The pointers go into `doc`,
        // which is const and outlives the stack, so they stay valid. The string beside each is the
        // path of names from the top, such as "Menu/Play".
        std::vector<std::pair<const json*, std::string>> stack{{&doc, doc.value("name", std::string())}};
        while (!stack.empty()) {
            // The pair is copied, not bound by reference, because pop_back destroys the element
            // while both parts are still needed.
            auto [node, where] = stack.back();
            stack.pop_back();
            if (!node->is_object()) continue;
            if (node->contains("components") && (*node)["components"].is_array()) {
                // The template's own text (what a preview shows) is the English of the id it names: a
                // label given the id of another (a slip, a merge) shows the wrong words in every
                // language.
                std::string shown;
                // Found in a pass of its own, since the text component may stand after the
                // localizing one in the list. If an object has several, the last one counts.
                for (const json& c : (*node)["components"])
                    if (c.is_object() && c.value("type", std::string()) == "Engine.Text" &&
                        c.contains("fields") && c["fields"].is_object())
                        shown = c["fields"].value("Text", std::string());
                for (const json& c : (*node)["components"]) {
                    if (!c.is_object() || c.value("type", std::string()) != "LocalizationTool.LocalizeText")
                        continue;
                    // Missing fields become an empty object, which then fails the test for 'ID'
                    // below and is reported like a missing id.
                    const json fields = c.value("fields", json::object());
                    if (!fields.is_object() || !fields.contains("ID") || !fields["ID"].is_number_integer()) {
                        Fault(file,
                              "object '" + where + "' field 'ID': a localized text needs the id of its text");
                        continue;
                    }
                    const int64_t id = fields["ID"].get<int64_t>();
                    const auto it = english.find(id);
                    // The words are compared only if the id exists and the template has a text of
                    // its own that is not empty.
                    if (it == english.end())
                        Fault(file, "object '" + where + "' field 'ID': text " + std::to_string(id) +
                                        " is not in the text records");
                    else if (!shown.empty() && shown != it->second)
                        Fault(file, "object '" + where + "' field 'ID': text " + std::to_string(id) +
                                        " is \"" + it->second + "\", but the template's text reads \"" +
                                        shown + "\"");
                }
            }
            // Children are visited whether or not the node has components. A child without a name
            // appears as "?" in the path.
            if (node->contains("children") && (*node)["children"].is_array())
                for (const json& child : (*node)["children"])
                    stack.emplace_back(&child, where + "/" + child.value("name", std::string("?")));
        }
    }
    return checked;
}

std::string Utf8(char32_t c) {
    std::u16string units;
    if (c < 0x10000) {
        units += static_cast<char16_t>(c);
    } else {
        // Characters from 0x10000 up need two UTF-16 units, with ten bits in each. For 0x1F600 the
        // rest is 0xF600, whose upper bits 0x3D give 0xD83D and whose lower bits 0x200 give
        // 0xDE00.
        c -= 0x10000;
        units += static_cast<char16_t>(0xD800 + (c >> 10));
        units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
    return GameLogic::Utf16::ToUtf8(units);
}

// Each font that has fallbacks (Fonts/Fallbacks.json) draws every character of every language's
// texts, itself or through a fallback: a character no font has shows as an empty box.
int FontCoverage(const ByLanguage& texts) {
    const std::string file = "Fonts/Fallbacks.json";
    const json table = ReadJson(file);
    if (table.is_discarded() || !table.is_object()) {
        Fault(file, "missing or not an object of font names: Chinese text would have no font");
        return 1;
    }
    // Starts at 1 for the fallback list itself; each font named in it adds one, also when it fails
    // to load.
    int checked = 1;
    for (const auto& [name, list] : table.items()) {
        const std::string path = "Fonts/" + name;
        const auto font = Engine::Resources::Load<Engine::Font>(path);
        ++checked;
        if (!font) continue;  // the loader names it
        for (const auto& [language, items] : texts) {
            // Holds each lacking character once per font and language, so `where` names it with
            // the first text, by rising id, that uses it.
            std::u32string missing;
            std::string where;
            for (const auto& [id, content] : items) {
                for (char32_t c : font->MissingGlyphs(content)) {
                    if (missing.find(c) != std::u32string::npos) continue;
                    // Only the first six characters are spelled out, but all are added to
                    // `missing`, so the number in the message is the full one.
                    if (missing.size() < 6)
                        where += (where.empty() ? "" : ", ") + Utf8(c) + " in text ID " + std::to_string(id);
                    missing += c;
                }
            }
            if (!missing.empty())
                Fault(path, "the " + std::string(LocalizeConst::LanguageName(language)) + " texts have " +
                                std::to_string(missing.size()) + " character(s) no font has (" + where +
                                "): build the game, which cuts its Chinese fonts to the tables' characters");
        }
    }
    return checked;
}

}  // namespace

int Languages() {
    const std::string folder(LocalizeConst::ConfigFolder);
    const std::string textRecords = folder + std::string(LocalizeConst::AllLanguageTextFile);
    const std::string spriteRecords = folder + std::string(LocalizeConst::AllLanguageSpriteFile);
    // Starts at 2 for the two record files, which count as checked even if they cannot be read.
    int checked = 2;
    ByLanguage texts;
    ByLanguage sprites;
    // Gives each language an entry up front: ComparePlaceholders uses `at`, which would throw if a
    // language had no text at all.
    for (EAppLanguage language : LocalizeConst::Languages) texts[language], sprites[language];
    // The records are the yardstick for everything in this block. Without them each table and
    // template would seem wrong, so one error about the file replaces all of that.
    if (ReadRecords(textRecords, "TextList", "text", texts)) {
        ComparePlaceholders(textRecords, texts);
        for (EAppLanguage language : LocalizeConst::Languages)
            CompareTable(LocalizeConst::TablePath(language, LocalizeConst::TextConfigPath),
                         "textConfigAssetItems", texts[language]);
        // English alone is passed, as a template's own text is compared with the English one. An
        // id lacking in another language was reported by ReadRecords.
        checked += TemplateTexts(texts[EAppLanguage::English]);
        checked += FontCoverage(texts);
    }
    if (ReadRecords(spriteRecords, "SpriteList", "sprite", sprites)) {
        for (EAppLanguage language : LocalizeConst::Languages) {
            // For sprites the content is the path of an image, so besides matching the table it
            // must also lead to a sprite that exists.
            for (const auto& [id, path] : sprites[language])
                if (!Engine::Resources::Exists<Engine::Sprite>(path))
                    Fault(spriteRecords, "sprite ID " + std::to_string(id) + ": the " +
                                             std::string(LocalizeConst::LanguageName(language)) + " image " +
                                             path + " is missing");
            CompareTable(LocalizeConst::TablePath(language, LocalizeConst::SpriteConfigPath),
                         "spriteConfigAssetItems", sprites[language]);
        }
    }
    // Adds a text table and a sprite table for each language, which makes 4 for two languages.
    return checked + 2 * static_cast<int>(std::size(LocalizeConst::Languages));
}

}  // namespace Gobble::ValidateChecks
