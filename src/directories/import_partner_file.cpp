#include "directories/import_partner_file.h"

#include <QFile>
#include <QFileInfo>

#include "platform/storage/errors.h"

namespace vesk {

namespace {

constexpr int kFileHeaderSize = 32;
constexpr int kFieldDescriptorSize = 32;
constexpr char kHeaderEnd = 0x0d;

quint32 le16(const QByteArray& b, int at) {
    // Low byte first: 0x41 0x01 gives 0x0141, or 321. The quint8 casts matter because char may be
    // signed, and a byte from 0x80 up would then set the upper bits too.
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8;
}

quint32 le32(const QByteArray& b, int at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

// dBase III/IV and the FoxPro files written like them.
bool knownVersion(quint8 version) {
    // The mask keeps the low three bits, so 0x03, 0x83 and 0x8b all pass; the other three values
    // do not fit the mask and are named one by one.
    return (version & 0x07) == 0x03 || version == 0x30 || version == 0x31 || version == 0xf5;
}

int refuse(int code, const QString& why, QString* problem) {
    storage::setError(code);
    if (problem) *problem = why;
    return code;
}

}  // namespace

bool languageDriverIsDos(unsigned char driver) {
    // The partner files hold Russian text: a byte that names a Windows
    // code page means cp1251, whichever one it names.
    switch (driver) {
        case 0x03:  // Windows ANSI
        case 0x57:  // the Windows code page of the system
        case 0x58:  // Western European Windows
        case 0x59:  // Spanish Windows
        case 0xc8:  // Eastern European Windows
        case 0xc9:  // Russian Windows
        case 0xca:  // Turkish Windows
        case 0xcb:  // Greek Windows
        case 0xcc:  // Baltic Windows
            return false;
        default:  // 0x26 and 0x65 name cp866; 0 names none
            return true;
    }
}

int checkPartnerFile(const QString& hostPath, PartnerFileHeader& header, QString* problem) {
    const QFileInfo info(hostPath);
    if (hostPath.isEmpty() || !info.exists()) {
        const bool folder = !hostPath.isEmpty() && QFileInfo(info.absolutePath()).isDir();
        return refuse(folder ? storage::FileNotFound : storage::PathNotFound,
                      QStringLiteral("файл не найден"), problem);
    }
    QFile file(hostPath);
    // Only a regular file: opening a pipe or a device would wait for a
    // writer that never comes.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return refuse(storage::AccessDenied, QStringLiteral("файл не открывается для чтения"),
                      problem);
    const qint64 size = file.size();
    const QByteArray top = file.read(kFileHeaderSize);
    if (top.size() < kFileHeaderSize || !knownVersion(quint8(top[0])))
        return refuse(storage::InvalidDataFile, QStringLiteral("это не файл dBase"), problem);

    const qint64 records = le32(top, 4);
    const qint64 headerLength = le16(top, 8);
    const qint64 recordLength = le16(top, 10);
    if (headerLength < kFileHeaderSize + kFieldDescriptorSize + 1 || headerLength > size)
        return refuse(storage::InvalidDataFile,
                      QStringLiteral("длина заголовка (%1 байт) не согласуется с файлом (%2 байт)")
                          .arg(headerLength)
                          .arg(size),
                      problem);

    // The field descriptors up to their end mark, all inside the header;
    // their widths add up to the record's length after the deletion flag.
    const QByteArray rest = file.read(headerLength - kFileHeaderSize);
    if (rest.size() != headerLength - kFileHeaderSize)
        return refuse(storage::InvalidDataFile, QStringLiteral("заголовок не читается"), problem);
    qint64 widths = 0;
    int fields = 0;
    int at = 0;
    while (at < rest.size() && rest[at] != kHeaderEnd) {
        if (at + kFieldDescriptorSize > rest.size())
            return refuse(storage::InvalidDataFile,
                          QStringLiteral("описания полей выходят за заголовок"), problem);
        widths += quint8(rest[at + 16]);
        ++fields;
        at += kFieldDescriptorSize;
    }
    if (at >= rest.size() || fields == 0)
        return refuse(storage::InvalidDataFile,
                      QStringLiteral("в заголовке нет конца описаний полей"), problem);
    if (widths + 1 != recordLength)
        return refuse(storage::InvalidDataFile,
                      QStringLiteral("длина записи (%1 байт) не равна сумме длин полей (%2 байт)")
                          .arg(recordLength)
                          .arg(widths + 1),
                      problem);
    const qint64 held = (size - headerLength) / recordLength;
    if (records > held)
        return refuse(storage::InvalidDataFile,
                      QStringLiteral("в заголовке записей %1, а в файле только %2: файл обрезан")
                          .arg(records)
                          .arg(held),
                      problem);

    header.dosCodePage = languageDriverIsDos(quint8(top[29]));
    header.records = records;
    storage::clearError();
    if (problem) problem->clear();
    return 0;
}

}  // namespace vesk
