/*
 * Shows the final page after a direct download: eight labels in one column, filled with language
 * texts when the page loads. Back and Next are disabled on load, and both Finish and Cancel leave
 * the wizard.
 */
#include "modeltool/firmware/FupdWiz4.h"

#include "modeltool/firmware/FirmwareWizard.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

FupdWiz4::FupdWiz4(FirmwareWizard& owner) : FirmwareWizardPage(owner, QStringLiteral("FupdWiz4"))
{
    // Top to bottom: heading, what happens, what to wait for and its two points, the warning, closing, a spacer.
    const int order[] = {0, 1, 2, 4, 5, 6, 3, 7};
    int row = 0;
    for (int i : order) {
        Label1[size_t(i)] = newLabel();
        nameControl(Label1[size_t(i)], QStringLiteral("Label1"), i);
        // A label's row follows its position in order, not its index: Label1[3] is the seventh
        // entry, so it lands in row 6, below Label1[6].
        content()->addWidget(Label1[size_t(i)], row++, 0);
    }
    Label1[7]->setText(QStringLiteral(" "));
    QFont heading = Label1[0]->font();
    heading.setBold(true);
    Label1[0]->setFont(heading);
    // Extra height goes to the row after the last label, keeping the labels at the top.
    content()->setRowStretch(row, 1);
    // The page keeps its designed button captions.
    for (auto [button, name] : {std::pair{btHelp, "btHelp"}, {btCancel, "btCancel"}, {btBack, "btBack"},
                                {btNext, "btNext"}, {btFinish, "btFinish"}})
        nameControl(button, QString::fromLatin1(name));
    resize(560, 380);
}

FupdWiz4::~FupdWiz4() = default;

void FupdWiz4::Form_Load()
{
    btBack->setEnabled(false);
    btNext->setEnabled(false);
    Caption([this] { setWindowTitle(Text(4400)); });
    Caption([this] { Label1[0]->setText(Text(4401)); });
    Caption([this] { Label1[1]->setText(Text(4402) + QLatin1Char(' ') + Text(4403)); });
    Caption([this] { Label1[2]->setText(Text(4404) + CrLf); });
    Caption([this] { Label1[4]->setText(QStringLiteral("    - ") + Text(4405) + CrLf); });
    Caption([this] { Label1[5]->setText(QStringLiteral("    - ") + Text(4406) + CrLf); });
    Caption([this] { Label1[6]->setText(Text(4407)); });
    Caption([this] { Label1[3]->setText(Text(4409)); });
}

// The host's window was enabled before this page opened.
void FupdWiz4::btFinish_Click()
{
    // No page follows, so the wizard's pages end here.
    GoTo(FirmwareWizard::Page::None);
}

// Cancel does the same as Finish.
void FupdWiz4::btCancel_Click() { btFinish_Click(); }
