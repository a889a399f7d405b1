/*
 * Tests the Qt message-box service. QtMessageBox::build turns a numeric style into a QMessageBox's
 * icon, standard buttons and escape button. show runs that box modally and returns a number for
 * the button pressed. The static MessageBoxService instance answers the way the escape button
 * would.
 */
#include "modeltool/forms/QtMessageBox.h"
#include "support/TestApplication.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

TEST(QtMessageBox, StylesGiveIconsAndButtons)
{
    TestApplication::ensure();
    struct Case {
        int32_t style;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton escape;
    };
    // Each style picks one icon. Only 33 adds Cancel, which then becomes the escape button, while
    // Ok is the default button in every case.
    const Case cases[] = {
        {16, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok},
        {33, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel},
        {48, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
        {64, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok},
    };
    for (const auto& c : cases) {
        auto box = QtMessageBox::build(QStringLiteral("text"), c.style, QStringLiteral("Title"));
        EXPECT_EQ(box->icon(), c.icon) << c.style;
        EXPECT_EQ(box->standardButtons(), c.buttons) << c.style;
        EXPECT_EQ(box->escapeButton(), box->button(c.escape)) << c.style;
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok)) << c.style;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Title"));
        EXPECT_EQ(box->text(), QStringLiteral("text"));
    }
}

TEST(QtMessageBox, ShowReturnsTheButtonPressed)
{
    TestApplication::ensure();
    // Ok must give 1 and Cancel 2. show blocks in a modal loop, so a repeating 10 ms timer clicks
    // the button on whichever QMessageBox is the active modal widget, and simply tries again while
    // none is up.
    for (auto [pressed, answer] : {std::pair{QMessageBox::Ok, 1}, std::pair{QMessageBox::Cancel, 2}}) {
        QTimer clicker;
        clicker.setInterval(10);
        QObject::connect(&clicker, &QTimer::timeout, [&, pressed = pressed] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(pressed)->click();
        });
        clicker.start();
        QtMessageBox service;
        EXPECT_EQ(service.show(QStringLiteral("Go on?"), 33, QStringLiteral("T")), answer);
    }
}

TEST(MessageBoxService, StandInAnswersAsEscapeWould)
{
    // Style 33 escapes to Cancel and style 48, which has Ok alone, to Ok, matching the style table
    // above.
    EXPECT_EQ(MessageBoxService::instance().show(QStringLiteral("x"), 33, QString()), MessageBoxService::AnswerCancel);
    EXPECT_EQ(MessageBoxService::instance().show(QStringLiteral("x"), 48, QString()), MessageBoxService::AnswerOk);
    EXPECT_EQ(MessageBoxService::escapeAnswer(MessageBoxService::YesNo), MessageBoxService::AnswerNo);
}
