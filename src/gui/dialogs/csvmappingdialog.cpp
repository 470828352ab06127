#include "gui/dialogs/csvmappingdialog.h"

#include "core/preferences.h"
#include "gui/importsupport.h"
#include "gui/messages.h"
#include "gui/mnemonics.h"
#include "gui/namedwidget.h"
#include "gui/uitext.h"
#include "gui/windowfit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Mapping = CsvReader::Mapping;

// The mapping's member for each field, in the order of the dialog's fields.
constexpr std::array<int Mapping::*, 10> columnMembers { &Mapping::date, &Mapping::time, &Mapping::startReading,
    &Mapping::endReading, &Mapping::distance, &Mapping::from, &Mapping::to, &Mapping::purpose, &Mapping::kind,
    &Mapping::visited };

constexpr std::array<TextId, 10> fieldTexts { TextId::MappingDate, TextId::MappingTime, TextId::MappingStartReading,
    TextId::MappingEndReading, TextId::MappingDistance, TextId::MappingFrom, TextId::MappingTo, TextId::MappingPurpose,
    TextId::MappingKind, TextId::MappingVisited };

constexpr const char *fieldNames[] { "date", "time", "startReading", "endReading", "distance", "from", "to", "purpose",
    "kind", "visited" };

constexpr std::array<Mapping::Unit, 3> units { Mapping::Unit::Kilometre, Mapping::Unit::Mile,
    Mapping::Unit::SwedishMile };

// The file's rows shown at most.
constexpr int shownRows = 20;

} // namespace

CsvMappingDialog::CsvMappingDialog(const QString &fileName, const CsvMapping::Sample &sample,
    const CsvReader::Mapping &initial, const Preferences &preferences, QWidget *parent)
    : QDialog(parent)
    , m_preferences(preferences)
    , m_fileName(fileName)
    , m_sample(sample)
    , m_initial(initial)
    , m_promptLabel(named<QLabel>(QStringLiteral("promptLabel"), this))
    , m_sampleTable(named<QTableWidget>(QStringLiteral("sampleTable"), this))
    , m_dateFormatLabel(named<QLabel>(QStringLiteral("dateFormatLabel"), this))
    , m_dateFormatCombo(named<QComboBox>(QStringLiteral("dateFormatCombo"), this))
    , m_decimalLabel(named<QLabel>(QStringLiteral("decimalLabel"), this))
    , m_decimalCombo(named<QComboBox>(QStringLiteral("decimalCombo"), this))
    , m_unitLabel(named<QLabel>(QStringLiteral("unitLabel"), this))
    , m_unitCombo(named<QComboBox>(QStringLiteral("unitCombo"), this))
    , m_headerCheck(named<QCheckBox>(QStringLiteral("headerCheck"), this))
    , m_readLabel(named<QLabel>(QStringLiteral("readLabel"), this))
    , m_okButton(named<QPushButton>(QStringLiteral("okButton"), this))
    , m_cancelButton(named<QPushButton>(QStringLiteral("cancelButton"), this))
{
    setObjectName(QStringLiteral("CsvMappingDialog"));
    m_promptLabel->setWordWrap(true);
    m_readLabel->setWordWrap(true);
    m_sampleTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sampleTable->verticalHeader()->hide();

    auto *fields = new QFormLayout;
    for (int f = 0; f < FieldCount; ++f) {
        m_columnCombos[f] = named<QComboBox>(QLatin1String(fieldNames[f]) + QStringLiteral("Combo"), this);
        m_fieldLabels[f]
            = namedCaption(QLatin1String(fieldNames[f]) + QStringLiteral("Label"), m_columnCombos[f], this);
        fields->addRow(m_fieldLabels[f], m_columnCombos[f]);
    }
    auto *formats = new QFormLayout;
    m_dateFormatCombo->setEditable(true);
    m_dateFormatCombo->addItems(CsvMapping::dateFormats());
    m_dateFormatLabel->setBuddy(m_dateFormatCombo);
    m_decimalLabel->setBuddy(m_decimalCombo);
    m_unitLabel->setBuddy(m_unitCombo);
    formats->addRow(m_dateFormatLabel, m_dateFormatCombo);
    formats->addRow(m_decimalLabel, m_decimalCombo);
    formats->addRow(m_unitLabel, m_unitCombo);
    formats->addRow(m_headerCheck);
    auto *choices = new QHBoxLayout;
    choices->addLayout(fields);
    choices->addLayout(formats);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_okButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
    m_okButton->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_promptLabel);
    layout->addWidget(m_sampleTable, 1);
    layout->addLayout(choices);
    layout->addWidget(m_readLabel);
    layout->addWidget(buttons);

    applyTexts();
    // The choice the dialog opens with.
    m_headerCheck->setChecked(initial.header);
    fillColumns();
    for (int f = 0; f < FieldCount; ++f)
        m_columnCombos[f]->setCurrentIndex(std::max(0, m_columnCombos[f]->findData(initial.*columnMembers[f])));
    m_dateFormatCombo->setCurrentText(initial.dateFormat);
    m_decimalCombo->setCurrentIndex(initial.decimalSeparator == u',' ? 1 : 0);
    m_unitCombo->setCurrentIndex(int(std::find(units.begin(), units.end(), initial.unit) - units.begin()));
    showSample();
    showRead();

    connect(m_okButton, &QPushButton::clicked, this, &CsvMappingDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    for (QComboBox *combo : m_columnCombos)
        connect(combo, &QComboBox::currentIndexChanged, this, &CsvMappingDialog::showRead);
    for (QComboBox *combo : { m_decimalCombo, m_unitCombo })
        connect(combo, &QComboBox::currentIndexChanged, this, &CsvMappingDialog::showRead);
    connect(m_dateFormatCombo, &QComboBox::currentTextChanged, this, &CsvMappingDialog::showRead);
    connect(m_headerCheck, &QCheckBox::toggled, this, [this] {
        fillColumns();
        showSample();
        showRead();
    });
    WindowFit::resizeWithin(this, QSize(fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 34));
}

CsvReader::Mapping CsvMappingDialog::mapping() const
{
    Mapping mapping = m_initial;
    for (int f = 0; f < FieldCount; ++f)
        mapping.*columnMembers[f] = m_columnCombos[f]->currentData().toInt();
    mapping.dateFormat = m_dateFormatCombo->currentText().trimmed();
    mapping.decimalSeparator = m_decimalCombo->currentIndex() == 1 ? QChar(u',') : QChar(u'.');
    mapping.unit = units.at(size_t(std::clamp(m_unitCombo->currentIndex(), 0, 2)));
    mapping.header = m_headerCheck->isChecked();
    mapping.separator = m_sample.separator;
    return mapping;
}

void CsvMappingDialog::accept()
{
    const Mapping chosen = mapping();
    if (chosen.date < 0 || chosen.dateFormat.isEmpty()
        || (chosen.distance < 0 && (chosen.startReading < 0 || chosen.endReading < 0))) {
        Messages::inform(uiText(m_preferences, TextId::MappingIncomplete));
        m_columnCombos[chosen.date < 0 ? Date : Distance]->setFocus();
        return;
    }
    QDialog::accept();
}

void CsvMappingDialog::applyTexts()
{
    const auto marked = [this](TextId id) { return Mnemonics::marked(m_preferences, id); };
    const auto text = [this](TextId id) { return uiText(m_preferences, id); };
    setWindowTitle(text(TextId::MappingCaption).arg(m_fileName));
    m_promptLabel->setText(text(TextId::MappingPrompt));
    for (int f = 0; f < FieldCount; ++f)
        m_fieldLabels[f]->setText(marked(fieldTexts[f]));
    m_dateFormatLabel->setText(marked(TextId::MappingDateFormat));
    m_dateFormatCombo->lineEdit()->setAccessibleName(text(TextId::MappingDateFormat));
    m_decimalLabel->setText(marked(TextId::MappingDecimal));
    m_unitLabel->setText(marked(TextId::MappingUnit));
    m_headerCheck->setText(marked(TextId::MappingHeader));
    m_decimalCombo->clear();
    m_decimalCombo->addItems({ text(TextId::MappingPoint), text(TextId::MappingComma) });
    m_unitCombo->clear();
    m_unitCombo->addItems(
        { text(TextId::MappingKilometres), text(TextId::MappingMiles), text(TextId::MappingSwedishMiles) });
    m_sampleTable->setAccessibleName(text(TextId::MappingPreviewName));
    m_okButton->setText(Mnemonics::okText());
    m_cancelButton->setText(marked(TextId::MappingCancel));
}

void CsvMappingDialog::fillColumns()
{
    qsizetype columns = 0;
    for (const QStringList &row : m_sample.rows)
        columns = std::max(columns, row.size());
    const bool header = m_headerCheck->isChecked() && !m_sample.rows.isEmpty();
    for (QComboBox *combo : m_columnCombos) {
        const QVariant chosen = combo->currentData();
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItem(uiText(m_preferences, TextId::MappingNone), -1);
        for (int c = 0; c < columns; ++c) {
            const QStringList &names = m_sample.rows.front();
            const QString column = uiText(m_preferences, TextId::MappingColumn).arg(c + 1);
            combo->addItem(header && c < names.size() && !names[c].trimmed().isEmpty()
                    ? QStringLiteral("%1: %2").arg(c + 1).arg(names[c].trimmed())
                    : column,
                c);
        }
        combo->setCurrentIndex(std::max(0, combo->findData(chosen)));
    }
}

void CsvMappingDialog::showSample()
{
    const bool header = m_headerCheck->isChecked() && !m_sample.rows.isEmpty();
    qsizetype columns = 0;
    for (const QStringList &row : m_sample.rows)
        columns = std::max(columns, row.size());
    m_sampleTable->clear();
    m_sampleTable->setColumnCount(int(columns));
    QStringList headings;
    for (int c = 0; c < columns; ++c) {
        const bool named = header && c < m_sample.rows.front().size();
        headings.append(named ? m_sample.rows.front()[c] : uiText(m_preferences, TextId::MappingColumn).arg(c + 1));
    }
    m_sampleTable->setHorizontalHeaderLabels(headings);
    const qsizetype first = header ? 1 : 0;
    const int rows = int(std::min<qsizetype>(shownRows, m_sample.rows.size() - first));
    m_sampleTable->setRowCount(std::max(0, rows));
    for (int r = 0; r < rows; ++r) {
        const QStringList &fields = m_sample.rows[first + r];
        for (int c = 0; c < fields.size(); ++c)
            m_sampleTable->setItem(r, c, new QTableWidgetItem(QString(fields[c]).replace(u'\n', u' ')));
    }
    m_sampleTable->resizeColumnsToContents();
}

void CsvMappingDialog::showRead()
{
    const Mapping chosen = mapping();
    const qsizetype rows = m_sample.rows.size() - (chosen.header && !m_sample.rows.isEmpty() ? 1 : 0);
    if (chosen.date < 0 || (chosen.distance < 0 && (chosen.startReading < 0 || chosen.endReading < 0))) {
        m_readLabel->setText(uiText(m_preferences, TextId::MappingIncomplete));
        return;
    }
    const ImportResult result = CsvReader::readMapped(m_sample.bytes, chosen, ImportOptions());
    QString text = uiText(m_preferences, TextId::MappingRowsRead).arg(result.readCount).arg(rows);
    if (!result.problems.isEmpty()) {
        const ImportProblem &problem = result.problems.front();
        text += u' '
            + uiText(m_preferences, TextId::MappingFirstProblem)
                  .arg(problem.line)
                  .arg(importProblemText(problem, m_preferences.language()));
    }
    m_readLabel->setText(text);
}
