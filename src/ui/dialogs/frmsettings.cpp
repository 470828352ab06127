#include "ui/dialogs/frmsettings.h"

#include "core/preferences.h"
#include "ui/namedwidget.h"
#include "ui/uitext.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The prompts stand on one line and set the pages' width; the longer note wraps within it.
QLabel *wrappingLabel(const QString &name, QWidget *parent)
{
    auto *label = named<QLabel>(name, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

frmSettings::frmSettings(Preferences &preferences, QWidget *parent)
    : QDialog(parent)
    , m_preferences(preferences)
    , m_tabs(named<QTabBar>(QStringLiteral("TabStrip1"), this))
    , m_pages(new QStackedLayout)
    , m_unitPage(named<QFrame>(QStringLiteral("Frame1"), this))
    , m_languagePage(named<QFrame>(QStringLiteral("Frame2"), this))
    , m_unitPrompt(named<QLabel>(QStringLiteral("Label1"), m_unitPage))
    , m_unitNote(wrappingLabel(QStringLiteral("Label2"), m_unitPage))
    , m_languagePrompt(named<QLabel>(QStringLiteral("Label3"), m_languagePage))
    , m_km(named<QRadioButton>(QStringLiteral("Option1_0"), m_unitPage))
    , m_otherUnit(named<QRadioButton>(QStringLiteral("Option1_1"), m_unitPage))
    , m_english(named<QRadioButton>(QStringLiteral("Option2_0"), m_languagePage))
    , m_swedish(named<QRadioButton>(QStringLiteral("Option2_1"), m_languagePage))
    , m_ok(named<QPushButton>(QStringLiteral("addButton"), this))
    , m_cancel(named<QPushButton>(QStringLiteral("cancelButton"), this))
{
    setObjectName(QStringLiteral("frmSettings"));
    m_tabs->addTab(QString());
    m_tabs->addTab(QString());
    m_tabs->setExpanding(false);
    m_ok->setText(QStringLiteral("OK"));
    m_ok->setDefault(true);

    // Each page's two options form one group of their own.
    auto *units = new QButtonGroup(this);
    units->addButton(m_km);
    units->addButton(m_otherUnit);
    auto *languages = new QButtonGroup(this);
    languages->addButton(m_english);
    languages->addButton(m_swedish);

    auto *unitLayout = new QVBoxLayout(m_unitPage);
    unitLayout->addWidget(m_unitPrompt);
    unitLayout->addWidget(m_km);
    unitLayout->addWidget(m_otherUnit);
    unitLayout->addSpacing(fontMetrics().height() / 2);
    unitLayout->addWidget(m_unitNote);
    unitLayout->addStretch();

    // Swedish stands above English.
    auto *languageLayout = new QVBoxLayout(m_languagePage);
    languageLayout->addWidget(m_languagePrompt);
    languageLayout->addWidget(m_swedish);
    languageLayout->addWidget(m_english);
    languageLayout->addStretch();

    // Both pages take the same place under the tabs; only one is shown.
    for (QFrame *page : { m_unitPage, m_languagePage }) {
        page->setFrameShape(QFrame::StyledPanel);
        m_pages->addWidget(page);
    }

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addLayout(m_pages);
    layout->addSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, this) * 2);
    layout->addWidget(buttons);

    connect(m_tabs, &QTabBar::currentChanged, this, &frmSettings::showPage);
    connect(m_ok, &QPushButton::clicked, this, &frmSettings::saveAndClose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    applyTexts();

    // The unit word was stored in the language of its day, so only an exact "km" is the first unit.
    (m_km->text() == m_preferences.unitWord() ? m_km : m_otherUnit)->setChecked(true);
    (m_preferences.language() == Language::Swedish ? m_swedish : m_english)->setChecked(true);
    m_tabs->setCurrentIndex(0);
    showPage(0);
}

void frmSettings::applyTexts()
{
    setWindowTitle(uiText(m_preferences, TextId::SettingsCaption));
    m_cancel->setText(uiText(m_preferences, TextId::SettingsCancel));
    m_tabs->setTabText(0, uiText(m_preferences, TextId::SettingsUnitTab));
    m_unitPrompt->setText(uiText(m_preferences, TextId::SettingsUnitPrompt));
    m_unitNote->setText(uiText(m_preferences, TextId::SettingsUnitNote));
    m_km->setText(uiText(m_preferences, TextId::Kilometres));
    m_otherUnit->setText(uiText(m_preferences, TextId::Miles));
    m_tabs->setTabText(1, uiText(m_preferences, TextId::SettingsLanguageTab));
    m_languagePrompt->setText(uiText(m_preferences, TextId::SettingsLanguagePrompt));
    m_english->setText(uiText(m_preferences, TextId::SettingsEnglish));
    m_swedish->setText(uiText(m_preferences, TextId::SettingsSwedish));
}

void frmSettings::showPage(int tab)
{
    m_pages->setCurrentWidget(tab == 0 ? m_unitPage : m_languagePage);
}

void frmSettings::saveAndClose()
{
    // The language goes first: the unit word is stored in the newly chosen language.
    m_preferences.setLanguage(m_english->isChecked() ? Language::English : Language::Swedish);
    m_preferences.setUnitWord(uiText(m_preferences, m_km->isChecked() ? TextId::Kilometres : TextId::Miles));
    accept();
}
