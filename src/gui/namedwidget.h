#pragma once

#include <QString>
#include <QWidget>

// A new child widget carrying its control name as objectName, so tests find it by that name.
template <typename T> T *named(const QString &name, QWidget *parent)
{
    auto *widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}
