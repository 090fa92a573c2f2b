#include "platform/fiber/procedures.h"

#include <QHash>
#include <stdexcept>

#include "platform/fiber/scheduler.h"

namespace vesk {
namespace {

QHash<QString, std::function<void()>>& registry() {
    static QHash<QString, std::function<void()>> procedures;
    return procedures;
}

QString key(const QString& name) {
    return name.trimmed().toUpper();
}

// A name nobody registered is a slip in the program, not something the
// user did: it must not pass unnoticed.
[[noreturn]] void unknown(const QString& name) {
    throw std::logic_error("no procedure is registered as \"" + name.toStdString() + '"');
}

}  // namespace

void registerProcedure(const QString& name, std::function<void()> procedure) {
    registry().insert(key(name), std::move(procedure));
}

bool procedureRegistered(const QString& name) {
    return registry().contains(key(name));
}

int startProcedure(const QString& name, int stackSize) {
    auto it = registry().constFind(key(name));
    if (it == registry().constEnd()) unknown(name);
    return start(*it, stackSize);
}

bool callProcedure(const QString& name) {
    auto it = registry().constFind(key(name));
    if (it == registry().constEnd()) unknown(name);
    std::function<void()> procedure = *it;  // the registry may change meanwhile
    procedure();
    return true;
}

}  // namespace vesk
