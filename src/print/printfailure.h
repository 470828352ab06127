#pragma once

#include <stdexcept>

// A printer operation that could not be carried out (the device refused to start or to add a
// page). It ends the print where it happens; the caller decides what becomes of the output.
class PrintFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
