#pragma once

#include <QString>

// A system library loaded when the program first needs it rather than with the program, found as the dynamic
// linker finds the libraries a program names. It stays loaded for the rest of the run: libraries such as the print
// service's keep threads and exit handlers of their own that must not outlive their code.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const char* fileName);
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // False when the library or one of the symbols asked for could not be found; error() says which.
    bool valid() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    // Sets slot to the symbol's address; on failure leaves it empty and makes the library invalid.
    template <class T> void resolve(const char* name, T& slot) { slot = reinterpret_cast<T>(address(name)); }

private:
    void* address(const char* name);

    QString fileName_;
    void* handle_ = nullptr;
    QString error_;
};
