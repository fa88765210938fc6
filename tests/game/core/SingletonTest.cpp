// Plain managers own engine objects (the UI manager's cached views). Their teardown must release
// those objects while the engine's object table still exists: through Singletons::DestroyAll, and
// at process exit when nothing called it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace {

struct Token : Engine::Object {};

struct ViewCache : Singleton<ViewCache> {
    std::unique_ptr<Token> View = std::make_unique<Token>();
};

int g_askedDuringTeardown = 0;

struct Helper : Singleton<Helper> {
    std::unique_ptr<Token> View = std::make_unique<Token>();
};

// Asks for another manager from its destructor, as a manager that unhooks from another does.
struct Leaver : Singleton<Leaver> {
    ~Leaver() override {
        Helper::Instance();
        ++g_askedDuringTeardown;
    }
};

TEST(Singleton, DestroyAllReleasesTheObjectsOfEveryManagerAndStartsAfresh) {
    Singletons::DestroyAll();
    const size_t before = Engine::ObjectSlots::LiveCount();
    Engine::Handle<Token> view(ViewCache::Instance().View.get());
    Leaver::Instance();
    EXPECT_EQ(Engine::ObjectSlots::LiveCount(), before + 1);
    EXPECT_EQ(&ViewCache::Instance(), &ViewCache::Instance());

    Singletons::DestroyAll();
    EXPECT_EQ(g_askedDuringTeardown, 1);
    EXPECT_EQ(Singletons::Count(), 0u) << "a manager made during teardown goes too";
    EXPECT_EQ(Engine::ObjectSlots::LiveCount(), before);
    EXPECT_FALSE(view.IsAlive());
    EXPECT_NE(ViewCache::Instance().View, nullptr) << "the next access makes a fresh manager";
    Singletons::DestroyAll();
}

// A fresh process whose first act is to make a manager holding an object, then exits without any
// teardown: the object is released before the object table goes (a sanitized build reports a
// write into freed memory otherwise; a plain one may crash at exit).
TEST(SingletonDeathTest, ManagersLeftAtExitGoBeforeTheObjectTable) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ViewCache::Instance();
            Leaver::Instance();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
