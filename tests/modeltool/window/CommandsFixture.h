#pragma once

#include "MainWindowFixture.h"
#include "modeltool/link/TPortIO.h"
#include "platform/devices/PortMap.h"
#include "support/FileBytes.h"
#include "support/SimulatedPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

// The main window with every handler of its own and the state of the Setup page open to the tests.
class SetupWindow : public FrmFntDown {
public:
    using FrmFntDown::FontPortOffline;
    using FrmFntDown::FreeMemoryKB;
    using FrmFntDown::PortIO;
    using FrmFntDown::PrintFileFolder;
    using FrmFntDown::PrintJobCounter;
    using FrmFntDown::QueryPrinterMemory;
    using FrmFntDown::QueryPrinterVersion;
    using FrmFntDown::ShowPortErrors;
};

// A port object whose first write raises, as a failure of the port object between open and close would.
class RaisingPort : public TPortIO {
public:
    int32_t WritePort(const QByteArray& packet, int32_t length) override
    {
        if (!raised) {
            raised = true;
            throw ComError(ErrorNumbers::ApplicationDefined, QStringLiteral("TPortIO"), QStringLiteral("Broken"));
        }
        return TPortIO::WritePort(packet, length);
    }
    static inline bool raised = false;
};

// A printer on COM1 behind a pseudo-terminal, message texts "T" + id in the language file, and the print-file
// dialog answered by the test.
class SetupTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        testenv::writeLanguageFile(
            languageFilePath(),
            {{QStringLiteral("English"), testenv::idTexts({1000, 1003, 1004, 1005, 1006, 1007, 1008, 1011, 1031})}});
        PortMap::setExplicit(QStringLiteral("COM1"), printer.devicePath());
    }

    // The window after start-up, with port errors shown as after the first visit of the Setup page, and nothing
    // that start-up sent or showed left over.
    std::unique_ptr<SetupWindow> setupWindow(const QString& commandLine = QString())
    {
        auto window = std::make_unique<SetupWindow>();
        window->setCommandLine(commandLine);
        window->Load();
        window->ShowPortErrors = true;
        printer.clearReceived();
        boxes.shown.clear();
        return window;
    }

    // A port that opens as held: a plain file where the device should be.
    void makeHeld(const QString& port)
    {
        const QString path = folder.filePath(port + QStringLiteral(".held"));
        QFile(path).open(QIODevice::WriteOnly);
        PortMap::setExplicit(port, path);
    }

    // Answers the window's next print-file dialog: notes the folder and the name it offers, then chooses path (an
    // empty path cancels).
    struct Offer {
        QString folder;
        QString name;
    };
    static void answerPrintFile(FrmFntDown& window, const QString& path, Offer* offer = nullptr)
    {
        QTimer::singleShot(0, &window, [&window, path, offer] {
            QFileDialog* dialog = window.cdlConfig;
            if (!dialog->isVisible())
                return; // no dialog came: the test sees nothing written
            if (offer) {
                offer->folder = dialog->directory().absolutePath();
                offer->name = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            }
            if (path.isEmpty()) {
                dialog->reject();
            } else {
                // As the user types it; the dialog's own checks run on accepting.
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
                static_cast<QDialog*>(dialog)->accept();
            }
        });
    }

    static QByteArray frame(const char* query) { return QByteArray("\r\n\r\n\r\n") + query + "\r\n"; }

    SimulatedPrinter printer;
};
