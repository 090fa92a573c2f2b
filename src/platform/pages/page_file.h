#pragma once
// Page files: one page image on disk, compact, written by the engine and
// read back by the preview, the printer and the archive. Texts are kept as
// UTF-8 bytes in the clear, so a finished page can be patched in place (the
// page count written over "#??#", same length).

#include <QString>
#include <optional>

#include "platform/pages/page_image.h"

namespace vesk::pages {

// Writes `page` to `path`, replacing it; false with `error` set on failure.
bool writePageFile(const PageImage& page, const QString& path, QString* error = nullptr);

// Reads a page file; nothing (and `error` set) when the file is missing,
// damaged or not a page file.
std::optional<PageImage> readPageFile(const QString& path, QString* error = nullptr);

}  // namespace vesk::pages
