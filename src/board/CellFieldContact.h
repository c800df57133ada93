#pragma once
// The board's area behind the cells: a press between cards also starts a chain.
#include "framework/NonUIObject.h"

namespace Belmaro {

class CellField;

class CellFieldContact : public Keel::NonUIObject {
public:
    Engine::Ref<CellField> Field;

    void MouseDown() override;
    void MouseUp() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;
};

} // namespace Belmaro
