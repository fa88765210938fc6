#pragma once
// What a path spawner offers the enemies it spawns: the points its units swim along, in world
// units. A spawner without a path answers nullptr (or an empty list).

#include <glm/glm.hpp>
#include <vector>

namespace GameLogic {

class IPathProvider {
public:
    virtual const std::vector<glm::vec2>* GetPath() const = 0;

protected:
    IPathProvider() = default;
    ~IPathProvider() = default;
    IPathProvider(const IPathProvider&) = default;
    IPathProvider& operator=(const IPathProvider&) = default;
};

}  // namespace GameLogic
