/*
 * Hands presses and releases on the area behind the cells to the linked CellField, and ignores
 * them when none is linked.
 */
#include "board/CellFieldContact.h"

#include "board/CellField.h"

namespace Belmaro {

void CellFieldContact::DeclareFields(Keel::ConstructionGroup& g) {
    g.Heading("Construction");
    g.Field("Field", Field);
}

void CellFieldContact::MouseDown() {
    if (CellField* f = Field.get()) f->ContactMouseDown();
}

void CellFieldContact::MouseUp() {
    if (CellField* f = Field.get()) f->ContactMouseUp();
}

} // namespace Belmaro
