#pragma once

#include <QString>
#include <memory>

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

// The functions a program takes from one system library, as a table of pointers loaded whole or not at all.
// Table derives from this, names the library of the system (`SystemFile`) and resolves each of its pointers
// (`resolveAll(LoadedLibrary&)`).
template <class Table> class LoadedFunctions {
public:
    // The library of the system, loaded on the first call; nullptr when it cannot be (loadError() says why).
    static const Table* get() { return loaded().table.get(); }
    static QString loadError() { return loaded().error; }
    // A library by file name, with every function of the table; nullptr and the reason in error otherwise.
    static std::unique_ptr<Table> load(const char* fileName, QString* error)
    {
        LoadedLibrary library(fileName);
        auto table = std::make_unique<Table>();
        table->resolveAll(library);
        if (library.valid())
            return table;
        if (error)
            *error = library.error();
        return nullptr;
    }

private:
    struct Loaded {
        std::unique_ptr<Table> table;
        QString error;
    };
    static const Loaded& loaded()
    {
        static const Loaded once = [] {
            Loaded l;
            l.table = load(Table::SystemFile, &l.error);
            return l;
        }();
        return once;
    }
};
