/*
 * Measures milliseconds from creation or the last Reset. start_ holds the 64-bit millisecond count
 * read from Clock at that moment. Elapsed subtracts it from a fresh reading and raises the
 * overflow error when the difference doesn't fit in 32 bits.
 */
#include "Trelmo/Timer.h"

#include "platform/base/ComError.h"
#include "platform/system/Clock.h"

#include <chrono>
#include <limits>

Timer::Timer()
{
    // The constructor resets, so the first interval runs from creation.
    Reset();
}

QUuid Timer::classId()
{
    static const QUuid id = QUuid::fromString(u"{3685747D-6C94-476B-BBC8-139832106318}");
    return id;
}

QUuid Timer::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{E190ED87-5623-4269-98EB-3D0B898BA808}");
    return id;
}

bool Timer::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

int64_t Timer::millisecondCount()
{
    // duration_cast truncates, so both readings are whole milliseconds since the clock's epoch.
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::instance().now().time_since_epoch()).count();
}

int32_t Timer::Elapsed() const
{
    // The full-width count never wraps, so an interval is right wherever it lies on the 32-bit count.
    const int64_t elapsed = millisecondCount() - start_;
    // 2,147,483,648 ms (about 24.8 days) or more gives error 6. Both bounds are tested, so a
    // reading below start_ that is too far back raises it too.
    if (elapsed > std::numeric_limits<int32_t>::max() || elapsed < std::numeric_limits<int32_t>::min())
        throw ComError::standard(ErrorNumbers::Overflow);
    return static_cast<int32_t>(elapsed);
}

void Timer::Reset()
{
    start_ = millisecondCount();
}
