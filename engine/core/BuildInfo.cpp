/*
 * Joins version, compiler, build type and commit into the one line that identifies this build,
 * with a fallback for each value the build does not define.
 */
#include "engine/core/BuildInfo.h"

#ifndef GOBBLE_BUILD_VERSION
#define GOBBLE_BUILD_VERSION "unknown"
#endif
#ifndef GOBBLE_BUILD_TYPE
#define GOBBLE_BUILD_TYPE "unknown"
#endif
#ifndef GOBBLE_BUILD_COMMIT
#define GOBBLE_BUILD_COMMIT ""
#endif

namespace Engine {
namespace {

std::string Compiler() {
#if defined(__clang__)
    // Tested before GCC because clang defines __GNUC__ too.
    return "clang " __clang_version__;
#elif defined(__GNUC__)
    return "gcc " __VERSION__;
#else
    return "unknown compiler";
#endif
}

}  // namespace

const std::string& BuildInfo::Identity() {
    // Built on the first call only; later calls return the same string, and C++ makes that first
    // initialisation thread-safe.
    static const std::string identity = [] {
        std::string s =
            std::string("gobble ") + GOBBLE_BUILD_VERSION + ", " + Compiler() + ", " + GOBBLE_BUILD_TYPE;
        const std::string commit = GOBBLE_BUILD_COMMIT;
        if (!commit.empty()) s += ", commit " + commit;
        // Kept to one plain line: it is written into a JSON header and printed.
        for (char& c : s)
            if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = ' ';
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }();
    return identity;
}

}  // namespace Engine
