/*
 * Keeps the module instance and the settings pointer in file-level variables behind accessors;
 * Context asserts that the pointer has been set.
 */
#include "Application.h"

#include <cassert>

namespace app {

namespace {
HINSTANCE instance = nullptr;
SetupContext* context = nullptr;
}  // namespace

HINSTANCE Instance() { return instance; }
void SetInstance(HINSTANCE value) { instance = value; }

SetupContext& Context() {
    assert(context);
    return *context;
}
bool HasContext() { return context != nullptr; }
void SetContext(SetupContext* value) { context = value; }

}  // namespace app
