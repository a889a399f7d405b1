#pragma once

#include "modeltool/firmware/FirmwareWizardPage.h"

class FileListBox;
class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The wizard's package page: the firmware packages of the printer's resolution in the firmware folder (or a folder
// the user browses to), with the version notes of the one chosen. Next unpacks its images into a folder of their
// own and goes on to the download page only when every image the download needs is there.
class FupdWiz1 : public FirmwareWizardPage {
    Q_OBJECT

public:
    explicit FupdWiz1(FirmwareWizard& wizard);
    ~FupdWiz1() override;

    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    FileListBox* File1 = nullptr;
    QPushButton* BtBrowse = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* RichTextBox1 = nullptr;
    QFileDialog* cdlBrowse = nullptr;

    static inline const QString NotesFile = QStringLiteral("Ver_info.txt");

    // The file patterns of the printer's resolution.
    static QString PackagePattern();

    virtual void File1_Click();
    virtual void BtBrowse_Click();
    void btNext_Click() override;
    void btBack_Click() override;

protected:
    void Form_Load() override;

private:
    void ApplyLanguage();
    // The chosen package.
    QString PackagePath() const;
    // Shows the first package, or text 1019 when the folder has none.
    void ShowFirstPackage();
    void showUnzipError(int32_t code, const QString& description) const;
};
