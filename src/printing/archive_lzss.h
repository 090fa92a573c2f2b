#pragma once
// LZSS compression of archived pages: a ring of 4096 bytes pre-filled with
// blanks, and at every position the longest match of 3 to 18 bytes within
// the ring (the nearest among equals), found through hash chains.
//
// The stream is groups of eight items behind a flag byte; bit k (from the
// lowest) is 1 when item k is a literal byte, 0 when it is a reference of
// two bytes: the low 8 bits of the ring position, then the high 4 bits of
// the position in the upper half and the length - 3 in the lower half.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace vesk {

inline constexpr int kLzssRing = 4096;
inline constexpr int kLzssLookAhead = 18;
inline constexpr int kLzssThreshold = 2;  // matches this long or shorter are literals

// Compresses `source` into `target` (replacing it). Returns 0, or -1 when a
// file cannot be opened or created or a read or write fails.
int LzssCompressFile(const QString& source, const QString& target);

// The same in memory.
QByteArray lzssCompress(QByteArrayView data);

// A file's size in bytes, or -1 when it cannot be opened.
qint64 ArchiveFileSize(const QString& path);

}  // namespace vesk
