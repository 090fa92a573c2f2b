#include "reports/model/local_text.h"

#include "platform/ini/ini.h"
#include "platform/text/text.h"

namespace vesk {

namespace {

// An ini value is read into a buffer of this many characters.
constexpr qsizetype kOverrideWidth = 512;

}  // namespace

ReportLanguageSetting ReportLanguage;

void ResetReportValues() {
    ReportLanguage = QStringLiteral("Russian");
}

ReportLanguageSetting& ReportLanguageSetting::operator=(const QString& language) {
    text_ = clipRight(language.left(Width));
    return *this;
}

bool ReportLanguageSetting::operator==(const QString& other) const {
    return text_ == clipRight(other.left(Width));
}

QString localTextFile() {
    return resolveIniPath(QStringLiteral("dlx_nls.ini"));
}

QString LocalText(const QString& english, const QString& russian, const QString& key,
                  const QString& section) {
    if (ReportLanguage.text() == u"Russian") return russian;
    if (ReportLanguage.text() == u"English") return english;

    const QString file = localTextFile();
    const QString value = getIni(section, key, QString(), file).left(kOverrideWidth);
    if (!clipRight(value).isEmpty()) return value;
    // Blank or missing: the English text stands in and is written down, so a
    // translator finds every text that was asked for.
    putIni(section, key, english, file);
    return english;
}

}  // namespace vesk
