#pragma once

#include <QString>

#include <utility>

// How writing an exported file ended. On failure nothing was written at the path: a file that was
// there before is unchanged.
struct ExportResult {
    enum class Status {
        Written,
        Failed,
    };
    Status status = Status::Written;
    QString errorString; // Failed: what went wrong, in the system's words

    bool written() const { return status == Status::Written; }
    static ExportResult failed(QString reason) { return ExportResult { Status::Failed, std::move(reason) }; }
};
