/*
 * Stores the command's settings as named properties, matched without regard to case. Mode and the
 * three time-outs accept any number that rounds into their type, and Command accepts only a
 * string. Status and ResponseString change only through setOutcome. Unknown names fail with
 * NotSupported on both read and write.
 */
#include "components/UsbPrint/UsbCommand.h"

#include "platform/base/ComError.h"

#include <cmath>
#include <limits>

namespace {
using ErrorNumbers::NotSupported;
using ErrorNumbers::ReadOnlyProperty;

ComError failure(int32_t number, const QString& name)
{
    // failure(NotSupported, "Foo") gives the standard text plus ": Foo"; every other number gets
    // the read-only text.
    return ComError(number, QStringLiteral("UsbCommand"),
                    number == NotSupported ? ComError::standardDescription(NotSupported) + QStringLiteral(": ") + name
                                           : QStringLiteral("Can't set read-only property: ") + name);
}

// A whole number within the range of T, as the runtime converts a number (rounded half to even).
template <class T> T whole(const Variant& value)
{
    if (!value.isNumeric())
        throw ComError::standard(ErrorNumbers::TypeMismatch, QStringLiteral("UsbCommand"));
    // With the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4.
    const double v = std::nearbyint(value.numberValue());
    // For int16_t, 32767.4 rounds to 32767 and passes, while 32767.5 rounds to 32768 and
    // overflows.
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
        throw ComError::standard(ErrorNumbers::Overflow, QStringLiteral("UsbCommand"));
    return static_cast<T>(v);
}

bool is(const QString& name, const char* wanted)
{
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}
} // namespace

void UsbCommand::setProperty(const QString& name, const Variant& value)
{
    if (is(name, "Mode")) {
        mode_ = whole<int32_t>(value);
    } else if (is(name, "ReceiveIntervalTimeout")) {
        // Time-outs are kept as int16_t, so none can exceed 32767 ms, even though the getters
        // widen them to int32_t.
        receiveIntervalTimeout_ = whole<int16_t>(value);
    } else if (is(name, "ReceiveStartTimeout")) {
        receiveStartTimeout_ = whole<int16_t>(value);
    } else if (is(name, "SendTimeout")) {
        sendTimeout_ = whole<int16_t>(value);
    } else if (is(name, "Command")) {
        // A number is not turned into text here; it is a type mismatch.
        if (!value.isString())
            throw ComError::standard(ErrorNumbers::TypeMismatch, QStringLiteral("UsbCommand"));
        command_ = value.stringValue();
    } else if (is(name, "Status") || is(name, "ResponseString")) {
        throw failure(ReadOnlyProperty, name);
    } else {
        throw failure(NotSupported, name);
    }
}

Variant UsbCommand::property(const QString& name) const
{
    if (is(name, "Mode"))
        return Variant(mode_);
    if (is(name, "ReceiveIntervalTimeout"))
        return Variant(receiveIntervalTimeout_);
    if (is(name, "ReceiveStartTimeout"))
        return Variant(receiveStartTimeout_);
    if (is(name, "SendTimeout"))
        return Variant(sendTimeout_);
    if (is(name, "Command"))
        return Variant(command_);
    if (is(name, "Status"))
        return Variant(status_);
    if (is(name, "ResponseString"))
        return Variant(response_);
    throw failure(NotSupported, name);
}

void UsbCommand::setOutcome(int32_t status, const QString& response)
{
    status_ = status;
    response_ = response;
}
