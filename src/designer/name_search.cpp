/*
 * Shows the dictionary as a tree and puts the name the user picks into the caller's field. Rows
 * are numbered from 1, and that number, kept in the tree items, ties the tree to the dictionary
 * and to the rules object; 0 stands for no row. The event loop first passes the tree's current row
 * to the rules and then has them check and carry out the command. After a variable is added,
 * changed or removed the tree is built anew, because its row numbers may no longer fit. Picture
 * file fields leave early through a file dialog, and a chosen name is inserted after the window
 * has closed.
 */
#include "designer/name_search.h"

#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <cstdlib>

#include "designer/name_insertion.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "reports/model/local_text.h"
#include "ui_NameSearch.h"

namespace vesk {

namespace {

const QString kSection = QStringLiteral("Dictionary");
const QString kBuilder = QStringLiteral("KeladReportBuilder");

// Both texts are decoded as UTF-8 because the Russian ones hold characters outside Latin-1; the
// key has to stay within Latin-1.
QString text(const char* english, const char* russian, const char* key,
             const QString& section = kSection) {
    return LocalText(QString::fromUtf8(english), QString::fromUtf8(russian),
                     QString::fromLatin1(key), section);
}

struct CommandButton {
    const char* name;
    const char* english;
    const char* key;
    NameSearchRules::Command command;
};

// The name is that of the button and, behind "menu_", that of its menu item, so one branch of the
// event loop serves both. The order here is also the order of the menu.
constexpr CommandButton kButtons[] = {
    {"insert", "Insert", "NSWInsertButton", NameSearchRules::Insert},
    {"change", "Update", "NSWChangeButton", NameSearchRules::Change},
    {"remove", "Delete", "NSWDeleteButton", NameSearchRules::Delete},
    {"cut", "Cut", "NSWCutButton", NameSearchRules::Cut},
    {"copy", "Copy", "NSWCopyButton", NameSearchRules::Copy},
    {"paste", "Paste", "NSWPasteButton", NameSearchRules::Paste},
};

// The window's place and columns in the user profile.
struct Layout {
    // The index ties these keys to `read` and to `now` in save(): x, y, width, height, then the
    // widths of the first two columns. A change of order has to be made in all three.
    static constexpr const char* keys[6] = {"NameSearchXpos",   "NameSearchYpos",
                                            "NameSearchWidth",  "NameSearchHeight",
                                            "NameSearchColumn", "NameSearchColumn2"};
    // What restore() found, so that save() can tell which values differ.
    int read[6] = {};

    // A 0 from the profile, which is also what toInt() gives for text that is no number, counts as
    // not stored. With 300 and 0 as the position, x becomes 300 and y keeps the window's own
    // value; with 0 and 0 the window is not moved.
    void restore(Window& w, QTreeWidget* tree, bool nested) {
        const QString file = userProfileFile();
        for (int i = 0; i < 6; ++i)
            read[i] = getIni(kBuilder, QString::fromLatin1(keys[i]), u"0", file).toInt();
        QRect r = w.geometry();
        if (read[0] || read[1]) {
            QPoint p(read[0] ? read[0] : r.x(), read[1] ? read[1] : r.y());
            // Both windows read the same stored position; the shift keeps the nested one from
            // covering the other exactly.
            if (nested) p += QPoint(20, 20);
            r.moveTopLeft(p);
        }
        if (read[2] && read[3]) {
            r.setSize(QSize(read[2], read[3]));
        } else {
            // Unless both width and height are stored, the current size is written at once and
            // noted in `read`, so that save() writes it again only after a resize.
            putIni(kBuilder, QString::fromLatin1(keys[2]), QString::number(r.width()), file);
            putIni(kBuilder, QString::fromLatin1(keys[3]), QString::number(r.height()), file);
            read[2] = r.width();
            read[3] = r.height();
        }
        w.setGeometry(r);
        if (read[4]) tree->setColumnWidth(0, read[4]);
        if (read[5]) tree->setColumnWidth(1, read[5]);
    }

    void save(Window& w, QTreeWidget* tree, bool nested) const {
        const QRect r = w.geometry();
        const int now[6] = {
            r.x(), r.y(), r.width(), r.height(), tree->columnWidth(0), tree->columnWidth(1)};
        const QString file = userProfileFile();
        // A nested window starts at index 2. Its position carries the shift of 20, and storing it
        // would push the window further with each nested opening.
        for (int i = nested ? 2 : 0; i < 6; ++i)
            if (now[i] != read[i])
                putIni(kBuilder, QString::fromLatin1(keys[i]), QString::number(now[i]), file);
    }
};

// Holds the row counted from 1, so the index into the dictionary is this value less 1.
constexpr int RowRole = Qt::UserRole + 1;

// The tree of the dictionary: an entry hangs under the last entry above it
// that lies less deep.
void fill(QTreeWidget* tree, const LevelQueue& d, int selected) {
    // Without this, opening items below would raise itemExpanded, whose handler in NameSearch
    // writes to LEVEL.
    QSignalBlocker block(tree);
    tree->clear();
    std::vector<QTreeWidgetItem*> parents;
    QTreeWidgetItem* current = nullptr;
    for (int i = 0; i < int(d.size()); ++i) {
        const LevelEntry& e = d[i];
        const int depth = std::abs(e.LEVEL);
        // `parents` is the path down to the last entry. Entries as deep as the new one or deeper
        // leave it: for depths 1, 2, 3, 2 the fourth entry drops the 3 and the first 2 and hangs
        // under the 1. An empty path gives a top-level item.
        while (!parents.empty() &&
               std::abs(d[parents.back()->data(0, RowRole).toInt() - 1].LEVEL) >= depth)
            parents.pop_back();
        auto* item =
            parents.empty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(parents.back());
        item->setText(0, clipRight(e.DISPLAY));
        item->setText(1, clipRight(e.FIELDNAME));
        item->setText(2, clipRight(e.FIELDPICTURE));
        item->setData(0, RowRole, i + 1);
        parents.push_back(item);
        if (i + 1 == selected) current = item;
    }
    // Open what the dictionary marks open, from the top down.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // The sign of LEVEL is the open state, its size the depth.
        const LevelEntry& e = d[(*it)->data(0, RowRole).toInt() - 1];
        (*it)->setExpanded(e.LEVEL > 0);
    }
    if (current) {
        // The selected row has to be visible even under shut headings. Their LEVEL stays as it is,
        // since signals are still blocked.
        for (QTreeWidgetItem* p = current->parent(); p; p = p->parent()) p->setExpanded(true);
        tree->setCurrentItem(current);
        tree->scrollToItem(current);
    }
}

int selectedRow(QTreeWidget* tree) {
    QTreeWidgetItem* item = tree->currentItem();
    return item ? item->data(0, RowRole).toInt() : 0;
}

// Select is not in kButtons, so no rule switches it off. Menu items are found by object name and
// change together with their buttons.
void enableButtons(Window& w, const NameSearchRules& rules, QMenu* menu) {
    for (const CommandButton& b : kButtons) {
        const bool on = rules.enabled(b.command);
        w.setEnabled(QString::fromLatin1(b.name), on);
        for (QAction* a : menu->actions())
            if (a->objectName() == QStringLiteral("menu_") + QString::fromLatin1(b.name))
                a->setEnabled(on);
    }
}

}  // namespace

// The two early ways out leave `selection` alone. The result is 0 for a cancelled window and also
// when InsertName refuses the name.
int NameSearch(LevelQueue& dictionary, NameTarget& target, bool nested, std::int32_t& modified,
               std::int32_t& selection) {
    QString& into = *target.text;
    QString tip = clipRight(target.tip);
    if (!tip.isEmpty()) tip = u'"' + tip + u'"';

    // A text that begins with an equal sign is a formula even in a picture field and goes on to
    // the tree. The dialog works on a copy, so cancelling leaves the field as it was.
    if (target.image && !into.startsWith(u'=')) {
        QString path = clipRight(into);
        if (!chooseOpenFile(
                path,
                text("Select an Image File", "Выберите графический файл", "SelectImageFileTitle"),
                text("All Files", "Все файлы", "AllFiles") + QStringLiteral(" (*)")))
            return 0;
        into = path.left(target.size);
        target.cursor = int(into.size());
        return 1;
    }
    // At cursor 0 the name would land before the first character, where the equal sign belongs. An
    // empty field is let through. The message counts from 1, so cursor 0 is reported as 1.
    if (target.formula && !clipRight(into).isEmpty() && target.cursor <= 0) {
        const QString section = QStringLiteral("InsertNameErrorMessage");
        message(text("Current cursor position in the entry control",
                     "Текущая позиция курсора в поле редактирования", "Message1", section) +
                    u' ' + tip + u' ' + text("is equal", "равна", "Message2", section) + u' ' +
                    QString::number(target.cursor + 1) +
                    text(". Contents of the entry control", ". Данные поля редактирования",
                         "Message3", section) +
                    u' ' + tip + u' ' +
                    text("are treated as formula to evaluate only in case of presence the equal "
                         "sign \"=\" in the first position. Try to insert variable Name after "
                         "equal sign.",
                         "трактуются как вычисляемая формула только при наличии в первой позиции "
                         "знака \"=\", поэтому вставлять имя переменной имеет смысл только после "
                         "знака равенства.",
                         "Message4", section),
                text("Set correct cursor position", "Установите курсор в нужную позицию", "Caption",
                     section),
                Icon::Information, vesk::Button::OK);
        return 0;
    }

    // The rules turn a row out of range into 0, which is why the tree is filled from
    // rules.selected() and not from `selection`.
    NameSearchRules rules(dictionary, selection, nested);
    Window w(Ui::NameSearch{}, QStringLiteral("NameSearch"));
    w.setTopLevel(true);
    w.setCaption(
        LocalText(QStringLiteral("Dictionary"), w.caption(), QStringLiteral("Caption"), kSection));
    auto* tree = w.control<QTreeWidget>(QStringLiteral("tree"));
    tree->setHeaderLabels({text("Description", "Описание", "Column1"),
                           text("Name", "Имя", "Column2"), text("Picture", "Маска", "Column3")});
    tree->setColumnWidth(0, 244);
    tree->setColumnWidth(1, 160);
    // The pop-up menu's items act as the buttons; they belong to the window
    // so that they raise its events.
    auto* menu = new QMenu(w.widget());
    {
        QAction* a = menu->addAction(text("Select", "Выбрать", "NSWSelectButton"));
        a->setObjectName(QStringLiteral("menu_select"));
        w.control(QStringLiteral("select"))->setToolTip(a->text());
        for (const CommandButton& b : kButtons) {
            if (b.command == NameSearchRules::Insert || b.command == NameSearchRules::Cut)
                menu->addSeparator();
            const QString name = QString::fromLatin1(b.name);
            QWidget* button = w.control(name);
            // The caption already on the button stands in for the Russian text, so it has to be
            // read before setText() replaces it.
            const QString t = LocalText(QString::fromUtf8(b.english), w.text(name),
                                        QString::fromLatin1(b.key), kSection);
            w.setText(name, t);
            button->setToolTip(t);
            menu->addAction(t)->setObjectName(QStringLiteral("menu_") + name);
        }
    }
    // Opening a heading by hand turns a LEVEL of -2 into 2, and the handler below does the
    // reverse; the depth is untouched in both.
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [&](QTreeWidgetItem* item) {
        LevelEntry& e = dictionary[item->data(0, RowRole).toInt() - 1];
        e.LEVEL = std::abs(e.LEVEL);
    });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [&](QTreeWidgetItem* item) {
        LevelEntry& e = dictionary[item->data(0, RowRole).toInt() - 1];
        e.LEVEL = -std::abs(e.LEVEL);
    });
    Layout layout;
    layout.restore(w, tree, nested);
    fill(tree, dictionary, rules.selected());
    // These reach the loop as AlertKey events. Apart from the right mouse button they act like
    // Select.
    w.alert(Key::code(Qt::Key_Return), QStringLiteral("tree"));
    w.alert(Key::code(Qt::Key_Enter, Qt::KeypadModifier), QStringLiteral("tree"));
    w.alert(Key::MouseLeftDouble, QStringLiteral("tree"));
    w.alert(Key::MouseRight, QStringLiteral("tree"));
    enableButtons(w, rules, menu);
    w.open();

    QString chosen;
    // Rows behind an inserted or removed one have new numbers, so the items must be rebuilt before
    // the next event reads a row from them.
    const auto refill = [&] {
        fill(tree, dictionary, rules.selected());
        enableButtons(w, rules, menu);
    };
    for (const Event& e : w.events()) {
        // Done before the event is examined, so that the command acts on the row that is current
        // in the tree.
        rules.select(selectedRow(tree));
        QString c = e.control;
        if (c.startsWith(u"menu_")) c = c.mid(5);
        if (e.is(Event::CloseRequest)) break;
        // Has to come before the next test, which would take a right click for a choice. popup()
        // returns at once, and the item picked arrives as a later event.
        if (e.kind == Event::AlertKey && e.key == Key::MouseRight) {
            enableButtons(w, rules, menu);
            menu->popup(QCursor::pos());
            continue;
        }
        if (e.kind == Event::AlertKey || (e.kind == Event::Accepted && c == u"select")) {
            LevelEntry* entry = rules.place().selectedEntry();
            if (!entry) continue;
            // A field ends the window with its name; a heading is opened or shut and the window
            // stays.
            if (entry->ICON == FieldIcon) {
                chosen = clipRight(entry->FIELDNAME);
                break;
            }
            entry->LEVEL = -entry->LEVEL;
            if (QTreeWidgetItem* item = tree->currentItem()) {
                QSignalBlocker block(tree);
                item->setExpanded(entry->LEVEL > 0);
            }
            continue;
        }
        if (e.kind == Event::NewSelection) {
            enableButtons(w, rules, menu);
            continue;
        }
        if (e.kind != Event::Accepted) continue;
        if (c == u"insert" || c == u"change") {
            if (!rules.enabled(c == u"insert" ? NameSearchRules::Insert : NameSearchRules::Change))
                continue;
            // Stored before the variable window opens, so that a window restored from the profile
            // during that call finds the present layout.
            layout.save(w, tree, nested);
            if (EditVariable(rules.place(),
                             c == u"insert" ? VariableRules::Insert : VariableRules::Change,
                             modified))
                refill();
        } else if (c == u"remove") {
            // `entry` points into the dictionary, so its name is read for the question before
            // remove() erases the row.
            const LevelEntry* entry = rules.place().selectedEntry();
            if (!rules.enabled(NameSearchRules::Delete) || !entry) continue;
            const QString section = QStringLiteral("DeleteVariableMessage");
            if (message(text("Are You shure to delete variable",
                             "Вы действительно хотите удалить переменную", "Message", section) +
                            u' ' + clipRight(entry->FIELDNAME) + QStringLiteral(" ?"),
                        text("Confirm delete", "Подтвердите удаление", "Caption", section),
                        Icon::Question, vesk::Button::Yes | vesk::Button::No,
                        vesk::Button::Yes) != vesk::Button::Yes)
                continue;
            if (rules.remove(modified)) refill();
        } else if (c == u"cut") {
            if (rules.cut(modified)) refill();
        } else if (c == u"copy") {
            rules.copy();
            // The rows are the same, but a filled clipboard can make Paste available.
            enableButtons(w, rules, menu);
        } else if (c == u"paste") {
            if (rules.paste(modified)) refill();
        }
    }
    // Set after cancelling too, so the caller can open the window on the same row again.
    selection = rules.selected();
    layout.save(w, tree, nested);
    w.close();
    if (chosen.isEmpty()) return 0;

    if (target.picture) {
        const LevelEntry* entry = rules.place().selectedEntry();
        // Has to run before InsertName, which fills `into`: the picture is taken only if the field
        // was blank and had no picture yet.
        if (entry && !clipRight(entry->FIELDPICTURE).isEmpty() && clipRight(into).isEmpty() &&
            clipRight(*target.picture).isEmpty())
            *target.picture = clipRight(entry->FIELDPICTURE).left(target.pictureSize);
    }
    return InsertName(into, target.cursor, target.selectionEnd, chosen, target.formula, target.size)
               ? 1
               : 0;
}

}  // namespace vesk
