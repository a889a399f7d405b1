// The registry store's editor, in the manner of the Windows "reg" command: query, add and delete keys and values.
//   nudo-reg query  KEY [/v NAME | /ve] [/s]
//   nudo-reg add    KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/f]
//   nudo-reg delete KEY [/v NAME | /ve | /va] [/f]
// KEY starts with its hive: HKLM, HKCU, HKCR or the long names. TYPE is REG_SZ (the default), REG_DWORD (decimal
// or 0x hex) or REG_BINARY (hex digits). Without /f a change that replaces or deletes something asks first.
#include "platform/base/Cp1252.h"
#include "platform/registry/Registry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

namespace {

// Filled by parse() and completed by main(), which turns data given without a value name into the
// default value; the commands only read it.
struct Args {
    QString command;
    QString keyText;
    HKEY hive = 0;
    QString path;
    std::optional<QString> value; // /v NAME, or the default value for /ve
    bool allValues = false;       // /va
    bool recurse = false;         // /s
    bool force = false;           // /f
    QString type = QStringLiteral("REG_SZ");
    // Left empty without /d, and add then encodes an empty text: an empty REG_SZ, 0 for REG_DWORD,
    // or no bytes for REG_BINARY.
    std::optional<QString> data;
};

// Writes to standard error and returns exit status 1, which the commands pass straight back
// through main.
int fail(const char* message)
{
    std::fprintf(stderr, "ERROR: %s\n", message);
    return 1;
}

// Shown when parsing fails or the command is unknown; main then exits with 2.
void usage()
{
    std::fprintf(stderr, "usage: nudo-reg query  KEY [/v NAME | /ve] [/s]\n"
                         "       nudo-reg add    KEY [/v NAME | /ve] [/t REG_SZ|REG_DWORD|REG_BINARY] [/d DATA] [/f]\n"
                         "       nudo-reg delete KEY [/v NAME | /ve | /va] [/f]\n"
                         "KEY: HKLM\\..., HKCU\\... or HKCR\\... ; the store is $NUDO_REGISTRY_DIR or "
                         "~/.config/nudo/registry\n");
}

struct HiveName {
    const char* shortName;
    const char* longName;
    HKEY hive;
};
// Used both ways: splitKey accepts either name regardless of case, and hiveName prints the long
// one.
constexpr HiveName Hives[] = {{"HKLM", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                              {"HKCU", "HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                              {"HKCR", "HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT}};

const char* hiveName(HKEY hive)
{
    for (const HiveName& h : Hives)
        if (h.hive == hive)
            return h.longName;
    return "?";
}

// Splits at the first backslash: "hkcu\Software\X" gives HKEY_CURRENT_USER and "Software\X", while
// a bare "HKLM" gives an empty path, which opens the hive itself; a head that names no hive fails.
bool splitKey(const QString& text, HKEY& hive, QString& path)
{
    const qsizetype slash = text.indexOf(QLatin1Char('\\'));
    const QString head = slash < 0 ? text : text.left(slash);
    for (const HiveName& h : Hives) {
        if (head.compare(QLatin1String(h.shortName), Qt::CaseInsensitive) == 0 ||
            head.compare(QLatin1String(h.longName), Qt::CaseInsensitive) == 0) {
            hive = h.hive;
            path = slash < 0 ? QString() : text.mid(slash + 1);
            return true;
        }
    }
    return false;
}

// Switches are taken with "/" or "-", in any case.
bool isSwitch(const QString& arg, const char* name)
{
    // The size check keeps a lone "/" or "-" from matching; "/V", "-v" and "/v" all match "v", but
    // "/vx" does not.
    return arg.size() >= 2 && (arg[0] == QLatin1Char('/') || arg[0] == QLatin1Char('-')) &&
           arg.mid(1).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Reads the command, then the key, then switches in any order; a later /v, /ve, /t or /d overrides
// an earlier one. An unknown word, or a switch that needs an argument but comes last, fails the
// whole parse: "add HKCU\A /v" fails because nothing follows /v.
bool parse(const QStringList& list, Args& a)
{
    if (list.size() < 2)
        return false;
    // Lower-cased so that "QUERY" works; an unknown command is caught in main, not here.
    a.command = list[0].toLower();
    a.keyText = list[1];
    if (!splitKey(a.keyText, a.hive, a.path))
        return false;
    for (qsizetype i = 2; i < list.size(); ++i) {
        const QString& arg = list[i];
        const bool hasNext = i + 1 < list.size();
        if (isSwitch(arg, "v") && hasNext)
            a.value = list[++i];
        else if (isSwitch(arg, "ve"))
            a.value = QString();
        else if (isSwitch(arg, "va"))
            a.allValues = true;
        else if (isSwitch(arg, "s"))
            a.recurse = true;
        else if (isSwitch(arg, "f"))
            a.force = true;
        else if (isSwitch(arg, "t") && hasNext)
            a.type = list[++i].toUpper();
        else if (isSwitch(arg, "d") && hasNext)
            a.data = list[++i];
        else
            return false;
    }
    return true;
}

QString typeName(int32_t type)
{
    switch (type) {
    case REG_SZ: return QStringLiteral("REG_SZ");
    case REG_DWORD: return QStringLiteral("REG_DWORD");
    case REG_BINARY: return QStringLiteral("REG_BINARY");
    case REG_NONE: return QStringLiteral("REG_NONE");
    // Any other code prints as REG_ followed by the number: type 7 prints "REG_7".
    default: return QStringLiteral("REG_%1").arg(type);
    }
}

// REG_SZ stops at the first NUL. A REG_DWORD of exactly 4 bytes is read in the machine's byte
// order, so on a little-endian machine the bytes 2A 00 00 00 print as 0x2a. Everything else,
// including a REG_DWORD of another size, prints as upper-case hex bytes.
QString dataText(int32_t type, const QByteArray& data)
{
    if (type == REG_SZ)
        return Cp1252::decodeToNul(data);
    if (type == REG_DWORD && data.size() == 4) {
        uint32_t v = 0;
        std::memcpy(&v, data.constData(), 4);
        return QStringLiteral("0x%1").arg(v, 0, 16);
    }
    return QString::fromLatin1(data.toHex().toUpper());
}

// Returns false for an unknown type or bad text and leaves code and data untouched. REG_SZ refuses
// any character Cp1252 cannot encode. REG_DWORD takes decimal or 0x hex up to 0xFFFFFFFF, so
// "0x10" gives 16. REG_BINARY needs an even count of hex digits.
bool encodeData(const QString& type, const QString& text, int32_t& code, QByteArray& data)
{
    if (type == QLatin1String("REG_SZ")) {
        for (QChar c : text)
            if (!Cp1252::canEncode(c))
                return false;
        code = REG_SZ;
        data = Cp1252::encodeWithNul(text);
        return true;
    }
    if (type == QLatin1String("REG_DWORD")) {
        bool ok = false;
        const QString t = text.isEmpty() ? QStringLiteral("0") : text;
        const qulonglong v = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toULongLong(&ok, 16)
                                                                                     : t.toULongLong(&ok, 10);
        if (!ok || v > 0xFFFFFFFFull)
            return false;
        const uint32_t v32 = static_cast<uint32_t>(v);
        code = REG_DWORD;
        // Stored in the machine's byte order, which dataText reads back the same way.
        data = QByteArray(reinterpret_cast<const char*>(&v32), 4);
        return true;
    }
    if (type == QLatin1String("REG_BINARY")) {
        const QByteArray hex = text.toLatin1();
        // QByteArray::fromHex skips characters that are not hex digits, so text containing any of
        // them re-encodes differently and is refused; the comparison ignores case, so "ab" and
        // "AB" both pass.
        if (hex.size() % 2 != 0 || QByteArray::fromHex(hex).toHex().compare(hex, Qt::CaseInsensitive) != 0)
            return false;
        code = REG_BINARY;
        data = QByteArray::fromHex(hex);
        return true;
    }
    return false;
}

// Only an answer starting with y or Y counts as yes. An empty line, or end of input where getline
// fails, counts as no, so without /f nothing is changed when no answer can be read.
bool confirm(const QString& question)
{
    std::printf("%s (Yes/No)? ", qPrintable(question));
    // Flushed because the question has no newline and the program then blocks reading standard
    // input.
    std::fflush(stdout);
    std::string answer;
    if (!std::getline(std::cin, answer))
        answer.clear();
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

QString fullName(const Args& a, const QString& path)
{
    // An empty path gives just the hive's long name.
    return QString::fromLatin1(hiveName(a.hive)) + (path.isEmpty() ? QString() : QLatin1Char('\\') + path);
}

void printValue(const QString& name, int32_t type, const QByteArray& data)
{
    std::printf("    %s    %s    %s\n", qPrintable(name.isEmpty() ? QStringLiteral("(Default)") : name),
                qPrintable(typeName(type)), qPrintable(dataText(type, data)));
}

// Prints the key's values and subkeys (with /s each subkey's contents too).
void listKey(const Args& a, const QString& path)
{
    HKEY key = 0;
    // A key that cannot be opened, for example one gone before the recursion reaches it, prints
    // nothing.
    if (Registry::OpenKey(a.hive, path, key) != ERROR_SUCCESS)
        return;
    std::printf("\n%s\n", qPrintable(fullName(a, path)));
    QString name;
    for (int32_t i = 0; Registry::EnumValue(key, i, name) == ERROR_SUCCESS; ++i) {
        int32_t type = 0;
        QByteArray data;
        // A name that was enumerated but cannot be queried is left out of the listing.
        if (Registry::QueryValue(key, name, &type, &data) == ERROR_SUCCESS)
            printValue(name, type, data);
    }
    // Full subkey paths are collected before CloseKey, so the recursion opens each subkey again by
    // its path from the hive.
    QStringList subkeys;
    for (int32_t i = 0; Registry::EnumKey(key, i, name) == ERROR_SUCCESS; ++i)
        subkeys << (path.isEmpty() ? name : path + QLatin1Char('\\') + name);
    Registry::CloseKey(key);
    // With /s each subkey gets its own heading and contents; without it, only the subkeys' full
    // names follow the values.
    if (a.recurse) {
        for (const QString& sub : subkeys)
            listKey(a, sub);
    } else {
        if (!subkeys.isEmpty())
            std::printf("\n");
        for (const QString& sub : subkeys)
            std::printf("%s\n", qPrintable(fullName(a, sub)));
    }
}

// Opens the key first, so a missing key and a missing value fail with the same message. With /v or
// /ve only that value prints; otherwise listKey opens the key again and prints all of it.
int query(const Args& a)
{
    HKEY key = 0;
    if (Registry::OpenKey(a.hive, a.path, key) != ERROR_SUCCESS)
        return fail("The system was unable to find the specified registry key or value.");
    if (a.value) {
        int32_t type = 0;
        QByteArray data;
        const int32_t rc = Registry::QueryValue(key, *a.value, &type, &data);
        Registry::CloseKey(key);
        if (rc != ERROR_SUCCESS)
            return fail("The system was unable to find the specified registry key or value.");
        std::printf("\n%s\n", qPrintable(fullName(a, a.path)));
        printValue(*a.value, type, data);
        return 0;
    }
    Registry::CloseKey(key);
    listKey(a, a.path);
    return 0;
}

// Encodes the data before touching the store, so bad input changes nothing. CreateKey makes the
// key and its parents even when no value is named. An existing value is replaced only with /f or a
// yes answer.
int add(const Args& a)
{
    int32_t type = REG_SZ;
    QByteArray data;
    // Without a value name no data is encoded, and only the key is created.
    if (a.value && !encodeData(a.type, a.data.value_or(QString()), type, data))
        return fail("Invalid type or data.");
    HKEY key = 0;
    int32_t rc = Registry::CreateKey(a.hive, a.path, key);
    if (rc == ERROR_SUCCESS && a.value) {
        if (!a.force && Registry::QueryValue(key, *a.value, nullptr, nullptr) == ERROR_SUCCESS &&
            !confirm(QStringLiteral("Value %1 exists, overwrite").arg(a.value->isEmpty() ? QStringLiteral("(Default)")
                                                                                          : *a.value))) {
            Registry::CloseKey(key);
            std::printf("The operation was canceled by the user.\n");
            return 0;
        }
        rc = Registry::SetValue(key, *a.value, type, data);
    }
    // key stays 0 when CreateKey fails, so only an opened handle is closed.
    if (key)
        Registry::CloseKey(key);
    if (rc != ERROR_SUCCESS)
        return fail(rc == ERROR_ACCESS_DENIED ? "Access is denied." : "The store could not be changed.");
    std::printf("The operation completed successfully.\n");
    return 0;
}

// Handles three cases: one value (/v or /ve), all of a key's values (/va), or the key and its
// subtree through deleteTree. A missing key or named value fails before any question is asked.
int remove(const Args& a)
{
    HKEY key = 0;
    if (Registry::OpenKey(a.hive, a.path, key) != ERROR_SUCCESS)
        return fail("The system was unable to find the specified registry key or value.");
    int32_t rc = ERROR_SUCCESS;
    if (a.value || a.allValues) {
        QStringList names;
        if (a.allValues) {
            QString name;
            // The names are gathered before deleting, because EnumValue counts by position and
            // each deletion shifts the values after it.
            for (int32_t i = 0; Registry::EnumValue(key, i, name) == ERROR_SUCCESS; ++i)
                names << name;
        } else {
            names << *a.value;
        }
        // A named value must exist even when /va is also given and every value is deleted.
        if (a.value && Registry::QueryValue(key, *a.value, nullptr, nullptr) != ERROR_SUCCESS) {
            Registry::CloseKey(key);
            return fail("The system was unable to find the specified registry key or value.");
        }
        const QString question = a.allValues ? QStringLiteral("Delete all values under the registry key %1")
                                                   .arg(fullName(a, a.path))
                                             : QStringLiteral("Delete the registry value %1").arg(*a.value);
        if (!a.force && !confirm(question)) {
            Registry::CloseKey(key);
            std::printf("The operation was canceled by the user.\n");
            return 0;
        }
        // Stops at the first failure; values that were already deleted stay deleted.
        for (const QString& name : names)
            if (rc == ERROR_SUCCESS)
                rc = Registry::DeleteValue(key, name);
        Registry::CloseKey(key);
    } else {
        // Closed first because deleteTree takes the hive and path, not this handle.
        Registry::CloseKey(key);
        if (a.path.isEmpty())
            return fail("A whole hive cannot be deleted.");
        if (!a.force && !confirm(QStringLiteral("Permanently delete the registry key %1").arg(fullName(a, a.path)))) {
            std::printf("The operation was canceled by the user.\n");
            return 0;
        }
        // deleteTree reports only success or failure, so any failure gets the general message.
        rc = Registry::deleteTree(a.hive, a.path) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    }
    if (rc != ERROR_SUCCESS)
        return fail("The store could not be changed.");
    std::printf("The operation completed successfully.\n");
    return 0;
}

} // namespace

// Decodes arguments with the locale's 8-bit encoding. Exits with 0 on success or when the user
// declines, 1 when an operation fails, and 2 on bad usage.
int main(int argc, char** argv)
{
    QStringList list;
    for (int i = 1; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    Args a;
    const bool parsed = parse(list, a);
    // Data without a value name is the key's default value, as reg takes it.
    if (parsed && !a.value && a.data)
        a.value = QString();
    if (!parsed) {
        usage();
        return 2;
    }
    if (a.command == QLatin1String("query"))
        return query(a);
    if (a.command == QLatin1String("add"))
        return add(a);
    if (a.command == QLatin1String("delete"))
        return remove(a);
    usage();
    return 2;
}
