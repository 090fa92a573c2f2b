/*
 * Keeps the list of bands and everything that depends on its order consistent while the user adds
 * or removes one. For types 3, 4 and 6 InsertBand just stores the type in FINDTARGETMODE, and
 * PickClick later asks TargetAt for the band to attach to; the other types go straight to
 * insertAt. Insertion and deletion both end by renumbering, arranging the desk and recomputing the
 * insertable types, in that order. Between operations BANDID equals the 1-based position in BANDS
 * and PARENTID is such a number, or 0 for no parent; positions and numbers are used
 * interchangeably here.
 */
#include "reports/editing/band_editing.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/text/text.h"
#include "platform/ui/dialogs.h"
#include "reports/editing/frame_editing.h"
#include "reports/file/template_file.h"
#include "reports/model/dictionary.h"
#include "reports/model/local_text.h"
#include "reports/model/report_formatter.h"

namespace vesk {

namespace {

constexpr auto T = [](BandType t) { return std::uint8_t(t); };

bool has(const ReportFormatter& f, BandType type) {
    return std::any_of(f.BANDS.begin(), f.BANDS.end(),
                       [&](const auto& b) { return b->BANDTYPE == T(type); });
}

// Counted from 1, like BANDID and PARENTID; 0 when the band is null or not in the list.
int positionOf(const ReportFormatter& f, const ReportBand* band) {
    for (int i = 0; i < int(f.BANDS.size()); ++i)
        if (f.BANDS[i].get() == band) return i + 1;
    return 0;
}

QString quoted(const QString& s) {
    return u'"' + clipRight(s) + u'"';
}

int depth(const LevelEntry& e) {
    return std::abs(e.LEVEL);
}

// The first entry of the calculated variables' branch: the one after the
// last entry of level 0 (the root "Переменные пользователя").
int branchStart(const LevelQueue& d) {
    for (int i = int(d.size()) - 1; i >= 0; --i)
        if (d[i].LEVEL == 0) return i + 1;
    return 0;
}

// A heading has no link to its band and is known by its shape and depth: the group break of
// BREAKLEVEL L has its heading at depth L + 2. BREAKLEVEL must therefore be current before a
// search.
bool isGroupHeading(const LevelEntry& e, int level) {
    return !e.USERVARIABLE && e.ICON == GroupIcon && e.DISPLAY == GroupTotalsHeading() &&
           depth(e) == level;
}

void wrongTarget(int t) {
    beep();
    const QString section = QStringLiteral("InsertBandMessage");
    QString text = quoted(BandTypeCaption(t)) + u' ' +
                   LocalText(QStringLiteral("band can be attached only to a band of type"),
                             QStringLiteral("группу можно привязать только к группе типа"),
                             QStringLiteral("Message"), section) +
                   u' ' + quoted(BandTypeCaption(3));
    if (t == 3)
        text +=
            u' ' +
            LocalText(QStringLiteral("or"), QStringLiteral("или"), QStringLiteral("or"), section) +
            u' ' + quoted(BandTypeCaption(5));
    message(
        text,
        LocalText(QStringLiteral("Point at a suitable band"),
                  QStringLiteral("Укажите подходящую группу"), QStringLiteral("Caption"), section),
        Icon::Stop, Button::OK);
}

// `target` must be a band of the list for types 3, 4 and 6; for the other types it is null and not
// touched. Parents are first set with the numbers from before the insertion and shifted once the
// band is in place.
void insertAt(DeskEditor& desk, int t, ReportBand* target) {
    ReportFormatter& f = desk.formatter();
    const int n = int(f.BANDS.size());
    std::int32_t parent = 0;
    if (t == 3) {
        parent = target->PARENTID;
        // The new break goes between the target and its former parent. It will take the target's
        // present position, so that position is already the right parent number for the target.
        target->PARENTID = positionOf(f, target);
    } else if (t == 4 || t == 6) {
        parent = target->BANDID;
        (t == 4 ? target->CHILDHEADER : target->CHILDFOOTER) = 1;
    }

    int p = 1;
    switch (BandType(t)) {
        case BandType::PageHeader:
            p = 1;
            break;
        case BandType::ReportHeader:
            p = has(f, BandType::PageHeader) ? 2 : 1;
            break;
        case BandType::GroupBreak:
            p = positionOf(f, target);
            break;
        case BandType::GroupHeader:
            p = positionOf(f, target) + 1;
            break;
        case BandType::Detail: {
            int last = 0;
            for (int i = 0; i < n; ++i)
                if (f.BANDS[i]->BANDTYPE == T(BandType::Detail)) last = i + 1;
            p = last ? last + 1
                     : 1 + int(has(f, BandType::PageHeader)) + int(has(f, BandType::ReportHeader));
            break;
        }
        case BandType::GroupFooter: {
            // Counted back from the end, as inner footers come before outer ones. With page
            // header, outer break, target break, detail, outer footer and page footer, n is 6: p
            // starts at 6, before the page footer, and the outer break's footer lowers it to 5.
            p = has(f, BandType::PageFooter) ? n : n + 1;
            if (has(f, BandType::ReportFooter)) --p;
            // The footers of enclosing groups follow the new one.
            const int targetAt = positionOf(f, target);
            for (int i = 0; i + 1 < targetAt; ++i)
                if (f.BANDS[i]->BANDTYPE == T(BandType::GroupBreak) && f.BANDS[i]->CHILDFOOTER) --p;
            break;
        }
        case BandType::ReportFooter:
            p = has(f, BandType::PageFooter) ? n : n + 1;
            break;
        case BandType::PageFooter:
            p = n + 1;
            break;
    }
    p = std::clamp(p, 1, n + 1);

    auto band = std::make_unique<ReportBand>();
    band->BANDTYPE = std::uint8_t(t);
    band->STARTPOSITION = 0;
    // The band gets pointers to the formatter's desktop, paper width and font, not copies, so the
    // formatter must outlive it.
    band->PARENTCONTROL = &f.DESKTOP;
    band->RECTANGLE->PARENTCONTROL = &f.DESKTOP;
    band->PAPERWIDTH = &f.PAPERWIDTH;
    band->REPORTFONT = &f.FONT;
    band->RECTANGLE->WIDTH = f.PAPERWIDTH - f.LEFTINDENT - f.RIGHTINDENT;
    band->RECTANGLE->HEIGHT = 48;
    band->ShowControls();
    band->PARENTID = parent;
    if (t == 4) band->WITHNEXT = 1;
    if (t == 6 || t == 7) band->WITHPRIOR = 1;
    ReportBand* added = f.BANDS.insert(f.BANDS.begin() + (p - 1), std::move(band))->get();

    for (int i = 0; i < int(f.BANDS.size()); ++i) {
        ReportBand& b = *f.BANDS[i];
        b.BANDID = i + 1;
        // Parents at or after the insertion point have moved down by one. The band right after the
        // new one is skipped: for a group break it is the target, whose parent is already right. A
        // break put before break 2 of header, break, detail leaves the old break (now 3) with
        // parent 2 and raises the detail's parent from 2 to 3.
        if (b.PARENTID >= p && i + 1 > p + 1) ++b.PARENTID;
    }
    // BANDIDs already match the positions, so this renames nothing and shifts no parent twice; it
    // recounts the break levels, which must be done before AddGroupHeading.
    RenumberBands(f);
    ArrangeDesk(f);
    desk.SelectBand(added);
    SetNewBandItems(f);
    if (t == 3) AddGroupHeading(f, *added);
    f.MODIFIEDFLAG = 1;
}

}  // namespace

// A group break needs a detail band to attach to, and a group header or footer needs a break still
// lacking one. A page header, a detail band and a break with a header but no footer give {0, 1, 1,
// 0, 1, 1, 1, 1}.
void SetNewBandItems(ReportFormatter& f) {
    auto& on = f.NEWBANDENABLE;
    on = {1, 1, 0, 0, 1, 0, 1, 1};
    for (const auto& b : f.BANDS) {
        switch (BandType(b->BANDTYPE)) {
            case BandType::PageHeader:
                on[0] = 0;
                break;
            case BandType::ReportHeader:
                on[1] = 0;
                break;
            case BandType::ReportFooter:
                on[6] = 0;
                break;
            case BandType::PageFooter:
                on[7] = 0;
                break;
            case BandType::Detail:
                on[2] = 1;
                break;
            case BandType::GroupBreak:
                if (!b->CHILDHEADER) on[3] = 1;
                if (!b->CHILDFOOTER) on[5] = 1;
                break;
            default:
                break;
        }
    }
    // A frame names its band in one byte of the template.
    if (int(f.BANDS.size()) >= kMaxBands) on.fill(0);
}

InsertOutcome InsertBand(DeskEditor& desk, int t) {
    ReportFormatter& f = desk.formatter();
    if (t < 1 || t > 8) {
        stopBox(QStringLiteral("Unknown Band Type: ") + QString::number(t));
        return InsertOutcome::Refused;
    }
    SetNewBandItems(f);
    if (!f.NEWBANDENABLE[t - 1]) {
        beep();
        return InsertOutcome::Refused;
    }
    desk.ClearSelection();
    f.SELECTEDTYPE = 0;
    desk.EnableCommands();
    if (t == 3 || t == 4 || t == 6) {
        f.FINDTARGETMODE = std::uint8_t(t);
        return InsertOutcome::Picking;
    }
    insertAt(desk, t, nullptr);
    return InsertOutcome::Inserted;
}

// The first band hit decides: if it is no valid target, later bands are not tried.
ReportBand* TargetAt(const ReportFormatter& f, QPoint point) {
    const int t = f.FINDTARGETMODE;
    for (int i = 0; i < int(f.BANDS.size()); ++i) {
        ReportBand& b = *f.BANDS[i];
        if (!b.HitTest(point.x(), point.y())) continue;
        const bool isBreak = b.BANDTYPE == T(BandType::GroupBreak);
        switch (t) {
            case 3:
                if (isBreak) return &b;
                if (b.BANDTYPE == T(BandType::Detail)) {
                    // A break must not split a run of neighbouring detail bands, so a hit leads
                    // back to the first of them: with details at 3, 4 and 5, a click on 5 picks 3.
                    int first = i;
                    while (first > 0 && f.BANDS[first - 1]->BANDTYPE == T(BandType::Detail))
                        --first;
                    return f.BANDS[first].get();
                }
                return nullptr;
            case 4:
                return isBreak && !b.CHILDHEADER ? &b : nullptr;
            case 6:
                return isBreak && !b.CHILDFOOTER ? &b : nullptr;
            default:
                return nullptr;
        }
    }
    return nullptr;
}

InsertOutcome PickClick(DeskEditor& desk, QPoint point) {
    ReportFormatter& f = desk.formatter();
    const int t = f.FINDTARGETMODE;
    if (t == 0) return InsertOutcome::Refused;
    if (t != 3 && t != 4 && t != 6) {
        f.FINDTARGETMODE = 0;
        stopBox(QStringLiteral("Uncorrect Band Type: ") + QString::number(t));
        return InsertOutcome::Refused;
    }
    ReportBand* target = TargetAt(f, point);
    if (!target) {
        wrongTarget(t);
        return InsertOutcome::WrongTarget;
    }
    f.FINDTARGETMODE = 0;
    insertAt(desk, t, target);
    return InsertOutcome::Inserted;
}

void CancelPick(DeskEditor& desk) {
    ReportFormatter& f = desk.formatter();
    f.FINDTARGETMODE = 0;
    desk.ClearSelection();
    f.SELECTEDTYPE = 0;
    desk.EnableCommands();
}

// The order of the passes matters: map old numbers to positions, translate the parents, then
// overwrite the BANDIDs. The old BANDIDs must be distinct, as they key the map. With band 2 of 4
// removed, 3 becomes 2 and 4 becomes 3, for parents too.
void RenumberBands(ReportFormatter& f) {
    std::map<std::int32_t, std::int32_t> renamed;
    for (int i = 0; i < int(f.BANDS.size()); ++i)
        if (f.BANDS[i]->BANDID != i + 1) renamed[f.BANDS[i]->BANDID] = i + 1;
    // All at once, so a number given out is never taken for an old one.
    for (const auto& b : f.BANDS) {
        const auto it = renamed.find(b->PARENTID);
        // A parent number that belongs to no band in the list stays as it is and may then name
        // whichever band moves into that place, so children of a removed band need their new
        // parent beforehand.
        if (b->PARENTID != 0 && it != renamed.end()) b->PARENTID = it->second;
    }
    for (int i = 0; i < int(f.BANDS.size()); ++i) f.BANDS[i]->BANDID = i + 1;

    // Breaks count from 1 in list order and the detail bands share one number: two breaks and two
    // details give 1, 2, 3, 3. Headers and footers copy their break's level, so the break has to
    // stand before them.
    int counter = 0, detailLevel = 0;
    for (const auto& b : f.BANDS) {
        switch (BandType(b->BANDTYPE)) {
            case BandType::GroupBreak:
                b->BREAKLEVEL = std::uint8_t(++counter);
                break;
            case BandType::GroupHeader:
            case BandType::GroupFooter:
                if (const ReportBand* parent = f.BandById(b->PARENTID))
                    b->BREAKLEVEL = parent->BREAKLEVEL;
                break;
            case BandType::Detail:
                if (!detailLevel) detailLevel = counter = counter + 1;
                b->BREAKLEVEL = std::uint8_t(detailLevel);
                break;
            default:
                break;
        }
    }
}

bool DeleteBand(DeskEditor& desk) {
    ReportFormatter& f = desk.formatter();
    ReportBand* band = desk.state() == Selection::Band ? desk.currentBand() : nullptr;
    // The only detail band of its run stays, as the menu says.
    if (!band || !desk.commands().bandDelete) return false;
    // Read while the band is still in the list; b is also the number its children hold in
    // PARENTID.
    const int b = positionOf(f, band);
    const int L = band->BREAKLEVEL;
    desk.ClearSelection();
    // The selection is already dropped when the questions come, so keeping the band means
    // selecting it again.
    const auto keep = [&] {
        desk.SelectBand(band);
        return false;
    };

    if (band->BANDTYPE == T(BandType::GroupBreak)) {
        for (const auto& other : f.BANDS)
            if (other->PARENTID == b && (other->BANDTYPE == T(BandType::GroupHeader) ||
                                         other->BANDTYPE == T(BandType::GroupFooter))) {
                const QString section = QStringLiteral("DeleteGroupBreakMessage");
                message(quoted(BandTypeCaption(3)) + u' ' +
                            LocalText(QStringLiteral("can be deleted only after its bands:"),
                                      QStringLiteral("может быть удалена только после удаления "
                                                     "дочерних секций:"),
                                      QStringLiteral("Message"), section) +
                            u' ' + quoted(BandTypeCaption(4)) + u' ' +
                            LocalText(QStringLiteral("and/or"), QStringLiteral("и/или"),
                                      QStringLiteral("and/or"), section) +
                            u' ' + quoted(BandTypeCaption(6)) + u'.',
                        LocalText(QStringLiteral("Stop"), QStringLiteral("Стоп"),
                                  QStringLiteral("Caption"), section),
                        Icon::Stop, Button::OK);
                return keep();
            }

        // The totals that go with the break: those under its own heading
        // and those evaluated at its level anywhere else. None of them is
        // moved to another group without the user knowing.
        LevelQueue& d = f.LEVELQUEUE;
        const int start = branchStart(d);
        int heading = -1;
        for (int i = int(d.size()) - 1; i >= start; --i)
            if (isGroupHeading(d[i], L + 2)) heading = i;
        std::vector<int> doomed;
        if (heading >= 0)
            for (int i = heading + 1; i < int(d.size()) && d[i].USERVARIABLE; ++i)
                doomed.push_back(i);
        for (int i = start; i < int(d.size()); ++i)
            if (d[i].USERVARIABLE && d[i].USERVARIABLE->EVALUATEON == L &&
                std::find(doomed.begin(), doomed.end(), i) == doomed.end())
                doomed.push_back(i);
        if (!doomed.empty()) {
            const QString section = QStringLiteral("DeleteWithTotals");
            const int first = *std::min_element(doomed.begin(), doomed.end());
            const QString text =
                quoted(BandTypeCaption(3)) + u'(' + clipRight(band->BANDEXPRESSION) +
                QStringLiteral(") - ") +
                LocalText(QStringLiteral("This band is referred to by the total:"),
                          QStringLiteral("На эту секцию ссылается накопительный итог:"),
                          QStringLiteral("Message1"), section) +
                u' ' + clipRight(d[first].FIELDNAME) + u' ' +
                LocalText(QStringLiteral(". Do you want to delete the band with its totals?"),
                          QStringLiteral(". Вы хотите удалить секцию вместе с итогами?"),
                          QStringLiteral("Message2"), section);
            if (message(text,
                        LocalText(QStringLiteral("Confirm deletion"),
                                  QStringLiteral("Подтвердите удаление"), QStringLiteral("Caption"),
                                  section),
                        Icon::Stop, Button::Yes | Button::Cancel, Button::Yes) != Button::Yes)
                return keep();
        }

        // The children move out to the enclosing parent, or to 0. Left with b, they would end up
        // under whichever band takes that number. This waits for the confirmation, so Cancel
        // changes nothing.
        for (const auto& other : f.BANDS)
            if (other->PARENTID == b && (other->BANDTYPE == T(BandType::GroupBreak) ||
                                         other->BANDTYPE == T(BandType::Detail)))
                other->PARENTID = band->PARENTID;

        // The heading goes even when it had no totals and nothing was asked. Erasing from the
        // highest index down keeps the remaining indices valid.
        if (heading >= 0) doomed.push_back(heading);
        std::sort(doomed.begin(), doomed.end(), std::greater<>());
        for (int i : doomed) d.erase(d.begin() + i);
        for (int i = start; i < int(d.size()); ++i) {
            LevelEntry& e = d[i];
            // Deeper levels close the gap, a negative LEVEL keeping its sign. Deleting break 1 of
            // two takes the heading of break 2 from depth 4 to 3 and its totals from EVALUATEON 2
            // to 1, matching the BREAKLEVEL that RenumberBands then gives it.
            if (depth(e) > L + 2) e.LEVEL += e.LEVEL < 0 ? 1 : -1;
            if (e.USERVARIABLE && e.USERVARIABLE->EVALUATEON > L) --e.USERVARIABLE->EVALUATEON;
        }
        // Loaded variables not yet under a heading follow the same rule.
        for (UserVariable& v : f.USERVARIABLES)
            if (v.USERVARIABLE && v.USERVARIABLE->EVALUATEON > L) --v.USERVARIABLE->EVALUATEON;
    } else if (band->BANDTYPE == T(BandType::GroupHeader) ||
               band->BANDTYPE == T(BandType::GroupFooter)) {
        if (ReportBand* parent = f.BandById(band->PARENTID))
            (band->BANDTYPE == T(BandType::GroupHeader) ? parent->CHILDHEADER
                                                        : parent->CHILDFOOTER) = 0;
    }

    // Frames point at their band, so they go first. The erase that follows destroys the band, and
    // `band` must not be followed after it.
    std::erase_if(f.OBJECTS, [band](const auto& fr) { return fr->PARENTBAND == band; });
    f.BANDS.erase(f.BANDS.begin() + (b - 1));
    RenumberBands(f);
    ArrangeDesk(f);
    f.SELECTEDTYPE = 0;
    desk.setCurrentBand(nullptr);
    desk.EnableCommands();
    SetNewBandItems(f);
    f.MODIFIEDFLAG = 1;
    return true;
}

// Call this after the new expression is stored in the band. The heading takes it without trailing
// blanks, cut to 64 characters; the template counts as modified even if no heading matches.
void GroupBreakChanged(ReportFormatter& f, const ReportBand& groupBreak) {
    const int level = groupBreak.BREAKLEVEL + 2;
    for (LevelEntry& e : f.LEVELQUEUE)
        if (isGroupHeading(e, level)) e.FIELDNAME = clipRight(groupBreak.BANDEXPRESSION).left(64);
    f.MODIFIEDFLAG = 1;
}

}  // namespace vesk
