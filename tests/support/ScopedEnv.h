#pragma once

#include <QByteArray>
#include <optional>

// Sets or unsets one environment variable for the life of the object and puts the old value back afterwards.
class ScopedEnv {
public:
    // value nullopt unsets the variable.
    ScopedEnv(const char* name, std::optional<QByteArray> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    QByteArray name_;
    std::optional<QByteArray> old_;
};
