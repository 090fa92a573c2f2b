#pragma once
// Texts of the report engine in the engine's language.
//
// Every text the engine shows is built in twice, in English and in Russian.
// The language setting picks one of them; any other language reads its texts
// from the override file "dlx_nls.ini", which fills itself with the English
// texts asked for, ready for a translator.

#include <QString>

namespace vesk {

// The engine's language setting: one text of 7 characters shared by every
// thread, "Russian" from the start, before any formatter reads it. Longer
// values keep their first 7 characters.
class ReportLanguageSetting {
public:
    static constexpr int Width = 7;

    ReportLanguageSetting& operator=(const QString& language);
    // The stored text, trailing blanks removed.
    const QString& text() const { return text_; }
    operator QString() const { return text_; }
    // Compared as the 7-character text: trailing blanks do not count.
    bool operator==(const QString& other) const;

private:
    QString text_ = QStringLiteral("Russian");
};

extern ReportLanguageSetting ReportLanguage;

// The engine's shared values as the program starts: the language Russian.
void ResetReportValues();

// The text in the engine's language: the Russian text for "Russian", the
// English text for "English", otherwise the value of `key` in `section` of
// the override file (at most 512 characters); a blank value there is replaced
// by the English text, which is returned.
QString LocalText(const QString& english, const QString& russian, const QString& key,
                  const QString& section);

// Full path of the override file "dlx_nls.ini" in the user's configuration folder.
QString localTextFile();

}  // namespace vesk
