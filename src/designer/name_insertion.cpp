/*
 * Inserts a name into a text at the cursor, and keeps the expression bindings of report variables
 * in step with the names they carry. BindVariable ties a name to a ReportTotal's result, and
 * UnbindVariable releases it and looks through the dictionary for another holder.
 * BorrowedDictionary copies the entries but shares their variables.
 */
#include "designer/name_insertion.h"

#include "platform/expr/binding.h"
#include "platform/text/text.h"

namespace vesk {

bool InsertName(QString& target, int& cursor, int selectionEnd, const QString& name, bool formula,
                int size) {
    const QString n = clipRight(name);
    if (clipRight(target).isEmpty()) {
        target = formula ? QStringLiteral("=") + n + u' ' : n;
        target = target.left(size);
        cursor = int(target.size());
        return true;
    }
    // Nothing may go in front of a formula's first character, so the text is left untouched.
    if (formula && cursor <= 0) return false;
    cursor = qBound(0, cursor, int(target.size()));
    if (selectionEnd > cursor)
        target.remove(cursor, qMin(selectionEnd, int(target.size())) - cursor);
    QString piece;
    if (cursor > 0 && target[cursor - 1] != u' ') piece += u' ';
    piece += n;
    // Taken before the trailing space is added, so the cursor lands right after the name. With
    // "=A+B", cursor 3 and name X the text becomes "=A+ X B" and the cursor 5.
    const int after = cursor + int(piece.size());
    if (cursor < target.size() && target[cursor] != u' ') piece += u' ';
    target.insert(cursor, piece);
    target = target.left(size);
    cursor = qMin(after, int(target.size()));
    return true;
}

void BindVariable(ReportTotal& total) {
    const QString name = clipRight(total.FIELDNAME);
    if (name.isEmpty()) return;
    // The binding keeps this pointer and reads RESULT when called, so the total must stay at its
    // address while bound.
    ReportTotal* t = &total;
    bindVariable(name, [t] { return Value(t->RESULT); });
}

void UnbindVariable(const ReportTotal& total, const QString& name, const LevelQueue& dictionary) {
    const QString n = clipRight(name);
    if (n.isEmpty()) return;
    unbind(n);
    // The binding API knows names only: give the name back to whichever
    // other variable still carries it.
    const QString folded = n.toCaseFolded();
    // `total` itself is skipped, or it would get back the name just released. Names are compared
    // without regard to case.
    for (const LevelEntry& e : dictionary)
        if (e.USERVARIABLE && e.USERVARIABLE != &total &&
            clipRight(e.USERVARIABLE->FIELDNAME).toCaseFolded() == folded)
            BindVariable(*e.USERVARIABLE);
}

LevelQueue BorrowedDictionary(const LevelQueue& dictionary) {
    LevelQueue copy;
    copy.reserve(dictionary.size());
    for (const LevelEntry& e : dictionary) {
        LevelEntry c;
        c.MARKFLAG = e.MARKFLAG;
        c.DISPLAY = e.DISPLAY;
        c.ICON = e.ICON;
        c.LEVEL = e.LEVEL;
        c.FIELDNAME = e.FIELDNAME;
        c.FIELDPICTURE = e.FIELDPICTURE;
        c.COLUMNHEADING = e.COLUMNHEADING;
        // Only the pointer is copied: a change made through the copy shows in the source, and the
        // variables must outlive the copy.
        c.USERVARIABLE = e.USERVARIABLE;
        copy.push_back(std::move(c));
    }
    return copy;
}

}  // namespace vesk
