#pragma once
// Window procedures by name: a lower layer starts a higher layer's window
// without linking to it, the way procedures were started by name.
// Names are matched without regard to case.

#include <QString>
#include <functional>

namespace vesk {

void registerProcedure(const QString& name, std::function<void()> procedure);
bool procedureRegistered(const QString& name);
// Starts the named procedure on a new thread (see start()); returns its
// thread number, or 0 when no thread is free. A name that is not registered
// is a programming error: std::logic_error.
int startProcedure(const QString& name, int stackSize);
// Calls the named procedure on the caller's thread; true once it returned.
// A name that is not registered throws as above.
bool callProcedure(const QString& name);

}  // namespace vesk
