#pragma once
// Names that expressions see: variables, record fields and procedures.
//
// Every program thread has its own stack of binding scopes. A window
// procedure pushes a scope when it starts and pops it when it ends, so what
// it bound ends with it. A name is looked up from the innermost scope
// outwards: an inner binding hides an outer one of the same name. Names are
// matched without regard to case (Cyrillic too) and may contain ':'
// ("ORG:NAME", "VAL:CEL_1", "AORG:NAME", "Наименование_отчета").
//
// The bottom scope of a thread always exists; popping it is ignored.
//
//   BindScope scope;                                  // pops at the end of the block
//   bindVariable("id_", [&] { return Value(qint64(filterId)); });
//   bindRecord(organizationFields());                 // "ORG:ID_ORG", "ORG:NAME", ...
//   bindRecord(aliasFields(), "AORG");                // "ALI:NAME" seen as "AORG:NAME"
//   bindProcedure("RusMany", 1, [](const QStringList& a) { return Value(RusMany(a[0])); });
//   Evaluation e = evaluate("ORG:SELF > 0 AND VES:ID_ORG = id_");

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/values/value.h"

namespace vesk {

using ValueGetter = std::function<Value()>;
// May be empty: the name is then read-only (setBoundValue refuses it).
using ValueSetter = std::function<void(const Value&)>;
// A bound procedure gets its arguments as texts (numbers in their plain
// text form) and returns its result.
using BoundProcedure = std::function<Value(const QStringList& arguments)>;

// One field of a record as the record lists it for binding: its prefixed
// label and accessors that reach the live record buffer.
struct BoundField {
    QString name;
    ValueGetter get;
    ValueSetter set;
};

// --- Scopes of the running program thread --------------------------------

void pushBindScope();
// Drops the innermost scope and every name bound in it.
void popBindScope();
// Number of scopes above the bottom one.
int bindScopeDepth();

// Pushes a scope for the lifetime of the object.
class BindScope {
public:
    BindScope() { pushBindScope(); }
    ~BindScope() { popBindScope(); }
    BindScope(const BindScope&) = delete;
    BindScope& operator=(const BindScope&) = delete;
};

// --- Binding, always into the innermost scope ----------------------------
// Binding a name that the innermost scope already holds replaces it.

void bindVariable(const QString& name, ValueGetter get, ValueSetter set = {});
// Binds a Value object owned by the caller; it must outlive the binding.
void bindValue(const QString& name, Value* variable);
// Binds every listed field under its name. With `prefix`, the part of each
// name before its first ':' is replaced by it ("ALI:NAME" -> "AORG:NAME").
void bindRecord(const std::vector<BoundField>& fields, const QString& prefix = {});
// `parameters` is the exact number of arguments, or -1 for any number.
void bindProcedure(const QString& name, int parameters, BoundProcedure procedure);

// Removes the innermost binding of the name (whichever scope holds it);
// false when the name is not bound.
bool unbind(const QString& name);
// Removes every name bound in the innermost scope; the scope stays.
void unbindAll();

// --- Reading and writing bound names from code ----------------------------

bool isBound(const QString& name);
// The value of a bound variable or field; nullopt when the name is not bound
// or names a procedure.
std::optional<Value> boundValue(const QString& name);
// Writes through the binding's setter; false when the name is not bound, is
// a procedure, or is read-only.
bool setBoundValue(const QString& name, const Value& value);

// The innermost binding of a name as an opaque handle; empty when unbound.
// Two handles are the same binding exactly when they hold the same pointer:
// a handle keeps its binding alive, so its address is not reused meanwhile.
std::shared_ptr<const void> bindingHandle(const QString& name);

}  // namespace vesk
