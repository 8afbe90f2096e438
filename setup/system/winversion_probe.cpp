// Reports the version WindowsVersion::Read() sees as the exit status
// (platform << 16 | major << 8 | minor), so that a test can run it under a
// per-program version override of Wine's; 255 when the read throws.
#include "Exceptions.h"
#include "WindowsVersion.h"

int main() {
    try {
        WindowsVersion v = WindowsVersion::Read();
        return static_cast<int>(v.platform << 16 | v.major << 8 | v.minor);
    } catch (const WinException&) {
        return 255;
    }
}
