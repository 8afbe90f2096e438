#include "WindowThreadCom.h"

#include <objbase.h>

namespace windowcom {
namespace {

// One window thread per process: no lock.
bool started = false;

}  // namespace

bool Need() {
    if (!started) started = SUCCEEDED(CoInitialize(nullptr));
    return started;
}

Run::~Run() {
    if (started) CoUninitialize();
    started = false;
}

}  // namespace windowcom
