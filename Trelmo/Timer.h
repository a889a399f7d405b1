#pragma once

#include "platform/com/ComObject.h"

#include <QObject>
#include <QUuid>
#include <cstdint>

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
    int32_t MinimumResolution() const { return minimumResolution_; }
    int32_t MaximumResolution() const { return maximumResolution_; }
    void Reset();

private:
    static int64_t millisecondCount();

    int32_t minimumResolution_;
    int32_t maximumResolution_;
    int64_t start_ = 0;
};
