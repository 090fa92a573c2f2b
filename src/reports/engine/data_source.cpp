#include "reports/engine/data_source.h"

namespace vesk {

void ReportDataSource::OpenView() {
    // A view left open by an earlier print is closed first: one view at a time.
    CloseView();
    OpenTheView();
    viewOpen_ = true;
}

void ReportDataSource::CloseView() {
    if (!viewOpen_) return;
    viewOpen_ = false;
    CloseTheView();
}

}  // namespace vesk
