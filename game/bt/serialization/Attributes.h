#pragma once
// Designer labels that the tree editor shows; not used at run time. They sit in the type
// registry as class (and field) attributes under these keys.

#include <string>

namespace BT {

// Help text, on node classes and on designer fields.
struct DescriptionAttribute {
    static constexpr const char* Key = "Description";
    std::string Description;
};

// The item name of a concrete node class in the editor's node menu.
struct MenuItemNameAttribute {
    static constexpr const char* Key = "MenuItemName";
    std::string Name;
};

// The title of a menu group, on the abstract base classes.
struct MenuTitleAttribute {
    static constexpr const char* Key = "MenuTitle";
    std::string Title;
};

}  // namespace BT
