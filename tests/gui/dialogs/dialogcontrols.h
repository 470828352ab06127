#pragma once

#include <QLatin1String>
#include <QWidget>

#include <cstdlib>

namespace DialogTesting {

// A dialog's control by its object name; a missing one ends the test run, as every check after
// it would only fail on a null pointer.
template <typename T> T *control(const QWidget *dialog, const char *name)
{
    T *widget = dialog->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("control %s is missing", name);
    return widget;
}

template <typename T> T *control(const QWidget &dialog, const char *name)
{
    return control<T>(&dialog, name);
}

} // namespace DialogTesting
