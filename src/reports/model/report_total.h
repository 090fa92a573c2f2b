#pragma once
// A calculated variable of a template (a total), and the data dictionary's
// entries: the tree of names the designer offers for formulas.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace vesk {

enum class TotalType : std::uint8_t { Sum = 1, Average, Count, Minimum, Maximum, Evaluate };

struct ReportTotal {
    QString FIELDNAME;     // 64; the name formulas use
    QString FIELDPICTURE;  // 20
    QString FIELDTOTOTAL;  // 512
    std::uint8_t TOTALTYPE = 1;
    std::int32_t EVALUATEON = 0;
    std::int32_t RESETON = 0;
    QString RESULT;  // 255; what the bound name yields
    std::uint32_t COUNTER = 0;
    double ACCUMULATOR = 0;
};

// The loaded variables, kept sorted by SORTFIELD (the RESETON), highest first.
struct UserVariable {
    std::int32_t SORTFIELD = 0;
    std::unique_ptr<ReportTotal> USERVARIABLE;
};
using UserVariableQueue = std::vector<UserVariable>;

// Icons of dictionary entries.
enum DictionaryIcon : std::int16_t {
    RootIcon = 1,     // root entry or array
    GroupIcon = 2,    // file, folder or heading
    RelatedIcon = 3,  // related file
    FieldIcon = 5,    // field, function or variable
};

struct LevelEntry {
    std::uint8_t MARKFLAG = 0;
    QString DISPLAY;  // 100
    std::int16_t ICON = 0;
    std::int32_t LEVEL = 0;  // depth; negative: shown closed
    QString FIELDNAME;       // 64
    QString FIELDPICTURE;    // 20
    QString COLUMNHEADING;   // 30
    // The variable the entry stands for; owned by the entry when OWNED is set.
    ReportTotal* USERVARIABLE = nullptr;
    std::unique_ptr<ReportTotal> OWNED;

    std::uint8_t MEMORYALLOCATED() const { return OWNED ? 1 : 0; }
};
using LevelQueue = std::vector<LevelEntry>;

}  // namespace vesk
