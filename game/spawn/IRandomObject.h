#pragma once

namespace Extend::RandomTool {

// Something that can be picked by weight.
class IRandomObject {
public:
    virtual ~IRandomObject() = default;
    virtual void SetWeight(int weight) = 0;
    virtual int Weight() const = 0;
};

}  // namespace Extend::RandomTool
