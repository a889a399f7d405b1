/*
 * Maps classes to libraries through the registry store and creates objects from them. Registration
 * writes the class key with its description, the InprocServer32 key with the library and threading
 * model, and, when there is a program identifier, links it and the class both ways. createObject
 * follows that path back: program identifier to class identifier, then to library, then dlopen,
 * DllGetClassObject and CreateInstance. registerServer runs a library's self-registration entry,
 * and modulePath finds the file of a loaded library.
 */
#include "platform/com/ComServer.h"

#include "platform/base/ComError.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/Registry.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <dlfcn.h>

namespace {

QString braced(const QUuid& id)
{
    // QUuid writes lower-case hex, so the text is upper-cased; the same form goes into key names
    // and into a program identifier's CLSID value.
    return id.toString(QUuid::WithBraces).toUpper();
}

QString classKey(const QUuid& classId)
{
    return QStringLiteral("CLSID\\") + braced(classId);
}

ComError cannotCreate(const QString& what, const QString& why)
{
    // Error 429, carrying what, and the standard description followed by why.
    return ComError(429, what, ComError::standardDescription(429) + QStringLiteral(": ") + why);
}

} // namespace

QString ComServer::serverKey(const QUuid& classId)
{
    return classKey(classId) + QStringLiteral("\\InprocServer32");
}

int32_t ComServer::registerClass(const ClassInfo& info, const QString& libraryPath)
{
    const QString key = classKey(info.classId);
    // Stops at the first failed write; keys already written stay, and the answer is SelfRegClass.
    bool ok =
        Registry::writeString(HKEY_CLASSES_ROOT, key, QString(), info.description) &&
        Registry::writeString(HKEY_CLASSES_ROOT, serverKey(info.classId), QString(), libraryPath) &&
        Registry::writeString(HKEY_CLASSES_ROOT, serverKey(info.classId), QStringLiteral("ThreadingModel"),
                              QStringLiteral("Apartment"));
    if (ok && !info.programId.isEmpty()) {
        ok = Registry::writeString(HKEY_CLASSES_ROOT, key + QStringLiteral("\\ProgID"), QString(), info.programId) &&
             Registry::writeString(HKEY_CLASSES_ROOT, info.programId, QString(), info.description) &&
             Registry::writeString(HKEY_CLASSES_ROOT, info.programId + QStringLiteral("\\CLSID"), QString(),
                                   braced(info.classId));
    }
    return ok ? ComResult::Ok : ComResult::SelfRegClass;
}

int32_t ComServer::unregisterClass(const ClassInfo& info)
{
    const QString key = classKey(info.classId);
    // Subkeys go before the class key, and the program identifier's CLSID subkey before its own
    // key. deleteTree results are not checked, so the answer is Ok either way.
    for (const QString& sub : {serverKey(info.classId), key + QStringLiteral("\\ProgID")})
        Registry::deleteTree(HKEY_CLASSES_ROOT, sub);
    Registry::deleteTree(HKEY_CLASSES_ROOT, key);
    if (!info.programId.isEmpty()) {
        Registry::deleteTree(HKEY_CLASSES_ROOT, info.programId + QStringLiteral("\\CLSID"));
        Registry::deleteTree(HKEY_CLASSES_ROOT, info.programId);
    }
    return ComResult::Ok;
}

int32_t ComServer::registerTypeLibrary(const QUuid& libraryId, const QString& version, int32_t locale,
                                       const QString& name, const QString& libraryPath)
{
    const QString key = QStringLiteral("TypeLib\\") + braced(libraryId) + QLatin1Char('\\') + version;
    const bool ok = Registry::writeString(HKEY_CLASSES_ROOT, key, QString(), name) &&
                    Registry::writeString(HKEY_CLASSES_ROOT, key + QStringLiteral("\\%1\\linux64").arg(locale, 0, 16),
                                          QString(), libraryPath);
    return ok ? ComResult::Ok : ComResult::SelfRegClass;
}

int32_t ComServer::unregisterTypeLibrary(const QUuid& libraryId)
{
    // Deepest keys first: a key with subkeys cannot be deleted.
    const QString top = QStringLiteral("TypeLib\\") + braced(libraryId);
    HKEY key = 0;
    // No key for the library means there is nothing to remove, which counts as success.
    if (Registry::OpenKey(HKEY_CLASSES_ROOT, top, key) != ERROR_SUCCESS)
        return ComResult::Ok;
    // Walked breadth-first while it grows: each opened key appends its children, so parents come
    // before their descendants. The reverse walk below then deletes the deepest keys first, e.g.
    // top\1.0\409\linux64 before top\1.0\409.
    QStringList paths{top};
    for (qsizetype i = 0; i < paths.size(); ++i) {
        HKEY k = 0;
        if (Registry::OpenKey(HKEY_CLASSES_ROOT, paths[i], k) != ERROR_SUCCESS)
            continue;
        QString name;
        for (int32_t n = 0; Registry::EnumKey(k, n, name) == ERROR_SUCCESS; ++n)
            paths.append(paths[i] + QLatin1Char('\\') + name);
        Registry::CloseKey(k);
    }
    Registry::CloseKey(key);
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        Registry::deleteTree(HKEY_CLASSES_ROOT, *it);
    return ComResult::Ok;
}

ComPtr<ComObject> ComServer::createObject(const QString& classIdOrProgramId)
{
    QUuid classId;
    // A leading brace marks a class identifier; any other text is looked up as a program
    // identifier's CLSID default value.
    if (classIdOrProgramId.startsWith(QLatin1Char('{'))) {
        classId = QUuid::fromString(classIdOrProgramId);
    } else {
        classId = QUuid::fromString(
            Registry::readString(HKEY_CLASSES_ROOT, classIdOrProgramId + QStringLiteral("\\CLSID"), QString()));
    }
    // Text that does not parse as an identifier gives a null QUuid, which is reported as not
    // registered.
    if (classId.isNull())
        throw cannotCreate(classIdOrProgramId, QStringLiteral("the class is not registered"));

    const QString library = Registry::readString(HKEY_CLASSES_ROOT, serverKey(classId), QString());
    if (library.isEmpty())
        throw cannotCreate(classIdOrProgramId, QStringLiteral("the class is not registered"));
    // Only an absolute path to an existing file goes on, so dlopen below never searches for a bare
    // name.
    if (!QFileInfo(library).isAbsolute() || !QFileInfo::exists(library))
        throw cannotCreate(classIdOrProgramId, QStringLiteral("its library is missing: ") + library);

    // A program that links the library already has it: a second copy from the registered path would keep program-
    // wide state of its own, so the copy loaded under the library's own name serves first. The library stays
    // loaded for the rest of the run, as unused component libraries are never unloaded here.
    void* handle = ::dlopen(QFile::encodeName(QFileInfo(library).fileName()).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        handle = ::dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw cannotCreate(classIdOrProgramId, QString::fromLocal8Bit(::dlerror()));
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(::dlsym(handle, "DllGetClassObject"));
    if (!getClassObject)
        throw cannotCreate(classIdOrProgramId, QStringLiteral("the library is not a component server"));

    void* factoryOut = nullptr;
    const QUuid factoryIid = IClassFactory::interfaceId();
    // The class object must come back Ok and non-null. attach takes over the reference
    // DllGetClassObject gave, so the factory is released when this call returns.
    if (getClassObject(&classId, &factoryIid, &factoryOut) != ComResult::Ok || !factoryOut)
        throw cannotCreate(classIdOrProgramId, QStringLiteral("the library does not offer the class"));
    auto factory = ComPtr<IClassFactory>::attach(static_cast<IClassFactory*>(factoryOut));

    ComObject* object = nullptr;
    // A null interface identifier asks for the object as it is. CreateInstance has already taken
    // the caller's reference, which attach takes over.
    if (factory->CreateInstance(QUuid(), &object) != ComResult::Ok || !object)
        throw cannotCreate(classIdOrProgramId, QStringLiteral("the class object failed to make an instance"));
    return ComPtr<ComObject>::attach(object);
}

int32_t ComServer::registerServer(const QString& libraryPath, bool unregister, QString* error)
{
    const auto failed = [&](const QString& why) {
        if (error)
            *error = why;
        return ComResult::Fail;
    };
    // Made absolute, because dlopen searches its library path for a name that has no slash.
    const QString library = QFileInfo(libraryPath).absoluteFilePath();
    // Stays loaded, as a library whose classes are created is never unloaded here.
    void* handle = ::dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return failed(QString::fromLocal8Bit(::dlerror()));
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto fn = reinterpret_cast<DllRegisterServerFn>(::dlsym(handle, entry));
    if (!fn)
        return failed(library + QStringLiteral(" has no ") + QLatin1String(entry));
    const int32_t rc = fn();
    // rc is returned unchanged; for SelfRegClass the text reads "DllRegisterServer failed
    // (0x80040201)".
    if (rc != ComResult::Ok && error)
        *error = QStringLiteral("%1 failed (0x%2)").arg(QLatin1String(entry)).arg(static_cast<uint32_t>(rc), 8, 16,
                                                                                   QLatin1Char('0'));
    return rc;
}

QString ComServer::modulePath(const void* address)
{
    Dl_info info{};
    // An address in no loaded object, or one whose object has no file name, gives an empty path.
    if (::dladdr(address, &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}
