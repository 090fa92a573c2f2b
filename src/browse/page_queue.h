#pragma once
// The rows of one page of a page-loaded list, as the list control shows them.
//
// A row keeps the texts of its columns, every field of its main record and
// the shown fields of its lookups (so that the record buffers show the row
// without a read; a lookup's other fields stay blank), and the view
// position of its main record. A page never holds more rows
// than the list control shows.

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "platform/values/value.h"

namespace vesk {

struct PageRow {
    QStringList texts;  // one formatted text per column
    // Per view table (main first), the values of the fields the row keeps
    // in slot order: the shown fields, of the main table its key fields too.
    std::vector<std::vector<Value>> records;
    QString position;  // the view position of the main record
};

class PageQueue {
public:
    int count() const { return int(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    // Rows count from 1 (the top row).
    const PageRow& row(int number) const { return rows_[std::size_t(number - 1)]; }
    PageRow& row(int number) { return rows_[std::size_t(number - 1)]; }
    const PageRow& top() const { return rows_.front(); }
    const PageRow& bottom() const { return rows_.back(); }

    void append(PageRow row) { rows_.push_back(std::move(row)); }
    void insertTop(PageRow row) { rows_.push_front(std::move(row)); }
    void dropTop() { rows_.pop_front(); }
    void dropBottom() { rows_.pop_back(); }
    // Takes a row out, so that its room can hold the next row read.
    PageRow takeTop() {
        PageRow r = std::move(rows_.front());
        rows_.pop_front();
        return r;
    }
    PageRow takeBottom() {
        PageRow r = std::move(rows_.back());
        rows_.pop_back();
        return r;
    }
    void drop(int number) { rows_.erase(rows_.begin() + (number - 1)); }
    void clear() { rows_.clear(); }
    // The row whose position is `position`; 0 when none.
    int find(const QString& position) const {
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].position == position) return int(i) + 1;
        return 0;
    }

private:
    std::deque<PageRow> rows_;
};

}  // namespace vesk
