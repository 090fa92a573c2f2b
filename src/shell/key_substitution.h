#pragma once
// Program-wide key substitutions: Ctrl+Insert acts as Ctrl+C, Shift+Insert as
// Ctrl+V and Shift+Delete as Ctrl+X, in every window and control.

#include <QObject>

namespace vesk {

class KeySubstitution : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;
};

// Installs the substitutions on the running application (once).
void installKeySubstitutions();

}  // namespace vesk
