// Component server entry points of the shared library (filled in with the class table).
#include <cstdint>

extern "C" {
int32_t DllCanUnloadNow() { return 1; }
}
