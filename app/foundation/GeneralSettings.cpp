/*
 * Copies the general preferences between the user-preferences store and a GeneralSettings record,
 * and works out which views a change between two records touches. Reading and writing walk one
 * table that pairs each preference id with a member pointer into the record. std::visit on that
 * pointer's type picks the matching typed getter or setter. The print values and the length
 * formatter are handled after the table. The two mask functions compare an old and a new record
 * group by group.
 */
#include "foundation/GeneralSettings.h"

#include "foundation/DimensionFormatSettings.h"
#include "foundation/PrintSettings.h"
#include "foundation/UpdateMasks.h"
#include "foundation/UserPrefsBase.h"

#include <functional>
#include <variant>

namespace {

using GS = GeneralSettings;
using Member = std::variant<std::int32_t GS::*, bool GS::*, double GS::*, QString GS::*>;

// One table row: the id used in the store and the record member it fills. The variant alternative
// alone decides whether Int, Flag, Real or String access is used for that id.
struct Field
{
    int id;
    Member member;
};

// The fields kept as preferences, in the record's order (the two print
// values live in the print settings record and are handled apart).
const Field kFields[] = {
    { 3016, &GS::dimensionsStyle },
    { 3017, &GS::dimensionsPrecision },
    { 3018, &GS::dimensionsDecimals },
    { 2009, &GS::hideDimensionUnits },
    { 3021, &GS::dimensionAlignment },
    { 2095, &GS::cadStyle },
    { 2113, &GS::fancyPartAnnotation },
    { 2118, &GS::originBottomLeft },
    { 2125, &GS::showOuterDims },
    { 2124, &GS::enableAutoManualEdit },
    { 2093, &GS::showGrain },
    { 4019, &GS::minSliceDisplayDim },
    { 2131, &GS::rotateSliceDims },
    { 2132, &GS::showOffsets },
    { 2026, &GS::proRateCosts },
    { 2047, &GS::skippedPartsAlert },
    { 2110, &GS::shadeRowsForGridlines },
    { 2055, &GS::printCoverPage },
    { 2054, &GS::printPartsList },
    { 2101, &GS::printReports },
    { 2060, &GS::printLayouts },
    { 2061, &GS::printBOM },
    { 2071, &GS::printTakeOffs },
    { 2081, &GS::printRawMaterials },
    { 1004, &GS::projectsFolder },
    { 1002, &GS::materialsFolder },
    { 1006, &GS::exportFolder },
    { 1008, &GS::gridFace },
    { 3002, &GS::gridHeight },
    { 1009, &GS::diagramFace },
    { 3003, &GS::diagramHeight },
    { 3004, &GS::smallPartsHeight },
    { 3059, &GS::boldDiagramDimsHeight },
    { 3060, &GS::boldPartColor },
    { 3005, &GS::normalPartColor },
    { 3006, &GS::normalPartPattern },
    { 3007, &GS::selectedPartColor },
    { 3008, &GS::selectedPartPattern },
    { 3009, &GS::printedPartColor },
    { 3010, &GS::printedPartPattern },
    { 3011, &GS::screenWasteColor },
    { 3012, &GS::screenWastePattern },
    { 3013, &GS::printedWasteColor },
    { 3014, &GS::printedWastePattern },
    { 2007, &GS::displayWxL },
    { 3050, &GS::areaUnits },
    { 3051, &GS::linealUnits },
    { 3086, &GS::maxDiagramsList },
};

// Visitor for reading: each overload runs the getter whose type matches the member, so adding a
// field of a new type needs a new variant alternative and overloads here and in Writer.
struct Reader
{
    const UserPrefsBase& prefs;
    GS& record;
    int id;
    void operator()(std::int32_t GS::*m) const { record.*m = prefs.GetInt(id); }
    void operator()(bool GS::*m) const { record.*m = prefs.GetFlag(id); }
    void operator()(double GS::*m) const { record.*m = prefs.GetReal(id); }
    void operator()(QString GS::*m) const { record.*m = prefs.GetString(id); }
};

// Mirror of Reader: the same table row drives the setter that matches the member's type.
struct Writer
{
    UserPrefsBase& prefs;
    const GS& record;
    int id;
    void operator()(std::int32_t GS::*m) const { prefs.SetInt(id, record.*m); }
    void operator()(bool GS::*m) const { prefs.SetFlag(id, record.*m); }
    void operator()(double GS::*m) const { prefs.SetReal(id, record.*m); }
    void operator()(QString GS::*m) const { prefs.SetString(id, record.*m); }
};

// Wider than what the formatter receives in ApplyGeneralSettings: showOuterDims,
// fancyPartAnnotation, originBottomLeft and the area and lineal units also count as a format
// change.
bool DimensionFormatDiffers(const GS& a, const GS& b)
{
    return a.dimensionsStyle != b.dimensionsStyle || a.dimensionsPrecision != b.dimensionsPrecision
        || a.dimensionsDecimals != b.dimensionsDecimals || a.hideDimensionUnits != b.hideDimensionUnits
        || a.dimensionAlignment != b.dimensionAlignment || a.cadStyle != b.cadStyle
        || a.fancyPartAnnotation != b.fancyPartAnnotation || a.originBottomLeft != b.originBottomLeft
        || a.showOuterDims != b.showOuterDims || a.areaUnits != b.areaUnits || a.linealUnits != b.linealUnits;
}

bool GridFontDiffers(const GS& a, const GS& b)
{
    return a.gridFace != b.gridFace || a.gridHeight != b.gridHeight;
}

bool DiagramFontDiffers(const GS& a, const GS& b)
{
    return a.diagramFace != b.diagramFace || a.diagramHeight != b.diagramHeight
        || a.smallPartsHeight != b.smallPartsHeight || a.boldDiagramDimsHeight != b.boldDiagramDimsHeight
        || a.boldPartColor != b.boldPartColor;
}

// The colours on screen; the printed ones do not touch any view.
bool ScreenColorsDiffer(const GS& a, const GS& b)
{
    return a.normalPartColor != b.normalPartColor || a.normalPartPattern != b.normalPartPattern
        || a.selectedPartColor != b.selectedPartColor || a.selectedPartPattern != b.selectedPartPattern
        || a.screenWasteColor != b.screenWasteColor || a.screenWastePattern != b.screenWastePattern
        || a.showGrain != b.showGrain;
}

// The double is compared exactly, so 0.5 against 0.5000001 counts as a change. showOuterDims
// appears here and in DimensionFormatDiffers.
bool SliceDisplayDiffers(const GS& a, const GS& b)
{
    return a.showOuterDims != b.showOuterDims
        || !std::equal_to<double>()(a.minSliceDisplayDim, b.minSliceDisplayDim)
        || a.rotateSliceDims != b.rotateSliceDims || a.showOffsets != b.showOffsets;
}

} // namespace

// With no preferences store this returns a default-constructed record untouched.
GeneralSettings TakeGeneralSettingsSnapshot()
{
    GeneralSettings record;
    const UserPrefsBase* prefs = GetUserPrefs();
    if (!prefs)
        return record;
    for (const Field& field : kFields)
        std::visit(Reader { *prefs, record, field.id }, field.member);
    const PrintSettings& print = prefs->GetPrintSettings();
    // Only the stored value 1 reads as true; any other value, 2 say, reads as false, and
    // ApplyGeneralSettings writes back only 0 or 1.
    record.layoutWithTakeOff = print.takeOffOnLayoutPage == 1;
    record.layoutsPageConfig = print.diagramsPerPage;
    return record;
}

void ApplyGeneralSettings(const GeneralSettings& settings)
{
    UserPrefsBase* prefs = GetUserPrefs();
    if (!prefs)
        return;
    // A preference page's OK is one change of the file.
    const PrefsChange change;
    // change stays alive until the function returns, so the formatter and print-settings writes
    // below also happen while it exists.
    for (const Field& field : kFields)
        std::visit(Writer { *prefs, settings, field.id }, field.member);

    // The length formatter takes the values as the user set them; its own
    // rule caps the decimals of centimetres and millimetres.
    DimensionFormatSettings formats = GetDimensionFormatSettings();
    formats.style = settings.dimensionsStyle;
    formats.precision = settings.dimensionsPrecision;
    formats.decimals = settings.dimensionsDecimals;
    formats.hideUnits = settings.hideDimensionUnits;
    formats.alignment = settings.dimensionAlignment;
    formats.cadStyle = settings.cadStyle;
    // The formatter's settings are fetched, edited and set back, so any of its fields not copied
    // above keep their current values.
    SetDimensionFormatSettings(formats);

    PrintSettings print = prefs->GetPrintSettings();
    print.takeOffOnLayoutPage = settings.layoutWithTakeOff ? 1 : 0;
    print.diagramsPerPage = settings.layoutsPageConfig;
    // The same read-modify-write keeps every print setting other than these two as it was.
    prefs->SetPrintSettings(print);
}

std::uint64_t GeneralSettingsChangeMask(const GeneralSettings& oldSettings, const GeneralSettings& newSettings)
{
    using namespace UpdateMask;
    // A new materials folder returns ChangeDefault alone at once; the finer bits below are not
    // added to it.
    if (oldSettings.materialsFolder != newSettings.materialsFolder)
        return ChangeDefault;
    std::uint64_t mask = 0;
    if (DimensionFormatDiffers(oldSettings, newSettings))
        mask |= Change800449;
    if (oldSettings.proRateCosts != newSettings.proRateCosts)
        mask |= Change0008;
    // A grid font change sets the bit that a diagram font change sets too, plus one of its own.
    if (GridFontDiffers(oldSettings, newSettings))
        mask |= Change800049 | Change80000;
    if (DiagramFontDiffers(oldSettings, newSettings))
        mask |= Change80000;
    return mask;
}

std::uint64_t GeneralSettingsDetailMask(const GeneralSettings& oldSettings, const GeneralSettings& newSettings)
{
    using namespace UpdateMask;
    if (oldSettings.materialsFolder != newSettings.materialsFolder)
        return DetailAll;
    std::uint64_t mask = 0;
    if (GridFontDiffers(oldSettings, newSettings))
        mask |= Detail1000;
    if (DiagramFontDiffers(oldSettings, newSettings))
        mask |= Detail0010;
    if (ScreenColorsDiffer(oldSettings, newSettings))
        mask |= Detail2000;
    // displayWxL is not in DimensionFormatDiffers, but it refreshes the same two details.
    if (DimensionFormatDiffers(oldSettings, newSettings) || oldSettings.displayWxL != newSettings.displayWxL)
        mask |= Detail0040 | Detail0008;
    if (oldSettings.originBottomLeft != newSettings.originBottomLeft)
        mask |= Detail0002;
    // Detail0008 may already be set by the dimension check above; OR-ing it again changes nothing.
    if (SliceDisplayDiffers(oldSettings, newSettings))
        mask |= Detail0008;
    return mask;
}
