/*
 * Checks that the Doc and CStringBuilder classes each have a registry server entry naming an
 * existing file. When either lacks one, it registers the library found beside the program through
 * the COM server, then checks again.
 */
#include "modeltool/common/ComponentRegistration.h"

#include "Trelmo/CStringBuilder.h"
#include "Trelmo/Doc.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComServer.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFileInfo>

bool ComponentRegistration::isRegistered()
{
    for (const QUuid& id : {Doc::classId(), CStringBuilder::classId()}) {
        const QString library = Registry::readString(HKEY_CLASSES_ROOT, ComServer::serverKey(id), QString());
        // A missing key reads as empty text (the default passed in), so it counts as unregistered
        // just like a path that is not a file.
        if (library.isEmpty() || !QFileInfo(library).isFile())
            return false;
    }
    return true;
}

bool ComponentRegistration::ensureRegistered(const QString& programFolder)
{
    if (isRegistered())
        return true;
    const QString library = QDir(programFolder).filePath(QLatin1String(LibraryFile));
    if (!QFileInfo(library).isFile()) {
        qWarning("%s is not registered and %s is missing", LibraryFile, qPrintable(library));
        return false;
    }
    QString error;
    if (ComServer::registerServer(library, false, &error) != ComResult::Ok) {
        qWarning("cannot register %s: %s", qPrintable(library), qPrintable(error));
        return false;
    }
    // A successful registration call is not taken as proof: both classes must now resolve to an
    // existing file.
    return isRegistered();
}
