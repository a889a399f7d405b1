/*
 * Builds the frame shared by every wizard page: a grid for the page's content, two separator lines
 * and the navigation strip, with each button's click routed to the page's virtual handler. Load
 * and unloadOnce each run their form hook at most once under Ctl::runGuarded. Unload, GoTo and
 * EndWizard close the modal dialog after telling the wizard what follows. The close box and Escape
 * close it through reject without choosing a next page, and KeepOpen lets a page refuse those two
 * while a transfer runs.
 */
#include "modeltool/firmware/FirmwareWizardPage.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/firmware/FirmwareHost.h"
#include "modeltool/forms/Ctl.h"
#include "platform/base/ComError.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FirmwareWizardPage::FirmwareWizardPage(FirmwareWizard& owner, const QString& name)
    : QDialog(owner.parentWindow()), wizard(owner)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Firmware Download Wizard"));
    setModal(true);
    content_ = new QGridLayout;

    picNav = new QWidget;
    nameControl(picNav, QStringLiteral("picNav"));
    btHelp = new QPushButton(QStringLiteral("Help"));
    btCancel = new QPushButton(QStringLiteral("Cancel"));
    btBack = new QPushButton(QStringLiteral("< &Back"));
    btNext = new QPushButton(QStringLiteral("&Next >"));
    btFinish = new QPushButton(QStringLiteral("&Finish"));
    auto* strip = new QHBoxLayout(picNav);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(btHelp);
    strip->addStretch();
    for (QPushButton* b : {btCancel, btBack, btNext, btFinish}) {
        // No strip button becomes the dialog's default button by taking focus.
        b->setAutoDefault(false);
        strip->addWidget(b);
    }
    btHelp->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(content_, 1);
    for (int i = 0; i < 2; ++i) {
        Line1[i] = new QFrame;
        Line1[i]->setFrameShape(QFrame::HLine);
        // Line1(0) is sunken and Line1(1) is plain; both are registered under one name with their
        // index.
        Line1[i]->setFrameShadow(i == 0 ? QFrame::Sunken : QFrame::Plain);
        nameControl(Line1[i], QStringLiteral("Line1"), i);
        layout->addWidget(Line1[i]);
    }
    layout->addWidget(picNav);

    Ctl::onClick(btHelp, [this] { btHelp_Click(); });
    Ctl::onClick(btCancel, [this] { btCancel_Click(); });
    Ctl::onClick(btBack, [this] { btBack_Click(); });
    Ctl::onClick(btNext, [this] { btNext_Click(); });
    Ctl::onClick(btFinish, [this] { btFinish_Click(); });
}

FirmwareWizardPage::~FirmwareWizardPage()
{
    // The handlers are members of a page that is going away.
    Ctl::detach(this);
}

void FirmwareWizardPage::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    Ctl::runGuarded([this] { Form_Load(); });
}

void FirmwareWizardPage::unloadOnce()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    Ctl::runGuarded([this] { Form_Unload(); });
}

void FirmwareWizardPage::Unload()
{
    // A second Unload, from another handler of the same page, does not call done again.
    if (unloaded_)
        return;
    unloadOnce();
    // Ends the page's exec, so control returns to the wizard's loop, which releases the page.
    QDialog::done(QDialog::Accepted);
}

void FirmwareWizardPage::GoTo(FirmwareWizard::Page page)
{
    wizard.ShowNext(page);
    Unload();
}

void FirmwareWizardPage::EndWizard()
{
    GoTo(FirmwareWizard::Page::None);
    // The page is closed, but the wizard ends only once its loop regains control, so the host
    // window is enabled here at once.
    wizard.EnableHost();
}

void FirmwareWizardPage::btHelp_Click()
{
    wizard.host().ShowFirmwareHelp();
}

void FirmwareWizardPage::btCancel_Click()
{
    EndWizard();
}

void FirmwareWizardPage::closeEvent(QCloseEvent* event)
{
    if (KeepOpen()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FirmwareWizardPage::reject()
{
    // The close box and Escape end the wizard without any button's handler; never while a transfer runs.
    if (KeepOpen())
        return;
    unloadOnce();
    QDialog::reject();
}

void FirmwareWizardPage::nameControl(QObject* control, const QString& name, int index, int textId)
{
    controls_.add(control, name, index, textId);
}

QLabel* FirmwareWizardPage::newLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

void FirmwareWizardPage::ApplyTags(const QList<QObject*>& except)
{
    controls_.applyCaptions(&FirmwareWizardPage::Text, except);
}

void FirmwareWizardPage::Caption(const std::function<void()>& set)
{
    try {
        set();
    } catch (const ComError&) {
    }
}

QString FirmwareWizardPage::Text(int32_t id)
{
    return MyCommon::AppInfo().GetLanguage(id);
}

