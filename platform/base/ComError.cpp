/*
 * The constructor stores the number, source and description and builds what() text once.
 * standard() pairs a runtime error number with its usual description, taken from
 * standardDescription().
 */
#include "platform/base/ComError.h"

ComError::ComError(int32_t number, QString source, QString description)
    : number_(number), source_(std::move(source)), description_(std::move(description)),
      what_(QString::number(number_).append(QStringLiteral("   ")).append(description_).toStdString())
{
}

QString ComError::standardDescription(int32_t number)
{
    switch (number) {
    case ErrorNumbers::ApplicationDefined: return QStringLiteral("Application-defined or object-defined error");
    case ErrorNumbers::InvalidProcedureCall: return QStringLiteral("Invalid procedure call or argument");
    case ErrorNumbers::Overflow: return QStringLiteral("Overflow");
    case ErrorNumbers::OutOfMemory: return QStringLiteral("Out of memory");
    case ErrorNumbers::SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case ErrorNumbers::TypeMismatch: return QStringLiteral("Type mismatch");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 75: return QStringLiteral("Path/File access error");
    case ErrorNumbers::PathNotFound: return QStringLiteral("Path not found");
    case ErrorNumbers::ObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
    // 102 answers an empty description rather than the fallback text.
    case 102: return QString();
    case ErrorNumbers::ResourceNotFound: return QStringLiteral("Resource with identifier not found");
    case ErrorNumbers::InvalidPropertyValue: return QStringLiteral("Invalid property value");
    case ErrorNumbers::ReadOnlyProperty: return QStringLiteral("Set not supported (read-only property)");
    case 429: return QStringLiteral("ActiveX component can't create object");
    case ErrorNumbers::NotSupported: return QStringLiteral("Object doesn't support this property or method");
    case ErrorNumbers::DuplicateKey:
        return QStringLiteral("This key is already associated with an element of this collection");
    // Every failure of the shared library carries this one generic text.
    case ErrorNumbers::Library: return QStringLiteral("An unknown error has occurred!");
    // Any unlisted number, StringBuilderRange included, gets the same text as error 1.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

ComError ComError::standard(int32_t number, const QString& source)
{
    // The source stays empty unless the caller names one.
    return ComError(number, source, standardDescription(number));
}
