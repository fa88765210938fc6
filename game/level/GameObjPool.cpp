/*
 * Keeps ready copies of one source, a scene object or a template asset, under a container shared
 * by the pools. The factories fill a pool up to its count, Spawn takes the last entry out and
 * detaches it, and Recycle parks it again. New copies come from MakeCopy, which also grows the
 * reserved room so that a later return finds its place ready. Objects that are out are not
 * tracked, so they come back only through Recycle.
 */
#include "game/level/GameObjPool.h"

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/core/MDebug.h"

namespace Extend::Pool {
using Engine::SceneObject;
using Engine::Transform;

Transform& GameObjPool::PoolContainer() {
    static Engine::Handle<Transform> container;
    // The handle outlives the container it points to, so it is checked on each call and the
    // container is found or built again if it has gone.
    if (Transform* t = container.Get(); t && !t->IsDestroyed()) return *t;
    SceneObject* root = SceneObject::Find("/GameObjPool");
    if (!root) root = SceneObject::Create("GameObjPool");
    Transform* c = root->GetTransform().Find("Container");
    if (!c) {
        SceneObject* child = SceneObject::Create("Container", &root->GetTransform());
        // The container is inactive, so what is parked under it stays off although each copy's own
        // flag is on; detaching it in Spawn is enough to bring it to life.
        child->SetActive(false);
        c = &child->GetTransform();
    }
    SceneObject::DontDestroyOnLoad(root);
    container = c;
    return *c;
}

void GameObjPool::MakeRoomForOneMore() {
    // Room in the container and in this pool for every object pooled so far, made with the object
    // rather than when it comes back in play (one that is out at a level change comes back after
    // the next level's copies were made).
    static size_t pooled = 0;  // by every pool
    // If two pools have made 3 and 2 objects, the container has room for 5 children, while each
    // pool reserves only for its own.
    PoolContainer().ReserveChildren(++pooled);
    mPool.reserve(++mMade);
}

SceneObject* GameObjPool::MakeCopy() {
    Transform& parent = PoolContainer();
    SceneObject* copy = nullptr;
    // The template may itself have been handed out and destroyed, so the source object is tried
    // next and the asset last.
    SceneObject* source = mTempleteObj.IsAlive() ? mTempleteObj.Get()
                          : mSourceObj.IsAlive() ? mSourceObj.Get()
                                                 : nullptr;
    if (source)
        copy = Engine::Instantiate(*source, &parent);
    else if (mTempleteAsset)
        copy = Engine::Instantiate(*mTempleteAsset, &parent);
    if (!copy) return nullptr;
    MakeRoomForOneMore();
    copy->SetActive(true);
    // The copy's animators take up their controllers now, while the pool is being filled, rather
    // than on their first frame in play.
    std::vector<Engine::Animator*> animators;
    copy->GetComponentsInChildren(animators, true);
    for (Engine::Animator* animator : animators) animator->Prepare();
    return copy;
}

void GameObjPool::Fill() {
    while (static_cast<int>(mPool.size()) < mMaxCount) {
        SceneObject* copy = MakeCopy();
        // Without a living source the pool would never grow and this loop would not end.
        if (!copy) break;
        mPool.emplace_back(copy);
    }
}

std::unique_ptr<GameObjPool> GameObjPool::CreateFromTemplete(SceneObject* temp, int maxCount, bool isExistObj,
                                                             bool alwaysKeepTemplete) {
    std::unique_ptr<GameObjPool> pool(new GameObjPool());  // NOLINT: private constructor
    pool->mMaxCount = maxCount;
    pool->mSourceObj = temp;
    // An object that is not an existing one is copied first, so the caller's own is not moved into
    // the container.
    if (temp && !isExistObj) temp = Engine::Instantiate(*temp, &PoolContainer());
    pool->mTempleteObj = temp;
    // A template that need not be kept becomes the first entry and counts toward the total: with
    // maxCount 5, Fill then makes 4 copies.
    if (temp && !alwaysKeepTemplete) {
        pool->MakeRoomForOneMore();
        temp->GetTransform().SetParent(&PoolContainer());
        pool->mPool.emplace_back(temp);
    }
    pool->Fill();
    return pool;
}

std::unique_ptr<GameObjPool> GameObjPool::CreateFromResourceObj(std::shared_ptr<Engine::TemplateAsset> temp,
                                                                int maxCount) {
    std::unique_ptr<GameObjPool> pool(new GameObjPool());  // NOLINT: private constructor
    pool->mMaxCount = maxCount;
    pool->mTempleteAsset = std::move(temp);
    pool->Fill();
    return pool;
}

SceneObject* GameObjPool::Spawn(bool createIfEmpty) {
    SceneObject* obj = nullptr;
    if (!mPool.empty()) {
        Engine::Handle<SceneObject> h = mPool.back();
        mPool.pop_back();
        // A parked object may have been destroyed meanwhile; a new copy replaces it if the caller
        // allows one.
        obj = h.IsAlive() ? h.Get() : nullptr;
        if (!obj && createIfEmpty) obj = MakeCopy();
    } else if (createIfEmpty) {
        obj = MakeCopy();
    }
    if (!obj) return nullptr;
    obj->GetTransform().SetParent(nullptr);
    return obj;
}

bool GameObjPool::Recycle(SceneObject* obj) {
    if (!obj) return false;
    // The count is no hard limit: with 5 of 5 parked, a sixth return raises it to 6 and is kept. A
    // count of zero or less is left as it is.
    if (static_cast<int>(mPool.size()) >= mMaxCount && mMaxCount > 0) {
        ++mMaxCount;
        const SceneObject* t = mTempleteObj.Get();
        const std::string name =
            t ? t->Name() : (mTempleteAsset ? mTempleteAsset->ResourcePath() : std::string());
        MDebug_Log("increase " + name + " pool count to :" + std::to_string(mMaxCount));
    }
    obj->GetTransform().SetParent(&PoolContainer());
    obj->GetTransform().SetPosition({-10000.0f, 0.0f, 0.0f});
    mPool.emplace_back(obj);
    return true;
}

void GameObjPool::Reserve(int count) {
    // A negative count would turn into a huge size_t, hence the floor of zero. Only parked objects
    // count: Reserve(5) with 3 parked makes 2, however many are out.
    mPool.reserve(static_cast<size_t>(std::max(count, 0)));
    while (static_cast<int>(mPool.size()) < count) {
        SceneObject* copy = MakeCopy();
        if (!copy) break;
        mPool.emplace_back(copy);
    }
}

void GameObjPool::CleanPool() {
    while (!mPool.empty()) {
        // An entry destroyed elsewhere gives null and is just dropped.
        if (SceneObject* o = mPool.back().Get()) SceneObject::Destroy(o);
        mPool.pop_back();
    }
}

}  // namespace Extend::Pool
