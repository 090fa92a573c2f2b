#pragma once
// The frame's own use of the organizations and payment orders, held from
// its start until it closes.

namespace vesk {

void useFrameTables();
void releaseFrameTables();

}  // namespace vesk
