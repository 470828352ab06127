#pragma once

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>

#include <functional>

// Works the next modal dialog that opens: `fill` gets it and is expected to close it. A dialog
// still open after the safety time is rejected, so a failed check cannot hang the test.
class ModalDialogDriver
{
public:
    explicit ModalDialogDriver(std::function<void(QDialog *)> fill)
        : m_fill(std::move(fill))
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_poll.stop();
            m_dialogName = dialog->objectName();
            m_fill(dialog);
        });
        m_poll.start();
        m_safety.setSingleShot(true);
        m_safety.setInterval(10000);
        QObject::connect(&m_safety, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                m_timedOut = true;
                dialog->reject();
            }
        });
        m_safety.start();
    }

    bool ran() const { return !m_dialogName.isEmpty(); }
    QString dialogName() const { return m_dialogName; }
    bool timedOut() const { return m_timedOut; }

private:
    std::function<void(QDialog *)> m_fill;
    QTimer m_poll;
    QTimer m_safety;
    QString m_dialogName;
    bool m_timedOut = false;
};
