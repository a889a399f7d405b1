/*
 * Drives the font set window's download button through a fixture that supplies a fake printer,
 * fake message boxes and the current font set. The tests check what reaches the port or print
 * file, which message texts appear (checked as their T-prefixed ids), and how the window's
 * controls, memory figures and letter lists look afterwards. A FakeEventPump hook runs at the
 * pumps between transfer blocks, so a test can tick the progress timer, press Cancel or end the
 * session from inside a running download. Each test builds its window with fontSetWindow and fills
 * the set with addFont before clicking.
 */
#include "FontSetFixture.h"
#include "platform/system/InstanceLock.h"

#include <QCoreApplication>
#include <QTabWidget>

namespace {

// Message boxes that also note what the progress bar showed when each came.
class WatchedBoxes : public FakeMessageBox {
public:
    // The bar is only read, never owned; it must outlive this object, which holds here because the
    // window is created before the boxes in the test.
    explicit WatchedBoxes(const QProgressBar* bar) : bar_(bar) {}
    // Records the bar's value before handing the call on, so barAtBox[i] pairs with the i-th box
    // the base class records.
    int32_t show(const QString& text, int32_t style, const QString& title) override
    {
        barAtBox.push_back(bar_->value());
        return FakeMessageBox::show(text, style, title);
    }
    std::vector<int> barAtBox;

private:
    const QProgressBar* bar_;
};

} // namespace

using DownloadTest = FontSetTest;

// Four rotations with both boxes ticked give fonts a and b, and a second addFont gives c, so three
// fonts go out against a free memory of 250 KB.
TEST_F(DownloadTest, StartedWithItsPortTheToolSendsEachFontInSetOrderThenPrintsTheList)
{
    auto window = fontSetWindow(QStringLiteral("COM1:"));
    ASSERT_EQ(window->cmbFontPort->currentText(), QStringLiteral("COM1:"));
    addFont(*window, 4, true, true);
    addFont(*window, 3);
    const CFntCollection& set = MyCommon::CurFontSet();
    ASSERT_EQ(set.Count(), 3);
    // The free memory expected after the download is 250 minus this sum, rounded to three
    // decimals.
    const double sum = set.Item(1)->ReqMemory() + set.Item(2)->ReqMemory() + set.Item(3)->ReqMemory();
    window->FreeMemoryKB = 250;

    // The progress timer runs at the pumps between the blocks of each transfer.
    FakeEventPump pump;
    std::vector<int> progress;
    bool closeRefused = true;
    // Only pumps that come while the timer runs count: each ticks the timer by hand, records the
    // bar, and tries to close the window, which must fail every time until the download ends.
    pump.onPump = [&](int) {
        if (!window->Timer1->isActive())
            return;
        window->Timer1_Timer();
        progress.push_back(window->PgB->value());
        // Closing is refused while the download runs.
        closeRefused = closeRefused && !window->close() && !window->isUnloaded() && !window->BtClose->isEnabled();
    };
    WatchedBoxes watched(window->PgB);
    Ctl::click(window->BtDownload);

    // One block per font, in set order; each begins with the EK and ES commands naming its letter,
    // and the printer must get the three blocks back to back followed by the EI list command.
    ASSERT_EQ(window->sentBlocks.size(), 3u);
    QByteArray expected;
    for (const char* letter : {"a", "b", "c"}) {
        // letter[0] - 'a' maps a, b, c to the indexes 0, 1, 2.
        const QByteArray& block = window->sentBlocks[size_t(letter[0] - 'a')];
        EXPECT_TRUE(block.startsWith(QByteArray("EK\"") + letter + "\"\nES\"" + letter + "\"")) << letter;
        expected += block;
    }
    expected += "EI\r\n";
    ASSERT_TRUE(printer.waitForBytes(expected.size(), std::chrono::seconds(10)));
    EXPECT_EQ(printer.received(), expected);
    EXPECT_EQ(window->sentRows, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(closeRefused);

    // The bar moves 100 a font, and is full when the completion shows.
    ASSERT_FALSE(progress.empty());
    // Values seen at the ticks never go down; three fonts of 100 make a maximum of 300, and the
    // last tick falls inside the third font, from 200 to 299.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LT(progress.back(), 300);
    EXPECT_GE(progress.back(), 200);
    EXPECT_EQ(window->PgB->maximum(), 300);
    ASSERT_EQ(watched.shown.size(), 1u);
    EXPECT_EQ(watched.shown[0].text, QStringLiteral("T1018"));
    // When the single completion box appears the bar reads the full 300, and it is reset to 0
    // afterwards.
    EXPECT_EQ(watched.barAtBox[0], 300);
    EXPECT_EQ(window->PgB->value(), 0);

    // A finished download empties the set and the list, shows 0K as the requirement and lowers the
    // free memory by what the fonts needed.
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(window->ViewFonts->topLevelItemCount(), 0);
    EXPECT_EQ(window->lbReqMemSum->text(), QStringLiteral("0K"));
    EXPECT_NEAR(window->FreeMemoryKB, std::round((250 - sum) * 1000) / 1000, 1e-9);
    EXPECT_TRUE(window->BtClose->isEnabled());
    EXPECT_FALSE(window->btCancel->isEnabled());
    EXPECT_FALSE(window->BtDownload->isEnabled());
    EXPECT_TRUE(window->SSTab1->isTabEnabled(FrmFntDown::PageSetup));
    // The letters stay taken: the printer holds those fonts now.
    EXPECT_EQ(window->CmbGF[0]->currentText(), QStringLiteral("d"));
}

// With FILE: as the port, the fonts go to the file chosen in the save dialog; a free memory of 0
// stops nothing, and no EI is added.
TEST_F(DownloadTest, APrintFileGetsEveryBlockNoMemoryStopAndNoListCommand)
{
    auto window = fontSetWindow(QStringLiteral("FILE:"));
    addFont(*window, 4, true, true);
    window->FreeMemoryKB = 0;
    const QString path = folder.filePath(QStringLiteral("fonts.prn"));
    {
        // The file is seeded with older text, so the later equality with the two blocks shows the
        // download replaces the content instead of appending to it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older job");
    }
    Offer offer;
    answerPrintFile(*window, path, &offer);
    Ctl::click(window->BtDownload);

    // The offered name carries the job number; after the first written job the counter is 1.
    EXPECT_EQ(offer.name, QStringLiteral("203dpi, Job 1_1"));
    EXPECT_EQ(window->DownloadJobCounter, 1);
    ASSERT_EQ(window->sentBlocks.size(), 2u);
    EXPECT_EQ(testenv::fileBytes(path), window->sentBlocks[0] + window->sentBlocks[1]);
    EXPECT_EQ(boxes.texts(), QStringList{"T1018"});
    EXPECT_EQ(MyCommon::CurFontSet().Count(), 0);
    EXPECT_TRUE(printer.received().isEmpty());

    // A cancelled dialog sends nothing, shows nothing and counts nothing.
    window->FreeMemoryKB = 250;
    addFont(*window);
    boxes.shown.clear();
    // An empty path answers the dialog as cancelled; the offer already reads Job 2, one past the
    // counter, while the counter itself stays at 1.
    answerPrintFile(*window, QString(), &offer);
    Ctl::click(window->BtDownload);
    EXPECT_EQ(offer.name, QStringLiteral("203dpi, Job 2_1"));
    EXPECT_EQ(window->DownloadJobCounter, 1);
    EXPECT_EQ(window->sentBlocks.size(), 2u);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(MyCommon::CurFontSet().Count(), 1);
}

// Two fonts of range index 0 make the first block longer than 512 bytes, so the first pump comes
// inside it.
TEST_F(DownloadTest, CancelStopsAfterTheBlockInProgressAndKeepsTheSet)
{
    auto window = fontSetWindow(QStringLiteral("COM1:"));
    addFont(*window, 0);
    addFont(*window, 0);
    ASSERT_GT(window->PgB->maximum(), 0);

    FakeEventPump pump;
    pump.onPump = [&](int) {
        if (window->Timer1->isActive() && window->btCancel->isEnabled())
            Ctl::click(window->btCancel);
    };
    Ctl::click(window->BtDownload);

    ASSERT_EQ(window->sentBlocks.size(), 1u);
    ASSERT_GT(window->sentBlocks[0].size(), 512);
    // The printer holds exactly the first 512 bytes of the first block and gets no further byte
    // within 200 ms after Cancel.
    ASSERT_TRUE(printer.waitForBytes(512, std::chrono::seconds(10)));
    EXPECT_FALSE(printer.waitForBytes(513, std::chrono::milliseconds(200)));
    EXPECT_EQ(printer.received(), window->sentBlocks[0].left(512));
    // Two boxes are shown; the second has the program name as its title.
    EXPECT_EQ(boxes.texts(), (QStringList{"T1009", "T1032"}));
    EXPECT_EQ(boxes.shown[1].title, TestModelParams().programName);
    // A cancelled download keeps every font and row, enables the download button again and resets
    // the bar.
    EXPECT_EQ(MyCommon::CurFontSet().Count(), 2);
    EXPECT_EQ(window->ViewFonts->topLevelItemCount(), 2);
    EXPECT_TRUE(window->BtDownload->isEnabled());
    EXPECT_EQ(window->PgB->value(), 0);
}

// The stop compares the running total of the fonts' needs with the free memory and refuses at the
// first font where the total reaches it.
TEST_F(DownloadTest, TheMemoryStopComesAtTheFirstFontThatReachesTheFreeMemory)
{
    auto window = fontSetWindow(QStringLiteral("COM1:"));
    addFont(*window, 4, true, true);
    const double first = MyCommon::CurFontSet().Item(1)->ReqMemory();
    const double second = MyCommon::CurFontSet().Item(2)->ReqMemory();
    struct Case {
        double free;
        size_t sent;
        const char* letter;
    };
    // Reaching the free memory exactly is too much.
    for (const Case& c : {Case{first, 0, "a"}, Case{first + second, 1, "b"}}) {
        SCOPED_TRACE(c.letter);
        window->FreeMemoryKB = c.free;
        // Blocks, printer log and boxes are cleared before each click so each case is judged
        // alone.
        window->sentBlocks.clear();
        printer.clearReceived();
        boxes.shown.clear();
        Ctl::click(window->BtDownload);
        EXPECT_EQ(window->sentBlocks.size(), c.sent);
        EXPECT_EQ(boxes.texts(),
                  (QStringList{QStringLiteral("T1016 \"%1\" !\r\n\r\nT1017").arg(c.letter), QStringLiteral("T1032")}));
        EXPECT_EQ(MyCommon::CurFontSet().Count(), 2);
        // Even after a was sent in the second case, the free memory figure is left unchanged and
        // the set keeps both fonts.
        EXPECT_EQ(window->FreeMemoryKB, c.free);
        EXPECT_FALSE(printer.received().contains("EI"));
    }
}

TEST_F(DownloadTest, TheEndOfTheSessionBreaksTheDownloadOffAndUnloadsAfterIt)
{
    auto window = fontSetWindow(QStringLiteral("COM1:"));
    addFont(*window, 0);
    addFont(*window, 0);

    FakeEventPump pump;
    bool keptWhileRunning = false;
    // At the first pump inside a running download the session ends and a close is asked for; the
    // window must stay loaded and keep its downloader while the transfer is still running.
    pump.onPump = [&](int) {
        if (!window->Timer1->isActive() || !window->isBusy())
            return;
        window->SessionEnding();
        window->close();
        keptWhileRunning = !window->isUnloaded() && window->FontDownloader != nullptr;
    };
    Ctl::click(window->BtDownload);
    EXPECT_TRUE(keptWhileRunning);
    // The download breaks off after the first font's block.
    EXPECT_EQ(window->sentBlocks.size(), 1u);
    // No box holds the session up.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(window->isUnloaded());

    // The unload is posted and not done at once; delivering the window's posted events carries it
    // out and frees the downloader.
    QCoreApplication::sendPostedEvents(window.get());
    EXPECT_TRUE(window->isUnloaded());
    EXPECT_EQ(window->FontDownloader, nullptr);
}

TEST_F(DownloadTest, CloseAsksUnlessTheSessionEnds)
{
    auto window = fontSetWindow();
    struct Case {
        int mode;
        bool closeEnabled;
        bool refused;
    };
    // Form_QueryUnload refuses by setting cancel nonzero: with BtClose disabled, modes 0 and 1 are
    // refused and mode 2 is let through; with BtClose enabled nothing is refused.
    for (const Case& c : {Case{0, false, true}, Case{1, false, true}, Case{2, false, false}, Case{0, true, false},
                          Case{1, true, false}}) {
        window->BtClose->setEnabled(c.closeEnabled);
        int cancel = 0;
        window->Form_QueryUnload(cancel, c.mode);
        EXPECT_EQ(cancel != 0, c.refused) << c.mode << " " << c.closeEnabled;
    }
    // Re-enabled so the click on BtClose below closes the window.
    window->BtClose->setEnabled(true);
    addFont(*window);
    Ctl::click(window->BtClose);
    EXPECT_TRUE(window->isUnloaded());
    EXPECT_EQ(window->FontDownloader, nullptr);
    // The window's objects are released: a fresh set.
    EXPECT_EQ(MyCommon::CurFontSet().Count(), 0);
}

TEST_F(DownloadTest, ASecondInstanceShowsItsNoticeAndEndsWithoutStarting)
{
    // Both locks use the program name and the test folder; the first one taken makes the window's
    // lock find another holder.
    InstanceLock first(TestModelParams().programName, folder.path());
    ASSERT_TRUE(first.acquire());
    InstanceLock program(TestModelParams().programName, folder.path());
    // The installed lock is the one the window's Load uses; it is uninstalled at the end so later
    // tests run without it.
    InstanceLock::install(&program);

    auto window = std::make_unique<FontSetWindow>();
    window->Load();
    // The second instance shows only T1015, unloads, fills neither the font list nor the port
    // list, and leaves the first lock held.
    EXPECT_EQ(boxes.texts(), QStringList{"T1015"});
    EXPECT_TRUE(window->isUnloaded());
    EXPECT_EQ(window->LstFnt->count(), 0);
    EXPECT_EQ(window->cmbFontPort->count(), 0);
    EXPECT_TRUE(first.isHeld());

    // Once the first instance has gone, the program starts in full.
    first.release();
    boxes.shown.clear();
    auto next = std::make_unique<FontSetWindow>();
    next->Load();
    EXPECT_FALSE(next->isUnloaded());
    // Once the first lock is released, Load takes the installed lock itself and fills the font
    // list.
    EXPECT_TRUE(program.isHeld());
    EXPECT_GT(next->LstFnt->count(), 0);
    InstanceLock::install(nullptr);
}
