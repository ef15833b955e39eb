/*
 * Gives read access to a StockSpec's material and size, returning empty dimensions, empty text or
 * false when either one is missing or the material has no material data. ResolveReferences
 * replaces both pointers with the mapper's canonical objects after loading. Relink replaces them
 * with the library's current sheet-good and a matching row.
 */
#include "optimization/StockSpec.h"

#include "foundation/IdentityMapper.h"
#include "model/CSawSetupEx.h"
#include "model/CSheetGoodEx.h"
#include "model/GrainInfo.h"
#include "model/IMaterialData.h"
#include "model/IOptimizableMaterial.h"
#include "model/IOptimizableSize.h"
#include "model/MaterialCommands.h"
#include "model/SharedMaterialRef.h"

namespace {

const IMaterialData* MaterialData(const StockSpec& stock)
{
    // A material that gives no material data is treated as missing: empty name, default kerf and
    // no grain.
    return stock.material ? stock.material->AsMaterialData() : nullptr;
}

} // namespace

bool HasWidthAndLength(const IOptimizableSize& size)
{
    // Both rough dimensions must be strictly positive; a zero width alone disqualifies the size.
    return size.GetRoughWidth().GetUnits() > 0 && size.GetRoughLength().GetUnits() > 0;
}

QString StockSpec::GetMaterialName() const
{
    const IMaterialData* data = MaterialData(*this);
    return data ? data->GetName() : QString();
}

CDimension StockSpec::GetThickness() const
{
    return size ? size->GetThickness() : CDimension();
}

CDimension StockSpec::GetKerf() const
{
    const IMaterialData* data = MaterialData(*this);
    return data ? data->GetSawSetup().GetKerf() : CDimension();
}

CDimension StockSpec::GetRoughWidth() const
{
    return size ? size->GetRoughWidth() : CDimension();
}

CDimension StockSpec::GetRoughLength() const
{
    return size ? size->GetRoughLength() : CDimension();
}

CDimension StockSpec::GetTopBottomTrim() const
{
    return size ? size->GetTopBottomTrim() : CDimension();
}

CDimension StockSpec::GetLeftRightTrim() const
{
    return size ? size->GetLeftRightTrim() : CDimension();
}

bool StockSpec::MaterialHasGrain() const
{
    const IMaterialData* data = MaterialData(*this);
    return data && data->GetGrainInfo().GetHasGrain();
}

bool StockSpec::MaterialWantsLongSideHorizontal() const
{
    const IMaterialData* data = MaterialData(*this);
    return data && data->GetGrainInfo().GetLongSideHorizontal();
}

void StockSpec::ResolveReferences(const std::shared_ptr<IdentityMapper>& mapper)
{
    ResolveSharedMaterialRef(mapper, material);
    ResolveCanonicalRef(*mapper, size);
}

// Only sheet-good materials are relinked, and any other material is left unchanged.
void StockSpec::Relink()
{
    auto sheetGood = std::dynamic_pointer_cast<CSheetGoodEx>(material);
    if (!sheetGood)
        return;
    std::shared_ptr<CSheetGoodEx> current = ResolvePartMaterial(sheetGood);
    // If no current material is found, both pointers stay as they were.
    if (!current)
        return;
    material = current;
    // The material is updated even when there is no size to relink.
    if (!size)
        return;
    // A size that is not a sheet-good row keeps its old pointer; the old material is passed so the
    // row can be matched against it.
    if (const auto row = std::dynamic_pointer_cast<ISGSC>(size))
        size = ResolveSizeCostRow(current, row, sheetGood);
}

bool IsLengthwiseByStock(const StockSpec& stock)
{
    // A 24-long, 48-wide sheet whose material wants the long side horizontal is not lengthwise; if
    // the two sides are equal within tolerance it stays lengthwise.
    const bool widerThanLong = CDimension::LessWithTolerance(stock.GetRoughLength(), stock.GetRoughWidth());
    return !(widerThanLong && stock.MaterialWantsLongSideHorizontal());
}
