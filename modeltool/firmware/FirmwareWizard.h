#pragma once

#include <QString>
#include <functional>
#include <memory>

class ExtractionFolder;
class FirmwareHost;
class FirmwareWizardPage;
class QWidget;

// Runs the firmware wizard's pages, one at a time, each shown modally over the host's window: the start page
// (FupdWiz0), the package page (FupdWiz1), the download page (FupdWiz2) and the final page (FupdWiz4). A page
// tells the wizard which page follows (ShowNext) and unloads itself; the wizard then releases it and shows the
// next one, so a page is never released while one of its handlers runs. Whatever way the wizard ends, the host's
// window is enabled again. Only one wizard runs at a time.
class FirmwareWizard {
public:
    enum class Page { None, Start, Package, Download, Final };

    explicit FirmwareWizard(FirmwareHost& host);
    ~FirmwareWizard();
    FirmwareWizard(const FirmwareWizard&) = delete;
    FirmwareWizard& operator=(const FirmwareWizard&) = delete;

    // Shows first and the pages that follow until one ends the wizard. Does nothing while a wizard runs.
    void Run(Page first);
    static bool isRunning();

    // How a page is shown: modally, returning when it has been closed. Tests put in their own; nullptr restores
    // the modal dialog.
    using PageRunner = std::function<void(FirmwareWizardPage& page)>;
    static void setPageRunner(PageRunner runner);

    // Called by a page before it unloads: the page shown after it (Page::None ends the wizard).
    void ShowNext(Page page) { next_ = page; }
    // Called by a page that ends the wizard: the host's window is enabled at once.
    void EnableHost();

    FirmwareHost& host() const { return host_; }
    QWidget* parentWindow() const;

    // The package chosen on the package page (its file name) and its images, unpacked into a folder of their own
    // that goes with the next package or the wizard.
    QString PackageFileName;
    std::unique_ptr<ExtractionFolder> Images;

private:
    std::unique_ptr<FirmwareWizardPage> makePage(Page page);

    FirmwareHost& host_;
    Page next_ = Page::None;
};
