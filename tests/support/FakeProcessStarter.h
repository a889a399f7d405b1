#pragma once

#include "platform/system/ProcessStarter.h"

#include <vector>

// Program starts for tests: installed while it lives, records every start and succeeds unless told to fail. A
// watched start keeps its end report, which the test calls to end the program as it likes.
class FakeProcessStarter : public ProcessStarter {
public:
    struct Started {
        QString program;
        QStringList arguments;
        EndReport ended; // watched starts only
    };

    FakeProcessStarter();
    ~FakeProcessStarter() override;
    FakeProcessStarter(const FakeProcessStarter&) = delete;
    FakeProcessStarter& operator=(const FakeProcessStarter&) = delete;

    bool startDetached(const QString& program, const QStringList& arguments) override;
    bool startWatched(const QString& program, const QStringList& arguments, EndReport ended) override;

    std::vector<Started> started; // also the refused attempts
    bool fail = false;

private:
    ProcessStarter* previous_;
};
