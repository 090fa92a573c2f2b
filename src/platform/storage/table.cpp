/*
 * Gives a declared table its typed access to the record buffer: keys and fields are looked up by
 * index or label, and field values pass between the raw buffer and Value. A field is first found
 * as a FieldRef (field index plus element counted from 0), which value() and setValue() check and
 * resolve to an address in the current buffer. Buffer and state come from the virtual record() and
 * state(), so the same code serves per-thread and shared tables. Bindings, name lists and record
 * copies are built on these two accessors.
 */
#include "platform/storage/table.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <limits>

#include "platform/storage/paths.h"
#include "platform/storage/table_core.h"
#include "platform/storage/table_ops.h"
#include "platform/text/text.h"

namespace vesk::storage {
namespace detail {
// Defined here and not in the header, where OpenFile is only forward declared: destroying the
// unique_ptr needs the complete type.
TableState::TableState() = default;
TableState::~TableState() = default;
}  // namespace detail

using detail::TableCore;

// Needs a valid key: neither table_ nor index_ is checked here, as label() does before calling.
const KeyDecl& Key::decl() const {
    return table_->layout().keys[index_];
}
QString Key::label() const {
    return isValid() ? decl().label : QString();
}

// The core is built from the member layout_, not from the parameter, which has been moved from by
// then. This relies on layout_ being declared before core_.
TableBase::TableBase(Layout layout)
    : layout_(std::move(layout)), core_(std::make_unique<detail::TableCore>(layout_)) {}

TableBase::~TableBase() = default;

void TableBase::closeState(detail::TableState& state) {
    state.open.reset();
}

QString TableBase::fileName() const {
    return layout_.fileName ? layout_.fileName() : QString();
}

// An index out of range gives a key that still names this table but has index -1, so isValid() is
// false.
Key TableBase::key(int index) const {
    if (index < 0 || index >= keyCount()) return Key(this, -1);
    return Key(this, index);
}

Key TableBase::key(const QString& label) const {
    return key(layout_.keyIndex(label));
}

// --- Buffer -------------------------------------------------------------------

void TableBase::clear() {
    resetRecord();
    // Only the record's identity goes. The reading position and the setReadFields() choice stay,
    // so a scan can go on after a clear.
    detail::TableState& st = state();
    st.partial = false;
    st.id = 0;
    st.uid = 0;
    st.revision = 0;
}

void TableBase::setReadFields(std::vector<int> fields) {
    // Order and repeats carry no meaning: {2, 0, 2} is kept as {0, 2}.
    std::sort(fields.begin(), fields.end());
    fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
    state().readFields = std::move(fields);
}

FieldRef TableBase::findField(const QString& name) const {
    // The whole name is tried first, so a plain field whose label contains an underscore wins over
    // an array element. A bare array name gives its first element.
    const int f = layout_.fieldIndex(name);
    if (f >= 0) return FieldRef{f, 0};
    // An element of a DIM array: "CEL_2" or "CEL[2]".
    QString n = name.trimmed();
    int element = 0;
    QString base;
    if (n.endsWith(QLatin1Char(']')) && n.contains(QLatin1Char('['))) {
        const qsizetype open = n.lastIndexOf(QLatin1Char('['));
        // For "CEL[2]" the bracket is at 3, so one character, "2", is taken and the result is
        // element 1 of CEL. Text that is no number becomes 0 and fails the range check below.
        element = n.mid(open + 1, n.size() - open - 2).trimmed().toInt();
        base = n.left(open);
    } else if (const qsizetype us = n.lastIndexOf(QLatin1Char('_')); us > 0) {
        element = n.mid(us + 1).toInt();
        base = n.left(us);
    }
    const int af = base.isEmpty() ? -1 : layout_.fieldIndex(base);
    if (af >= 0 && element >= 1 && element <= layout_.fields[af].dim && layout_.fields[af].dim > 1)
        return FieldRef{af, element - 1};
    return FieldRef{};
}

Value TableBase::value(FieldRef ref) const {
    return value(ref, recordBuffer());
}

Value TableBase::value(FieldRef ref, const void* record) const {
    if (!ref.isValid() || ref.field >= fieldCount()) return Value();
    const FieldDecl& f = layout_.fields[ref.field];
    if (ref.element < 0 || ref.element >= f.dim) return Value();
    // The cast only satisfies address(); the record is not written. Elements of an array lie one
    // after another from this address.
    void* base = f.address(const_cast<void*>(record));
    const int e = ref.element;
    switch (f.type) {
        case FieldType::Byte:
            return Value(static_cast<quint8*>(base)[e]);
        case FieldType::Short:
            return Value(static_cast<qint16*>(base)[e]);
        case FieldType::UShort:
            return Value(static_cast<quint16*>(base)[e]);
        case FieldType::Long:
            return Value(static_cast<qint32*>(base)[e]);
        case FieldType::ULong:
        case FieldType::Date:
            return Value(static_cast<quint32*>(base)[e]);
        case FieldType::Real:
            return Value(static_cast<double*>(base)[e]);
        case FieldType::Decimal:
            return Value(static_cast<Decimal*>(base)[e]);
        case FieldType::String:
        case FieldType::CString:
            return Value(static_cast<QString*>(base)[e]);
        case FieldType::Blob:
            return Value(QString::fromLatin1(static_cast<QByteArray*>(base)[e]));
    }
    return Value();
}

void TableBase::setValue(FieldRef ref, const Value& v) {
    if (!ref.isValid() || ref.field >= fieldCount()) return;
    const FieldDecl& f = layout_.fields[ref.field];
    if (ref.element < 0 || ref.element >= f.dim) return;
    void* base = f.address(recordBuffer());
    const int e = ref.element;
    switch (f.type) {
        case FieldType::Byte:
            // Integer casts wrap and do not clamp: 300 put into a Byte field leaves 44.
            static_cast<quint8*>(base)[e] = quint8(v.toInt());
            break;
        case FieldType::Short:
            static_cast<qint16*>(base)[e] = qint16(v.toInt());
            break;
        case FieldType::UShort:
            static_cast<quint16*>(base)[e] = quint16(v.toInt());
            break;
        case FieldType::Long:
            static_cast<qint32*>(base)[e] = qint32(v.toInt());
            break;
        case FieldType::ULong:
        case FieldType::Date:
            static_cast<quint32*>(base)[e] = quint32(v.toInt());
            break;
        case FieldType::Real:
            static_cast<double*>(base)[e] = v.toDouble();
            break;
        case FieldType::Decimal:
            static_cast<Decimal*>(base)[e] = v.toDecimal();
            break;
        case FieldType::String:
            static_cast<QString*>(base)[e] = fitToWidth(v.toString(), f.size);
            break;
        case FieldType::CString:
            // One place of a CString's size is not available to the text: size 10 holds 9
            // characters.
            static_cast<QString*>(base)[e] = fitToWidth(v.toString(), qMax(0, f.size - 1));
            break;
        case FieldType::Blob:
            static_cast<QByteArray*>(base)[e] = v.toString().toLatin1();
            break;
    }
}

QStringList TableBase::boundNames() const {
    QStringList names;
    for (const FieldDecl& f : layout_.fields) {
        // Names and their order must match those boundFields() makes.
        const QString name = layout_.prefix + QLatin1Char(':') + f.label;
        if (f.dim == 1)
            names << name;
        else
            for (int e = 1; e <= f.dim; ++e) names << QStringLiteral("%1_%2").arg(name).arg(e);
    }
    return names;
}

std::vector<BoundField> TableBase::boundFields() const {
    std::vector<BoundField> out;
    TableBase* self = const_cast<TableBase*>(this);
    for (int i = 0; i < fieldCount(); ++i) {
        const FieldDecl& f = layout_.fields[i];
        for (int e = 0; e < f.dim; ++e) {
            QString name = layout_.prefix + QLatin1Char(':') + f.label;
            if (f.dim > 1) name += QStringLiteral("_%1").arg(e + 1);
            const FieldRef ref{i, e};
            // The closures keep the table and the FieldRef, not a buffer address, so each call
            // reaches the buffer of the thread that runs it. The table must outlive them.
            out.push_back(BoundField{name, [self, ref] { return self->value(ref); },
                                     [self, ref](const Value& v) { self->setValue(ref, v); }});
        }
    }
    return out;
}

void TableBase::copyRecordFrom(const TableBase& other) {
    // Surplus fields and elements keep their values: dimensions 3 and 5 copy three elements. The
    // identity in the state is not copied, so this buffer still stands for the record it held.
    const int n = qMin(fieldCount(), other.fieldCount());
    for (int i = 0; i < n; ++i) {
        const int dim = qMin(field(i).dim, other.field(i).dim);
        for (int e = 0; e < dim; ++e) setValue(FieldRef{i, e}, other.value(FieldRef{i, e}));
    }
}

}  // namespace vesk::storage
