#pragma once
// What the user chose in the print dialog: copies, collation, the pages to
// print and whether to print to a file. The formatter keeps one of these for
// its report; the dialog fills it, the page printing reads it.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace vesk {

// One range of page numbers, both ends included. Wider than a page count
// needs, so a typed number never wraps round to another page.
struct PageRange {
    int LOWERRANGE = 0;
    int UPPERRANGE = 0;
    friend bool operator==(const PageRange&, const PageRange&) = default;
};

// Which pages of the ranges are printed (PARITYOPTION).
enum class Parity : int { All = 1, Odd = 2, Even = 3 };

struct PrintChoices {
    QString reportName;           // REPORTNAME
    quint16 copies = 1;           // COPIES
    bool collateCopies = false;   // COLLATECOPIES
    QString pagesOption;          // PAGESOPTION: the text of the chosen page option
    QString pagesString;          // PAGESSTRING: the typed page list (at most 50 characters)
    bool printToFile = false;     // PRINTTOFILE
    QString printToFileName;      // PRINTTOFILENAME
    Parity parity = Parity::All;  // PARITYOPTION
    QList<PageRange> pageRanges;  // PAGERANGES
    bool landscape = false;       // LANDSCAPEFLAG
};

// The position (0-based) of the first character of a typed page list that
// may not stand where it does, or -1 when every character may: digits
// anywhere, a blank, "," or "-" only right after a digit. Trailing blanks
// are not checked.
int pageListFault(const QString& text);

// The ranges of a typed page list: "1,3,5-12" gives 1-1, 3-3, 5-12. Empty
// when any item lacks a number, has a number below 1, or has its upper end
// below its lower end. Numbers too large for an int count as the largest int.
QList<PageRange> parsePageRanges(const QString& text);

// The page numbers printed, in order: every number of every range that has a
// page (1 to pageCount) and the parity allows. Ranges that overlap print a
// page again.
QList<int> pagesToPrint(const QList<PageRange>& ranges, Parity parity, int pageCount);

}  // namespace vesk
