#pragma once
// Draws a page image on any painter (widget, image, printer, PDF writer).

class QPainter;
class QRectF;

namespace vesk::pages {

struct PageImage;

// Draws `page` so that its full size fills `target` (device coordinates of
// the painter); text is laid out at the measuring resolution and scaled, so
// it breaks and spaces exactly as measured. A picture that cannot be decoded
// leaves its place empty. The painter's state is as it was afterwards.
void renderPage(const PageImage& page, QPainter& painter, const QRectF& target);

// Draws `page` as renderPage does, as the whole of the device's current sheet
// (a printer's or a PDF writer's page, which ends after it): `target` is
// taken from the sheet's own origin, whatever transform the painter holds,
// and the painter keeps the state the items leave, since putting it back
// would only write that state into the sheet for nothing.
void renderSheet(const PageImage& page, QPainter& painter, const QRectF& target);

}  // namespace vesk::pages
