#pragma once
// The band properties windows: "Свойства секции" (printing condition, page
// rules, trailing text) and, for a group break, "Выражение сортировки".
// BandPropertiesRules holds what the windows show and decide; the windows
// only feed it the user's clicks.

#include <QString>
#include <cstdint>
#include <functional>

#include "reports/model/report_band.h"
#include "reports/model/report_total.h"

namespace vesk {

class Window;

class BandPropertiesRules {
public:
    enum Check { PageBefore, PageAfter, WithPrior, WithNext };
    enum Part { NewSheetGroup, SameSheetGroup, TrailingText };

    explicit BandPropertiesRules(const ReportBand& band);

    // "Выражение сортировки" rather than "Свойства секции".
    bool isBreak() const { return type_ == std::uint8_t(BandType::GroupBreak); }
    bool checked(Check c) const { return flags_[c] != 0; }
    bool enabled(Check c) const;
    bool enabled(Part p) const;
    // The user ticks or clears a check; its partner rule follows.
    void setChecked(Check c, bool on);

    QString expression;  // 255
    QString trailing;    // 254

    enum class Outcome { Saved, StayOpen, FixTrailingText };
    // Checks the expression and the trailing text (asking the user about
    // errors) and, when both pass, stores everything into `band`.
    Outcome save(ReportBand& band, std::int32_t& modified);

private:
    bool allowed(Check c) const;
    void exclude();
    std::uint8_t type_ = 0;
    std::uint8_t flags_[4] = {};
};

// The name search the designer offers on F2: inserts a name into `target`
// at `cursor`. Empty: the search buttons do nothing.
using NameSearchHook = std::function<void(QString& target, int& cursor)>;

// Shows the band's properties window; 1 when saved, 0 otherwise.
int BandPropertiesWindow(ReportBand& band, LevelQueue& dictionary, std::int32_t& selection,
                         std::int32_t& modified, const NameSearchHook& search = {});

}  // namespace vesk
