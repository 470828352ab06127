#include "gui/dialogs/copydaydialog.h"

#include "gui/dialogs/yearspinbox.h"
#include "gui/mnemonics.h"
#include "gui/namedwidget.h"
#include "gui/uitext.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

CopyDayDialog::CopyDayDialog(const QString &dayText, QDate offered, const Preferences &preferences, QWidget *parent)
    : QDialog(parent)
    , m_dateEdit(named<QDateEdit>(QStringLiteral("copyDateEdit"), this))
    , m_label(namedCaption(QStringLiteral("copyDateLabel"), m_dateEdit, this))
    , m_okButton(named<QPushButton>(QStringLiteral("okButton"), this))
    , m_cancelButton(named<QPushButton>(QStringLiteral("cancelButton"), this))
{
    setObjectName(QStringLiteral("CopyDayDialog"));
    setWindowTitle(uiText(preferences, TextId::CopyDayCaption));
    m_label->setText(Mnemonics::marked(preferences, TextId::CopyDayPrompt).arg(Mnemonics::escaped(dayText)));
    // The years the day dialog offers.
    m_dateEdit->setDateRange(QDate(YearSpinBox::firstYear, 1, 1), QDate(YearSpinBox::lastYear, 12, 31));
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_dateEdit->setDate(offered);
    m_okButton->setText(Mnemonics::okText());
    m_okButton->setDefault(true);
    m_cancelButton->setText(Mnemonics::marked(preferences, TextId::AddCancel));

    auto *row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_dateEdit);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_okButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    m_dateEdit->setFocus();
}

QDate CopyDayDialog::date() const
{
    return m_dateEdit->date();
}
