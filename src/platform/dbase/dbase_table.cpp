/*
 * Reads a dBase file through shapelib and converts its records into the typed fields that layout_
 * declares. open matches each declared field to a column and works out its byte position; next and
 * get choose a record and hand it to readRecord for conversion. The open file, the reading
 * position and the last record number are shared through state(). Failures are recorded as the
 * storage error, and a successful operation clears it.
 */
#include "platform/dbase/dbase_table.h"

#include <shapefil.h>

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/storage/paths.h"
#include "platform/text/text.h"

namespace vesk::dbase {
namespace detail {

// An open dBase file and where each declared field's column lies.
class DbfFile {
public:
    // Closing here also covers the early returns of open(): when a declared column is missing,
    // dropping the DbfFile releases the library's handle.
    ~DbfFile() {
        if (handle) DBFClose(handle);
    }
    DBFHandle handle = nullptr;
    struct Column {
        int index = -1;  // shapelib's field number
        int offset = 0;  // in the raw record, after the deletion flag
        int width = 0;
        DBFFieldType type = FTString;
    };
    std::vector<Column> columns;  // per declared field
};

DbfState::DbfState() = default;
DbfState::~DbfState() = default;

}  // namespace detail

using storage::FieldType;

namespace {

// Hands back the code it records, so a caller can set the error and return it in one statement.
int fail(int code) {
    storage::setError(code);
    return code;
}

int succeed() {
    storage::clearError();
    return 0;
}

// Whether `v`, truncated toward zero, lies within the range of T.
template <class T>
bool fits(double v) {
    if (!std::isfinite(v)) return false;
    // The fraction is dropped before the test, so 255.9 fits a quint8 as 255 while 256 does not.
    const double t = std::trunc(v);
    return t >= double(std::numeric_limits<T>::min()) && t <= double(std::numeric_limits<T>::max());
}

template <class T>
bool storeInteger(double v, void* p) {
    // The range is tested before the cast, because converting an out-of-range double to an integer
    // is undefined in C++.
    const bool ok = fits<T>(v);
    *static_cast<T*>(p) = ok ? T(v) : T(0);
    return ok;
}

// A numeric column's value into a field of the record; false (and the
// field zero) when it is out of the field's range.
bool storeNumber(const storage::FieldDecl& f, double v, void* p) {
    switch (f.type) {
        case FieldType::Real:
            *static_cast<double*>(p) = v;
            return true;
        case FieldType::Decimal: {
            // Infinity and NaN are kept away from fromDouble; they end as zero and false, like a
            // value too large for the declared size and scale.
            const Decimal d = std::isfinite(v) ? Decimal::fromDouble(v, f.scale) : Decimal();
            const bool ok = std::isfinite(v) && !d.isOverflow() && d.fits(f.size, f.scale);
            *static_cast<Decimal*>(p) = ok ? d : Decimal();
            return ok;
        }
        case FieldType::Byte:
            return storeInteger<quint8>(v, p);
        case FieldType::Short:
            return storeInteger<qint16>(v, p);
        case FieldType::UShort:
            return storeInteger<quint16>(v, p);
        case FieldType::Long:
            return storeInteger<qint32>(v, p);
        // ULong and Date both end here, since both are held as quint32; value() reads them back as
        // such.
        default:
            return storeInteger<quint32>(v, p);
    }
}

bool isNumber(FieldType t) {
    return t != FieldType::String && t != FieldType::CString && t != FieldType::Blob;
}

}  // namespace

DbfTableBase::DbfTableBase(storage::Layout layout) : layout_(std::move(layout)) {}
DbfTableBase::~DbfTableBase() = default;

QString DbfTableBase::fileName() const {
    return layout_.fileName ? layout_.fileName() : QString();
}

// The state is changed only after each declared field has found its column, so a failed open
// leaves the table closed. The checks before DBFOpen give a missing folder, a missing file and an
// unreadable one their own codes.
int DbfTableBase::open(int) {
    detail::DbfState& st = state();
    if (st.file) return fail(storage::FileAlreadyOpen);
    const QString path = storage::hostPath(fileName());
    if (path.isEmpty()) return fail(storage::FileNotFound);
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QFileInfo(info.absolutePath()).isDir() ? storage::FileNotFound
                                                           : storage::PathNotFound);
    if (info.isDir()) return fail(storage::AccessDenied);
    {
        // Trying the file first lets a null handle from DBFOpen be reported as bad data and not as
        // a lack of access.
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly)) return fail(storage::AccessDenied);
    }
    auto file = std::make_unique<detail::DbfFile>();
    file->handle = DBFOpen(path.toLocal8Bit().constData(), "rb");
    if (!file->handle) return fail(storage::InvalidDataFile);

    // Offsets of every column in the raw record (byte 0 is the deletion flag).
    const int count = DBFGetFieldCount(file->handle);
    std::vector<int> offsets(count), widths(count);
    std::vector<DBFFieldType> types(count);
    // Columns lie one after another: widths 10 and 5 give offsets 1 and 11, and the next column
    // starts at 16.
    int offset = 1;
    for (int i = 0; i < count; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        types[i] = DBFGetFieldInfo(file->handle, i, name, &width, &decimals);
        offsets[i] = offset;
        widths[i] = width;
        offset += width;
    }
    // Columns are found by label, so their order in the file does not matter and extra ones are
    // ignored. The entries are added in the order of layout_.fields, because readRecord pairs the
    // two lists by index. A missing column or an array field refuses the whole file.
    for (const storage::FieldDecl& f : layout_.fields) {
        const int index = DBFGetFieldIndex(file->handle, f.label.toLatin1().constData());
        if (index < 0 || f.dim != 1) return fail(storage::InvalidRecordDeclaration);
        file->columns.push_back({index, offsets[index], widths[index], types[index]});
    }
    st.file = std::move(file);
    st.nextRecord = 0;
    st.lastRecord = 0;
    return succeed();
}

// Closing a table that is not open succeeds as well.
int DbfTableBase::close() {
    state().file.reset();
    return succeed();
}

bool DbfTableBase::isOpen() const {
    return bool(const_cast<DbfTableBase*>(this)->state().file);
}

// The count includes records marked as deleted, so next() may deliver fewer. An open but empty
// file gives 0, a closed table -1.
qint64 DbfTableBase::records() {
    detail::DbfState& st = state();
    if (!st.file) {
        fail(storage::FileNotOpen);
        return -1;
    }
    succeed();
    return DBFGetRecordCount(st.file->handle);
}

// Rewinds sequential reading only: the record buffer and recordNumber() stay as they are until the
// next read.
int DbfTableBase::setFileOrder() {
    detail::DbfState& st = state();
    if (!st.file) return fail(storage::FileNotOpen);
    st.nextRecord = 0;
    return succeed();
}

int DbfTableBase::stream() {
    return isOpen() ? succeed() : fail(storage::FileNotOpen);
}
// The file is opened for reading alone, so there is nothing to write out; the call only tells
// whether the table is open.
int DbfTableBase::flush() {
    return isOpen() ? succeed() : fail(storage::FileNotOpen);
}

int DbfTableBase::next() {
    detail::DbfState& st = state();
    if (!st.file) return fail(storage::FileNotOpen);
    const int count = DBFGetRecordCount(st.file->handle);
    while (st.nextRecord < count) {
        // The position moves on before the record is read, so a record that fails to convert is
        // not met again by the following call.
        const int index = st.nextRecord++;
        if (DBFIsRecordDeleted(st.file->handle, index)) continue;
        return readRecord(index);
    }
    // The position stays at the end, so further calls give the same code until setFileOrder() or a
    // new open().
    return fail(storage::RecordNotAvailable);
}

// Reads by place in the file, so number 1 is shapelib's record 0. The position of next() is left
// alone, and a get() between two next() calls does not disturb their order. A deleted record
// counts as not found.
int DbfTableBase::get(qint64 number) {
    detail::DbfState& st = state();
    if (!st.file) return fail(storage::FileNotOpen);
    if (number < 1 || number > DBFGetRecordCount(st.file->handle))
        return fail(storage::RecordNotFound);
    const int index = int(number - 1);
    if (DBFIsRecordDeleted(st.file->handle, index)) return fail(storage::RecordNotFound);
    return readRecord(index);
}

// 0 after open() until a record has been read; a record with a value that did not fit counts as
// read.
qint64 DbfTableBase::recordNumber() const {
    return const_cast<DbfTableBase*>(this)->state().lastRecord;
}

// Goes through all the fields even when a value does not fit: that field becomes zero, the others
// are still converted, and the first misfit is reported. If the raw record cannot be fetched, the
// buffer and lastRecord stay untouched.
int DbfTableBase::readRecord(int index) {
    detail::DbfState& st = state();
    DBFHandle h = st.file->handle;
    // The raw record: strings keep their leading blanks, which the
    // library's own string reading would strip.
    const char* raw = DBFReadTuple(h, index);
    if (!raw) return fail(storage::InvalidDataFile);
    void* rec = record();
    int failed = -1;  // the first field whose value does not fit
    for (int i = 0; i < layout_.fields.size(); ++i) {
        const storage::FieldDecl& f = layout_.fields[i];
        const detail::DbfFile::Column& c = st.file->columns[size_t(i)];
        void* p = f.address(rec);
        if (!isNumber(f.type)) {
            // The bytes are cut by the column's width in the file, and the decoded text is then
            // fitted to the declared size, which may differ. A zero byte ends the text early.
            QByteArray bytes(raw + c.offset, c.width);
            const qsizetype nul = bytes.indexOf('\0');
            if (nul >= 0) bytes.truncate(nul);
            const QString text = layout_.oem ? fromCp866(bytes) : fromCp1251(bytes);
            *static_cast<QString*>(p) = clipRight(fitToWidth(text, f.size));
            continue;
        }
        // DBFReadTuple's buffer is reused by the attribute reads below.
        const bool blank = DBFIsAttributeNULL(h, index, c.index);
        // A blank column is read as 0, which fits each numeric type.
        const double v = blank ? 0.0 : DBFReadDoubleAttribute(h, index, c.index);
        // raw has to point at this record again before the next text field or the error text below
        // reads from it.
        raw = DBFReadTuple(h, index);
        if (!storeNumber(f, v, p) && failed < 0) failed = i;
    }
    st.lastRecord = index + 1;
    if (failed >= 0) {
        // An error for this record alone: the next read goes on after it.
        const QByteArray column(raw ? raw + st.file->columns[size_t(failed)].offset : "",
                                raw ? st.file->columns[size_t(failed)].width : 0);
        storage::setFileError(0, QStringLiteral("Record %1: the value %2 of %3 does not fit its "
                                                "field")
                                     .arg(index + 1)
                                     .arg(QString::fromLatin1(column).trimmed())
                                     .arg(layout_.fields[failed].label));
        return storage::FileSystemError;
    }
    return succeed();
}

void DbfTableBase::clear() {
    resetRecord();
}

storage::FieldRef DbfTableBase::findField(const QString& name) const {
    return storage::FieldRef{layout_.fieldIndex(name), 0};
}

// Each case must read the same C++ type that readRecord and storeNumber wrote at that address, so
// a change to a field's storage has to be made on both sides. An invalid reference, or one past
// the last field, gives a default Value.
Value DbfTableBase::value(storage::FieldRef ref) const {
    if (!ref.isValid() || ref.field >= layout_.fields.size()) return Value();
    const storage::FieldDecl& f = layout_.fields[ref.field];
    const void* p = f.address(const_cast<DbfTableBase*>(this)->record());
    switch (f.type) {
        case FieldType::String:
        case FieldType::CString:
            return Value(*static_cast<const QString*>(p));
        case FieldType::Real:
            return Value(*static_cast<const double*>(p));
        case FieldType::Decimal:
            return Value(*static_cast<const Decimal*>(p));
        case FieldType::Byte:
            return Value(*static_cast<const quint8*>(p));
        case FieldType::Short:
            return Value(*static_cast<const qint16*>(p));
        case FieldType::UShort:
            return Value(*static_cast<const quint16*>(p));
        case FieldType::Long:
            return Value(*static_cast<const qint32*>(p));
        case FieldType::ULong:
        case FieldType::Date:
            return Value(*static_cast<const quint32*>(p));
        case FieldType::Blob:
            return Value();
    }
    return Value();
}

}  // namespace vesk::dbase
