/*
 * Checks that what the game's code asks for by name, path or id is there: view classes and their
 * templates, the nodes and components a view takes from its template, the texts and sprites views
 * look up, and spawned effects. Each of the four public functions stands alone, logs one error
 * line per fault it finds and returns how many things it looked at, so the count does not tell
 * whether anything failed. Two of them touch shared state for a while: ViewBindings puts template
 * instances into the world and destroys them again, and LocalizedIds switches the language of the
 * game's localization manager and then sets it back.
 */
#include "app/ValidateViews.h"

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "game/config/ConfigManger.h"
#include "game/core/Const.h"
#include "game/core/Enums.h"
#include "game/flow/GameManager.h"
#include "game/flow/GuideManager.h"
#include "game/flow/Skill_Magnet.h"
#include "game/localization/LocalizeConst.h"
#include "game/localization/LocalizeManager.h"
#include "game/screens/ControlsUI.h"
#include "game/screens/GameUI.h"
#include "game/screens/GameWinUI.h"
#include "game/screens/GuideUI.h"
#include "game/screens/LevelUI.h"
#include "game/screens/MenuUI.h"
#include "game/screens/PausedUI.h"
#include "game/screens/RunningCopyUI.h"
#include "game/screens/SettingUI.h"
#include "game/screens/SkillDetailUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManager_GetUIClass.h"

namespace Gobble::ValidateViews {
namespace {

// One error line from its pieces.
void Fault(std::initializer_list<std::string_view> pieces) {
    // The pieces may be temporaries such as the result of std::to_string: they live until the end
    // of the calling statement, which is long enough because they are joined here and not kept.
    std::string line = "validate: ";
    for (std::string_view piece : pieces) line += piece;
    Engine::Log::Error(line);
}

// The name is only viewed, not owned, so it must come from something that outlives this record,
// like the NAME constants used below.
struct ViewReads {
    std::string_view View;
    std::vector<int32_t> TextIds;
    std::vector<int32_t> SpriteIds;
};

// The ids each view looks up, taken from the same constants the views use.
std::vector<ViewReads> LocalizedReads() {
    using GameLogic::Const;
    using GameLogic::ELevelIconState;
    // Changed values of these constants are picked up by themselves, but a further constant that a
    // view starts to read has to be added here by hand, or it goes unchecked.
    std::vector<ViewReads> out;
    out.push_back({GameWinUI::NAME,
                   {GameWinUI::TitleTextID, GameWinUI::ResultsTextID, GameWinUI::EndingTextID,
                    GameWinUI::EndlessTitleTextID, GameWinUI::EndlessScoreTextID},
                   {}});
    out.push_back({MenuUI::NAME, {MenuUI::PlayTextID, MenuUI::StarsTextID}, {}});
    out.push_back({GuideUI::NAME, {GuideUI::DragTextID, GuideUI::KeysTextID, GuideUI::PadTextID}, {}});
    out.push_back({PausedUI::NAME, {PausedUI::PausedTextID}, {}});
    out.push_back({ControlsUI::NAME, {ControlsUI::TitleTextID, ControlsUI::KeysTextID}, {}});
    out.push_back({RunningCopyUI::NAME,
                   {RunningCopyUI::TitleTextID, RunningCopyUI::MessageTextID, RunningCopyUI::SwitchTextID,
                    RunningCopyUI::StayTextID, RunningCopyUI::NoAnswerTextID},
                   {}});
    ViewReads hud{GameUI::NAME, {GameUI::TitleTextID, GameUI::ProgressTextID}, {}};
    ViewReads detail{SkillDetailUI::NAME, {}, {}};
    // One pass fills two views: the sprite id of a skill goes to the hud and its description to
    // the detail view. A skill added to the table is thus covered without a change here.
    for (const GameLogic::SkillInfo& skill : Const::SkillInfos) {
        hud.SpriteIds.push_back(skill.SpriteID);
        detail.TextIds.push_back(skill.DescID);
    }
    out.push_back(hud);
    out.push_back(detail);
    // A level entry's icon is the sprite whose id is its state's number.
    out.push_back(
        {LevelUI::NAME,
         {LevelUI::LockedTextID},
         {static_cast<int32_t>(ELevelIconState::Lock), static_cast<int32_t>(ELevelIconState::Passed),
          static_cast<int32_t>(ELevelIconState::Current)}});
    return out;
}

}  // namespace

namespace {

// The children of `node` named `part`.
size_t ChildrenNamed(const Engine::Transform& node, std::string_view part) {
    // Direct children only, since one part of a path stands for one level of the tree.
    size_t n = 0;
    for (const Engine::Transform* c : node.Children())
        if (c->GetSceneObject().Name() == part) ++n;
    return n;
}

// Every path the view's code finds by name, checked against its template as the code finds it:
// the node there, carrying what the code takes from it, and no sibling of the same name on the
// way (the code takes the first, and the player may be shown the other).
int ViewNodes(UIFramework::Internal::UIManager_GetUIClass& registry, const std::string& name,
              const std::string& path) {
    // The view is created just to be asked for its bindings. It is kept to the end of the
    // function, so the spans it hands out are not read after it is gone.
    const std::unique_ptr<UIBase> view = registry.GetUIClass(name);
    if (!view) return 0;
    std::vector<std::span<const UIBinding>> tables;
    view->CollectBindings(tables);
    // The paths are followed on a real instance of the template, which from here on must be
    // destroyed before returning.
    Engine::SceneObject* obj = Engine::Instantiate(path);
    if (!obj) return 0;  // the template loader said why
    Engine::Transform& root = obj->GetTransform();
    int checked = 0;
    // Bindings often share the start of their paths, so a fault on the way would be met many
    // times; this reports it once. The prefix "missing:" keeps the lacking paths apart from the
    // doubled ones in the same set.
    std::set<std::string, std::less<>> reported;
    std::string missing;  // one line for all, a template stripped bare would give one per path
    for (std::span<const UIBinding> table : tables) {
        for (const UIBinding& b : table) {
            ++checked;
            const Engine::Transform* node = &root;
            std::string_view rest = b.Path;
            std::string walked;
            // Takes one part of the path per turn and goes down one level. An empty path leaves
            // `node` at the root, and a part that is not found makes it null, which ends the walk.
            while (node && !rest.empty()) {
                const size_t slash = rest.find('/');
                const std::string_view part = rest.substr(0, slash);
                rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
                // Skips empty parts, so "A//B" is followed like "A/B": after "A" the rest is "/B",
                // which gives an empty part and then "B".
                if (part.empty()) continue;
                // Counted before Find, which returns a single node and so cannot show that there
                // were others of that name.
                const size_t count = ChildrenNamed(*node, part);
                const std::string at = walked.empty() ? std::string(part) : walked + "/" + std::string(part);
                if (count > 1 && reported.insert(at).second)
                    Fault({"the view \"", name, "\" has ", std::to_string(count), " nodes \"", at, "\" in ",
                           path, ": its code takes the first"});
                node = node->Find(part);
                walked = at;
            }
            if (!node) {
                // An optional node may be absent without a message. The others are gathered, each
                // path once, even if two tables name it.
                if (!b.Optional && reported.insert("missing:" + std::string(b.Path)).second)
                    missing += (missing.empty() ? "\"" : ", \"") + std::string(b.Path) + "\"";
                continue;
            }
            // An empty kind means the code wants the node itself and no component, so there is
            // nothing more to test. The cast only removes the const that `node` was given here;
            // the instance was not created const.
            const char* kind = b.Kind();
            if (kind[0] != '\0' && !b.Carries(*const_cast<Engine::Transform*>(node)))
                Fault({"the view \"", name, "\" takes a ", kind, " from the node \"", b.Path, "\" of ", path,
                       ", which carries none"});
        }
    }
    if (!missing.empty())
        Fault({"the view \"", name, "\" finds nodes its template ", path, " lacks: ", missing});
    // The queue is run at once, so that one view's instance is not left waiting while the next
    // view is checked.
    Engine::SceneObject::Destroy(obj);
    Engine::World::ProcessDestroyQueue();
    return checked;
}

}  // namespace

int Views() {
    UIFramework::Internal::UIManager_GetUIClass registry;
    // Has to come before UITypes is read here.
    registry.Init();
    // Every view class can be opened, and these are opened by name from the flow and the views.
    std::set<std::string, std::less<>> names;
    for (const auto& [name, type] : registry.UITypes) names.insert(name);
    for (std::string_view name : GameManager::ShownViews) names.insert(std::string(name));
    for (std::string_view name : {GuideManager::GuideUIName, LevelUI::NAME, SettingUI::NAME,
                                  GameUI::SkillDetailUIName, SettingUI::ControlsUIName})
        names.insert(std::string(name));
    const std::string folder = UIManager::Instance().respath;
    for (const std::string& name : names) {
        // Names taken from the registry pass by themselves; this test is for those the game's code
        // opens by name.
        if (registry.UITypes.find(name) == registry.UITypes.end())
            Fault({"the game opens the view \"", name, "\", which has no view class"});
        const std::string path = folder + name;
        if (!Engine::Resources::Exists<Engine::TemplateAsset>(path))
            Fault({"the view \"", name, "\" has no template ", path});
    }
    return static_cast<int>(names.size());
}

int ViewBindings() {
    UIFramework::Internal::UIManager_GetUIClass registry;
    registry.Init();
    const std::string folder = UIManager::Instance().respath;
    int checked = 0;
    for (const auto& [name, type] : registry.UITypes) {
        const std::string path = folder + name;
        // A view without a template is passed over, because Views already reports it.
        if (Engine::Resources::Exists<Engine::TemplateAsset>(path))
            checked += ViewNodes(registry, name, path);
    }
    return checked;
}

int LocalizedIds() {
    const ConfigManger& config = ConfigManger::Instance();
    LocalizationTool::LocalizeManager* localization = config.localizeManager.Get();
    if (!localization) return 0;
    // Remembered because the loop changes the manager that the rest of the program uses too.
    const LocalizationTool::EAppLanguage shown = localization->CurLanguage();
    int checked = 0;
    // Each language's tables in turn: a view must find its texts whatever the player chose.
    for (LocalizationTool::EAppLanguage language : LocalizationTool::LocalizeConst::Languages) {
        // The language must be selected before Initialize is called, so that the lookups below see
        // the tables of this language.
        localization->SelectLanguage(language);
        localization->Initialize();
        // Put before the words "text table" in a message, with its own space at the end: nothing
        // for English, "Chinese " for Chinese.
        const std::string tables =
            language == LocalizationTool::EAppLanguage::English
                ? std::string()
                : std::string(LocalizationTool::LocalizeConst::LanguageName(language)) + " ";
        for (const ViewReads& view : LocalizedReads()) {
            const std::string_view name = view.View;
            for (int32_t id : view.TextIds) {
                // Counted once per language, so the same id adds 2 to the result when there are
                // two languages.
                ++checked;
                if (localization->HasText(id)) continue;
                Fault({"the view \"", name, "\" reads text ", std::to_string(id), ", which the ", tables,
                       "text table does not have"});
            }
            for (int32_t id : view.SpriteIds) {
                ++checked;
                if (!localization->HasSprite(id)) {
                    Fault({"the view \"", name, "\" reads sprite ", std::to_string(id), ", which the ",
                           tables, "sprite table does not have"});
                    // Without an entry in the table there is no path whose image could be checked.
                    continue;
                }
                const std::string& path = localization->GetSpritePath(id);
                if (!Engine::Resources::Exists<Engine::Sprite>(path))
                    Fault({"the view \"", name, "\" reads sprite ", std::to_string(id), ", whose image ",
                           path, " is missing"});
            }
        }
    }
    // Undoes the switching with the same two calls. An early return from the loop above would skip
    // this and leave the game in the language checked last.
    localization->SelectLanguage(shown);
    localization->Initialize();
    return checked;
}

int Effects() {
    // The effects the game spawns by name through the level pool.
    const std::string_view spawned[] = {GameLogic::Skill::Skill_Magnet::EffectName};
    for (std::string_view name : spawned) {
        std::string path(GameLogic::Const::Path::Effect);
        // The path is a pattern, and 3 is the length of "{0}", so "X/{0}" with the name "Y"
        // becomes "X/Y". The pattern must contain "{0}", or replace would get npos as its position
        // and throw.
        path.replace(path.find("{0}"), 3, name);
        if (!Engine::Resources::Exists<Engine::TemplateAsset>(path))
            Fault({"the game spawns the effect \"", name, "\", which has no template ", path});
    }
    return static_cast<int>(std::size(spawned));
}

}  // namespace Gobble::ValidateViews
