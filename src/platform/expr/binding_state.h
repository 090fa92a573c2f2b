#pragma once
// The running thread's binding scopes as the evaluator reads them.

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "platform/expr/binding.h"

namespace vesk::expr_detail {

struct Binding : std::enable_shared_from_this<Binding> {
    bool isProcedure = false;
    ValueGetter get;
    ValueSetter set;
    int parameters = -1;
    BoundProcedure procedure;
};

struct BindingState {
    BindingState();
    // Innermost binding of an already folded name; nullptr when unbound.
    Binding* find(const QString& key) const;

    std::vector<QHash<QString, std::shared_ptr<Binding>>> scopes;  // [0] is the bottom
    // Changes with every bind, unbind, push and pop of this thread, and is
    // never the same for two threads: a look-up kept under it stays valid
    // while it is unchanged.
    quint64 generation = 0;
    void changed();
};

BindingState& bindingState();

// The form under which a name is kept and looked up.
QString nameKey(QStringView name);

}  // namespace vesk::expr_detail
