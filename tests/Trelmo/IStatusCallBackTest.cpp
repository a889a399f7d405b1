/*
 * Checks the status callback contract. The library's own class leaves every argument as it was. A
 * client's subclass receives progress reports and messages, and sets cancel through the reference
 * arguments.
 */
#include "Trelmo/IStatusCallBack.h"

#include <gtest/gtest.h>

namespace {
// A client's receiver, as one implements the contract.
class Receiver : public IStatusCallBack {
public:
    void Progress(int32_t percentage, bool& cancel, int32_t& remaining) override
    {
        seenRemaining = remaining;
        // Asks to cancel once half the work or more is reported done.
        cancel = percentage >= 50;
    }
    void Message(QString& text, bool& cancel) override
    {
        seenText = text;
        cancel = true;
    }
    int32_t seenRemaining = 0;
    QString seenText;
};
} // namespace

TEST(IStatusCallBack, TheLibrarysOwnClassLeavesEveryArgumentAsItWas)
{
    const auto callback = makeCom<IStatusCallBack>();
    bool cancel = true;
    int32_t remaining = 1234;
    callback->Progress(40, cancel, remaining);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(remaining, 1234);
    QString text = QStringLiteral("Working");
    cancel = false;
    callback->Message(text, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(text, QStringLiteral("Working"));
}

TEST(IStatusCallBack, AReceiverGetsTheReportsAndMayCancel)
{
    const auto receiver = makeCom<Receiver>();
    IStatusCallBack& callback = *receiver;
    bool cancel = false;
    // The call goes through the base reference, so the default for remaining comes from the base
    // declaration, and the receiver sees -1.
    callback.Progress(60, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(receiver->seenRemaining, -1);
    QString text = QStringLiteral("Sending");
    cancel = false;
    callback.Message(text, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(receiver->seenText, QStringLiteral("Sending"));
}
