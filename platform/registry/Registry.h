#pragma once

#include "platform/registry/RegistryOverlay.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

// The settings store that stands in for the Windows registry: three hives kept in files below one folder,
// keys and value names compared without regard to case, string, 32-bit and binary values. Key handles are
// 32-bit integers as the programs pass them; calls answer the registry's result codes.
// The folder is, in order: setRoot(), $NUDO_REGISTRY_DIR, $XDG_CONFIG_HOME/nudo/registry, ~/.config/nudo/registry.
// Every change is written to a temporary file and renamed over the hive's file, under a lock, so two programs
// sharing the store do not lose each other's changes; the file keeps its owner, group and mode. A hive file that
// exists but cannot be read reads as empty and refuses every change (its settings are never written over); a
// change without the lock fails. Lines of a hive that cannot be read are dropped, and before the first rewrite the
// file as it was is kept beside it as "<hive>.reg.damaged".
using HKEY = int32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = static_cast<HKEY>(0x80000000u);
inline constexpr HKEY HKEY_CURRENT_USER = static_cast<HKEY>(0x80000001u);
inline constexpr HKEY HKEY_LOCAL_MACHINE = static_cast<HKEY>(0x80000002u);

inline constexpr int32_t REG_NONE = 0;
inline constexpr int32_t REG_SZ = 1;
inline constexpr int32_t REG_BINARY = 3;
inline constexpr int32_t REG_DWORD = 4;

inline constexpr int32_t ERROR_SUCCESS = 0;
inline constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr int32_t ERROR_ACCESS_DENIED = 5;
inline constexpr int32_t ERROR_INVALID_HANDLE = 6;
inline constexpr int32_t ERROR_WRITE_FAULT = 29;
inline constexpr int32_t ERROR_READ_FAULT = 30;
inline constexpr int32_t ERROR_LOCK_VIOLATION = 33;
inline constexpr int32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr int32_t ERROR_NO_MORE_ITEMS = 259;
inline constexpr int32_t ERROR_KEY_DELETED = 1018;

class Registry {
public:
    // Opens an existing key below an open key or hive; an empty subKey opens the key itself again.
    static int32_t OpenKey(HKEY key, const QString& subKey, HKEY& result);
    // Opens the key, creating it and its missing parents.
    static int32_t CreateKey(HKEY key, const QString& subKey, HKEY& result);
    static int32_t CloseKey(HKEY key);
    // Subkeys in name order, values in the order they were first set; ERROR_NO_MORE_ITEMS past the end.
    static int32_t EnumKey(HKEY key, int32_t index, QString& name);
    static int32_t EnumValue(HKEY key, int32_t index, QString& name);
    // type and data may be null to ask only for what is not null.
    static int32_t QueryValue(HKEY key, const QString& valueName, int32_t* type, QByteArray* data);
    static int32_t SetValue(HKEY key, const QString& valueName, int32_t type, const QByteArray& data);
    static int32_t DeleteValue(HKEY key, const QString& valueName);
    // Deletes a key that has no subkeys (ERROR_ACCESS_DENIED otherwise).
    static int32_t DeleteKey(HKEY key, const QString& subKey);

    // Text values are stored as 8-bit text with a terminating NUL; readers stop at the first NUL.
    static QString readString(HKEY root, const QString& path, const QString& valueName);
    static bool writeString(HKEY root, const QString& path, const QString& valueName, const QString& value);
    static bool deleteTree(HKEY root, const QString& path);

    // A hive file's text as a tree; damaged (if given) tells whether lines were dropped. The format:
    // "NudoRegistry 1", then per key a line "[path]" (names percent-encoded, joined by "\\") followed by its
    // values "name=type:hex bytes".
    static RegistryNode parseHive(const QByteArray& text, bool* damaged = nullptr);

    static void setRoot(const QString& folder);
    static QString root();

    // Shows overlay's tree, read-only, at path below hive (path's parents appear as keys too).
    static void mount(HKEY hive, const QString& path, std::shared_ptr<RegistryOverlay> overlay);
    static void unmount(HKEY hive, const QString& path);
};
