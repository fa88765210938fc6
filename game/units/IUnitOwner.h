#pragma once
// What a spawned enemy knows of the spawner that made it: the spawner takes the enemy back into
// its pool when it dies. A spawner that is also an engine object is reached through a weak handle,
// so an enemy whose spawner was destroyed with its level never calls it.

namespace GameLogic {

namespace Units {
class Enemy;
}

class IUnitOwner {
public:
    // Takes a dead unit back when this owner made it; otherwise does nothing.
    virtual void RecycleUnit(Units::Enemy* enemy) = 0;

protected:
    IUnitOwner() = default;
    ~IUnitOwner() = default;
    IUnitOwner(const IUnitOwner&) = default;
    IUnitOwner& operator=(const IUnitOwner&) = default;
};

}  // namespace GameLogic
