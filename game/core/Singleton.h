#pragma once
// Base of the managers that are plain objects. The instance is made with T's default constructor
// on first access and lives for the rest of the run; Initialize is never called on creation, the
// start-up order decides when each manager sets itself up.

#include <memory>

template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static T& Instance() {
        if (!instance) instance = std::make_unique<T>();
        return *instance;
    }

    virtual void Initialize() {}

protected:
    Singleton() = default;

private:
    static inline std::unique_ptr<T> instance;
};
