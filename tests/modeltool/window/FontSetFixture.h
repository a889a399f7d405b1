#pragma once

#include "CommandsFixture.h"
#include "modeltool/fonts/CChrCollection.h"
#include "modeltool/fonts/CFntCollection.h"
#include "modeltool/fonts/FontObjects.h"
#include "modeltool/fonts/TFontDownloader.h"
#include "support/ComboEntries.h"
#include "support/FakeEventPump.h"
#include "support/TestFontsSuite.h"

#include <QProgressBar>
#include <QTreeWidget>
#include <vector>

// The main window with the font set's state open, and each font it sends recorded: the row selected when it was
// sent and the block built for it.
class FontSetWindow : public SetupWindow {
public:
    using FrmFntDown::AbortRequested;
    using FrmFntDown::BuildCodeList;
    using FrmFntDown::CodeList;
    using FrmFntDown::DownloadJobCounter;
    using FrmFntDown::EstimateFontMemory;
    using FrmFntDown::FontDownloader;
    using FrmFntDown::FontSetCounter;
    using FrmFntDown::Form_QueryUnload;
    using FrmFntDown::RequiredMemoryKB;
    using FrmFntDown::SessionEnding;
    using FrmFntDown::Timer1_Timer;
    using FrmFntDown::ViewFonts_KeyDown;

    std::vector<int> sentRows;
    std::vector<QByteArray> sentBlocks;

    bool SendFont(int32_t i, const QString& port, bool isPrintFile) override
    {
        sentRows.push_back(ViewFonts->indexOfTopLevelItem(ViewFonts->currentItem()));
        const bool ok = FrmFntDown::SendFont(i, port, isPrintFile);
        sentBlocks.push_back(FontDownloader->FontBlock().left(FontDownloader->BlockLength()));
        return ok;
    }
};

// The Setup page's printer on COM1 and the test fonts (DejaVu), with every text of the font set and the download
// in the language file as "T" + id.
class FontSetTest : public WithTestFonts<SetupTest> {
protected:
    void SetUp() override
    {
        WithTestFonts<SetupTest>::SetUp();
        if (HasFatalFailure())
            return;
        testenv::LanguageTexts texts = testenv::idTexts(
            {1000, 1003, 1004, 1007, 1008, 1009, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1030, 1032});
        texts.merge(testenv::idTexts(3001, 3016)); // the lines of the properties pop-up
        texts.merge(testenv::idTexts(1130, 1134));
        texts.merge(testenv::idTexts(1140, 1145));
        testenv::writeLanguageFile(languageFilePath(), {{QStringLiteral("English"), texts}});
    }

    // The window after start-up (with the port of the command line), port errors shown, nothing left over.
    std::unique_ptr<FontSetWindow> fontSetWindow(const QString& commandLine = QString())
    {
        auto window = std::make_unique<FontSetWindow>();
        window->setCommandLine(commandLine);
        window->Load();
        window->ShowPortErrors = true;
        // A text face at a size that renders quickly.
        Ctl::setText(window->LstFnt, QStringLiteral("DejaVu Sans"));
        Ctl::setListIndex(window->LstSize, 10);
        printer.clearReceived();
        boxes.shown.clear();
        return window;
    }

    // Adds the composed font in the range at that position of the range list (4: the ten digits) with the
    // rotations ticked.
    static void addFont(FontSetWindow& window, int range = 4, bool upright = true, bool turned = false)
    {
        Ctl::setListIndex(window.cmbRange, range);
        Ctl::setValue(window.ChkGF[0], upright);
        Ctl::setValue(window.ChkGF[1], turned);
        Ctl::click(window.btSelect);
    }

    static QStringList column(const QTreeWidget* list, int column)
    {
        QStringList out;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            out << list->topLevelItem(row)->text(column);
        return out;
    }

    static QString letters(const QComboBox* list) { return testenv::entries(list).join(QString()); }
};
