#pragma once
// A spawner of one unit at a time at its own point, spawning only while that point is out of the
// player's sight: outside the distance activation's square around the player's last recorded
// position (|dx| or |dy| beyond the active distance). The very first spawn of a level is not
// checked. Its interval is drawn once per level between Interval and 2 x Interval.

#include <cstdint>

#include "game/spawn/UnitSpawnerBase.h"

namespace GameLogic {

class Spawner_OutSightPoint : public UnitSpawnerBase {
public:
    int32_t Attack = 0;  // given to every spawned enemy
    bool _isFirstTimeSpawn = false;

    // MaxUnitCount = 1, Interval drawn in [Interval, 2 x Interval], then the base Init.
    void Init() override;

protected:
    // Declines (nullptr) while the point is within sight, except for the first call.
    Units::Enemy* SpawnUnit() override;

private:
    // The designer's interval, kept so that the draw of one level does not feed the next one.
    float _designInterval = 0.0f;
    bool _hasDesignInterval = false;
};

}  // namespace GameLogic
