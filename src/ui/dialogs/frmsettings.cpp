/*
 * Offers the distance unit and the language on two tab pages and puts the choice both in the
 * values shared through Module1 and in the stored settings. The constructor builds the pages,
 * fills in the texts and then checks the buttons that match the current Module1 values. Nothing is
 * changed while the dialog is open: OK runs saveAndClose, which updates both places, and Cancel
 * only rejects.
 */
#include "ui/dialogs/frmsettings.h"

#include "app/module1.h"
#include "app/registermodule.h"
#include "texts/catalogue.h"
#include "ui/namedwidget.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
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

frmSettings::frmSettings(QWidget *parent)
    : QDialog(parent)
    , m_pageTabs(named<QTabWidget>(QStringLiteral("pageTabs"), this))
    , m_unitPage(named<QWidget>(QStringLiteral("unitPage"), this))
    , m_languagePage(named<QWidget>(QStringLiteral("languagePage"), this))
    , m_unitPromptLabel(named<QLabel>(QStringLiteral("unitPromptLabel"), m_unitPage))
    , m_unitNoteLabel(wrappingLabel(QStringLiteral("unitNoteLabel"), m_unitPage))
    , m_languagePromptLabel(named<QLabel>(QStringLiteral("languagePromptLabel"), m_languagePage))
    , m_kmRadio(named<QRadioButton>(QStringLiteral("kmRadio"), m_unitPage))
    , m_otherUnitRadio(named<QRadioButton>(QStringLiteral("otherUnitRadio"), m_unitPage))
    , m_englishRadio(named<QRadioButton>(QStringLiteral("englishRadio"), m_languagePage))
    , m_swedishRadio(named<QRadioButton>(QStringLiteral("swedishRadio"), m_languagePage))
    , m_okButton(named<QPushButton>(QStringLiteral("okButton"), this))
    , m_cancelButton(named<QPushButton>(QStringLiteral("cancelButton"), this))
{
    setObjectName(QStringLiteral("frmSettings"));
    m_okButton->setText(QStringLiteral("OK"));
    m_okButton->setDefault(true);

    // Each page's two options form one group of their own.
    auto *units = new QButtonGroup(this);
    units->addButton(m_kmRadio);
    units->addButton(m_otherUnitRadio);
    auto *languages = new QButtonGroup(this);
    languages->addButton(m_englishRadio);
    languages->addButton(m_swedishRadio);

    auto *unitLayout = new QVBoxLayout(m_unitPage);
    unitLayout->addWidget(m_unitPromptLabel);
    unitLayout->addWidget(m_kmRadio);
    unitLayout->addWidget(m_otherUnitRadio);
    // Half a text line sets the note apart from the options above it.
    unitLayout->addSpacing(fontMetrics().height() / 2);
    unitLayout->addWidget(m_unitNoteLabel);
    // The stretch takes up spare height, so the contents stay at the top when the other page is
    // taller.
    unitLayout->addStretch();

    // Swedish stands above English.
    auto *languageLayout = new QVBoxLayout(m_languagePage);
    languageLayout->addWidget(m_languagePromptLabel);
    languageLayout->addWidget(m_swedishRadio);
    languageLayout->addWidget(m_englishRadio);
    languageLayout->addStretch();

    // The unit page first; the tab widget shows one page at a time, in one place.
    m_pageTabs->addTab(m_unitPage, QString());
    // The titles are empty until applyTexts sets them by position, 0 for the unit and 1 for the
    // language, so the order of these two calls must match it.
    m_pageTabs->addTab(m_languagePage, QString());
    // Keeps each tab as wide as its title instead of stretching the tabs across the dialog.
    m_pageTabs->tabBar()->setExpanding(false);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_okButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    // With the layout's own spacing at 0, the gap above the buttons comes only from the explicit
    // spacing below: a style value of 6 gives 12 pixels.
    layout->setSpacing(0);
    layout->addWidget(m_pageTabs);
    layout->addSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, this) * 2);
    layout->addWidget(buttons);

    connect(m_okButton, &QPushButton::clicked, this, &frmSettings::saveAndClose);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // This must come before the buttons are checked, because the stored unit is compared with the
    // caption of m_kmRadio. With the caption still empty, a stored "km" would select the other
    // unit.
    applyTexts();

    // The unit word was stored in the language of its day, so only an exact "km" is the first unit.
    (m_kmRadio->text() == Module1::lengthUnit ? m_kmRadio : m_otherUnitRadio)->setChecked(true);
    (Module1::languageBase != 0 ? m_swedishRadio : m_englishRadio)->setChecked(true);
    m_pageTabs->setCurrentIndex(0);
}

void frmSettings::applyTexts()
{
    setWindowTitle(loadText(7000));
    m_cancelButton->setText(loadText(7009));
    m_pageTabs->setTabText(0, loadText(7001));
    m_unitPromptLabel->setText(loadText(7002));
    m_unitNoteLabel->setText(loadText(7003));
    // Texts 1014 and 1015 are also the words saveAndClose stores as the unit. The comparison in
    // the constructor relies on caption and stored word having the same source.
    m_kmRadio->setText(loadText(1014));
    m_otherUnitRadio->setText(loadText(1015));
    m_pageTabs->setTabText(1, loadText(7005));
    m_languagePromptLabel->setText(loadText(7006));
    m_englishRadio->setText(loadText(7007));
    m_swedishRadio->setText(loadText(7008));
}

void frmSettings::saveAndClose()
{
    // The language goes first: the unit word is stored in the newly chosen language.
    Module1::languageBase = m_englishRadio->isChecked() ? 0 : 100;
    // English is stored as 0 and Swedish as 100; when the dialog opens, any value other than 0
    // checks Swedish.
    registerModule::writeSetting(QStringLiteral("Settings"), QStringLiteral("Language"), Module1::languageBase);
    // The unit word is looked up again on each OK, even if only the language changed, so the
    // stored word follows the new language.
    Module1::lengthUnit = loadText(m_kmRadio->isChecked() ? 1014 : 1015);
    registerModule::writeSetting(QStringLiteral("Settings"), QStringLiteral("Langdenhet"), Module1::lengthUnit);
    // Closing comes last, so a caller waiting for the dialog finds both values already in place.
    accept();
}
