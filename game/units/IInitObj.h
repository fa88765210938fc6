#pragma once
// Something set up for one level and torn down after it.

namespace GameLogic {

class IInitObj {
public:
    virtual ~IInitObj() = default;
    virtual void Init() = 0;
    virtual void UnInit() = 0;
};

}  // namespace GameLogic
