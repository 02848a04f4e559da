// A process-wide, replaceable service (audio backend, secure store, plug-ins): the instance in
// use is made by the platform's factory on first use, and tests install their own.
#pragma once

#include <memory>
#include <utility>

namespace eng {

template <class T>
class ServiceSlot
{
public:
    template <class Factory>
    static T* get(Factory make)
    {
        auto& p = holder();
        if (!p) p = make();
        return p.get();
    }
    // Null: the factory makes a new one at the next get.
    static void set(std::shared_ptr<T> service) { holder() = std::move(service); }

private:
    static std::shared_ptr<T>& holder()
    {
        static std::shared_ptr<T> service;
        return service;
    }
};

}  // namespace eng
