/*
 * Checks that Qt's own file and colour dialogs come up with Cyrillic labels once the translations
 * are installed.
 */
#include "app/qt_translations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace {

bool russian(const QString& text) {
    // One Cyrillic letter is enough to pass. Ё and ё are listed apart because they lie outside the
    // ranges А-Я and а-я.
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    return text.contains(cyrillic);
}

// Qt's own dialogs, as the program shows them, in the program's language.
TEST(QtTranslations, StandardDialogsAndButtonsAreRussian) {
    // Must come before the dialogs are built, since they take their texts on construction.
    ASSERT_TRUE(vesk::installQtTranslations(*QCoreApplication::instance()));

    QFileDialog files;
    // A native dialog would have no Qt child widgets for findChild() to find.
    files.setOption(QFileDialog::DontUseNativeDialog);
    for (const char* label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        auto* l = files.findChild<QLabel*>(QString::fromLatin1(label));
        ASSERT_NE(l, nullptr) << label;
        EXPECT_TRUE(russian(l->text())) << label << ": " << l->text().toStdString();
    }

    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    auto* box = colours.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    // "OK" is the same in both languages.
    ASSERT_NE(box->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_TRUE(russian(box->button(QDialogButtonBox::Cancel)->text()));
}

}  // namespace
