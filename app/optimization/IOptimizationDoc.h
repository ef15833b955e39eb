#pragma once
// What the optimization run needs of the project document. The document sits
// above this layer and implements it beside the command history's view
// (IDoc) and the settings edit's view (IProjectSettingsDoc).

#include "foundation/IDoc.h"
#include "model/IProjectSettingsDoc.h"

#include <memory>
#include <vector>

class BOMOptMgr;
class CMilledPart;
class OptTargetBase;
class OptimizationStateRecord;
struct OptimizationSettings;

namespace optimization {
class OptProgressDlgBase;
}

// The targets a run optimizes, in the order the run starts them.
using OptimizationJobList = std::vector<std::shared_ptr<OptTargetBase>>;

class IOptimizationDoc : public IDoc, public IProjectSettingsDoc
{
public:
    ~IOptimizationDoc() override = default;

    virtual OptimizationJobList& GetOptimizationJobs() = 0;
    // The dialog of the run in progress; null outside a run.
    virtual optimization::OptProgressDlgBase* GetProgressDialog() const = 0;
    virtual std::shared_ptr<BOMOptMgr> GetBOMOptMgr() const = 0;
    virtual bool IsFullyOptimized() const = 0;
    // The project's parts in list order; the document owns them.
    virtual const std::vector<CMilledPart*>& GetPartList() const = 0;
    // Some part has copies neither the optimizer nor the user placed.
    virtual bool HasUnplacedCopies() const = 0;
    // Copies the record into the project's settings; the project is modified.
    virtual void SetOptimizationSettings(const OptimizationSettings& settings) = 0;
    // A hand edit of the layouts (pinning, moving a part) changed the project.
    virtual void SetModified() = 0;
    // After a hand edit's undo or redo put its layouts back: layouts that
    // name materials of an earlier load of the materials library (the
    // folder changed since the edit) are worked out anew from the parts on
    // the library as it is now, as the reload itself did.
    virtual void RelinkToCurrentLibrary() { }
    // Puts a record taken in an earlier load of the materials library back
    // on the library of now, sheets and all, where its materials cut alike
    // (the folder changed back, or to the same library), or as it is where
    // it names no material of an earlier load; false, changing nothing,
    // where the sheets are to be worked out anew instead.
    virtual bool PutBackOnLibraryOfNow(const OptimizationStateRecord&, const OptimizationStateRecord*)
    {
        return false;
    }
};
