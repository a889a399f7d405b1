#pragma once

#include "platform/system/ProcessStarter.h"

#include <vector>

// Program starts for tests: installed while it lives, records every start and succeeds unless told to fail.
class FakeProcessStarter : public ProcessStarter {
public:
    struct Started {
        QString program;
        QStringList arguments;
    };

    FakeProcessStarter();
    ~FakeProcessStarter() override;
    FakeProcessStarter(const FakeProcessStarter&) = delete;
    FakeProcessStarter& operator=(const FakeProcessStarter&) = delete;

    bool startDetached(const QString& program, const QStringList& arguments) override;

    std::vector<Started> started; // also the refused attempts
    bool fail = false;

private:
    ProcessStarter* previous_;
};
