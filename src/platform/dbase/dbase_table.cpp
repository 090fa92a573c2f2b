#include "platform/dbase/dbase_table.h"

#include <shapefil.h>

#include <QFile>
#include <QFileInfo>
#include <vector>

#include "platform/storage/paths.h"
#include "platform/text/text.h"

namespace vesk::dbase {
namespace detail {

// An open dBase file and where each declared field's column lies.
class DbfFile {
public:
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

int fail(int code) {
    storage::setError(code);
    return code;
}

int succeed() {
    storage::clearError();
    return 0;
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
    int offset = 1;
    for (int i = 0; i < count; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        types[i] = DBFGetFieldInfo(file->handle, i, name, &width, &decimals);
        offsets[i] = offset;
        widths[i] = width;
        offset += width;
    }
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

int DbfTableBase::close() {
    state().file.reset();
    return succeed();
}

bool DbfTableBase::isOpen() const {
    return bool(const_cast<DbfTableBase*>(this)->state().file);
}

qint64 DbfTableBase::records() {
    detail::DbfState& st = state();
    if (!st.file) {
        fail(storage::FileNotOpen);
        return -1;
    }
    succeed();
    return DBFGetRecordCount(st.file->handle);
}

int DbfTableBase::setFileOrder() {
    detail::DbfState& st = state();
    if (!st.file) return fail(storage::FileNotOpen);
    st.nextRecord = 0;
    return succeed();
}

int DbfTableBase::stream() {
    return isOpen() ? succeed() : fail(storage::FileNotOpen);
}
int DbfTableBase::flush() {
    return isOpen() ? succeed() : fail(storage::FileNotOpen);
}

int DbfTableBase::next() {
    detail::DbfState& st = state();
    if (!st.file) return fail(storage::FileNotOpen);
    const int count = DBFGetRecordCount(st.file->handle);
    while (st.nextRecord < count) {
        const int index = st.nextRecord++;
        if (DBFIsRecordDeleted(st.file->handle, index)) continue;
        return readRecord(index);
    }
    return fail(storage::RecordNotAvailable);
}

int DbfTableBase::get(qint64 number) {
    detail::DbfState& st = state();
    if (!st.file) return fail(storage::FileNotOpen);
    if (number < 1 || number > DBFGetRecordCount(st.file->handle))
        return fail(storage::RecordNotFound);
    const int index = int(number - 1);
    if (DBFIsRecordDeleted(st.file->handle, index)) return fail(storage::RecordNotFound);
    return readRecord(index);
}

qint64 DbfTableBase::recordNumber() const {
    return const_cast<DbfTableBase*>(this)->state().lastRecord;
}

int DbfTableBase::readRecord(int index) {
    detail::DbfState& st = state();
    DBFHandle h = st.file->handle;
    // The raw record: strings keep their leading blanks, which the
    // library's own string reading would strip.
    const char* raw = DBFReadTuple(h, index);
    if (!raw) return fail(storage::InvalidDataFile);
    void* rec = record();
    for (int i = 0; i < layout_.fields.size(); ++i) {
        const storage::FieldDecl& f = layout_.fields[i];
        const detail::DbfFile::Column& c = st.file->columns[size_t(i)];
        void* p = f.address(rec);
        if (!isNumber(f.type)) {
            QByteArray bytes(raw + c.offset, c.width);
            const qsizetype nul = bytes.indexOf('\0');
            if (nul >= 0) bytes.truncate(nul);
            const QString text = layout_.oem ? fromCp866(bytes) : fromCp1251(bytes);
            *static_cast<QString*>(p) = clipRight(fitToWidth(text, f.size));
            continue;
        }
        // DBFReadTuple's buffer is reused by the attribute reads below.
        const bool blank = DBFIsAttributeNULL(h, index, c.index);
        const double v = blank ? 0.0 : DBFReadDoubleAttribute(h, index, c.index);
        raw = DBFReadTuple(h, index);
        switch (f.type) {
            case FieldType::Real:
                *static_cast<double*>(p) = v;
                break;
            case FieldType::Decimal:
                *static_cast<Decimal*>(p) = Decimal::fromDouble(v, f.scale);
                break;
            case FieldType::Byte:
                *static_cast<quint8*>(p) = quint8(v);
                break;
            case FieldType::Short:
                *static_cast<qint16*>(p) = qint16(v);
                break;
            case FieldType::UShort:
                *static_cast<quint16*>(p) = quint16(v);
                break;
            case FieldType::Long:
                *static_cast<qint32*>(p) = qint32(v);
                break;
            default:
                *static_cast<quint32*>(p) = quint32(v);
                break;
        }
    }
    st.lastRecord = index + 1;
    return succeed();
}

void DbfTableBase::clear() {
    resetRecord();
}

storage::FieldRef DbfTableBase::findField(const QString& name) const {
    return storage::FieldRef{layout_.fieldIndex(name), 0};
}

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
