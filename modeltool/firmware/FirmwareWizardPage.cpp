#include "modeltool/firmware/FirmwareWizardPage.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/firmware/FirmwareWizard.h"
#include "modeltool/forms/Ctl.h"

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
        b->setAutoDefault(false);
        strip->addWidget(b);
    }
    btHelp->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(content_, 1);
    for (int i = 0; i < 2; ++i) {
        Line1[i] = new QFrame;
        Line1[i]->setFrameShape(QFrame::HLine);
        Line1[i]->setFrameShadow(i == 0 ? QFrame::Sunken : QFrame::Plain);
        nameControl(Line1[i], QStringLiteral("Line1"), i);
        layout->addWidget(Line1[i]);
    }
    layout->addWidget(picNav);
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

void FirmwareWizardPage::Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    Ctl::runGuarded([this] { Form_Unload(); });
    QDialog::done(QDialog::Accepted);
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
    if (!unloaded_) {
        unloaded_ = true;
        Ctl::runGuarded([this] { Form_Unload(); });
    }
    QDialog::reject();
}

void FirmwareWizardPage::nameControl(QObject* control, const QString& name, int index, int textId)
{
    controls_.add(control, name, index, textId);
}

QObject* FirmwareWizardPage::control(const QString& name, int index) const
{
    return controls_.find(name, index);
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
    for (const QPointer<QObject>& c : controls_.all()) {
        auto* w = qobject_cast<QWidget*>(c.data());
        if (!w || except.contains(c.data()))
            continue;
        bool number = false;
        const int32_t id = Ctl::tag(w).toInt(&number);
        if (number)
            Ctl::setCaption(w, Text(id));
    }
}

QString FirmwareWizardPage::Text(int32_t id)
{
    return MyCommon::AppInfo().GetLanguage(id);
}

