#pragma once
// A test's own table object made ready on the data folder in use: opened, or created first
// when its file is not there yet.

#include <gtest/gtest.h>

#include "platform/storage/errors.h"
#include "platform/storage/table.h"

namespace vesk::test {

inline void ready(storage::TableBase& t) {
    if (t.isOpen()) return;
    if (t.open() == storage::FileNotFound) {
        ASSERT_EQ(t.create(), 0) << t.label().toStdString();
    }
    if (!t.isOpen()) {
        ASSERT_EQ(t.open(), 0) << t.label().toStdString();
    }
}

}  // namespace vesk::test
