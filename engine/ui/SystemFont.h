#pragma once
// Finds an installed font by its PostScript name ("Quicksand-Medium") through the system's font
// configuration, so a packaged game can use a distribution's font package instead of shipping its
// own copy. Built without the lookup (GOBBLE_SYSTEM_FONTS off, as for the browser build), it finds
// nothing and the content's own copy is the only one.

#include <filesystem>
#include <optional>
#include <string_view>

namespace Engine {

// The file of the installed TrueType/OpenType font with exactly this PostScript name; nothing when
// none is installed, the name is not a plain font name, or the lookup is not built in. Never logs.
std::optional<std::filesystem::path> FindSystemFont(std::string_view postScriptName);

// True when this build can look fonts up among the system's fonts.
bool SystemFontLookupAvailable();

// Turns the lookup off (FindSystemFont finds nothing) or on again, for the whole process: a test
// that needs a font missing everywhere turns it off. On by default.
void SetSystemFontLookupEnabled(bool on);

}  // namespace Engine
