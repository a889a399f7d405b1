#pragma once

#include <QString>

// The shared library's registration in the registry store, as an installer makes it. The build registers the
// library only in the store it runs with; a tool started with another store (a new user, another
// NUDO_REGISTRY_DIR) registers the library that lies beside the program and goes on.
class ComponentRegistration {
public:
    static constexpr const char* LibraryFile = "libTrelmo.so";

    // True when every class of the shared library is registered to a library file that exists.
    static bool isRegistered();
    // Registers the library in programFolder unless isRegistered(); true when the classes are registered after.
    // A failure is logged; the tool then reports the classes it cannot create where it needs them.
    static bool ensureRegistered(const QString& programFolder);
};
