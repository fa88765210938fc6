#pragma once
// Pools scene objects made from one template. Idle copies wait under one shared inactive
// container ("/GameObjPool/Container", kept across scene loads), so they neither draw, collide
// nor run per-frame logic, whatever their own active flag.

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Serialization.h"

namespace Extend::Pool {

class GameObjPool {
public:
    // From a scene object. Unless isExistObj, a copy of `temp` made under the container is used
    // as the template (the original stays untouched). Unless alwaysKeepTemplete, the template
    // itself becomes the first idle object.
    static std::unique_ptr<GameObjPool> CreateFromTemplete(Engine::SceneObject* temp, int maxCount = 0,
                                                           bool isExistObj = false,
                                                           bool alwaysKeepTemplete = false);
    // From a loaded template asset, which is never handed out itself.
    static std::unique_ptr<GameObjPool> CreateFromResourceObj(std::shared_ptr<Engine::TemplateAsset> temp,
                                                              int maxCount = 0);

    // An idle object (or a new copy when none is left and createIfEmpty), detached from the
    // container as a root object; nullptr when none could be had.
    Engine::SceneObject* Spawn(bool createIfEmpty = true);
    // Takes an object back; false for nullptr.
    bool Recycle(Engine::SceneObject* obj);
    // Makes copies until at least `count` objects are idle (the size limit does not change).
    void Reserve(int count);
    // Destroys the idle objects.
    void CleanPool();

    // Calls f(SceneObject&) for every idle object, so an owner can prepare its copies.
    template <class F>
    void ForEachIdle(F&& f) const {
        for (const Engine::Handle<Engine::SceneObject>& h : mPool)
            if (Engine::SceneObject* o = h.Get()) f(*o);
    }

    int MaxCount() const { return mMaxCount; }
    size_t IdleCount() const { return mPool.size(); }
    static Engine::Transform& PoolContainer();

private:
    void MakeRoomForOneMore();
    GameObjPool() = default;
    Engine::SceneObject* MakeCopy();
    void Fill();

    std::vector<Engine::Handle<Engine::SceneObject>> mPool;
    int mMaxCount = 0;
    size_t mMade = 0;  // objects pooled: the copies made and a template kept among them
    Engine::Handle<Engine::SceneObject> mTempleteObj;
    // The object the template was copied from; new copies come from it once the template itself
    // (handed out as the first idle object) has been destroyed.
    Engine::Handle<Engine::SceneObject> mSourceObj;
    std::shared_ptr<Engine::TemplateAsset> mTempleteAsset;
};

}  // namespace Extend::Pool
