/*
 * Shows the program's title, version and address in a fixed-size dialog. The constructor builds
 * everything once, and from then on events drive the dialog. Pointer movement over the address
 * goes through eventFilter, which turns the underline on; movement over the dialog's own
 * background reaches mouseMoveEvent, which turns it off. A left-button release inside the address
 * opens the product page, with a message as the fallback. The preferences are held by reference,
 * so they must outlive the dialog; applyTitle reads them at construction and again on each
 * activation.
 */
#include "ui/dialogs/frmabout.h"

#include "core/appinfo.h"
#include "core/messages.h"
#include "core/preferences.h"
#include "core/webopener.h"
#include "ui/uitext.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QFont arial(qreal pointSize, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QLabel *label(const QString &name, const QString &text, const QFont &font, QWidget *parent)
{
    auto *widget = new QLabel(text, parent);
    widget->setObjectName(name);
    widget->setFont(font);
    // Plain text keeps a "<" in a name or address from being read as markup. It also means Qt sees
    // no hyperlink in m_link, so colour, cursor, underline and click are all handled by this
    // class.
    widget->setTextFormat(Qt::PlainText);
    return widget;
}

QLabel *icon(const QString &name, QWidget *parent)
{
    auto *widget = new QLabel(parent);
    widget->setObjectName(name);
    widget->setPixmap(QPixmap(QStringLiteral(":/icons/rallo-vimsa-32.png")));
    widget->setFixedSize(32, 32);
    return widget;
}

QFrame *separator(const QString &name, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

QString frmAbout::versionText(int major, int minor, int revision)
{
    // The numbers are not padded, so a minor version of 5 reads "1.5", not "1.05".
    return QStringLiteral("Version ") % QString::number(major) % u'.' % QString::number(minor) % u'\n'
        % QStringLiteral("Build #") % QString::number(revision);
}

frmAbout::frmAbout(const Preferences &preferences, QWidget *parent)
    : QDialog(parent)
    , m_preferences(preferences)
    , m_link(label(QStringLiteral("Label3"), AppInfo::makerHomeAddress(), arial(8.25), this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("frmAbout"));
    const QFont small = arial(6.75);
    auto *title = label(QStringLiteral("Label2"), AppInfo::title(), arial(20.25, true), this);
    auto *product = label(QStringLiteral("Label4"), AppInfo::fullProductName(), small, this);
    auto *version = label(QStringLiteral("MinVersion"),
        versionText(AppInfo::versionMajor(), AppInfo::versionMinor(), AppInfo::versionRevision()), small, this);
    auto *description = label(QStringLiteral("lblDescription"),
        QStringLiteral(
            "Keeps the distance and route of every day you drive, and prints the journal for your employer."),
        small, this);
    description->setWordWrap(true);

    // A QLabel draws its text in the WindowText role. Starting from the label's own palette keeps
    // all other roles as they were.
    QPalette linkPalette = m_link->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    m_link->setPalette(linkPalette);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setMouseTracking(true);
    // The label gets its own mouse events, so the dialog has to watch them from outside to react
    // to them.
    m_link->installEventFilter(this);
    // The label may not grow past its text, so the empty space to the right of the address neither
    // underlines nor answers a click. The left alignment in the layout below serves the same end.
    m_link->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    // The link loses its underline only over the window's own background, so the window
    // must see the pointer move even with no button down.
    setMouseTracking(true);

    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    // Escape closes the box through reject(), the same as pressing OK.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *head = new QGridLayout;
    head->setHorizontalSpacing(fontMetrics().averageCharWidth() * 2);
    // Each icon spans the three text rows, and only the middle column stretches, which keeps the
    // icons at the outer edges.
    head->addWidget(icon(QStringLiteral("Image1_0"), this), 0, 0, 3, 1, Qt::AlignTop);
    head->addWidget(title, 0, 1);
    head->addWidget(product, 1, 1);
    head->addWidget(version, 2, 1);
    head->addWidget(icon(QStringLiteral("Image1_1"), this), 0, 2, 3, 1, Qt::AlignTop);
    head->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(separator(QStringLiteral("Line3"), this));
    layout->addWidget(description);
    layout->addWidget(m_link, 0, Qt::AlignLeft);
    layout->addWidget(separator(QStringLiteral("Line4"), this));
    layout->addWidget(buttons);
    // The dialog always takes the layout's preferred size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A wrapping label has no fixed natural width. This minimum decides where the description
    // breaks and, in practice, how wide the dialog becomes.
    description->setMinimumWidth(fontMetrics().averageCharWidth() * 44);

    applyTitle();
}

bool frmAbout::event(QEvent *event)
{
    // The title is set again whenever the box becomes the active window.
    if (event->type() == QEvent::WindowActivate) {
        applyTitle();
        m_link->setCursor(Qt::PointingHandCursor);
    }
    return QDialog::event(event);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_link) {
        switch (event->type()) {
        case QEvent::MouseMove:
            // Kept from the window, which would take the underline off again.
            setLinkUnderlined(true);
            return true;
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The widget that was pressed keeps receiving the mouse until the button is released,
            // even when the pointer has left it. The rectangle test therefore lets the user drag
            // off the link to call the click off.
            if (mouse->button() == Qt::LeftButton && m_link->rect().contains(mouse->position().toPoint()))
                openProductPage();
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::mouseMoveEvent(QMouseEvent *event)
{
    setLinkUnderlined(false);
    QDialog::mouseMoveEvent(event);
}

void frmAbout::applyTitle()
{
    setWindowTitle(uiText(m_preferences, TextId::AboutCaption) % u' ' % AppInfo::title());
}

void frmAbout::setLinkUnderlined(bool underlined)
{
    QFont font = m_link->font();
    // Moves arrive in quick succession. Leaving early when the state already matches avoids a new
    // font, and the relayout and repaint it brings, for each of them.
    if (font.underline() == underlined)
        return;
    font.setUnderline(underlined);
    m_link->setFont(font);
}

void frmAbout::openProductPage()
{
    const QString address = AppInfo::productPageAddress();
    // A true result ends the matter quietly; the message appears only when opening failed.
    if (WebOpener::open(address))
        return;
    // The same English lines in either language, so the address can be typed in by hand.
    Messages::inform(QStringLiteral("Label3_Click: ShellExecute ERROR.\n"
                                    "Couldn't open browser. Please manually goto the adress:\n")
        % address);
}
