#pragma once
// The columns of the accounting package's partner file, in its order, for writing such files.

#include <shapefil.h>

#include <QtGlobal>
#include <iterator>

namespace vesk::test {

struct PartnerColumn {
    const char* name;
    DBFFieldType type;
    int width;
};

inline constexpr PartnerColumn kPartnerColumns[] = {
    {"CODE", FTString, 6},       {"SHORTNAME", FTString, 25}, {"RSCHET", FTString, 65},
    {"ORGNAME", FTString, 180},  {"BNKKOD", FTString, 12},    {"BNKKOD1", FTString, 12},
    {"BANK", FTString, 180},     {"CODE_UH", FTString, 9},    {"CODE_PR", FTString, 20},
    {"ADRESS", FTString, 240},   {"NNOPER", FTDouble, 7},     {"STATUS", FTString, 1},
    {"CODE_OKOHX", FTString, 5}, {"CODE_OKPO", FTString, 10}, {"TYPE_A", FTDouble, 7},
    {"TELEFON1", FTString, 13},  {"TELEFON2", FTString, 13},  {"RECVIZIT", FTString, 180},
    {"CRC", FTDouble, 10},       {"ID_ST", FTDouble, 4},      {"USER_CODE", FTString, 6},
};

// The column's place in the file; -1 for a name it does not have.
inline int partnerColumn(const char* name) {
    for (int i = 0; i < int(std::size(kPartnerColumns)); ++i)
        if (qstrcmp(kPartnerColumns[i].name, name) == 0) return i;
    return -1;
}

}  // namespace vesk::test
