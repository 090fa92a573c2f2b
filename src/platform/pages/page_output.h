#pragma once
// Whole reports out of their page files into a PDF file ("print to file").

#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/pages/page_image.h"

namespace vesk::pages {

// Writes the pages, in order, as one PDF file at `path`: every page on paper
// of its own size (a landscape page on landscape paper), with `title` as the
// document's title. False with `error` set when a page file cannot be read or
// the PDF cannot be written; `path` then keeps what it held before.
bool writePdf(const QStringList& pageFiles, const QString& path, QString* error = nullptr,
              const QString& title = {});
bool writePdf(const QVector<PageImage>& pages, const QString& path, QString* error = nullptr,
              const QString& title = {});

}  // namespace vesk::pages
