#pragma once

#include <QApplication>

// The application object of the suite's programs. An exception that leaves a slot or event handler outside the
// forms' own guarded handlers would end the program without a word; here it is reported as the handlers report
// their errors (memory exhaustion as error 7, anything that is not a numbered error as error 1) and the event
// is dropped.
class ToolApplication : public QApplication {
    Q_OBJECT

public:
    ToolApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
