#pragma once
// What the header of a partner file says, checked against the file itself
// before the dBase reader trusts it: a file cut short, a header whose
// lengths run past the end of the file or a file that is no dBase file at
// all is refused before a single partner is read.

#include <QString>

namespace vesk {

struct PartnerFileHeader {
    // The strings' code page, from the language driver byte: cp866 (the
    // DOS code page, also when the byte names none) or cp1251.
    bool dosCodePage = true;
    qint64 records = 0;  // as the header counts them, deleted ones included
};

// Reads and checks the header of the dBase file at `hostPath`. Returns 0, or
// the driver's error (2, 3, 5, 36), which is also made the current error;
// `problem` then says in words what is wrong with the file.
int checkPartnerFile(const QString& hostPath, PartnerFileHeader& header,
                     QString* problem = nullptr);

// The code page a language driver byte names: true for cp866.
bool languageDriverIsDos(unsigned char driver);

}  // namespace vesk
