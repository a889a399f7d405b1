#pragma once

#include "platform/com/ComObject.h"

#include <QObject>
#include <QUuid>
#include <cstdint>
#include <limits>

// A millisecond stopwatch on the program's steady clock (Clock), running from creation or the last Reset.
class Timer : public QObject, public ComObject {
    Q_OBJECT
    Q_PROPERTY(int Elapsed READ Elapsed)
    Q_PROPERTY(int MinimumResolution READ MinimumResolution)
    Q_PROPERTY(int MaximumResolution READ MaximumResolution)

public:
    Timer();

    static QUuid classId();
    static QUuid interfaceId();
    bool supportsInterface(const QUuid& iid) const override;

    // Whole milliseconds since the start; an interval too long for 32 bits (about 24.8 days) raises the overflow
    // error 6 until the next Reset.
    int32_t Elapsed() const;
    // The shortest and longest periods the event timers take, in ms; informative only.
    int32_t MinimumResolution() const { return kMinimumResolution; }
    int32_t MaximumResolution() const { return kMaximumResolution; }
    void Reset();

private:
    static int64_t millisecondCount();

    static constexpr int32_t kMinimumResolution = 1;
    static constexpr int32_t kMaximumResolution = std::numeric_limits<int32_t>::max();

    int64_t start_ = 0;
};
