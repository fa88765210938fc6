#pragma once
// The view class registry: view class name → the registered class that makes its logic objects.
// Filled on first use from the engine's type registry with every class derived from UIBase whose
// direct base is not UIBase itself, so view classes are in it and their binding bases are not.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class TypeInfo;
}
class UIBase;

namespace UIFramework::Internal {

class UIManager_GetUIClass {
public:
    std::map<std::string, const Engine::TypeInfo*, std::less<>> UITypes;

    // Builds the map once; later calls do nothing.
    void Init();
    // A new logic object of the class registered under `name`, or nullptr after the error
    // "Can't find ui type with name :<name>".
    std::unique_ptr<UIBase> GetUIClass(std::string_view name);

private:
    bool _inited = false;
};

}  // namespace UIFramework::Internal
