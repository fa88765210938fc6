// Content checks over every level the game ships: each scene named in the level table loads as a
// JSON scene, its growth layers rise in weight, player size and camera size, its goal lies above
// the last layer, and across all levels few placed creatures run a tree that leaves them in place.
// Over the seas: each sea's goals and maps grow beyond the sea's before, no two levels share their
// backgrounds or their cast, and from each sea's third level on a creature with a power swims.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const fs::path Assets{GOBBLE_SOURCE_ASSETS};

// Trees whose creatures never move from where they were placed.
const std::set<std::string> SittingTrees = {"Trees/StayStill", "Trees/Spiky"};
constexpr double MaxSittingShare = 0.15;
constexpr size_t LayerFields = 8;  // weight, size, animation stage, camera size, map x, y, w, h

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    return json::parse(in, nullptr, false);
}

const json& Items(const json& object, const char* key) {
    static const json none = json::array();
    return object.contains(key) ? object[key] : none;
}

const json* FindComponent(const json& object, std::string_view type) {
    for (const auto& c : Items(object, "components"))
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Every background sprite (in order) and every creature of the cast (template and tree) of a level.
void CollectLook(const json& object, std::vector<std::string>& backgrounds, std::set<std::string>& cast) {
    if (FindComponent(object, "GameLogic.BGLayer"))
        if (const json* r = FindComponent(object, "Engine.SpriteRenderer"))
            backgrounds.push_back(r->at("fields").value("Sprite", ""));
    for (const auto& c : Items(object, "components")) {
        const std::string type = c.value("type", "");
        if (type.rfind("GameLogic.Spawner_", 0) == 0)
            cast.insert(c["fields"].value("UnitPrefab", "") + " " + c["fields"].value("BehaviorAsset", ""));
    }
    for (const auto& child : Items(object, "children")) CollectLook(child, backgrounds, cast);
}

// Every StaticEnemyDriver's tree in the object and below it.
void CollectTrees(const json& object, std::vector<std::string>& trees) {
    for (const auto& c : Items(object, "components"))
        if (c.value("type", "") == "GameLogic.Units.StaticEnemyDriver")
            trees.push_back(c["fields"].value("BehaviorAsset", ""));
    for (const auto& child : Items(object, "children")) CollectTrees(child, trees);
}

TEST(ShippedLevels, GrowthLayersRiseAndFewCreaturesSitStill) {
    const json table = ReadJson(Assets / "Config" / "LevelData.json");
    ASSERT_FALSE(table.is_discarded());
    ASSERT_GE(table["rows"].size(), 10u);
    size_t placed = 0, sitting = 0;
    for (const auto& row : table["rows"]) {
        const std::string name = row["SceneName"];
        SCOPED_TRACE(name);
        const json scene = ReadJson(Assets / "Scenes" / (name + ".scene.json"));
        ASSERT_FALSE(scene.is_discarded());
        const json& root = scene["objects"][0];
        const json* layers = FindComponent(root, "GameLogic.GameLayerControl");
        const json* goal = FindComponent(root, "GameLogic.LevelGoal");
        ASSERT_TRUE(layers && goal);
        const json& flat = (*layers)["fields"]["_gameLayers"];
        ASSERT_EQ(flat.size() % LayerFields, 0u);
        const size_t count = flat.size() / LayerFields;
        ASSERT_GE(count, 3u);
        EXPECT_EQ(flat[0].get<int>(), row["PlayerInitWeight"].get<int>())
            << "the first layer starts at the start weight, the floor of a bite";
        for (size_t i = 1; i < count; ++i) {
            const size_t a = (i - 1) * LayerFields, b = i * LayerFields;
            EXPECT_LT(flat[a].get<int>(), flat[b].get<int>()) << "weight of layer " << i;
            EXPECT_LT(flat[a + 1].get<double>(), flat[b + 1].get<double>()) << "player size of layer " << i;
            EXPECT_LT(flat[a + 3].get<double>(), flat[b + 3].get<double>()) << "camera size of layer " << i;
        }
        EXPECT_GT((*goal)["fields"]["GoalWeight"].get<int>(), flat[(count - 1) * LayerFields].get<int>());
        std::vector<std::string> trees;
        CollectTrees(root, trees);
        EXPECT_FALSE(trees.empty());
        placed += trees.size();
        for (const auto& t : trees) sitting += SittingTrees.count(t);
    }
    ASSERT_GT(placed, 0u);
    EXPECT_LE(double(sitting) / double(placed), MaxSittingShare)
        << sitting << " of " << placed << " sit still";
}

TEST(ShippedLevels, SeasGrowAndNoTwoLevelsLookOrSwimAlike) {
    const json table = ReadJson(Assets / "Config" / "LevelData.json");
    const json seas = ReadJson(Assets / "Config" / "SeaData.json");
    ASSERT_FALSE(table.is_discarded() || seas.is_discarded());
    ASSERT_GE(seas["rows"].size(), 3u);
    ASSERT_GE(table["rows"].size(), 30u);
    std::vector<uint32_t> firsts;
    for (const auto& sea : seas["rows"]) firsts.push_back(sea["FirstLevel"].get<uint32_t>());
    std::sort(firsts.begin(), firsts.end());
    const std::set<std::string> powers = {"Trees/Puffer", "Trees/DartEel", "Trees/InkSquid",
                                          "Trees/SplitSchool"};

    struct Sea {
        std::vector<int> Goals;
        size_t MostLayers = 0;
    };
    std::map<size_t, Sea> bySea;
    std::map<std::vector<std::string>, std::string> looks;
    std::map<std::set<std::string>, std::string> casts;
    for (const auto& row : table["rows"]) {
        const uint32_t id = row["ID"].get<uint32_t>();
        const std::string name = row["SceneName"];
        SCOPED_TRACE(name);
        const size_t sea =
            static_cast<size_t>(std::upper_bound(firsts.begin(), firsts.end(), id) - firsts.begin());
        ASSERT_GT(sea, 0u) << "every level lies in a sea";
        const json scene = ReadJson(Assets / "Scenes" / (name + ".scene.json"));
        ASSERT_FALSE(scene.is_discarded());
        const json& root = scene["objects"][0];
        std::vector<std::string> backgrounds, trees;
        std::set<std::string> cast;
        CollectLook(root, backgrounds, cast);
        CollectTrees(root, trees);
        cast.insert(trees.begin(), trees.end());
        EXPECT_FALSE(backgrounds.empty());
        if (auto [it, fresh] = looks.emplace(backgrounds, name); !fresh)
            ADD_FAILURE() << "the same backgrounds as " << it->second;
        if (auto [it, fresh] = casts.emplace(cast, name); !fresh)
            ADD_FAILURE() << "the same cast as " << it->second;
        const uint32_t place = id - firsts[sea - 1];  // 0 for a sea's first level
        const bool hasPower = std::any_of(cast.begin(), cast.end(), [&](const std::string& c) {
            return std::any_of(powers.begin(), powers.end(),
                               [&](const std::string& p) { return c.find(p) != std::string::npos; });
        });
        EXPECT_TRUE(place < 2 || hasPower) << "no creature with a power from a sea's third level on";
        Sea& s = bySea[sea];
        s.Goals.push_back(FindComponent(root, "GameLogic.LevelGoal")->at("fields")["GoalWeight"].get<int>());
        s.MostLayers =
            std::max(s.MostLayers,
                     FindComponent(root, "GameLogic.GameLayerControl")->at("fields")["_gameLayers"].size() /
                         LayerFields);
    }
    // From sea to sea the goals grow (their medians) and the maps do not shrink.
    const auto median = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    for (auto it = std::next(bySea.begin()); it != bySea.end(); ++it) {
        const Sea& before = std::prev(it)->second;
        EXPECT_GT(median(it->second.Goals), median(before.Goals)) << "sea " << it->first;
        EXPECT_GE(it->second.MostLayers, before.MostLayers) << "sea " << it->first;
    }
}

}  // namespace
