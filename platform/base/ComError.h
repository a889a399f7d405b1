#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

// A numbered error as the suite reports it: number, source and description, shown by a window's handler as
// "number   description". Library errors, collection errors and the model tools' own errors all use it.
class ComError : public std::exception {
public:
    ComError(int32_t number, QString source, QString description);

    // A numbered error of the language runtime (5, 6, 9, 13, 91, 326, 457 ...) with its usual description.
    static ComError standard(int32_t number, const QString& source = QString());
    static QString standardDescription(int32_t number);

    int32_t number() const noexcept { return number_; }
    const QString& source() const noexcept { return source_; }
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int32_t number_;
    QString source_;
    QString description_;
    std::string what_;
};

namespace ErrorNumbers {
constexpr int32_t ApplicationDefined = 1;
constexpr int32_t InvalidProcedureCall = 5;
constexpr int32_t Overflow = 6;
constexpr int32_t OutOfMemory = 7;
constexpr int32_t SubscriptOutOfRange = 9;
constexpr int32_t TypeMismatch = 13;
constexpr int32_t PathNotFound = 76;
constexpr int32_t ObjectNotSet = 91;
constexpr int32_t ResourceNotFound = 326;
constexpr int32_t InvalidPropertyValue = 380;
constexpr int32_t ReadOnlyProperty = 383;
constexpr int32_t NotSupported = 438;
constexpr int32_t DuplicateKey = 457;
// Component error base 0x80040000 plus 50000 plus 101: every failure of the shared library.
constexpr int32_t Library = static_cast<int32_t>(0x8004C3B5u);
// Component error base plus 512: the string buffer's range errors.
constexpr int32_t StringBuilderRange = static_cast<int32_t>(0x80040200u);
} // namespace ErrorNumbers
