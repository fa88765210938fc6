#pragma once
// Hears the three level events the level container fans out: init (level loaded, not yet playing),
// start (play begins) and teardown.

namespace GameLogic {

class ILevelObserver {
public:
    virtual ~ILevelObserver() = default;
    virtual void OnLevelInit() = 0;
    virtual void OnLevelStart() = 0;
    virtual void OnLevelUnInit() = 0;
};

}  // namespace GameLogic
