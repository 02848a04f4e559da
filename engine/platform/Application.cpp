/*
 * Keeps a pointer to the application object, set by its constructor and cleared by its destructor,
 * for code that has no reference to it.
 */
#include "engine/platform/Application.h"

#include "engine/base/Log.h"

namespace eng {
namespace {

Application* gInstance = nullptr;

}  // namespace

Application::Application()
{
    ENG_ASSERT(gInstance == nullptr, "a second application object");
    gInstance = this;
}

Application::~Application()
{
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::getInstance() { return gInstance; }

}  // namespace eng
