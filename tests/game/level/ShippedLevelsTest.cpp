// Content checks over every level the game ships: each scene named in the level table loads as a
// JSON scene, its growth layers rise in weight, player size and camera size, its goal lies above
// the last layer, and across all levels few placed creatures run a tree that leaves them in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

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

}  // namespace
