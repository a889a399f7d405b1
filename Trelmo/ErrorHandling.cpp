#include "Trelmo/ErrorHandling.h"

void RaiseLibraryError(int32_t n, const QString& source)
{
    // Component error base 0x80040000 plus 50000 plus n, in 32 bits as the caller sees it.
    const uint32_t number = 0x8004C350u + static_cast<uint32_t>(n);
    throw ComError(static_cast<int32_t>(number), source, GetLibraryErrorText(n));
}

QString GetLibraryErrorText(int32_t)
{
    return QStringLiteral("An unknown error has occurred!");
}
