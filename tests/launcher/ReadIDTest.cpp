#include "LauncherFixture.h"
#include "launcher/ReadID.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString cannotWrite =
    QStringLiteral("Can't write to port! Printer is switched off, busy or connection cable is damaged.");

class ReadIDTest : public LauncherTest {
protected:
    void SetUp() override
    {
        LauncherTest::SetUp();
        Globals::AppTitle = QStringLiteral("Launcher");
    }

    // The model code found for the port, "keep" when none was set.
    QString identify(const QString& port, bool expected = true)
    {
        QString model = QStringLiteral("keep");
        EXPECT_EQ(id.ReadPrinterID(port, model), expected);
        return model;
    }

    ReadID id;
};

} // namespace

TEST_F(ReadIDTest, ReplyFieldsThatAreTooLongAreAskedForAgainOnce)
{
    // A long first field, then a good one.
    printer.setReplies("UV", {"5-318641-EXTRA,V1.00\r\n", "5-318646,V1.00\r\n"});
    EXPECT_EQ(identify(QStringLiteral("COM1: (USB)")), QStringLiteral("RM3"));
    EXPECT_EQ(printer.received(), QByteArray("UVUV"));

    // Long twice: the second one's first 8 characters count.
    printer.clearReceived();
    printer.setReplies("UV", {"5-318641-EXTRA,V1.00\r\n", "5-318670-LONGER,V1.00\r\n"});
    EXPECT_EQ(identify(QStringLiteral("COM1: (USB)")), QStringLiteral("RS5"));
    EXPECT_EQ(printer.received(), QByteArray("UVUV"));

    // A part number the table lacks: still a success, with no model.
    printer.setReply("UV", "5-999999,V1.00\r\n");
    EXPECT_EQ(identify(QStringLiteral("COM1:")), QString());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ReadIDTest, RepliesWithoutACommaAreAskedForAgainOnceThenReported)
{
    struct Case {
        QList<QByteArray> replies; // none: a silent printer
        QByteArray asked;
    };
    const Case cases[] = {
        {{"READY\r\n"}, "UVUV"},
        {{}, "UVUV"},
        {{"5-318641-EXTRA,V1.00\r\n", "?", "?"}, "UVUVUV"}, // at most three exchanges
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.constData());
        printer.clearReceived();
        printer.clearReplies();
        if (!c.replies.isEmpty())
            printer.setReplies("UV", c.replies);
        boxes.shown.clear();
        EXPECT_EQ(identify(QStringLiteral("COM1: (USB)"), false), QStringLiteral("keep"));
        EXPECT_EQ(printer.received(), c.asked);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, cannotWrite);
        EXPECT_EQ(boxes.shown[0].style, 48);
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Launcher"));
    }
}

TEST_F(ReadIDTest, PortsThatCannotBeAskedAreReportedInOneBox)
{
    QFile heldLine(folder.filePath(QStringLiteral("held")));
    ASSERT_TRUE(heldLine.open(QIODevice::WriteOnly));
    PortMap::setExplicit(QStringLiteral("COM3"), heldLine.fileName());
    struct Case {
        const char* port;
        const char* box;
        const char* model;
    };
    const Case cases[] = {
        {"COM3: (USB)", "Can't read port. (spooled)", ""}, // held by another program
        {"COM9: (USB)", "Can't open port!", "keep"},       // nothing behind it
        {" (USB)", "Can't read port", "keep"},              // no port at all: the port object refuses it
        {"USB (COM1:) R2", "Can't read port", "keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        boxes.shown.clear();
        EXPECT_EQ(identify(QString::fromLatin1(c.port), false), QString::fromLatin1(c.model));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, QString::fromLatin1(c.box));
        EXPECT_EQ(boxes.shown[0].style, 48);
    }
    EXPECT_EQ(QFileInfo(heldLine.fileName()).size(), 0); // nothing was sent to the held port
    EXPECT_TRUE(printer.received().isEmpty());
}
