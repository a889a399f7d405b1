#pragma once

#include "platform/com/ComObject.h"

#include <QUuid>
#include <cstdint>

// Result codes of the component calls.
namespace ComResult {
inline constexpr int32_t Ok = 0;
inline constexpr int32_t False = 1;
inline constexpr int32_t NoInterface = static_cast<int32_t>(0x80004002u);
inline constexpr int32_t Pointer = static_cast<int32_t>(0x80004003u);
inline constexpr int32_t Fail = static_cast<int32_t>(0x80004005u);
inline constexpr int32_t ClassNotAvailable = static_cast<int32_t>(0x80040111u);
inline constexpr int32_t ClassNotRegistered = static_cast<int32_t>(0x80040154u);
inline constexpr int32_t SelfRegClass = static_cast<int32_t>(0x80040201u);
} // namespace ComResult

// The class object a component server hands out for each creatable class.
class IClassFactory : public ComObject {
public:
    static QUuid interfaceId() { return QUuid(QStringLiteral("{00000001-0000-0000-C000-000000000046}")); }
    // Makes a new object; out receives it with one reference taken for the caller.
    virtual int32_t CreateInstance(const QUuid& iid, ComObject** out) = 0;
    bool supportsInterface(const QUuid& iid) const override { return iid.isNull() || iid == interfaceId(); }
};

template <class T>
class ClassFactory : public IClassFactory {
public:
    int32_t CreateInstance(const QUuid& iid, ComObject** out) override
    {
        if (!out)
            return ComResult::Pointer;
        *out = nullptr;
        T* object = new T();
        if (!iid.isNull() && !object->supportsInterface(iid)) {
            delete object;
            return ComResult::NoInterface;
        }
        object->AddRef();
        *out = object;
        return ComResult::Ok;
    }
};

// The entry points a component library exports (C linkage, looked up by name).
extern "C" {
using DllGetClassObjectFn = int32_t (*)(const QUuid* clsid, const QUuid* iid, void** out);
using DllRegisterServerFn = int32_t (*)();
}
