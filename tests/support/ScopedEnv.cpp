/*
 * Sets or unsets one environment variable for the object's life and restores the old state on
 * destruction.
 */
#include "support/ScopedEnv.h"

#include <QtGlobal>

ScopedEnv::ScopedEnv(const char* name, std::optional<QByteArray> value) : name_(name)
{
    // The old value is kept only when the variable was set, so one that was unset is unset again
    // rather than left empty.
    if (qEnvironmentVariableIsSet(name))
        old_ = qgetenv(name);
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (old_)
        qputenv(name_.constData(), *old_);
    else
        qunsetenv(name_.constData());
}
