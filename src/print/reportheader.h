#pragma once

#include <QString>

// What the header block of the printed journal shows: the employee's details and what the print
// refers to. The caller fills it in; the report reads nothing else about the employee.
struct ReportHeader {
    QString company;
    QString firstName;
    QString surname;
    QString socialSecurityNumber;
    // Whether the number gets a line of its own.
    bool socialSecurityNumberShown = false;
    // Printed after "Refer to:".
    QString heading;
};
