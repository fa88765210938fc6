#pragma once
// Base of the managers that are plain objects. The instance is made with T's default constructor
// on first access; Initialize is never called on creation, the start-up order decides when each
// manager sets itself up.
//
// Instances are owned by one registry, not by statics of their own: managers hold engine objects
// (the UI manager's views), which must release their handle slots while the engine's object table
// still exists. The program tears them down with Singletons::DestroyAll() before it clears the
// engine; whatever is left at exit goes, newest first, before the object table does.

#include <cstddef>
#include <memory>

class SingletonBase {
public:
    virtual ~SingletonBase() = default;
    SingletonBase(const SingletonBase&) = delete;
    SingletonBase& operator=(const SingletonBase&) = delete;

protected:
    SingletonBase() = default;
};

class Singletons {
public:
    // Destroys every instance, newest first. An instance asked for while that runs is made
    // afresh and destroyed too; the next Instance() after it starts a fresh one.
    static void DestroyAll();
    // Instances alive now.
    static size_t Count();

private:
    template <class T>
    friend class Singleton;
    static void Adopt(std::unique_ptr<SingletonBase> instance);
};

template <class T>
class Singleton : public SingletonBase {
public:
    ~Singleton() override { instance = nullptr; }

    static T& Instance() {
        if (!instance) {
            auto made = std::make_unique<T>();
            instance = made.get();
            Singletons::Adopt(std::move(made));
        }
        return *instance;
    }

    virtual void Initialize() {}

protected:
    Singleton() = default;

private:
    // Not owning: the registry owns it and clears this when it goes.
    static inline T* instance = nullptr;
};
