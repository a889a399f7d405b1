// Language choice, captions and help.
#include "modeltool/window/FrmFntDown.h"

#include "modeltool/common/CInfo.h"
#include "modeltool/common/ModelParams.h"
#include "modeltool/common/MyCommon.h"
#include "modeltool/common/MyCommonRegistry.h"
#include "modeltool/forms/Ctl.h"
#include "modeltool/forms/ErrorBox.h"
#include "modeltool/forms/HelpViewer.h"
#include "platform/base/ComError.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

bool FrmFntDown::LoadLanguageFile()
{
    CInfo& info = MyCommon::AppInfo();
    bool loaded = false;
    try {
        loaded = info.MakeDoc(QDir(ModelParams::programFolder()).filePath(ModelParams::current().languageFileName));
        info.FillListWithLanguages(cmbLanguage);
    } catch (const ComError& e) {
        // A language file that cannot be read as one counts as missing: the window starts with the built-in list
        // and its designed captions.
        ErrorBox::Show(e);
        info.Release();
        loaded = false;
        info.FillListWithLanguages(cmbLanguage);
    }
    cmbLanguage->setVisible(loaded);
    Lb1[21]->setVisible(loaded);
    return loaded;
}

QString FrmFntDown::StartLanguageName()
{
    HKEY root = HKEY_CURRENT_USER;
    QString key = ModelParams::current().languageRegistryKey;
    QString value = QStringLiteral("Language");
    const QString name = MyCommon::GetRegSetting(root, key, value).toText();
    return name.isEmpty() ? MyCommon::AppInfo().GetDefaultLanguage() : name;
}

void FrmFntDown::SelectStartLanguage()
{
    try {
        Ctl::setText(cmbLanguage, StartLanguageName());
        return;
    } catch (const ComError&) {
        // Not in the list, or its selection failed: the user's language of the built-in list, else English.
    }
    try {
        const int at = MyCommon::AppInfo().FindDefaultLang();
        if (at >= 0 && at < cmbLanguage->count())
            Ctl::setListIndex(cmbLanguage, at);
    } catch (const ComError&) {
    }
    if (cmbLanguage->currentIndex() >= 0)
        return;
    try {
        Ctl::setText(cmbLanguage, QStringLiteral("English"));
    } catch (const ComError&) {
        // No language to choose: the window keeps its designed captions.
    }
}

void FrmFntDown::cmbLanguage_Click()
{
    // No entry chosen: there is no language to apply or to keep.
    if (cmbLanguage->currentIndex() < 0)
        return;
    MyCommon::AppInfo().ChangeLanguage(cmbLanguage->currentText());
    ApplyLanguage();
    FillWidthList();
    // The language in force: English when the chosen one lacked a text.
    SaveLanguageSetting(cmbLanguage->currentText());
}

bool FrmFntDown::FallBackToEnglish()
{
    int english = -1;
    for (int i = 0; i < cmbLanguage->count() && english < 0; ++i)
        if (cmbLanguage->itemText(i) == QLatin1String("English"))
            english = i;
    if (english < 0 || english == cmbLanguage->currentIndex())
        return false;
    Ctl::setListIndex(cmbLanguage, english);
    return true;
}

bool FrmFntDown::ApplyStep(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const ComError&) {
    }
    return !FallBackToEnglish();
}

void FrmFntDown::ApplyLanguage()
{
    CInfo& info = MyCommon::AppInfo();
    // Without a language file every lookup gives an empty text; captions then keep what they show.
    const auto caption = [&](int32_t id, const std::function<void(const QString&)>& set) {
        return ApplyStep([&] {
            const QString text = info.GetLanguage(id);
            if (!text.isEmpty() || info.LanguageDoc())
                set(text);
        });
    };

    if (!caption(1000, [&](const QString& t) { setWindowTitle(t); }))
        return;
    for (int page = 0; page < SSTab1->count() && page < 5; ++page)
        if (!caption((page + 1) * 100 + 1000, [&](const QString& t) { SSTab1->setTabText(page, t); }))
            return;

    if (!controls_.forEachCaption(
            [&](QWidget* w, int32_t id) { return caption(id, [&](const QString& t) { Ctl::setCaption(w, t); }); }))
        return;

    // The style list in the new language; an entry whose text is missing keeps its old text.
    QStringList before;
    for (int i = 0; i < LstStyle->count(); ++i)
        before << LstStyle->itemText(i);
    Ctl::clearList(LstStyle);
    for (int k = 0; k < 4; ++k) {
        QString entry = before.value(k);
        if (!ApplyStep([&] { entry = info.GetLanguage(1120 + k); }))
            return;
        Ctl::addItem(LstStyle, entry);
    }
    if (!ApplyStep([&] { Ctl::setListIndex(LstStyle, 0); }))
        return;

    for (int column = 0; column < 6; ++column)
        if (!caption(1201 + column, [&](const QString& t) { ViewFonts->headerItem()->setText(column, t); }))
            return;
    // Every caption whole, in any language.
    ViewFonts->header()->resizeSections(QHeaderView::ResizeToContents);
}

void FrmFntDown::SaveLanguageSetting(const QString& name)
{
    HKEY root = HKEY_CURRENT_USER;
    QString key = ModelParams::current().languageRegistryKey;
    QString value = QStringLiteral("Language");
    QString data = name;
    MyCommon::SaveRegSetting(root, key, value, data);
}

void FrmFntDown::btHelp_Click()
{
    HelpViewer::ShowTopic(5011 + SSTab1->currentIndex());
}
