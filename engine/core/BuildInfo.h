#pragma once
// Which build this program is: recordings carry it, since a replay is only exact on the build
// that recorded it (another compiler or optimisation may round a float differently).

#include <string>

namespace Engine {

class BuildInfo {
public:
    // "gobble 0.1, gcc 12.2.0, RelWithDebInfo, commit 1a2b3c4d5e6f" (the commit when the build
    // was configured inside a checkout).
    static const std::string& Identity();
};

}  // namespace Engine
