/*
 * Runs the wizard's pages in a loop: each page is made from its Page value, loaded, shown modally
 * or through a test's runner, and released before the next is made. A file-wide flag keeps a
 * second Run from starting. A guard object clears that flag, drops the unpacked images and enables
 * the host window on every way out.
 */
#include "modeltool/firmware/FirmwareWizard.h"

#include "modeltool/firmware/FirmwareHost.h"
#include "modeltool/firmware/FupdWiz0.h"
#include "modeltool/firmware/FupdWiz1.h"
#include "modeltool/firmware/FupdWiz2.h"
#include "modeltool/firmware/FupdWiz4.h"
#include "platform/packages/ExtractionFolder.h"

#include <QWidget>

namespace {
bool running = false;

FirmwareWizard::PageRunner& runnerSlot()
{
    static FirmwareWizard::PageRunner runner;
    return runner;
}
} // namespace

FirmwareWizard::FirmwareWizard(FirmwareHost& host) : host_(host) {}

FirmwareWizard::~FirmwareWizard() = default;

bool FirmwareWizard::isRunning() { return running; }

void FirmwareWizard::setPageRunner(PageRunner runner) { runnerSlot() = std::move(runner); }

QWidget* FirmwareWizard::parentWindow() const { return host_.FirmwareHostWindow(); }

void FirmwareWizard::EnableHost()
{
    if (QWidget* window = host_.FirmwareHostWindow())
        window->setEnabled(true);
}

std::unique_ptr<FirmwareWizardPage> FirmwareWizard::makePage(Page page)
{
    switch (page) {
    case Page::Start: return std::make_unique<FupdWiz0>(*this);
    case Page::Package: return std::make_unique<FupdWiz1>(*this);
    case Page::Download: return std::make_unique<FupdWiz2>(*this);
    case Page::Final: return std::make_unique<FupdWiz4>(*this);
    case Page::None: break;
    }
    return nullptr;
}

void FirmwareWizard::Run(Page first)
{
    if (running)
        return;
    running = true;
    // Every way out, an error included, leaves the host's window enabled and the wizard free to start again.
    struct Ending {
        FirmwareWizard& wizard;
        ~Ending()
        {
            wizard.Images.reset();
            wizard.EnableHost();
            running = false;
        }
    } ending{*this};

    for (Page page = first; page != Page::None;) {
        // Cleared before each page, so a page closed without ShowNext, by the close box or Escape,
        // ends the wizard.
        next_ = Page::None;
        std::unique_ptr<FirmwareWizardPage> form = makePage(page);
        form->Load();
        // A page whose Form_Load already closed it, by GoTo or EndWizard, is not shown.
        if (!form->unloaded()) {
            // Copied, so a runner that replaces the installed one while it runs keeps running
            // itself.
            const PageRunner runner = runnerSlot();
            if (runner)
                runner(*form);
            else
                form->exec();
        }
        form.reset();
        page = next_;
    }
}
