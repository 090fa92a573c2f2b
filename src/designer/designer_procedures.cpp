/*
 * Hands registration to RegisterDeskTop, which passes DeskTop to SetDeskTopProcedure.
 */
#include "designer/designer_procedures.h"

#include "designer/desk_top.h"

namespace vesk {

void registerDesignerProcedures() {
    RegisterDeskTop();
}

}  // namespace vesk
