/*
 * Keeps one process-wide ModelParams and an optional folder override in function-local statics.
 * install copies a record in, and current returns a reference to it.
 */
#include "modeltool/common/ModelParams.h"

#include <QCoreApplication>

namespace {
ModelParams& slot()
{
    static ModelParams params;
    return params;
}
QString& folderSlot()
{
    static QString folder;
    return folder;
}
} // namespace

const ModelParams& ModelParams::current() { return slot(); }
void ModelParams::install(const ModelParams& params) { slot() = params; }

QString ModelParams::programFolder()
{
    // An empty override falls back to the executable's folder, so setting "" restores the default.
    if (!folderSlot().isEmpty())
        return folderSlot();
    return QCoreApplication::applicationDirPath();
}

void ModelParams::setProgramFolder(const QString& folder) { folderSlot() = folder; }
