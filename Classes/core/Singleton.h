// The template through which every manager is reached: one instance per class, constructed on the
// first getInstance(), whose onCreate() runs once right after construction.
#pragma once

template <class T>
class Singleton
{
public:
    virtual ~Singleton() = default;
    virtual void onCreate() {}

    static T* getInstance()
    {
        static T instance;  // thread-safe construction
        static bool firstRun = true;
        if (firstRun) {
            // onCreate runs before the flag clears, so it must not reach getInstance of its own class.
            instance.onCreate();
            firstRun = false;
        }
        return &instance;
    }

protected:
    Singleton() = default;
};
