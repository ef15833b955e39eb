#pragma once
// The stock the program tools of bench/ cut their projects from: a 3/4 in
// plywood of unlimited sheets, 48 x 96 unless told, added to the program's
// materials library as the user would add it.

#include "model/CMaterials.h"
#include "model/CSheetGoodEx.h"
#include "model/SheetGoodSizeCost.h"

#include <QString>

#include <memory>

// Nothing when the program has no library.
inline std::shared_ptr<CSheetGoodEx> AddBenchPlywood(
    const QString& name, double width = 48, double length = 96)
{
    auto* library = dynamic_cast<CMaterials*>(GetMaterialsLibrary());
    if (!library)
        return nullptr;
    auto material = std::make_shared<CSheetGoodEx>(name);
    auto row = std::make_shared<SheetGoodSizeCost>();
    row->SetThickness(CDimension::FromInches(0.75));
    SheetDimensions sheet = row->GetSheetDimensions();
    sheet.SetWidth(CDimension::FromInches(width));
    sheet.SetLength(CDimension::FromInches(length));
    row->SetSheetDimensions(sheet);
    row->SetUnlimited();
    material->GetSizeCosts().push_back(row);
    library->GetMaterials().push_back(material);
    return material;
}
