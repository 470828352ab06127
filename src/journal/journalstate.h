#pragma once

#include "journal/dayrecord.h"

#include <QtGlobal>

#include <vector>

// The store's state, shared by the store operations and the data file code.
namespace DataInterface::detail {

struct Store {
    std::vector<DayRecord> records;
    qint16 capacity = 0;
    qint16 count = 0;
    bool changed = false;
    // Set when the last load left records of the file out (too many, or the file could not be
    // read), so that saving must not overwrite the file.
    bool partialLoad = false;
};

Store &store();

// Appends a record at the end without sorting, growing the capacity by doubling.
// False when the store already holds the most records it can.
bool appendRecord(DayRecord record);
// Grows the capacity when it is used up; false when the store is full.
bool makeRoomForOneMore();

} // namespace DataInterface::detail
