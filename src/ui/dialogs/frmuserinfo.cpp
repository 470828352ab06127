/*
 * Edits the employee's company, names and optional number, which are kept together in one settings
 * section. The constructor builds the form, sets the captions and then fills the boxes through
 * loadSettings. OK writes everything back through saveAndClose, while rejecting the dialog writes
 * nothing. Loading and saving must agree on the key names and on 1 and 0 for the check box, or a
 * saved value would not come back.
 */
#include "ui/dialogs/frmuserinfo.h"

#include "app/registermodule.h"
#include "texts/catalogue.h"
#include "ui/namedwidget.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Used for both reading and writing, so the two cannot drift apart in the section name.
const QString section = QStringLiteral("Userinfo");

QLabel *caption(const QString &name, QWidget *buddy, QWidget *parent)
{
    auto *label = named<QLabel>(name, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// The captions take their edit boxes as buddies and m_numberEdit takes m_numberGroup as its
// parent. Members are initialised in the order the class declares them, whatever the order of this
// list, so boxes must stay declared before captions and the group before its box.
frmUserinfo::frmUserinfo(QWidget *parent)
    : QDialog(parent)
    , m_companyEdit(named<QLineEdit>(QStringLiteral("companyEdit"), this))
    , m_firstNameEdit(named<QLineEdit>(QStringLiteral("firstNameEdit"), this))
    , m_surnameEdit(named<QLineEdit>(QStringLiteral("surnameEdit"), this))
    , m_companyLabel(caption(QStringLiteral("companyLabel"), m_companyEdit, this))
    , m_firstNameLabel(caption(QStringLiteral("firstNameLabel"), m_firstNameEdit, this))
    , m_surnameLabel(caption(QStringLiteral("surnameLabel"), m_surnameEdit, this))
    , m_numberGroup(named<QGroupBox>(QStringLiteral("numberGroup"), this))
    , m_numberEdit(named<QLineEdit>(QStringLiteral("numberEdit"), m_numberGroup))
    , m_okButton(named<QPushButton>(QStringLiteral("okButton"), this))
    , m_cancelButton(named<QPushButton>(QStringLiteral("cancelButton"), this))
{
    setObjectName(QStringLiteral("frmUserinfo"));
    // The group's check box says whether the number is used; unchecked, the group greys the
    // number box, however the check changes (click, key, code or an assistive tool).
    m_numberGroup->setCheckable(true);
    // The limit also applies to text set from code, so a longer stored number is cut to 20
    // characters when it is loaded.
    m_numberEdit->setMaxLength(20);
    m_okButton->setText(QStringLiteral("OK"));
    m_okButton->setDefault(true);

    auto *form = new QFormLayout;
    // Some styles keep form fields at their preferred width by default; this lets the boxes fill
    // the row in every style.
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->addRow(m_companyLabel, m_companyEdit);
    form->addRow(m_firstNameLabel, m_firstNameEdit);
    form->addRow(m_surnameLabel, m_surnameEdit);

    auto *numberLayout = new QVBoxLayout(m_numberGroup);
    numberLayout->addWidget(m_numberEdit);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_okButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_numberGroup);
    layout->addStretch();
    layout->addWidget(buttons);
    // The dialog follows the layout's preferred size and cannot be resized, so the minimum width
    // set below on one box widens the whole form.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Wide enough for a full name and a 20-character number without scrolling.
    m_companyEdit->setMinimumWidth(fontMetrics().averageCharWidth() * 32);

    // Escape and the close box reject the dialog as Cancel does.
    connect(m_okButton, &QPushButton::clicked, this, &frmUserinfo::saveAndClose);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The filter is installed on each box because focus events go to the box itself and not to the
    // dialog.
    for (QLineEdit *box : { m_companyEdit, m_firstNameEdit, m_surnameEdit, m_numberEdit })
        box->installEventFilter(this);

    applyTexts();
    loadSettings();
}

// Sets only the captions that are translated; "OK" is the same in either language and is set once
// in the constructor.
void frmUserinfo::applyTexts()
{
    setWindowTitle(loadText(8000));
    m_companyLabel->setText(loadText(8001));
    m_firstNameLabel->setText(loadText(8002));
    m_surnameLabel->setText(loadText(8003));
    m_numberGroup->setTitle(loadText(8004));
    m_cancelButton->setText(loadText(8005));
}

void frmUserinfo::loadSettings()
{
    using registerModule::readSetting;
    m_companyEdit->setText(readSetting(section, QStringLiteral("Company"), QString()));
    m_firstNameEdit->setText(readSetting(section, QStringLiteral("Name"), QString()));
    m_surnameEdit->setText(readSetting(section, QStringLiteral("Surname"), QString()));
    // Text that is not a number converts to 0, so "1" ticks the box while "0", "2" and "yes" leave
    // it clear.
    m_numberGroup->setChecked(
        readSetting(section, QStringLiteral("Aktiverat_personnummer"), QStringLiteral("0")).toInt() == 1);
    // The number is loaded even when the group is unchecked; it is then shown greyed.
    m_numberEdit->setText(readSetting(section, QStringLiteral("Personnummer"), QString()));
}

void frmUserinfo::saveAndClose()
{
    using registerModule::writeSetting;
    // The number is saved even when its use is switched off, so ticking the box again later brings
    // it back without retyping.
    writeSetting(section, QStringLiteral("Personnummer"), m_numberEdit->text());
    writeSetting(section, QStringLiteral("Aktiverat_personnummer"), m_numberGroup->isChecked() ? 1 : 0);
    // The texts are stored as typed, with no trimming and no check for empty boxes.
    writeSetting(section, QStringLiteral("Company"), m_companyEdit->text());
    writeSetting(section, QStringLiteral("Name"), m_firstNameEdit->text());
    writeSetting(section, QStringLiteral("Surname"), m_surnameEdit->text());
    // Comes after the last write, so a caller waiting for the dialog can read the new details at
    // once.
    accept();
}

bool frmUserinfo::eventFilter(QObject *watched, QEvent *event)
{
    // A box that gets the focus has its whole text selected, so typing replaces it.
    if (event->type() == QEvent::FocusIn) {
        // The cast gives null for anything but a line edit, so the filter would do no harm on
        // another kind of widget.
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            box->selectAll();
    }
    // Returning true for the focus event would keep it from the box, which still needs it to show
    // its cursor.
    return QDialog::eventFilter(watched, event);
}
