#pragma once

#include "platform/devices/PortDevice.h"

#include <QString>
#include <chrono>
#include <span>

// What the device classes share about a node they open: an exclusive open, waits on Clock::instance() cut into
// short slices (so that a test clock which jumps ahead ends them without real waiting), and a write that keeps
// going until all is out, the time runs out or the node fails.
class DeviceNode {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    enum class Wait { Ready, TimedOut, HungUp, Stopped };

    static constexpr std::chrono::milliseconds PollSlice{20};
    // How often a serial line's output queue is looked at while it drains, and how long to back off from a device
    // that says it is ready but still takes nothing.
    static constexpr std::chrono::milliseconds DrainSlice{5};

    // Opens path with flags (mode 0666 when they create) and takes its exclusive lock, so that one user at a time
    // has the node. -1 with the reason in error: ENOENT for a path no file can have, EBUSY when another holds the
    // lock, else the open's errno. When the node takes no lock at all (something other than a plain device), it
    // stays open and lockError holds why; otherwise lockError is 0.
    static int openExclusive(const QString& path, int flags, int& error, int& lockError);

    // Milliseconds to wait now: what is left to the deadline, at most slice.
    static int sliceMs(TimePoint now, TimePoint deadline, std::chrono::milliseconds slice);
    static void sleepMs(int ms);

    // Waits until fd is ready for events. whileWaiting, when given, runs at every slice and stops the wait by
    // answering false. A device that refused although poll() said ready is given a short pause instead.
    static Wait waitFor(int fd, short events, TimePoint deadline, bool deviceRefusedWhenReady = false,
                        const PortDevice::WaitHook& whileWaiting = {});

    // Writes all of data to the non-blocking fd by the deadline: Complete; TimedOut (ETIMEDOUT); Failed with the
    // write's errno, or EIO when the node hung up; Stopped (ECANCELED) when whileWaiting said so. bytes is what
    // went out in any case.
    static PortDevice::IoResult writeAll(int fd, std::span<const char> data, TimePoint deadline,
                                         const PortDevice::WaitHook& whileWaiting = {});
};
