/*
 * Tests how the window sends one command line, either to a port or, for "FILE:", into a print file
 * chosen in a dialog. Each test starts from setupWindow, which clears what start-up sent and
 * showed, so the checks see only the test's own actions. A print-file answer is queued with
 * answerPrintFile before the call that opens the dialog, because it runs from the event loop only
 * once the modal dialog is up. Results are read from the SendResult value, the simulated printer's
 * bytes, the written files and the message boxes shown.
 */
#include "CommandsFixture.h"
#include "support/ComboEntries.h"
#include "support/FakeEventPump.h"

#include <QDir>
#include <QTreeWidget>

namespace {

using Result = FrmFntDown::SendResult;

} // namespace

using CommandTest = SetupTest;

TEST_F(CommandTest, ACommandLineGoesOutWithCrLfAndThePortIsClosedAgain)
{
    auto window = setupWindow();
    // "COM1:" leads to the pseudo-terminal set up in SetUp, and the command gets CR LF added, so
    // "EI" becomes the four bytes awaited below.
    EXPECT_EQ(window->SendCommand(QStringLiteral("COM1:"), QStringLiteral("EI")), Result::Sent);
    // The bytes cross the pseudo-terminal asynchronously, so the comparison waits until all four
    // have arrived.
    ASSERT_TRUE(printer.waitForBytes(4, std::chrono::seconds(5)));
    EXPECT_EQ(printer.received(), QByteArray("EI\r\n"));
    // The port is open only for the length of one command; later commands open it again.
    EXPECT_FALSE(window->PortIO().isOpen());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(CommandTest, PrintFilesAreOfferedUnderNumberedNamesInTheProgramsXmlFolder)
{
    auto window = setupWindow();
    const QString xml = QDir(folder.path()).filePath(QStringLiteral("xml"));
    const QString first = folder.filePath(QStringLiteral("first.prn"));

    Offer offer;
    // Queued before SendCommand because the dialog is modal: the zero-delay timer fires inside the
    // dialog's own event loop.
    answerPrintFile(*window, first, &offer);
    EXPECT_EQ(window->SendCommand(QStringLiteral("FILE:"), QStringLiteral("U")), Result::Sent);
    EXPECT_EQ(offer.folder, xml);
    // The number after "Job" is the next job: the counter was 0, so 1 is offered.
    EXPECT_EQ(offer.name, QStringLiteral("Test (203 dpi), Job 1_1"));
    EXPECT_EQ(testenv::fileBytes(first), QByteArray("U\r\n"));

    // Cancel writes nothing and does not count.
    answerPrintFile(*window, QString(), &offer);
    // A cancelled dialog returns Cancelled and leaves PrintJobCounter at 1, so the same "Job 2_1"
    // is offered twice.
    EXPECT_EQ(window->SendCommand(QStringLiteral("FILE:"), QStringLiteral("EI")), Result::Cancelled);
    EXPECT_EQ(offer.name, QStringLiteral("Test (203 dpi), Job 2_1"));
    EXPECT_EQ(window->PrintJobCounter, 1);

    // The next job offers number 2; an existing file is replaced.
    answerPrintFile(*window, first, &offer);
    EXPECT_EQ(window->SendCommand(QStringLiteral("FILE:"), QStringLiteral("GI")), Result::Sent);
    EXPECT_EQ(offer.folder, xml);
    EXPECT_EQ(offer.name, QStringLiteral("Test (203 dpi), Job 2_1"));
    // The second accepted job to the same path replaces "U\r\n" rather than appending to it.
    EXPECT_EQ(testenv::fileBytes(first), QByteArray("GI\r\n"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(CommandTest, PrintFilesGoToTheUsersFolderWhenTheXmlFolderCannotBeUsed)
{
    QFile blocker(QDir(folder.path()).filePath(QStringLiteral("xml")));
    // With a plain file named xml in its place, the xml folder cannot be used.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    auto window = setupWindow();
    const QString chosen = window->PrintFileFolder();
    // The fallback lies outside the program's folder and must exist as a directory.
    EXPECT_FALSE(chosen.startsWith(folder.path()));
    EXPECT_TRUE(QFileInfo(chosen).isDir());
}

TEST_F(CommandTest, FailuresAreReportedByTheirRules)
{
    auto window = setupWindow();
    // A port text that cannot be read: the port object's error in the error box.
    EXPECT_EQ(window->SendCommand(QStringLiteral("COM1"), QStringLiteral("EI")), Result::Failed);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("1   "))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[0].style, 16);

    // A port that does not open: text 1007, only while port errors are shown.
    boxes.shown.clear();
    // COM7 has no device behind it, so opening fails; whether text 1007 is shown depends only on
    // ShowPortErrors.
    EXPECT_EQ(window->SendCommand(QStringLiteral("COM7:"), QStringLiteral("EI")), Result::NotOpened);
    EXPECT_EQ(boxes.texts(), QStringList{"T1007"});
    EXPECT_EQ(boxes.shown[0].style, 48);
    window->ShowPortErrors = false;
    boxes.shown.clear();
    EXPECT_EQ(window->SendCommand(QStringLiteral("COM7:"), QStringLiteral("EI")), Result::NotOpened);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(CommandTest, AnErrorBetweenOpenAndCloseLeavesThePortClosed)
{
    // Installed before the window exists, so every port object it creates raises on its first
    // write.
    TPortIO::installFactory([] { return std::make_unique<RaisingPort>(); });
    auto window = setupWindow();
    RaisingPort::raised = false; // start-up's identification query met the first failure

    EXPECT_EQ(window->SendCommand(QStringLiteral("COM1:"), QStringLiteral("EI")), Result::Failed);
    EXPECT_EQ(boxes.texts(), QStringList{"1   Broken"});
    // Even though WritePort threw, the port is closed afterwards, so the next command can open it.
    EXPECT_FALSE(window->PortIO().isOpen());
    // The next command opens the port as usual.
    EXPECT_EQ(window->SendCommand(QStringLiteral("COM1:"), QStringLiteral("EI")), Result::Sent);
    ASSERT_TRUE(printer.waitForBytes(4, std::chrono::seconds(5)));
}

TEST_F(CommandTest, EachButtonWritesItsCommandIntoAPrintFileOfItsOwn)
{
    auto window = setupWindow(QStringLiteral("FILE:"));
    ASSERT_EQ(window->cmbFontPort->currentText(), QStringLiteral("FILE:"));
    // Each button's command, with the CR LF the window appends.
    const std::pair<QPushButton*, QByteArray> buttons[] = {
        {window->btDelFonts, "EK\"*\"\r\n"}, {window->btDelImages, "GK\"*\"\r\n"},
        {window->btDelLayouts, "FK\"*\"\r\n"}, {window->btLbFonts, "EI\r\n"},
        {window->btLbImages, "GI\r\n"},       {window->btLbLayouts, "FI\r\n"},
        {window->btLbTest, "U\r\n"},
    };
    int job = 0;
    for (const auto& [button, command] : buttons) {
        SCOPED_TRACE(command.toStdString());
        // A fresh path per button shows that each click makes its own print file; job counts 1 to
        // 7.
        const QString path = folder.filePath(QStringLiteral("job%1.prn").arg(++job));
        answerPrintFile(*window, path);
        Ctl::click(button);
        EXPECT_EQ(testenv::fileBytes(path), command);
    }
    EXPECT_EQ(window->PrintJobCounter, 7);
    // Only the delete confirmations were asked.
    EXPECT_EQ(boxes.texts(), QStringList({"T1004\r\n\r\nT1003", "T1005\r\n\r\nT1003", "T1006\r\n\r\nT1003"}));
    EXPECT_EQ(boxes.shown[0].style, 33);
}

TEST_F(CommandTest, CancelInTheConfirmationSendsAndChangesNothing)
{
    auto window = setupWindow();
    // The free-memory label is captured to show that a cancelled delete leaves the display
    // unchanged.
    const QString freeBefore = window->Label12[0]->text();
    for (QPushButton* button : {window->btDelFonts, window->btDelImages, window->btDelLayouts}) {
        // One Cancel answer per click, used by that button's confirmation.
        boxes.queueAnswer(MessageBoxService::AnswerCancel);
        Ctl::click(button);
    }
    EXPECT_EQ(boxes.shown.size(), 3u);
    EXPECT_TRUE(printer.received().isEmpty());
    EXPECT_EQ(window->Label12[0]->text(), freeBefore);
}

TEST_F(CommandTest, DeletingFontsFreesEveryLetterButThoseOfTheSetAndResetsTheEstimate)
{
    auto window = setupWindow(QStringLiteral("FILE:"));
    for (const char* letter : {"b", "k"})
        new QTreeWidgetItem(window->ViewFonts, QStringList{QStringLiteral("Arial"), QString::fromLatin1(letter)});
    // Removing "a" from both lists stands for letters taken by fonts already sent; the set's rows
    // use "b" and "k".
    Ctl::removeItem(window->CmbGF[0], 0); // letters taken by fonts already sent
    Ctl::removeItem(window->CmbGF[1], 0);
    Globals::ExtraMemory = true;
    window->FreeMemoryKB = 12.5;

    // Nothing sent (the print-file dialog cancelled): the letters and figures stay.
    answerPrintFile(*window, QString());
    Ctl::click(window->btDelFonts);
    EXPECT_EQ(window->CmbGF[0]->count(), 25);
    EXPECT_EQ(window->FreeMemoryKB, 12.5);

    answerPrintFile(*window, folder.filePath(QStringLiteral("delete.prn")));
    Ctl::click(window->btDelFonts);
    QStringList free;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        if (c != u'b' && c != u'k')
            free << QString(QChar(c));
    EXPECT_EQ(testenv::entries(window->CmbGF[0]), free);
    EXPECT_EQ(testenv::entries(window->CmbGF[1]), free);
    EXPECT_EQ(window->CmbGF[0]->currentText(), QStringLiteral("a"));
    // The second list starts on "c" because "a" is held by the first list and "b" by the set, and
    // the two rotations never share a letter.
    EXPECT_EQ(window->CmbGF[1]->currentText(), QStringLiteral("c"));
    // After a delete the 12.5 KB figure is replaced by the estimate, which comes to 2250 with
    // ExtraMemory set.
    EXPECT_EQ(window->FreeMemoryKB, 2250);
    // The print file cannot answer: the memory display shows the estimate.
    EXPECT_EQ(window->Label12[0]->text(), QStringLiteral("2250K"));
    EXPECT_EQ(window->Label14->text(), QStringLiteral("0K"));
    EXPECT_EQ(window->Text1->toPlainText(), QStringLiteral("NO CONNECTION"));
}

TEST_F(CommandTest, APrintoutKeepsItsButtonsDisabledForThreeSeconds)
{
    // LPT1 maps to a plain file, so what the LPT1 run prints lands in LPT1.held.
    makeHeld(QStringLiteral("LPT1"));
    for (const char* port : {"COM1:", "LPT1:"}) {
        SCOPED_TRACE(port);
        auto window = setupWindow(QString::fromLatin1(port));
        ASSERT_EQ(window->cmbFontPort->currentText(), QString::fromLatin1(port));
        const QList<QPushButton*> buttons = {window->btGet, window->btLbFonts, window->btLbImages,
                                             window->btLbLayouts, window->btLbTest};
        FakeEventPump pump;
        bool disabledMeanwhile = true;
        // Runs at every pump while the command waits, so one enabled button during the wait makes
        // the result false.
        pump.onPump = [&](int) {
            for (QPushButton* b : buttons)
                disabledMeanwhile = disabledMeanwhile && !b->isEnabled();
        };
        const auto start = clock.elapsed();
        Ctl::click(window->btLbTest);
        if (QString::fromLatin1(port) == u"COM1:") {
            ASSERT_TRUE(printer.waitForBytes(3, std::chrono::seconds(5)));
            EXPECT_EQ(printer.received(), QByteArray("U\r\n"));
        }
        // The disabled period is measured on the fixture's clock and must last at least three
        // seconds.
        EXPECT_GE(clock.elapsed() - start, std::chrono::seconds(3));
        EXPECT_GT(pump.pumps(), 0);
        EXPECT_TRUE(disabledMeanwhile);
        for (QPushButton* b : buttons.mid(1))
            EXPECT_TRUE(b->isEnabled());
        // A parallel port cannot be read back.
        EXPECT_EQ(window->btGet->isEnabled(), QString::fromLatin1(port) == u"COM1:");
        MyCommon::ReleaseAppInfo();
    }
    // The last window was on LPT1 and setupWindow had cleared COM1's bytes, so nothing of that run
    // reached the serial printer.
    EXPECT_EQ(printer.received(), QByteArray());
    EXPECT_EQ(testenv::fileBytes(folder.filePath(QStringLiteral("LPT1.held"))), QByteArray("U\r\n"));
}

// A printer that holds the line does not freeze the window: its events run while the command waits on the line,
// and the controls that start transfers stay disabled until the command is through.
TEST_F(CommandTest, TheWindowRunsEventsWhileThePrinterHoldsTheLine)
{
    auto window = setupWindow();
    const QList<QWidget*> starters = {window->BtDownload, window->btStart, window->btGet, window->btLbTest,
                                      window->cmbFontPort};
    // stall makes the simulated printer hold the line with XOFF, so the write cannot complete.
    ASSERT_TRUE(printer.stall()) << "the line did not obey XOFF";
    FakeEventPump pump;
    int pumps = 0;
    bool disabledMeanwhile = true;
    pump.onPump = [&](int) {
        for (QWidget* w : starters)
            disabledMeanwhile = disabledMeanwhile && !w->isEnabled();
        // Releasing the line only on the third pump proves that events ran at least three times
        // while the command waited.
        if (++pumps == 3)
            printer.resume();
    };
    EXPECT_EQ(window->SendCommand(QStringLiteral("COM1:"), QStringLiteral("EI")), Result::Sent);
    EXPECT_GE(pumps, 3);
    EXPECT_TRUE(disabledMeanwhile);
    ASSERT_TRUE(printer.waitForBytes(4, std::chrono::seconds(5)));
    EXPECT_EQ(printer.received(), QByteArray("EI\r\n"));
    // Once the command is through, the starters are enabled again.
    EXPECT_TRUE(window->btLbTest->isEnabled());
}
