#pragma once

#include "modeltool/firmware/FirmwareWizard.h"
#include "modeltool/forms/NamedControls.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <functional>

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;

// A page of the firmware wizard: a dialog with its content above two lines and the navigation strip picNav (Help,
// Cancel, Back, Next, Finish). The wizard (FirmwareWizard) makes each page, runs its Form_Load and shows it
// modally; a page's handler ends it with Unload() after telling the wizard which page comes next, so no page goes
// away while one of its own handlers runs.
//
// Controls carry their design name (and index within a control array) as object name and property "Index" and
// the id of their caption text as Tag. Labels show plain text only: some show what came from outside (a package's
// name, a port).
class FirmwareWizardPage : public QDialog {
    Q_OBJECT

public:
    FirmwareWizardPage(FirmwareWizard& wizard, const QString& name);
    ~FirmwareWizardPage() override;

    // Runs Form_Load once; its errors are reported as a handler's.
    void Load();
    // The close box and Escape: the wizard ends without any button's handler; refused while a transfer runs.
    void reject() override;
    // True once the page has been closed, by its own handler or as a dialog.
    bool unloaded() const { return unloaded_; }

    // The handlers of the navigation strip, open to a page and to a model's own page. Help shows the firmware
    // help and Cancel ends the wizard; Back, Next and Finish do nothing unless a page gives them a task.
    virtual void btHelp_Click();
    virtual void btCancel_Click();
    virtual void btBack_Click() {}
    virtual void btNext_Click() {}
    virtual void btFinish_Click() {}

    QWidget* picNav = nullptr;
    QPushButton* btHelp = nullptr;
    QPushButton* btCancel = nullptr;
    QPushButton* btBack = nullptr;
    QPushButton* btNext = nullptr;
    QPushButton* btFinish = nullptr;
    std::array<QFrame*, 2> Line1{};


protected:
    virtual void Form_Load() = 0;
    // Runs as the page goes away, however it is closed.
    virtual void Form_Unload() {}
    // True while the page must not be closed (a transfer runs).
    virtual bool KeepOpen() const { return false; }

    // Closes the page; the wizard then shows the page it was told to show next, or ends.
    void Unload();
    // Closes the page; the wizard goes on with page (Page::None: it ends).
    void GoTo(FirmwareWizard::Page page);
    // Closes the page and ends the wizard with the host's window enabled at once.
    void EndWizard();

    void nameControl(QObject* control, const QString& name, int index = -1, int textId = 0);
    // A label for plain text that wraps.
    static QLabel* newLabel(const QString& text = QString());
    // The grid above the navigation strip.
    QGridLayout* content() const { return content_; }
    // Every named control with a Tag, except those in except, gets the language text of its Tag as caption; one
    // whose text the language lacks keeps its caption.
    void ApplyTags(const QList<QObject*>& except = {});
    // Runs set, a caption's change; when a text it needs is missing from the language, that caption stays as it was.
    static void Caption(const std::function<void()>& set);
    // The language text of an id.
    static QString Text(int32_t id);

    FirmwareWizard& wizard;

    void closeEvent(QCloseEvent* event) override;

private:
    // Runs Form_Unload the first time the page goes away.
    void unloadOnce();

    QGridLayout* content_ = nullptr;
    NamedControls controls_;
    bool loaded_ = false;
    bool unloaded_ = false;
};
