#include "ui/dialogs/frmuserinfo.h"

#include "core/preferences.h"
#include "ui/dialogs/frmuserinfoframe.h"
#include "ui/twips.h"
#include "ui/uitext.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *textBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

QLabel *caption(const QString &name, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

} // namespace

frmUserinfo::frmUserinfo(Preferences &preferences, QWidget *parent)
    : QDialog(parent)
    , m_preferences(preferences)
    , m_company(textBox(QStringLiteral("Text9"), this))
    , m_firstName(textBox(QStringLiteral("Text1"), this))
    , m_surname(textBox(QStringLiteral("Text2"), this))
    , m_useNumber(new QCheckBox(this))
    , m_number(textBox(QStringLiteral("Text3"), this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("frmUserinfo"));
    m_useNumber->setObjectName(QStringLiteral("Check1"));
    m_number->setMaxLength(20);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_ok->setDefault(true);

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->addRow(caption(QStringLiteral("Label1_0"), m_company, this), m_company);
    form->addRow(caption(QStringLiteral("Label1_1"), m_firstName, this), m_firstName);
    form->addRow(caption(QStringLiteral("Label2"), m_surname, this), m_surname);

    auto *frame = new frmUserinfoFrame(m_useNumber, this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->contentLayout()->addWidget(m_number);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(frame);
    layout->addStretch();
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Wide enough for a full name and a 20-character number without scrolling.
    m_company->setMinimumWidth(fontMetrics().averageCharWidth() * 32);

    // Escape and the close box reject the dialog as Cancel does.
    connect(m_ok, &QPushButton::clicked, this, &frmUserinfo::saveAndClose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_useNumber, &QCheckBox::clicked, this, &frmUserinfo::applyNumberBoxRule);

    for (QLineEdit *box : { m_company, m_firstName, m_surname, m_number })
        box->installEventFilter(this);

    applyTexts();
    loadSettings();
}

void frmUserinfo::applyTexts()
{
    setWindowTitle(uiText(m_preferences, TextId::EmployeeCaption));
    findChild<QLabel *>(QStringLiteral("Label1_0"))->setText(uiText(m_preferences, TextId::EmployeeCompany));
    findChild<QLabel *>(QStringLiteral("Label1_1"))->setText(uiText(m_preferences, TextId::EmployeeFirstName));
    findChild<QLabel *>(QStringLiteral("Label2"))->setText(uiText(m_preferences, TextId::EmployeeSurname));
    m_useNumber->setText(uiText(m_preferences, TextId::EmployeeUseNumber));
    m_cancel->setText(uiText(m_preferences, TextId::EmployeeCancel));
    m_useNumber->setMinimumWidth(
        Twips::toPixels(m_preferences.language() == Language::English ? 2310 : 1950, m_useNumber->logicalDpiX()));
}

void frmUserinfo::loadSettings()
{
    const EmployeeDetails details = m_preferences.employee();
    m_company->setText(details.company);
    m_firstName->setText(details.firstName);
    m_surname->setText(details.surname);
    m_useNumber->setChecked(details.numberInUse);
    applyNumberBoxRule();
    m_number->setText(details.number);
}

// The number box is usable only while the check box is on; its text is kept either way.
void frmUserinfo::applyNumberBoxRule()
{
    m_number->setEnabled(m_useNumber->isChecked());
}

void frmUserinfo::saveAndClose()
{
    EmployeeDetails details;
    details.company = m_company->text();
    details.firstName = m_firstName->text();
    details.surname = m_surname->text();
    details.number = m_number->text();
    details.numberInUse = m_useNumber->isChecked();
    m_preferences.setEmployee(details);
    accept();
}

bool frmUserinfo::eventFilter(QObject *watched, QEvent *event)
{
    // A box that gets the focus has its whole text selected, so typing replaces it.
    if (event->type() == QEvent::FocusIn) {
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            box->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}
