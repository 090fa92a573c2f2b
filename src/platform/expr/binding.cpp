/*
 * Keeps a stack of name tables for each program thread and resolves names in it from the top down.
 * The bind functions wrap accessors or a procedure in a shared Binding and store it in the top
 * table under a folded key; the readers fold a name the same way before looking. Each change takes
 * a new generation number, by which kept look-ups can be recognised as stale. Callbacks and
 * destructors may come back into this code, so a binding is held while its accessor runs.
 */
#include "platform/expr/binding.h"

#include "platform/expr/binding_state.h"
#include "platform/fiber/thread_local.h"
#include "platform/text/text.h"

namespace vesk {
namespace expr_detail {

namespace {
// One counter serves all threads, which is what keeps their numbers distinct. 0 is not handed out.
quint64 nextGeneration() {
    static quint64 counter = 0;
    return ++counter;
}

ThreadLocal<BindingState>& states() {
    static ThreadLocal<BindingState> s;
    return s;
}
}  // namespace

BindingState::BindingState() : scopes(1), generation(nextGeneration()) {}

void BindingState::changed() {
    generation = nextGeneration();
}

// The pointer does not own the binding: it is good only until the name is unbound, replaced or its
// scope is popped.
Binding* BindingState::find(const QString& key) const {
    for (auto scope = scopes.rbegin(); scope != scopes.rend(); ++scope) {
        auto it = scope->constFind(key);
        if (it != scope->constEnd()) return it->get();
    }
    return nullptr;
}

BindingState& bindingState() {
    return states().get();
}

QString nameKey(QStringView name) {
    return toUpperRu(name.trimmed());
}

}  // namespace expr_detail

using expr_detail::Binding;
using expr_detail::bindingState;
using expr_detail::nameKey;

namespace {
// A blank name is ignored without an error.
void put(const QString& name, std::shared_ptr<Binding> binding) {
    QString key = nameKey(name);
    if (key.isEmpty()) return;
    auto& state = bindingState();
    state.scopes.back().insert(key, std::move(binding));
    state.changed();
}
}  // namespace

void pushBindScope() {
    auto& state = bindingState();
    state.scopes.emplace_back();
    state.changed();
}

void popBindScope() {
    auto& state = bindingState();
    // The bottom scope must remain, because put() and unbindAll() use back() without checking for
    // an empty stack.
    if (state.scopes.size() <= 1) return;
    // Move the scope out first: a binding's destructor may bind or unbind.
    auto dropped = std::move(state.scopes.back());
    state.scopes.pop_back();
    state.changed();
}

int bindScopeDepth() {
    return int(bindingState().scopes.size()) - 1;
}

void bindVariable(const QString& name, ValueGetter get, ValueSetter set) {
    auto b = std::make_shared<Binding>();
    b->get = std::move(get);
    b->set = std::move(set);
    put(name, std::move(b));
}

void bindValue(const QString& name, Value* variable) {
    bindVariable(
        name, [variable] { return *variable; }, [variable](const Value& v) { *variable = v; });
}

void bindRecord(const std::vector<BoundField>& fields, const QString& prefix) {
    for (const BoundField& field : fields) {
        QString name = field.name;
        if (!prefix.isEmpty()) {
            // Only the first colon counts. A name without one gets the prefix in front: NAME with
            // AORG becomes AORG:NAME.
            qsizetype colon = name.indexOf(u':');
            name = prefix + u':' + (colon < 0 ? name : name.mid(colon + 1));
        }
        bindVariable(name, field.get, field.set);
    }
}

void bindProcedure(const QString& name, int parameters, BoundProcedure procedure) {
    auto b = std::make_shared<Binding>();
    b->isProcedure = true;
    b->parameters = parameters;
    b->procedure = std::move(procedure);
    put(name, std::move(b));
}

bool unbind(const QString& name) {
    QString key = nameKey(name);
    auto& state = bindingState();
    for (auto scope = state.scopes.rbegin(); scope != state.scopes.rend(); ++scope) {
        auto it = scope->find(key);
        if (it == scope->end()) continue;
        // Keeps the binding alive until the return, when the table and the generation are already
        // up to date, so its destructor may bind or unbind.
        auto dropped = std::move(it.value());
        scope->erase(it);
        state.changed();
        return true;
    }
    return false;
}

void unbindAll() {
    auto& state = bindingState();
    auto dropped = std::move(state.scopes.back());
    state.scopes.back() = {};
    state.changed();
}

bool isBound(const QString& name) {
    return bindingState().find(nameKey(name)) != nullptr;
}

std::optional<Value> boundValue(const QString& name) {
    Binding* b = bindingState().find(nameKey(name));
    if (!b || b->isProcedure || !b->get) return std::nullopt;
    // The getter may unbind or replace its own name; without this reference the function would be
    // destroyed while it runs.
    auto hold = b->shared_from_this();
    return b->get();
}

bool setBoundValue(const QString& name, const Value& value) {
    Binding* b = bindingState().find(nameKey(name));
    if (!b || b->isProcedure || !b->set) return false;
    // Held for the same reason as in boundValue(): the setter may remove its own binding.
    auto hold = b->shared_from_this();
    b->set(value);
    return true;
}

std::shared_ptr<const void> bindingHandle(const QString& name) {
    Binding* b = bindingState().find(nameKey(name));
    if (!b) return {};
    return b->shared_from_this();
}

}  // namespace vesk
