#pragma once
// Page files: one page image on disk, compact, written by the engine and
// read back by the preview, the printer and the archive. Texts are kept as
// UTF-8 bytes in the clear, so a finished page can be patched in place (the
// page count written over "#??#", same length); nothing but a text can hold
// those bytes, so such a patch never touches the file's structure.

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/pages/page_image.h"

class QTemporaryFile;

namespace vesk::pages {

// Writes `page` to `path`, replacing it; false with `error` set on failure
// (the old file, if any, then stays as it was).
bool writePageFile(const PageImage& page, const QString& path, QString* error = nullptr);

// Puts `file`, written in full beside `path` (a template of `path` with
// ".XXXXXX" appended), in the place of `path`, so a reader never sees half a
// file and a failed write leaves the old one; a file replaced keeps its
// permissions. Not forced to the disk: the files are a print's own, and
// forcing them costs more than drawing their pages. False with `error` set
// when the writing failed or the file cannot be moved; `file` is then removed.
bool replaceFile(QTemporaryFile& file, const QString& path, QString* error = nullptr);

// Reads a page file; nothing (and `error` set) when the file is missing,
// damaged or not a page file.
std::optional<PageImage> readPageFile(const QString& path, QString* error = nullptr);

// The same in memory: the bytes of a page file, and a page from them.
QByteArray encodePage(const PageImage& page);
std::optional<PageImage> decodePage(const QByteArray& bytes, QString* error = nullptr);

// Files larger than this are refused unread.
inline constexpr qint64 kMaxPageFileBytes = 256 * 1024 * 1024;

}  // namespace vesk::pages
