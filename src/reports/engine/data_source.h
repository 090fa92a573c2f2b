#pragma once
// The report engine's window on a print run's data. A print run derives its
// formatter from ReportDataSource and supplies the records, the messages and
// the preview; the engine knows nothing of the run's tables.
//
// The engine reads one record ahead: while it prints record n it has
// already fetched n + 1, to know whether a group ends after n. The run keeps
// two snapshots of every record buffer its templates read ("current", the
// newest fetched, and "previous", the one being printed) and the engine tells
// it when to take and restore them:
//
//   OpenView; NextRecord (1); TakeRecord
//   per record k: UseCurrent; NextRecord (k + 1 or the end)
//                 [at the end: UseCurrent again]; TakeRecord; UsePrevious;
//                 the bands of record k print from the live buffers
//   after the last record: CloseView, then Preview when the preview is on.
//
// With no record at all only OpenView and one NextRecord are called.

#include <QString>

#include "reports/model/report_formatter.h"

namespace vesk {

// FETCHERRORCODE of NextRecord: a record was read, or the data have ended.
inline constexpr int kRecordRead = 0;
inline constexpr int kEndOfData = 33;
// The run's message for a fetch that failed otherwise (with the report kind).
inline constexpr int kFetchFailedMessage = 35;

class ReportDataSource : public ReportFormatter {
public:
    ReportDataSource() = default;
    ~ReportDataSource() override = default;

    // The finished pages are in PRINTPREVIEWQUEUE (page files the engine
    // owns and deletes afterwards): show them. Called once, at the end of a
    // completed print that read at least one record, while PRINTPREVIEWFLAG
    // is on; the run leaves its outcome in RESPONSE.
    virtual void Preview() = 0;
    // A failure to report: the message number and the file, table or report
    // kind it concerns; returns the button chosen. The engine ignores the
    // answer to message 35.
    int Message(int code, const QString& text) override = 0;
    // Sets the view's order (ORDER) and filter (FILTER) and positions it at its start.
    void OpenView();
    // Fetches the next record into the live buffers and sets FETCHERRORCODE
    // (kRecordRead, kEndOfData or another code).
    virtual void NextRecord() = 0;
    // Closes what OpenView opened. Safe to call again, and before OpenView:
    // then it does nothing.
    void CloseView();
    // previous = current, then current = the live buffers.
    virtual void TakeRecord() = 0;
    // live = current.
    virtual void UseCurrent() = 0;
    // live = previous.
    virtual void UsePrevious() = 0;

    bool viewOpen() const { return viewOpen_; }

    // The pages of a print are ready: they go to Preview.
    void PagesReady() final { Preview(); }

protected:
    // What OpenView and CloseView do for the run; each called at most once a view.
    virtual void OpenTheView() = 0;
    virtual void CloseTheView() = 0;

private:
    bool viewOpen_ = false;
};

// The two snapshots of one record buffer, plain copies of the record.
// `Record` is any copyable value: a table's record, a group of own values.
template <class Record>
struct RecordSnapshots {
    Record CURRENTBUFFER{};
    Record PREVIOUSBUFFER{};

    void take(const Record& live) {
        PREVIOUSBUFFER = CURRENTBUFFER;
        CURRENTBUFFER = live;
    }
    void useCurrent(Record& live) const { live = CURRENTBUFFER; }
    void usePrevious(Record& live) const { live = PREVIOUSBUFFER; }
    void clear() { CURRENTBUFFER = PREVIOUSBUFFER = Record{}; }
};

}  // namespace vesk
